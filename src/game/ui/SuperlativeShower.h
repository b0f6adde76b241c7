#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TheOne.h"
#include "engine/render/Sprite.h"
#include "game/core/GameEvents.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

// Pops up praise: a picture drawn like a card from a bag after a landing on a moving platform or
// when the platforms start wide again, and the level-complete picture, five times as large, on
// the level's last platform.
class SuperlativeShower : public engine::Component, public SuperlativeShowerEvents {
public:
    static constexpr float LevelCompleteScale = 5.0f;
    static constexpr engine::TheOne<SuperlativeShower> Instance{};  // the live instance

    engine::Sprite LevelComplete;              // picture for the landing on the last platform
    std::vector<engine::Sprite> Superlatives;  // the praise pictures: at least two, all different
    bool TestShow = false;                     // test switch: praise after every landing

    void AtCreation() override;
    void DeclareHandlers(engine::Handlers& h) override;

private:
    using MoveType = PlatformMoveAssignerEvents::MoveType;

    void UpdateIsMoving(MoveType moveType);
    void ShowIfNeeded(engine::Vector2 froglandpos, engine::SceneObject* platform, bool isLastPlatform);
    void ShowOnReset();
    void ShowPraise();
    void Show(const engine::Sprite& imageSprite);
    engine::Sprite RandomSuperlative();
    engine::Sprite NextRandomSuperlative();
    std::vector<engine::Sprite> ResetList() const;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _image;
    bool _isMoving = false;
    std::vector<engine::Sprite> _list;
    engine::Sprite _prev;
};
