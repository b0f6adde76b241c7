/*
 * Registers Canvas with its single field, SortingOrder, while static objects are being
 * initialised.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

namespace {
Registration<Canvas> reg("Canvas", [](auto& t) { t.Field("SortingOrder", &Canvas::SortingOrder).Unit("draw order"); });
}  // namespace

}  // namespace engine
