#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class SpriteRenderer;
}  // namespace engine

namespace loading {

// One object of the loading view. It is invisible until a departure starts, then follows the fade
// level it is given: through its UI group if it has one, or else through each of its sprites, each
// rising from 0 to the alpha it had when the departure started.
class FadeInBeforeLoad : public engine::Component {
public:
    float Alpha = 0.0f;  // 0..1, the fade level given by LevelFadeInBeforeLoad

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;
    void EveryFrame() override;

private:
    void Init();

    // Each sprite with its full alpha, read at the first departure of this object.
    std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, float>> _alphaMap;
    float _prevAlpha = -1.0f;  // Alpha at the last sprite update; -1 at the fade start
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _origCanvasAlpha = 1.0f;
    bool _isFadeOut = false;
};

}  // namespace loading
