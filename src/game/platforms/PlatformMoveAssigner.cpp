/*
 * Decides per level which platforms move and adds the motion parts as platforms are created.
 * SelectMovers must run first for a level: it resets the count and fixes the plan as a saved
 * random state. AssignMovement then numbers each new platform and asks PlannedMove for its motion,
 * which redraws the plan step by step from that state.
 */
#include "game/platforms/PlatformMoveAssigner.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/events/Handlers.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/platforms/PlatformMover.h"
#include "game/platforms/PlatformMoverHotizontal.h"
#include "game/platforms/PlatformMoverVertical.h"

namespace {
// Shared by the running plan and Movers, so equal draws give equal moves in both: 0 to 3 is
// vertical, 4 and up horizontal.
PlatformMoveAssigner::MoveType FromDraw(int draw) {
    return draw < 4 ? PlatformMoveAssigner::MoveType::Vertical : PlatformMoveAssigner::MoveType::Horizontal;
}
}  // namespace

void PlatformMoveAssigner::AtCreation() {
    if (IsOffForTest) {
        _size = 0;
        engine::Log::Error("Disable IsOffForTest before building!");
    }
}

void PlatformMoveAssigner::DeclareHandlers(engine::Handlers& h) {
    h.On<&PlatformMoveAssigner::SelectMovers>(LevelTrackerEvents::OnNewLevel, this)
        .On<&PlatformMoveAssigner::AssignMovement>(PlatformCreatorEvents::OnCreate, this);
}

void PlatformMoveAssigner::SelectMovers(std::int32_t level, std::int32_t size) {
    _count = 0;
    // Levels below 3 and sizes up to 3 get no movers, and the return below then leaves the shared
    // random source untouched.
    _size = level < MinMoveLevel || size <= 3 ? 0 : size;
    if (_size == 0) return;
    // The plan is not kept: its slots are drawn again from a copy of the source as platforms come,
    // so a level of any size costs the same memory. The source moves on by the plan's draws now.
    _plan = _cursor = engine::Random::Snapshot();
    _cursorSlot = MoverDelta;
    // For size 10 this draws for platforms 3 and 6. Platform 9, the size minus one, takes no draw
    // because its move is fixed as horizontal.
    for (int k = MoverDelta; k < size - 2; k += MoverDelta) RandomMoveType();
}

PlatformMoveAssigner::MoveType PlatformMoveAssigner::RandomMoveType() { return FromDraw(engine::Random::Range(0, 5)); }

// Numbers start at 1. The fixed horizontal platform is tested before the spacing rule, since its
// number need not be a multiple of 3: in size 9 it is platform 8.
PlatformMoveAssigner::MoveType PlatformMoveAssigner::PlannedMove(int number) {
    if (_size == 0 || number < MoverDelta) return MoveType::None;
    if (number == _size - 1) return MoveType::Horizontal;
    if (number % MoverDelta != 0 || number >= _size - 2) return MoveType::None;
    // The draw for this slot has already been used, so the cursor goes back to the plan's start
    // and repeats the same draws. Rising numbers never need this.
    if (number < _cursorSlot) {
        _cursor = _plan;
        _cursorSlot = MoverDelta;
    }
    MoveType move = MoveType::None;
    // Skipped slots must still be drawn to keep the sequence in step: asking for 6 first uses up
    // the draw of 3 and returns the second one.
    for (; _cursorSlot <= number; _cursorSlot += MoverDelta) move = FromDraw(engine::RandomRange(_cursor, 0, 5));
    return move;
}

// Works on its own copy of the saved state, so calling it does not disturb PlannedMove's cursor.
// Platforms that stay still have no entry.
std::map<int, PlatformMoveAssigner::MoveType> PlatformMoveAssigner::Movers() const {
    std::map<int, MoveType> plan;
    if (_size == 0) return plan;
    std::mt19937_64 draws = _plan;
    for (int k = MoverDelta; k < _size - 2; k += MoverDelta) plan[k] = FromDraw(engine::RandomRange(draws, 0, 5));
    plan[_size - 1] = MoveType::Horizontal;
    return plan;
}

void PlatformMoveAssigner::AssignMovement(engine::SceneObject* platform) {
    // Counted even when nothing moves, so the number stays the platform's place in the level.
    ++_count;
    // Tested for each platform because SelectMovers sets _size anew at every level.
    if (!IsOffForTest) {
        const MoveType move = PlannedMove(_count);
        if (move == MoveType::Horizontal) {
            platform->AddComponent<PlatformMoverHotizontal>();
            platform->AddComponent<PlatformMover>();
            if (OnAssign) OnAssign.Raise(MoveType::Horizontal);
            engine::Transform& t = platform->GetTransform();
            const engine::Vector3 s = t.LocalScale();
            // Widens a platform that is too narrow to move sideways: with the default minimum, x
            // scale 0.4 becomes 1 and 1.3 stays.
            t.SetLocalScale({std::max(s.x, MinHorizontalMoveSize), s.y, 0.0f});
            return;
        }
        if (move == MoveType::Vertical) {
            platform->AddComponent<PlatformMoverVertical>();
            platform->AddComponent<PlatformMover>();
            if (OnAssign) OnAssign.Raise(MoveType::Vertical);
            return;
        }
    }
    // Still platforms are reported too, so listeners get one OnAssign for each platform created.
    if (OnAssign) OnAssign.Raise(MoveType::None);
}

static engine::Registration<PlatformMoveAssigner> reg("PlatformMoveAssigner", [](auto& t) {
    t.Field("MinHorizontalMoveSize", &PlatformMoveAssigner::MinHorizontalMoveSize)
        .Unit("local scale")
        .Field("IsOffForTest", &PlatformMoveAssigner::IsOffForTest);
});
