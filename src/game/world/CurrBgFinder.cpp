#include "game/world/CurrBgFinder.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

static engine::Registration<CurrBgFinder> reg("CurrBgFinder",
                                              [](auto& t) { t.Field("IsDebug", &CurrBgFinder::IsDebug); });

void CurrBgFinder::AtCreation() {
    _camera = GetComponent<engine::Camera>();
    // The scene's layers are named before its objects are made.
    _bgMask = engine::Layers::Mask(engine::Layers::NameToLayer(BgLayer));
}

void CurrBgFinder::EveryFixedStep() {
    // The camera looks straight down its axis: the first stack its ray meets is the one that
    // contains the view point.
    const engine::Vector3 top = _camera->ViewportToWorldPoint({0.5f, 0.99f, 0.0f});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({top.x, top.y}, _bgMask);
    if (!hit) {
        engine::Log::Error("couldn't detect BG");
        return;
    }
    engine::SceneObject* bg = &hit->Owner();
    if (_prev == bg) return;
    _prev = bg;
    if (OnNewBg) OnNewBg.Raise(bg);
    if (IsDebug) engine::Log::Warning(bg->Name());
}
