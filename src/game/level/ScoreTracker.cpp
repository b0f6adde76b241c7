/*
 * Counts landings from zero since creation: each before-land event of the frog adds one point and
 * passes the new total to listeners.
 */
#include "game/level/ScoreTracker.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"

void ScoreTracker::AtCreation() { _score = 0; }

void ScoreTracker::DeclareHandlers(engine::Handlers& h) {
    h.On<&ScoreTracker::IncrementScore>(FrogLandDetectorEvents::OnBeforeLand, this);
}

void ScoreTracker::IncrementScore(engine::Vector2) {
    ++_score;
    if (OnIncrement) OnIncrement.Raise(_score);
}

static engine::Registration<ScoreTracker> reg("ScoreTracker");
