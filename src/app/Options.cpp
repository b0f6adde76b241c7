/*
 * Turns the words of the command line into an Options value, and supplies the help text, the
 * version line and the default time budget that go with it. ParseOptions walks the words once, and
 * its branches pass the text of their values through the small checking helpers before storing it.
 * Rules that tie options together are checked after the walk, because options may come in any
 * order. Bad input is refused by throwing std::invalid_argument with a message that names the
 * option or the word at fault.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace app {

namespace {
// Accepts the text only if the whole of it is one number in T's range. from_chars skips no blanks
// and takes no plus sign, so " 5" and "+5" fail, as does "-5" for an unsigned T.
template <class T>
T Number(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An empty or overflowing text sets ec. Trailing characters leave ptr short of end: "12x"
    // parses 12 but stops at the x.
    if (ec != std::errc() || ptr != end) throw std::invalid_argument(flag + " needs a number, got \"" + text + "\"");
    return value;
}

// A count or a level: 1 or more.
int Count(const std::string& flag, const std::string& text) {
    const int n = Number<int>(flag, text);
    // Zero is refused because in Options a 0 limit stands for no limit.
    if (n < 1) throw std::invalid_argument(flag + " needs 1 or more, got " + text);
    return n;
}

// Folder and File call this first, so an empty name is refused before the file system is asked
// about it.
std::string Path(const std::string& flag, const std::string& text) {
    if (text.empty()) throw std::invalid_argument(flag + " needs a name, got an empty one");
    return text;
}

// A folder, or a name where one can be made.
std::string Folder(const std::string& flag, const std::string& text) {
    std::error_code ec;
    // The error_code overloads report trouble through ec instead of throwing a filesystem error. A
    // name that doesn't exist passes, so the folder can be made later.
    if (std::filesystem::exists(Path(flag, text), ec) && !std::filesystem::is_directory(text, ec))
        throw std::invalid_argument(flag + " needs a folder, and " + text + " is not one");
    return text;
}

// A file, or a name where one can be written.
std::string File(const std::string& flag, const std::string& text) {
    std::error_code ec;
    // Only an existing folder is refused. A missing file passes even for --replay, so whoever
    // opens it must handle that.
    if (std::filesystem::is_directory(Path(flag, text), ec))
        throw std::invalid_argument(flag + " needs a file, and " + text + " is a folder");
    return text;
}

// Reads a decimal number such as "2.5" or "1e3" through stod, which reports in used how many
// characters it took.
double Seconds(const std::string& flag, const std::string& text) {
    std::size_t used = 0;
    double v = 0.0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // For "5s" used is 1 and the size 2, so the trailing letter is refused. The test is written as
    // !(v >= 0.0) because NaN fails every comparison and would slip past v < 0.0.
    if (used != text.size() || !(v >= 0.0))
        throw std::invalid_argument(flag + " needs seconds (>= 0), got \"" + text + "\"");
    return v;
}
}  // namespace

// Nothing ties this text to the parser: a new option needs a branch in ParseOptions and a line
// here, and 540x960 repeats the defaults in Options.
std::string Usage() {
    // The help text is also the manual page (help2man): "Usage:" gives its synopsis, and two spaces
    // or more between an option and its text keep them apart.
    return "Usage: frogclimb [OPTION]...\n"
           "\n"
           "Options take their value as --opt value or --opt=value; each option once;\n"
           "counts and levels are 1 or more.\n"
           "  --seed N              seed of the game's random draws (default: a new one each run)\n"
           "  --store DIR           keep the settings in DIR instead of the user's data folder\n"
           "  --start-level N       store N as the level before the run\n"
           "  --window WxH          window size in points (default 540x960)\n"
           "  --fullscreen          play full screen\n"
           "  --mute                no sound\n"
           "  --headless            no window and no sound device, on a virtual clock\n"
           "                        (needs --bot or --screenshot)\n"
           "  --bot perfect|random  a bot plays by tapping the screen\n"
           "  --bot-visit-privacy   the bot first opens the settings, switches sound and haptics off,\n"
           "                        reads the privacy page and comes back\n"
           "  --levels N            headless: stop after N completed levels\n"
           "  --max-attempts M      headless: stop after M games\n"
           "  --jumps N             headless: stop after N jumps\n"
           "  --max-seconds S       headless: stop after S seconds on the virtual clock\n"
           "  --report FILE         headless: write the run report to FILE instead of stdout\n"
           "  --screenshot FILE     save a PNG of the picture, then quit (unless a bot still plays)\n"
           "  --record-audio FILE   headless: write what the run sounds to a WAV file\n"
           "  --at SECONDS          when to take the screenshot (default 0)\n"
           "  --record FILE         write the game's seed, frames and touches to FILE at the end\n"
           "  --replay FILE         play a recording back headless; the report says if it ends as recorded\n"
           "  --list-components     print every scene-file component with its fields\n"
           "  --check-scenes [DIR]  load every scene file of DIR (default: the game's) without playing;\n"
           "                        exit 1 on any fault\n"
           "  --version             print the version\n"
           "  -h, --help            print this help\n"
           "  --                    ends the options\n";
}

// Takes the larger of two estimates, one by goals and one by platforms, on top of a fixed 600 s.
// With --levels 20 from level 1 there are 250 platforms, so 40 * 250 = 10000 beats 300 * 20 = 6000
// and the budget is 10600 s.
double DefaultTimeBudget(const Options& o, int startLevel) {
    // Level n has n + 2 platforms, so the game time of --levels N grows with N squared; about 40 s a
    // platform keeps the budget of the first ten levels from level 1.
    const double n = o.levels, from = std::max(startLevel, 1);
    // Sums level + 2 over n levels beginning at from. Ten levels from level 1 give 10 * 3 + 45 =
    // 75 platforms; without --levels the sum is 0.
    const double platforms = n * (from + 2.0) + n * (n - 1.0) / 2.0;
    // Ten jumps weigh as much as one level or attempt, and the final 1 keeps a run without goals
    // at 600 + 300 = 900 s.
    const double goal = std::max({o.levels, o.maxAttempts, o.jumps / 10, 1});
    return 600.0 + std::max(300.0 * goal, 40.0 * platforms);
}

// Ends with a newline, as Usage does.
std::string Version() { return std::string("frogclimb ") + FROG_VERSION + "\n"; }

// Expects the arguments without the program name, since the first element is already read as an
// option.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--") {
            // The options end here; the game takes nothing else.
            if (i + 1 < args.size()) throw std::invalid_argument("unexpected argument \"" + args[i + 1] + "\"");
            break;
        }
        // --opt=value as well as --opt value.
        std::optional<std::string> inlineValue;
        // Splits at the first '=', so "--store=a=b" gives the value "a=b". Single-dash words are
        // left whole.
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        // Folded before the duplicate check, so -h together with --help counts as given twice.
        if (a == "-h") a = "--help";
        // The name has lost its "=value" by now, so "--seed 1 --seed=2" is caught too.
        if (!given.insert(a).second) throw std::invalid_argument(a + " is given twice");
        // An option never takes the next option as its value: "--store --headless" is a mistake.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            // Only a leading "--" is taken for an option. "--seed -5" therefore gets past here and
            // is refused by Number, which wants an unsigned value.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw std::invalid_argument(a + " needs a value");
            // Moves i past the value so that the loop doesn't read it as an option. Each branch
            // must therefore call value() at most once.
            return args[++i];
        };
        auto flag = [&](bool& on) {
            // Without this, "--mute=no" would switch the sound off.
            if (inlineValue) throw std::invalid_argument(a + " takes no value, got \"" + *inlineValue + "\"");
            on = true;
        };
        if (a == "--help") {
            flag(o.showHelp);
        } else if (a == "--version") {
            flag(o.showVersion);
        } else if (a == "--bot-visit-privacy") {
            flag(o.botVisitPrivacy);
        } else if (a == "--list-components") {
            flag(o.listComponents);
        } else if (a == "--check-scenes") {
            // DIR is optional, so value() can't be used: it throws when nothing follows. The next
            // word is taken as DIR unless it begins with a dash.
            o.checkScenes = true;
            if (inlineValue)
                o.checkScenesDir = Path(a, *inlineValue);
            else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
                o.checkScenesDir = args[++i];
        } else if (a == "--seed") {
            o.seed = Number<std::uint64_t>(a, value());
            // 0 is a valid seed, so this flag and not the number tells whether one was given.
            o.seedGiven = true;
        } else if (a == "--store") {
            o.storeDir = Folder(a, value());
        } else if (a == "--window") {
            const std::string v = value();
            // Splits at the first x. In "540x960x2" the height would be "960x2", which Number
            // refuses.
            const auto x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--window needs WxH, like 540x960");
            o.windowWidth = Number<int>(a, v.substr(0, x));
            o.windowHeight = Number<int>(a, v.substr(x + 1));
            // These are the limits Recording::FromText puts on a recorded window; change both
            // together.
            if (o.windowWidth < 16 || o.windowHeight < 16 || o.windowWidth > 8192 || o.windowHeight > 8192)
                throw std::invalid_argument("--window sizes must be from 16 to 8192 pixels");
        } else if (a == "--fullscreen") {
            flag(o.fullscreen);
        } else if (a == "--mute") {
            flag(o.mute);
        } else if (a == "--headless") {
            flag(o.headless);
        } else if (a == "--bot") {
            const std::string v = value();
            if (v == "perfect")
                o.bot = BotKind::Perfect;
            else if (v == "random")
                o.bot = BotKind::Random;
            else
                throw std::invalid_argument("--bot is perfect or random, got \"" + v + "\"");
        } else if (a == "--levels") {
            o.levels = Count(a, value());
        } else if (a == "--max-attempts") {
            o.maxAttempts = Count(a, value());
        } else if (a == "--jumps") {
            o.jumps = Count(a, value());
        } else if (a == "--start-level") {
            o.startLevel = Count(a, value());
        } else if (a == "--report") {
            o.reportFile = File(a, value());
        } else if (a == "--record") {
            o.recordFile = File(a, value());
        } else if (a == "--replay") {
            o.replayFile = File(a, value());
            // A replay counts as headless without the flag, so --report goes with it in the checks
            // below.
            o.headless = true;
        } else if (a == "--screenshot") {
            o.screenshot = File(a, value());
        } else if (a == "--record-audio") {
            o.recordAudio = File(a, value());
        } else if (a == "--at") {
            o.screenshotAt = Seconds(a, value());
        } else if (a == "--max-seconds") {
            // The text is kept for the message, as value() may not be called again.
            const std::string v = value();
            o.maxSeconds = Seconds(a, v);
            // Seconds lets 0 through, but in Options a maxSeconds of 0 means the default budget,
            // so an explicit 0 is refused.
            if (!(o.maxSeconds > 0.0))
                throw std::invalid_argument("--max-seconds needs seconds (> 0), got \"" + v + "\"");
        } else {
            throw std::invalid_argument("unknown option \"" + a + "\"");
        }
    }
    // Count never returns 0, so a nonzero limit here means the option was given.
    if (!o.headless && (o.levels || o.jumps || o.maxAttempts || !o.reportFile.empty()))
        throw std::invalid_argument("--levels, --jumps, --max-attempts and --report need --headless");
    if (!o.headless && !o.recordAudio.empty()) throw std::invalid_argument("--record-audio needs --headless");
    if (o.botVisitPrivacy && o.bot == BotKind::None) throw std::invalid_argument("--bot-visit-privacy needs --bot");
    // startLevel is an optional, so this tests whether it was given. The recording brings its own
    // seed and settings, which these options would contradict.
    if (!o.replayFile.empty() && (o.bot != BotKind::None || o.seedGiven || o.startLevel || !o.recordFile.empty()))
        throw std::invalid_argument(
            "--replay plays the recording as it was: no --bot, --seed, --start-level or --record with it");
    // By now --replay has set headless itself, so it needs an exemption here, as does
    // --list-components, which plays nothing.
    if (o.headless && o.bot == BotKind::None && o.screenshot.empty() && !o.listComponents && o.replayFile.empty())
        throw std::invalid_argument("--headless needs --bot or --screenshot");
    return o;
}

}  // namespace app
