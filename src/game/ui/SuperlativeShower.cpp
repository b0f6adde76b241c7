/*
 * Picks a picture for a landing or a platform reset and plays the "show" animation with it. The
 * move event sets _isMoving, which decides whether the landing or the reset brings praise; the
 * last platform takes the level-complete picture instead. Praise is drawn from _list, which loses
 * each drawn picture and is refilled from Superlatives once empty.
 */
#include "game/ui/SuperlativeShower.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"

static engine::Registration<SuperlativeShower> reg("SuperlativeShower", [](auto& t) {
    t.Field("LevelComplete", &SuperlativeShower::LevelComplete)
        .Field("Superlatives", &SuperlativeShower::Superlatives)
        .Field("TestShow", &SuperlativeShower::TestShow);
});

void SuperlativeShower::AtCreation() {
    // A copy that loses the claim keeps _animator, _image and _list empty, so its handlers must
    // not run; DeclareHandlers sees to that.
    if (!Instance.Claim(*this)) return;
    _animator = GetComponent<engine::Animator>();
    _image = GetComponent<engine::Image>();
    _list = ResetList();
    if (TestShow) engine::Log::Error("Disable TestShow before building!");
}

void SuperlativeShower::DeclareHandlers(engine::Handlers& h) {
    // A second copy, gone at the end of this frame, never listens; unbinding stays unconditional.
    if (h.Binding() && Instance.Get() != this) return;
    h.On<&SuperlativeShower::UpdateIsMoving>(PlatformMoveAssignerEvents::OnAssign, this)
        .On<&SuperlativeShower::ShowIfNeeded>(FrogLandDetectorEvents::OnLand, this)
        .On<&SuperlativeShower::ShowOnReset>(PlatformCreatorEvents::OnRatioReset, this);
}

std::vector<engine::Sprite> SuperlativeShower::ResetList() const { return Superlatives; }

void SuperlativeShower::UpdateIsMoving(MoveType moveType) { _isMoving = moveType != MoveType::None; }

void SuperlativeShower::ShowIfNeeded(engine::Vector2, engine::SceneObject*, bool isLastPlatform) {
    if (isLastPlatform) {
        _image->PreserveAspect = true;
        GetTransform().SetLocalScale({LevelCompleteScale, LevelCompleteScale, LevelCompleteScale});
        Show(LevelComplete);
    } else if (_isMoving || TestShow) {
        ShowPraise();
    }
}

void SuperlativeShower::ShowOnReset() {
    // While _isMoving is set, ShowIfNeeded already shows a picture for the landing, so the reset
    // adds no second one.
    if (!_isMoving) ShowPraise();
}

void SuperlativeShower::ShowPraise() {
    const engine::Sprite s = RandomSuperlative();
    if (!s) return;  // no praise pictures: nothing to show
    if (OnShowPraise) OnShowPraise.Raise();
    Show(s);
}

void SuperlativeShower::Show(const engine::Sprite& imageSprite) {
    _image->Sprite = imageSprite;
    _animator->SetTrigger("show");
}

engine::Sprite SuperlativeShower::RandomSuperlative() {
    // _prev outlives the refill: with A, B and C, if C emptied the bag, the next draw is A or B.
    if (_list.empty()) _list = ResetList();
    const engine::Sprite s = NextRandomSuperlative();
    if (auto it = std::find(_list.begin(), _list.end(), s); it != _list.end()) _list.erase(it);
    _prev = s;
    return s;
}

engine::Sprite SuperlativeShower::NextRandomSuperlative() {
    // The draw skips the picture shown last. With a single picture, or one listed twice, the bag can
    // hold nothing else, and the draw would never end: that picture is shown again instead.
    if (_list.empty()) return {};
    if (std::all_of(_list.begin(), _list.end(), [this](const engine::Sprite& s) { return s == _prev; }))
        return _list[0];
    for (;;) {
        // With A, B and C in the bag and A shown last, index 0 is rejected and drawn again, which
        // favours neither B nor C.
        const int i = engine::Random::Range(0, static_cast<int>(_list.size()));
        if (!(_list[i] == _prev)) return _list[i];
    }
}
