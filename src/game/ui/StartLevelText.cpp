/*
 * Turns each new-level event into a caption on the Text component of the same object, ignoring the
 * event's second number.
 */
#include "game/ui/StartLevelText.h"

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

static engine::Registration<StartLevelText> reg("StartLevelText");

void StartLevelText::DeclareHandlers(engine::Handlers& h) {
    h.On<&StartLevelText::UpdateText>(LevelTrackerEvents::OnNewLevel, this);
}

// Level 1200 reads "LEVEL 1,200" in a locale that groups with commas.
std::string StartLevelText::Caption(std::int32_t level) { return "LEVEL " + engine::NumberFormat::N0(level); }

void StartLevelText::UpdateText(std::int32_t level, std::int32_t) {
    engine::Ref<engine::Text>(GetComponent<engine::Text>())->SetText(Caption(level));
}
