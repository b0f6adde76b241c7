/*
 * Registers CanvasGroup and its three fields during static initialisation, with the range of Alpha
 * given as a unit.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldCodecs.h"

namespace engine {
namespace {
Registration<CanvasGroup> reg("CanvasGroup", [](auto& t) {
    t.Field("Alpha", &CanvasGroup::Alpha)
        .Unit("0..1")
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
});
}  // namespace
}  // namespace engine
