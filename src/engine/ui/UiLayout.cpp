/*
 * Flattens the object tree under each canvas into a list of boxes in canvas units, in draw order.
 * Build sorts the canvases and gives each root a Frame; Walk derives every child's Frame from its
 * parent's, Group folds in the canvas groups, and Emit adds one element per enabled graphic.
 * AreaBox supplies the box for elements measured against the window or safe area, using the same
 * pixel conversion that touches go through.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct Frame {
    Vector2 origin;    // canvas units: where the object's local (0, 0), its pivot, lies
    Vector2 scale;     // canvas units per local unit
    Vector2 localMin;  // its own box, local units
    Vector2 localSize;
    float alpha = 1.0f;
    bool blocks = true;
    int area = 0;  // RectTransform::Fit it is drawn within: the nearest one set, itself or above
};

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

void Group(const SceneObject& o, Frame& f) {
    o.EachComponent<CanvasGroup>([&](CanvasGroup* g) {
        if (!g->Enabled()) return;
        f.alpha *= std::clamp(g->Alpha, 0.0f, 1.0f);
        f.blocks = f.blocks && g->BlocksRaycasts;
    });
}

void Emit(const SceneObject& o, const Frame& f, std::vector<UiElement>& out) {
    o.EachComponent<Graphic>([&](Graphic* g) {
        if (!g->IsActiveAndEnabled()) return;
        UiElement e;
        e.object = const_cast<SceneObject*>(&o);
        e.graphic = g;
        // Opposite corners, put in order below because a negative scale swaps them: origin 0,
        // localMin -50, size 100 and scale -1 give 50 and -50, so min is -50 and size 100.
        Vector2 a = f.origin + Mul(f.scale, f.localMin);
        Vector2 b = f.origin + Mul(f.scale, f.localMin + f.localSize);
        e.min = {std::min(a.x, b.x), std::min(a.y, b.y)};
        e.size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        e.scale = f.scale;
        e.unscaledSize = {std::fabs(f.localSize.x), std::fabs(f.localSize.y)};
        e.alpha = f.alpha;
        e.blocks = f.blocks;
        e.area = f.area;
        out.push_back(e);
    });
}

void Walk(const SceneObject& parent, const Frame& pf, std::vector<UiElement>& out) {
    for (Transform* ct : parent.GetTransform().Children()) {
        const SceneObject& o = ct->Owner();
        // Skipping here drops the whole subtree, as the recursion never reaches its children.
        if (!o.ActiveSelf() || o.IsDestroyPending()) continue;
        const RectTransform* rt = o.GetComponent<RectTransform>();
        Vector2 anchor{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size = pf.localSize;
        if (rt) {
            anchor = rt->Anchor;
            pivot = rt->Pivot;
            size = rt->Stretch ? pf.localSize + rt->Size : rt->Size;
        } else {
            // The first graphic with a natural size sets the box; if none has one, the size stays
            // that of the parent's box.
            bool sized = false;
            o.EachComponent<Graphic>([&](Graphic* g) {
                const Vector2 n = g->NaturalSize();
                if (!sized && (n.x > 0.0f || n.y > 0.0f)) {
                    size = n;
                    sized = true;
                }
            });
        }
        // Measured against the window: its parent's box is that area, at the canvas's own scale.
        Frame area = pf;
        if (rt && rt->Area != RectTransform::Fit::Parent) {
            area.origin = {0.0f, 0.0f};
            area.scale = {1.0f, 1.0f};
            UiLayout::AreaBox(static_cast<int>(rt->Area), area.localMin, area.localSize);
            area.area = static_cast<int>(rt->Area);
            // The size worked out above was stretched from the parent's box, so it is redone from
            // the area's.
            if (rt->Stretch) size = area.localSize + rt->Size;
        }
        const Vector3 lp = ct->LocalPosition();
        const Vector3 ls = ct->LocalScale();
        // With a box from -540, 1080 wide, an anchor of 1 gives 540; a local position of -20 then
        // puts the pivot at 520, before the parent's scale and origin.
        const Vector2 anchorPoint = area.localMin + Mul(anchor, area.localSize);
        Frame f;
        f.origin = area.origin + Mul(area.scale, anchorPoint + Vector2{lp.x, lp.y});
        f.scale = Mul(area.scale, {ls.x, ls.y});
        f.localSize = size;
        // The pivot is the local zero: a size of 200 with pivot 0.25 spans -50 to 150.
        f.localMin = {-pivot.x * size.x, -pivot.y * size.y};
        // Alpha and blocks come from the real parent even when the box is the window's, so groups
        // above still fade and block it.
        f.alpha = pf.alpha;
        f.blocks = pf.blocks;
        f.area = area.area;
        // Group has to run before Emit and Walk, so that the object's own groups reach both its
        // graphics and its children.
        Group(o, f);
        Emit(o, f, out);
        Walk(o, f, out);
    }
}

// A canvas inside another is drawn as part of the outer one.
bool NestedCanvas(const SceneObject& o) {
    // Starts at the parent, so that a canvas does not count as nested in itself.
    for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

std::vector<UiElement> UiLayout::Build() {
    std::vector<UiElement> out;
    Build(out);
    return out;
}

void UiLayout::Build(std::vector<UiElement>& out) {
    out.clear();
    // Kept between calls, so that a steady frame allocates nothing.
    static std::vector<Canvas*> canvases;
    canvases.clear();
    LiveList<Canvas>::ForEach([](Canvas* c) { canvases.push_back(c); });
    // Equal orders keep the live list's creation order (std::stable_sort would take a buffer).
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder != b->SortingOrder ? a->SortingOrder < b->SortingOrder : a->Sequence() < b->Sequence();
    });
    for (Canvas* c : canvases) {
        const SceneObject& root = c->Owner();
        // A nested canvas is reached by the outer one's Walk; starting from it as well would list
        // its elements twice.
        if (root.DestroyPendingInHierarchy() || NestedCanvas(root)) continue;
        Frame f;
        f.origin = {0.0f, 0.0f};
        f.scale = {1.0f, 1.0f};
        f.localSize = {Canvas::Width, Canvas::Height};
        f.localMin = {-Canvas::Width / 2.0f, -Canvas::Height / 2.0f};
        Group(root, f);
        Emit(root, f, out);
        Walk(root, f, out);
    }
}

void UiLayout::AreaBox(int area, Vector2& min, Vector2& size) {
    const PixelRect view = Screen::GameView();
    const bool safe = area == static_cast<int>(RectTransform::Fit::SafeArea);
    const PixelRect r = safe ? Screen::SafeArea() : Screen::Window();
    // Pixel y grows downwards and canvas y upwards, so the low corner comes from the rectangle's
    // bottom edge, r.y + r.h.
    Vector2 lo = PixelToCanvas({r.x, r.y + r.h}, view), hi = PixelToCanvas({r.x + r.w, r.y}, view);
    if (safe) {
        // Across, the canvas's own width: on a wide window a bar stays over the play area.
        lo.x = std::max(lo.x, -Canvas::Width / 2.0f);
        // The outer max keeps the width from going negative when the safe area and the canvas's
        // column do not overlap.
        hi.x = std::max(lo.x, std::min(hi.x, Canvas::Width / 2.0f));
    }
    min = lo;
    size = {hi.x - lo.x, hi.y - lo.y};
}

// One scale, taken from the view's width, serves both axes. A view at (0, 0), 540 pixels wide,
// gives k = 0.5, so the canvas centre lands on pixel (270, 480).
Vector2 UiLayout::CanvasToPixel(Vector2 c, const PixelRect& view) {
    const float k = PixelsPerCanvasUnit(view);
    return {view.x + (c.x + Canvas::Width / 2.0f) * k, view.y + (Canvas::Height / 2.0f - c.y) * k};
}

// The inverse of CanvasToPixel for the same view; it divides by the scale, so the view's width
// must not be zero.
Vector2 UiLayout::PixelToCanvas(Vector2 p, const PixelRect& view) {
    const float k = PixelsPerCanvasUnit(view);
    return {(p.x - view.x) / k - Canvas::Width / 2.0f, Canvas::Height / 2.0f - (p.y - view.y) / k};
}

}  // namespace engine
