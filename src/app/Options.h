#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class BotKind { None, Perfect, Random };

// Command-line options of the executable.
struct Options {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string storeDir;  // empty: the user's data folder
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool mute = false;
    bool headless = false;
    BotKind bot = BotKind::None;
    bool botVisitPrivacy = false;  // the bot visits the settings and the privacy scene first
    int levels = 0;                // stop after this many completed levels (0: no limit)
    int maxAttempts = 0;           // stop after this many game-scene loads played (0: no limit)
    int jumps = 0;                 // stop after this many jumps (0: no limit)
    std::optional<int> startLevel;
    std::string reportFile;     // empty: stdout
    std::string screenshot;     // PNG path
    std::string recordAudio;    // headless: WAV path of everything the run sounds
    std::string recordFile;     // the game's seed, frames and touches are written here at the end
    std::string replayFile;     // a recording played back headless
    double screenshotAt = 0.0;  // seconds of the virtual clock
    double maxSeconds = 0.0;    // game-time budget of a headless run (0: a default)
    bool showHelp = false;
    bool showVersion = false;
    bool listComponents = false;  // prints every scene-file component with its fields
    bool checkScenes = false;     // loads every scene file of checkScenesDir, without playing
    std::string checkScenesDir;   // empty: the game's scenes folder
};

// Parses argv; throws std::invalid_argument with a message for the player on bad input.
Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();
// The budget of game time of a headless run without --max-seconds, in seconds: it grows with the run's
// goal, for --levels with the platforms to climb from startLevel (the stored level; 0: none yet).
double DefaultTimeBudget(const Options& o, int startLevel);
// "frogclimb X.Y.Z", from the project version of the build.
std::string Version();

}  // namespace app
