#include "game/level/ScoreTracker.h"

#include "engine/core/SceneData.h"

void ScoreTracker::AtCreation() { _score = 0; }

void ScoreTracker::WhenEnabled() { FrogLandDetectorEvents::OnBeforeLand.Subscribe<&ScoreTracker::IncrementScore>(this); }

void ScoreTracker::WhenDisabled() { FrogLandDetectorEvents::OnBeforeLand.Unsubscribe<&ScoreTracker::IncrementScore>(this); }

void ScoreTracker::IncrementScore(engine::Vector2) {
    ++_score;
    if (OnIncrement) OnIncrement.Raise(_score);
}

static engine::Registration<ScoreTracker> reg("ScoreTracker");
