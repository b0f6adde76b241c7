/*
 * Holds the program's current haptics backend and implements two kinds: one records calls, the
 * other rumbles a game controller. A rumble goes from type code through RumbleFor() to Play(),
 * which asks for the active controller each time, so one plugged in later is found. Initialize()
 * must come first, as Play() throws without its controllers.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/platform/GameControllers.h"

namespace engine {

namespace {
// Made at first use, so it is ready even when called during static initialization.
std::shared_ptr<HapticsBackend>& Current() {
    static std::shared_ptr<HapticsBackend> backend = std::make_shared<SilentHaptics>();
    return backend;
}
}  // namespace

const char* HapticTypeName(int code) {
    static constexpr const char* names[HapticTypeCount] = {"selection",    "success",       "warning",     "failure",
                                                           "light_impact", "medium_impact", "heavy_impact"};
    return code >= 0 && code < HapticTypeCount ? names[code] : "unknown";
}

// The reference lasts only as long as the backend does; Use() lets go of the old one.
HapticsBackend& Haptics::Backend() { return *Current(); }

void Haptics::Use(std::shared_ptr<HapticsBackend> backend) {
    // Null selects the silent backend, so Backend() has an object to return.
    Current() = backend ? std::move(backend) : std::make_shared<SilentHaptics>();
}

// ---- recording ----

void RecordingHaptics::Keep(Call call) {
    // The older half goes when the room reserved is full: no call allocates.
    if (_calls.size() == 2 * RecentCalls) _calls.erase(_calls.begin(), _calls.begin() + RecentCalls);
    // Kept and counted before the throw below, so a failing call is still on record.
    _calls.push_back(call);
    // Counts outlast the calls trimmed above. A code out of range stays in _calls but is not
    // counted, as it would index past the array.
    if (call.op == Op::Haptic && call.typeCode >= 0 && call.typeCode < HapticTypeCount) ++_requests[call.typeCode];
    if (FailEveryCall) throw HapticsError("haptics failed (test)");
}

// Covers only calls still kept, oldest first; trimmed ones are missing.
std::vector<int> RecordingHaptics::HapticCodes() const {
    std::vector<int> out;
    for (const Call& c : _calls)
        if (c.op == Op::Haptic) out.push_back(c.typeCode);
    return out;
}

void RecordingHaptics::Clear() {
    _calls.clear();
    _requests = {};
}

// ---- game-controller rumble ----

RumbleHaptics::RumbleHaptics(std::shared_ptr<GameControllers> controllers) : _given(std::move(controllers)) {}

RumbleHaptics::~RumbleHaptics() { Release(); }

// Each row gives the low and high motor strengths, up to 0xffff, and the length in milliseconds.
RumbleHaptics::Rumble RumbleHaptics::RumbleFor(int typeCode) {
    switch (static_cast<HapticType>(typeCode)) {
        case HapticType::Selection: return {0x1800, 0x2800, 25};
        case HapticType::LightImpact: return {0x3000, 0x4000, 40};
        case HapticType::MediumImpact: return {0x7000, 0x8000, 60};
        case HapticType::HeavyImpact: return {0xd000, 0xffff, 90};
        case HapticType::Success: return {0x5000, 0x6000, 70};
        case HapticType::Warning: return {0x8000, 0x9000, 110};
        case HapticType::Failure: return {0xc000, 0xe000, 150};
    }
    // Reached when the number matches no type, such as -1, before a controller is touched.
    throw HapticsError("unknown haptic type " + std::to_string(typeCode));
}

void RumbleHaptics::Initialize() {
    // A set given at construction is shared, otherwise one is made; a repeated call keeps the
    // current one.
    if (!_controllers) _controllers = _given ? _given : std::make_shared<GameControllers>();
    if (!_controllers->Started()) throw HapticsError(std::string("no game controllers: ") + SDL_GetError());
}

void RumbleHaptics::Play(Rumble r) {
    SDL_GameController* controller = _controllers ? _controllers->Active() : nullptr;
    if (!controller) throw HapticsError("no game controller to rumble");
    if (SDL_GameControllerRumble(controller, r.low, r.high, r.ms) != 0)
        throw HapticsError(std::string("rumble failed: ") + SDL_GetError());
}

void RumbleHaptics::Haptic(int typeCode, bool /*vibrateIfUnsupported: a controller always rumbles*/) {
    Play(RumbleFor(typeCode));
}

void RumbleHaptics::Vibrate() { Play({0xffff, 0xffff, 400}); }

// Drops only this share. _given stays, so Initialize() can start again.
void RumbleHaptics::Release() { _controllers.reset(); }

}  // namespace engine
