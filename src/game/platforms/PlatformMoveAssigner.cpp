#include "game/platforms/PlatformMoveAssigner.h"

#include <algorithm>

#include "engine/core/SceneData.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/platforms/PlatformMover.h"
#include "game/platforms/PlatformMoverHotizontal.h"
#include "game/platforms/PlatformMoverVertical.h"

void PlatformMoveAssigner::AtCreation() {
    if (IsOffForTest) {
        _movers.clear();
        engine::Log::Error("Disable IsOffForTest before building!");
    }
}

void PlatformMoveAssigner::WhenEnabled() {
    LevelTrackerEvents::OnNewLevel.Subscribe<&PlatformMoveAssigner::SelectMovers>(this);
    PlatformCreatorEvents::OnCreate.Subscribe<&PlatformMoveAssigner::AssignMovement>(this);
}

void PlatformMoveAssigner::WhenDisabled() {
    LevelTrackerEvents::OnNewLevel.Unsubscribe<&PlatformMoveAssigner::SelectMovers>(this);
    PlatformCreatorEvents::OnCreate.Unsubscribe<&PlatformMoveAssigner::AssignMovement>(this);
}

void PlatformMoveAssigner::SelectMovers(std::int32_t level, std::int32_t size) {
    _movers.clear();
    _count = 0;
    if (level < MinMoveLevel || size <= 3) return;
    for (int k = MoverDelta; k < size - 2; k += MoverDelta) _movers[k] = RandomMoveType();
    _movers[size - 1] = MoveType::Horizontal;
}

PlatformMoveAssigner::MoveType PlatformMoveAssigner::RandomMoveType() {
    return engine::Random::Range(0, 5) < 4 ? MoveType::Vertical : MoveType::Horizontal;
}

void PlatformMoveAssigner::AssignMovement(engine::SceneObject* platform) {
    ++_count;
    if (!IsOffForTest) {
        auto it = _movers.find(_count);
        if (it != _movers.end() && it->second == MoveType::Horizontal) {
            platform->AddComponent<PlatformMoverHotizontal>();
            platform->AddComponent<PlatformMover>();
            if (OnAssign) OnAssign.Raise(MoveType::Horizontal);
            engine::Transform& t = platform->GetTransform();
            const engine::Vector3 s = t.LocalScale();
            t.SetLocalScale({std::max(s.x, MinHorizontalMoveSize), s.y, 0.0f});
            return;
        }
        if (it != _movers.end() && it->second == MoveType::Vertical) {
            platform->AddComponent<PlatformMoverVertical>();
            platform->AddComponent<PlatformMover>();
            if (OnAssign) OnAssign.Raise(MoveType::Vertical);
            return;
        }
    }
    if (OnAssign) OnAssign.Raise(MoveType::None);
}

static engine::Registration<PlatformMoveAssigner> reg("PlatformMoveAssigner", [](auto& t) {
    t.Field("MinHorizontalMoveSize", &PlatformMoveAssigner::MinHorizontalMoveSize)
        .Field("IsOffForTest", &PlatformMoveAssigner::IsOffForTest);
});
