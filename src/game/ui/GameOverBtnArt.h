#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// Dresses the game-over panel's new-game control for how the game ended: after a win it reads as the
// next level, after a fail as another try. The control and its reload stay the same.
class GameOverBtnArt : public engine::Component {
public:
    engine::Sprite WinSprite;                // the control's picture after a win; required
    engine::Sprite FailSprite;               // the control's picture after a fail; required
    engine::Ref<engine::Image> TargetImage;  // the control's image; required
    engine::Ref<engine::Text> Caption;       // the words under the control; required
    std::string WinCaption;                  // caption after a win
    std::string FailCaption;                 // caption after a fail

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

    void ShowWin();
    void ShowFail();
};
