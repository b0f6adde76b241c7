#include "game/ui/NewGameBtn.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

static engine::Registration<NewGameBtn> reg("NewGameBtn",
                                            [](auto& t) { t.Operation("ReloadScene", &NewGameBtn::ReloadScene); });

// A direct load, not the fading hand-over of the privacy scene; what is kept across loads survives.
void NewGameBtn::ReloadScene() { engine::LoadScene(GameSceneName); }
