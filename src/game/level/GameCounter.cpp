/*
 * Adds one to a count kept in the shared store on the first frame, saves it, then announces the
 * new value through OnGameCountIncr. The key comes from the component's fields and is checked at
 * creation, before the first read.
 */
#include "game/level/GameCounter.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"

namespace io::tavlo {

void GameCounter::AtCreation() {
    if (!Instance.Claim(*this)) return;
    if (GameCounterKey.empty()) throw engine::NullReferenceError("GameCounterKey not set!");
    // Two games sharing one settings folder both count their games.
    engine::Store::Shared().SetMerge(GameCounterKey, engine::Store::Merge::Count);
}

std::int32_t GameCounter::GetGameCount() { return engine::Store::Shared().GetInt(GameCounterKey, 0); }

void GameCounter::OnFirstFrame() {
    const std::int32_t stored = GetGameCount();
    // A first start finds 0 and stores 1. At the largest int32 the count stays put, since adding
    // one would overflow.
    const std::int32_t count = stored == std::numeric_limits<std::int32_t>::max() ? stored : stored + 1;
    engine::Store::Shared().SetInt(GameCounterKey, count);
    engine::Store::Shared().Save();
    if (OnGameCountIncr) OnGameCountIncr.Raise(count);
    if (IsDebug) engine::Log::Info("Game Number: " + std::to_string(count));
}

static engine::Registration<GameCounter> reg("io.tavlo.GameCounter", [](auto& t) {
    t.Field("GameCounterKey", &GameCounter::GameCounterKey).Field("IsDebug", &GameCounter::IsDebug);
});

}  // namespace io::tavlo
