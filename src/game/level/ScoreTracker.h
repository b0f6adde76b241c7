/*
 * Holds a running total that others can read through Score() or receive through the inherited
 * event whenever it goes up.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/core/GameEvents.h"

// Counts the landings of this game scene.
class ScoreTracker : public engine::Component, public ScoreTrackerEvents {
public:
    void IncrementScore(engine::Vector2 frogPos);
    std::int32_t Score() const { return _score; }

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    std::int32_t _score = 0;
};
