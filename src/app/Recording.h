#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/TouchService.h"

namespace app {

// One game as it was played: what it started from (seed, window size, stored settings), the length
// of every frame and every touch at the frame that took it in, and the state it ended in. Played
// back on the same build, it gives the same game.
struct Recording {
    struct Input {
        std::int64_t frame = 0;
        engine::TouchService::InputReport kind = engine::TouchService::InputReport::Down;
        int touchId = 0;
        engine::Vector2 position;
    };
    std::uint64_t seed = 0;
    int width = 0;
    int height = 0;
    std::map<std::string, std::int32_t> settings;
    std::vector<std::pair<double, std::int64_t>> frames;  // (seconds of real time, frames in a row)
    std::vector<Input> inputs;
    std::string stateHash;

    std::int64_t FrameCount() const;
    std::string ToText() const;
    // Throws std::invalid_argument naming the file and what is wrong with it.
    static Recording FromText(const std::string& text, const std::string& file);
};

// Notes the length of every frame and every touch the touch service takes in.
class Recorder : public engine::EngineService {
public:
    Recorder(engine::TouchService& touches, Recording& into);
    ~Recorder() override;
    void ProcessInput() override;

private:
    engine::TouchService& _touches;
    Recording& _rec;
};

// Hands the recorded touches to the touch service at their frames. Add it before the touch service,
// so a touch is taken in at the frame it was recorded in.
class Replayer : public engine::EngineService {
public:
    explicit Replayer(const Recording& rec) : _rec(rec) {}
    void ProcessInput() override;

private:
    const Recording& _rec;
    std::size_t _next = 0;
    std::map<int, int> _ids;  // recorded touch id -> replayed one
};

// A short fingerprint of how the game stands: the frog, the platforms, the score, the stored settings.
std::string StateHash(engine::Scene& scene, std::int32_t score);

}  // namespace app
