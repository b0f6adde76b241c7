// What animation tracks can drive on the drawing components: colour, alpha and sprite.
#include "engine/anim/AnimProperties.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Registers the two tracks shared by components with a Color member. The color setter replaces the
// whole value, alpha included, so when both tracks drive one object the one applied later decides
// its alpha.
template <class C>
bool ColorAndAlpha(const char* type) {
    return AnimProperties::Register<C, Color>(type, "color", [](C& c, const Color& color) { c.Color = color; }) &&
           AnimProperties::Register<C, float>(type, "alpha", [](C& c, const float& alpha) { c.Color.a = alpha; });
}

// Initialising this constant does the registering, before any code asks for it by a call. The &&
// chain runs left to right and stops at the first Register that returns false, leaving those after
// it undone.
const bool g_drawingProperties =
    ColorAndAlpha<SpriteRenderer>("SpriteRenderer") &&
    AnimProperties::Register<SpriteRenderer, Sprite>("SpriteRenderer", "sprite",
                                                     [](SpriteRenderer& r, const Sprite& s) { r.Sprite = s; }) &&
    ColorAndAlpha<Image>("Image") &&
    AnimProperties::Register<Image, Sprite>("Image", "sprite", [](Image& i, const Sprite& s) { i.Sprite = s; }) &&
    ColorAndAlpha<Text>("Text") &&
    AnimProperties::Register<CanvasGroup, float>("CanvasGroup", "alpha",
                                                 [](CanvasGroup& g, const float& alpha) { g.Alpha = alpha; });

}  // namespace
}  // namespace engine
