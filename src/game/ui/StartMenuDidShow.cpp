#include "game/ui/StartMenuDidShow.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace io::tavlo::startmenu {

static engine::Registration<StartMenuDidShow> reg("io.tavlo.startmenu.StartMenuDidShow", "StartMenuDidShow",
                                                  [](auto&) {});

void StartMenuDidShow::AtCreation() {
    // Only root objects can be kept across loads.
    GetTransform().SetParent(nullptr);
    if (!Instance.Claim(*this)) return;
    engine::KeepAcrossLoads(Owner());
}

}  // namespace io::tavlo::startmenu
