#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class GameControllers;

// The haptic types a phone's haptic feedback knows; the values are the codes its call takes.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};
inline constexpr int HapticTypeCount = 7;
// "selection", "success", ..., "heavy_impact"; "unknown" outside the codes.
const char* HapticTypeName(int code);

// A haptic call the device could not make (no device, a refused request).
class HapticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One way of reaching the device's haptic feedback. Any operation may throw; callers that need
// to carry on guard their calls.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Initialize() = 0;
    // vibrateIfUnsupported asks for a plain vibration where the device has no haptic types.
    virtual void Haptic(int typeCode, bool vibrateIfUnsupported) = 0;
    virtual void Release() = 0;
    // One plain vibration of the device.
    virtual void Vibrate() {}
};

// Does nothing: for machines without a haptic device.
class SilentHaptics : public HapticsBackend {
public:
    void Initialize() override {}
    void Haptic(int, bool) override {}
    void Release() override {}
};

// Counts the haptic requests by type (the run report) and keeps the most recent calls (tests); can be
// told to fail. Its memory stays the same however long it records.
class RecordingHaptics : public HapticsBackend {
public:
    static constexpr std::size_t RecentCalls = 256;  // at least this many of the last calls are kept
    RecordingHaptics() { _calls.reserve(2 * RecentCalls); }

    enum class Op { Initialize, Haptic, Release, Vibrate };
    struct Call {
        Op op;
        int typeCode = -1;
        bool vibrateIfUnsupported = false;
    };

    bool FailEveryCall = false;  // each call is kept, then throws HapticsError

    void Initialize() override { Keep({Op::Initialize}); }
    void Haptic(int typeCode, bool vibrateIfUnsupported) override {
        Keep({Op::Haptic, typeCode, vibrateIfUnsupported});
    }
    void Release() override { Keep({Op::Release}); }
    void Vibrate() override { Keep({Op::Vibrate}); }

    // The recent calls, oldest first: all of them until there are more than twice RecentCalls.
    const std::vector<Call>& Calls() const { return _calls; }
    // Haptic calls so far, per type code.
    const std::array<std::int64_t, HapticTypeCount>& Requests() const { return _requests; }
    std::vector<int> HapticCodes() const;  // of the recent calls
    void Clear();

private:
    void Keep(Call call);
    std::vector<Call> _calls;
    std::array<std::int64_t, HapticTypeCount> _requests{};
};

// Game-controller rumble (SDL): impacts and notifications as short rumbles, lighter or stronger
// by type, on the controller used last. Without a connected controller a request fails with
// HapticsError.
class RumbleHaptics : public HapticsBackend {
public:
    // controllers: the game's, which follow controllers plugged in and pulled out while it plays;
    // without them it keeps controllers of its own from Initialize to Release.
    explicit RumbleHaptics(std::shared_ptr<GameControllers> controllers = nullptr);
    ~RumbleHaptics() override;
    void Initialize() override;
    void Haptic(int typeCode, bool vibrateIfUnsupported) override;
    void Release() override;
    void Vibrate() override;

    struct Rumble {
        std::uint16_t low;   // low-frequency motor strength, 0..65535
        std::uint16_t high;  // high-frequency motor strength, 0..65535
        std::uint32_t ms;    // milliseconds of real time
    };
    static Rumble RumbleFor(int typeCode);

private:
    void Play(Rumble r);
    std::shared_ptr<GameControllers> _given;
    std::shared_ptr<GameControllers> _controllers;  // from Initialize to Release
};

// The backend the game's haptics use: silent until one is installed.
class Haptics {
public:
    static HapticsBackend& Backend();
    // Replaces the backend (null: silent again); the old one must be released by its owner.
    static void Use(std::shared_ptr<HapticsBackend> backend);
};

}  // namespace engine
