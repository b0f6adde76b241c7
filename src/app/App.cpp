/*
 * Runs the game from the command line, either headless on a virtual clock or in a window or web
 * page, and turns the outcome into an exit code. The entry point settles options, replay, seed and
 * store in that order, since the session built afterwards draws on all of them. A headless run
 * then steps the engine frame by frame while hooks and a probe fill one shared set of statistics,
 * which supplies the stop conditions and the final JSON report. Pictures, sound and the report are
 * by-products of that same loop, and failing to write one makes the run fail.
 */
#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/ComponentList.h"
#include "app/GameSession.h"
#include "app/GameSetup.h"
#include "app/Notice.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/RunStats.h"
#include "app/SceneCheck.h"
#include "app/WebHost.h"
#include "app/WindowGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Registry.h"
#include "engine/input/TouchService.h"
#include "engine/math/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Urls.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/level/LevelTracker.h"

namespace app {

namespace {

// The virtual clock moves by this much per headless frame however long the frame really took, so
// 240 frames are four seconds of game time.
constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int RecordRate = 22050;  // the clips' own rate: recorded as they are, without resampling

// Samples the live objects at the first fixed step of each scene load.
class RunProbe : public engine::Component {
public:
    // Null from construction until the run hands over its statistics, hence the test in the step
    // below.
    RunStats* stats = nullptr;
    // Passes the count on at every step and keeps no flag of its own; picking out the first step
    // after a load is left to NoteFirstFixedStep.
    void EveryFixedStep() override {
        if (stats) stats->NoteFirstFixedStep(engine::Engine::Current().LiveObjectCount());
    }
};

// A seed from the options wins, even zero, because a separate flag tells whether it was given.
// Otherwise 32 random bits are drawn, and the report names them so that the run can be repeated.
std::uint64_t ChooseSeed(const Options& o) {
    if (o.seedGiven) return o.seed;
    return std::random_device{}() & 0xffffffffu;
}

// Reads the shared store, log counters and engine clock as well as its arguments, so call it after
// the store is flushed and while the session still lives. A null bot leaves bot_taps out of the
// report altogether.
nlohmann::json Report(const Options& o, std::uint64_t seed, const RunStats& s, std::int32_t startLevel,
                      double wallSeconds, const Bot* bot, const engine::RecordingHaptics& haptics) {
    nlohmann::json r;
    r["seed"] = seed;
    r["bot"] = o.bot == BotKind::Perfect ? "perfect" : (o.bot == BotKind::Random ? "random" : "none");
    r["levels_completed"] = s.levelsCompleted;
    r["attempts"] = s.attempts;
    r["jumps"] = s.jumps;
    r["landings"] = s.landings;
    r["misses"] = s.misses;
    r["run_overs"] = s.runOvers;
    r["bounces"] = s.bounces;
    r["freezes"] = s.freezes;
    r["platforms_created"] = s.platformsCreated;
    r["placement_attempts"] = s.placementAttempts;
    r["placement_rejections"] = s.placementRejections;
    r["start_level"] = startLevel;
    r["stored_level"] = engine::Store::Shared().StoredInt(LevelTracker::LevelKey, 0);  // what the disk holds
    r["score"] = s.lastScore;
    // Under the key the scene's game counter names; no counter, no games counted.
    r["games_played"] = s.gameCounterKey.empty() ? 0 : engine::Store::Shared().GetInt(s.gameCounterKey, 0);
    r["praise_shown"] = s.praiseShown;
    r["bg_changes"] = s.bgChanges;
    r["bg_stacks_max"] = s.bgStacksMax;
    r["moving_platforms"] = {
        {"created",
         {{"none", s.movingCreated[0]}, {"vertical", s.movingCreated[1]}, {"horizontal", s.movingCreated[2]}}},
        {"landings",
         {{"none", s.movingLandings[0]}, {"vertical", s.movingLandings[1]}, {"horizontal", s.movingLandings[2]}}}};
    r["ended_on_time_budget"] = s.endedOnTimeBudget;
    r["errors_logged"] = engine::Log::Count(engine::LogLevel::Error);
    r["warnings_logged"] = engine::Log::Count(engine::LogLevel::Warning);
    r["fixed_steps"] = engine::Time::FixedStepCount();
    r["game_seconds"] = engine::Time::GameTime();
    r["wall_seconds"] = wallSeconds;
    r["memory"] = {{"rss_kb_after_load_10", s.rssAfterLoad10}, {"rss_kb_at_end", RunStats::ResidentKb()}};
    r["live_objects"] = {{"after_load_2", s.liveAfterLoad2}, {"at_end", s.liveAtEnd}};
    r["slowmo_periods"] = s.slowmoPeriods;
    r["drama_switches"] = s.dramaSwitches;
    if (bot) r["bot_taps"] = bot->Taps();
    nlohmann::json taps = nlohmann::json::object();
    // Each haptic type gets an entry, with zero for one that was never requested.
    for (int code = 0; code < engine::HapticTypeCount; ++code)
        taps[engine::HapticTypeName(code)] = haptics.Requests()[code];
    r["haptics_requests"] = taps;
    r["scene_loads"] = s.sceneLoads;
    if (!s.loadSeconds.empty()) {
        // Sorts a copy, leaving the statistics in load order. The median is the upper one for an
        // even count: with four loads, index 4 / 2 = 2 picks the third smallest.
        std::vector<double> loads = s.loadSeconds;
        std::sort(loads.begin(), loads.end());
        r["scene_load_ms"] = {{"first", s.firstLoadSeconds * 1000.0},
                              {"median", loads[loads.size() / 2] * 1000.0},
                              {"max", s.maxLoadSeconds * 1000.0}};
    }
    return r;
}

// Plays without a display until a goal, the time budget, the screenshot or the replay's last frame
// ends the run. The result is 0 on success and 1 on any failure; replay is null for an ordinary
// run and must otherwise outlive the call.
int RunHeadless(const Options& o, std::uint64_t seed, const Recording* replay) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    // A replay brings its own window size, and the size in the options is then ignored.
    const int width = replay ? replay->width : o.windowWidth, height = replay ? replay->height : o.windowHeight;
    engine::Screen::SetSize(width, height);

    // No device: the haptic requests are only counted, for the report.
    auto haptics = std::make_shared<engine::RecordingHaptics>();
    GameSession session(o, seed,
                        {.width = width, .height = height, .steadyFrames = true, .haptics = haptics, .replay = replay});
    engine::Engine& engine = session.Engine();
    RunStats& stats = session.Stats();
    // Only a screenshot calls for a renderer.
    if (!o.screenshot.empty()) session.UseRenderer(engine::Renderer::CreateHeadless(width, height));
    engine::Renderer* renderer = session.Renderer();
    engine.SetDrawnFrames(renderer != nullptr);  // no picture: nothing is shown between fixed steps
    // No sound device; a recording mixes exactly one frame of sound per frame of the virtual clock.
    engine::AudioSystem& audio = session.Audio();
    std::vector<float> recording;
    if (!o.recordAudio.empty() && !audio.OpenLoopback(RecordRate)) {
        std::fprintf(stderr, "frogclimb: cannot record sound: no loopback output\n");
        return 1;
    }
    // The probe has to outlast scene loads, so it goes into the persistent scene and not into the
    // one being played.
    engine::SceneObject& probe = engine.PersistentScene().CreateObject("RunProbe");
    probe.AddComponent<RunProbe>().stats = &stats;
    // A scene whose components fail at creation would never play: headless, that ends the run.
    std::string failedScene;
    std::vector<std::string> faultPlaces;
    // Installed before the session starts, so that a scene loaded during the start is counted too.
    // Only the first scene with faults is remembered; later ones don't overwrite its name or
    // places.
    engine.SetSceneLoadedHook([&](engine::Scene& scene) {
        stats.NoteSceneLoad(scene.Name());
        stats.NoteLoadSeconds(engine.LastLoadSeconds());
        if (!engine.LastLoadFaults().empty() && failedScene.empty()) {
            failedScene = scene.Name();
            faultPlaces = engine.LastLoadFaults();
        }
    });
    // Prints the message as well as answering, so a caller must stop the run on true or it would
    // be printed again every frame.
    auto failedAtCreation = [&] {
        if (failedScene.empty()) return false;
        for (const std::string& place : faultPlaces)
            std::fprintf(stderr, "frogclimb: %s: failed at creation (the error above)\n", place.c_str());
        std::fprintf(stderr, "frogclimb: the scene '%s' failed at creation; not playing it\n", failedScene.c_str());
        return true;
    };

    // Read before the session starts, as play can raise the stored level; both the default budget
    // and the report need the level the run began with.
    const std::int32_t startLevel = engine::Store::Shared().GetInt(LevelTracker::LevelKey, 0);
    session.Start();
    if (failedAtCreation()) return 1;

    // True only for a bot with a goal. Without one, the picture alone completes a screenshot run,
    // and using up the time budget is a normal end.
    const bool playing = o.bot != BotKind::None && (o.levels || o.jumps || o.maxAttempts);
    const double budget = o.maxSeconds > 0.0 ? o.maxSeconds : DefaultTimeBudget(o, startLevel);
    bool shot = false;
    // The picture is the one the frame that reaches the screenshot's time draws, as a window would
    // show it: drawn in that frame, before a scene that loads at its end.
    auto DrawIfShotDue = [&](double frameSeconds) {
        // Looks one frame ahead, because drawing must be on before the frame runs. For a picture
        // at 1.0 s, 59 frames have reached about 0.983 s and the next 1/60 s gets there, so the
        // 60th is drawn. The 1e-9 absorbs rounding in the summed time.
        if (renderer && !shot && engine::Time::RealTime() + frameSeconds + 1e-9 >= o.screenshotAt)
            renderer->SetDrawEveryFrame(true);
    };
    auto lastProgress = Clock::now();
    // The recorded frames are runs of a length and a count. With (1/60 s, 3) and (1/30 s, 2), the
    // loop plays three short frames, moves to index 1 and plays two long ones.
    std::size_t replayRun = 0;
    std::int64_t replayLeft = replay && !replay->frames.empty() ? replay->frames[0].second : 0;
    for (;;) {
        // The inner loop also steps over runs with a count of zero. Once the runs are used up, or
        // if there were none, nothing is left to play and the break comes before the index is
        // used.
        if (replay) {
            // A replay is its recorded frames, each as long as it was, and nothing more.
            while (replayLeft == 0 && ++replayRun < replay->frames.size())
                replayLeft = replay->frames[replayRun].second;
            if (replayLeft == 0) break;
            --replayLeft;
            DrawIfShotDue(replay->frames[replayRun].first);
            engine.Frame(replay->frames[replayRun].first);
        } else {
            DrawIfShotDue(FrameSeconds);
            engine.Frame(FrameSeconds);
        }
        // Checked after every frame, since a scene can load during one.
        if (failedAtCreation()) return 1;
        if (audio.IsOpen()) {
            // The target is worked out from the total time, not added up per frame, so rounding
            // never builds up. A frame is 367.5 samples at this rate: single frames get 367 or
            // 368, and two together 735.
            const auto due = static_cast<std::size_t>(engine::Time::RealTime() * RecordRate + 0.5);
            if (due > recording.size()) {
                const std::size_t from = recording.size();
                recording.resize(due);
                audio.Mix(recording.data() + from, static_cast<int>(due - from));
            }
        }
        if (!o.screenshot.empty() && !shot && engine::Time::RealTime() + 1e-9 >= o.screenshotAt) {
            shot = true;
            if (!renderer->Screenshot(o.screenshot)) return 1;
            if (!playing) break;
        }
        // A goal of zero means no goal. These are tested after a whole frame, so a count may end
        // above its goal.
        if (o.levels && stats.levelsCompleted >= o.levels) break;
        if (o.jumps && stats.jumps >= o.jumps) break;
        // Stops only once the count goes past the limit, so that the last allowed attempt is
        // played out. With a limit of 3 the run ends at 4, and the count is set back to 3 before
        // the report.
        if (o.maxAttempts && stats.attempts > o.maxAttempts) break;
        // A replay's budget is its own length: it ends with its frames.
        if (!replay && engine::Time::RealTime() >= budget) {
            engine::Log::Warning("the run reached its time budget of " + std::to_string(budget) + " s");
            stats.endedOnTimeBudget = true;
            break;
        }
        // The wall clock is looked at once in 256 frames, and a line appears at most every two
        // seconds. It goes to stderr because stdout may carry the JSON report.
        if ((engine::Time::FrameCount() & 255) == 0 && Clock::now() - lastProgress > std::chrono::seconds(2)) {
            lastProgress = Clock::now();
            std::fprintf(
                stderr, "progress: %lld levels, %lld attempts, %lld jumps, %lld landings, %.0f s of game time\n",
                static_cast<long long>(stats.levelsCompleted), static_cast<long long>(stats.attempts),
                static_cast<long long>(stats.jumps), static_cast<long long>(stats.landings), engine::Time::GameTime());
        }
    }
    engine::Store::Shared().Flush();  // the report tells what the disk holds
    if (!o.screenshot.empty() && !shot) {
        std::fprintf(stderr,
                     "frogclimb: the run ended at %.1f s, before the screenshot's --at %.1f s; no picture written\n",
                     engine::Time::RealTime(), o.screenshotAt);
        return 1;
    }
    if (stats.attempts > o.maxAttempts && o.maxAttempts) stats.attempts = o.maxAttempts;
    // A count already sampled during the run is kept; zero means none was taken, and the objects
    // are counted now.
    stats.liveAtEnd = stats.liveAtEnd ? stats.liveAtEnd : engine.LiveObjectCount();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // The hash is taken once, after the last frame, and the same text serves the new recording,
    // the report and the comparison with the replay.
    const std::string stateHash = session.StateHash();
    if (!session.FinishRecording(stateHash)) return 1;
    // Only noted here. The failure is returned after the report and the sound are written, so that
    // a diverged replay can still be examined.
    const bool diverged = replay && replay->stateHash != stateHash;
    if (o.bot != BotKind::None || !o.reportFile.empty() || replay) {
        nlohmann::json report = Report(o, seed, stats, startLevel, wall, session.TheBot(), *haptics);
        report["state_hash"] = stateHash;
        if (replay)
            report["replay"] = {
                {"frames", replay->FrameCount()}, {"recorded_state_hash", replay->stateHash}, {"matches", !diverged}};
        const std::string text = report.dump(2) + "\n";
        if (o.reportFile.empty()) {
            // The flush is part of the test because stdout is buffered: a full disk or closed pipe
            // may show up only then.
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
                std::fprintf(stderr, "frogclimb: cannot write the report to stdout: %s\n", std::strerror(errno));
                return 1;
            }
        } else if (std::string error; !engine::WriteWholeFile(o.reportFile, text, error)) {
            std::fprintf(stderr, "frogclimb: cannot write the report to %s: %s\n", o.reportFile.c_str(), error.c_str());
            return 1;
        }
    }
    if (!o.recordAudio.empty()) {
        if (std::string error; !engine::WriteWav(o.recordAudio, recording, RecordRate, error)) {
            std::fprintf(stderr, "frogclimb: cannot write the sound to %s: %s\n", o.recordAudio.c_str(), error.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "done: %lld levels completed in %lld attempts, %.0f s of game time in %.1f s\n",
                 static_cast<long long>(stats.levelsCompleted), static_cast<long long>(stats.attempts),
                 engine::Time::GameTime(), wall);
    if (diverged) {
        std::fprintf(
            stderr, "frogclimb: the replay ended in state %s, the recording in %s: the game no longer plays the same\n",
            stateHash.c_str(), replay->stateHash.c_str());
        return 1;
    }
    if (playing && stats.endedOnTimeBudget) {
        std::fprintf(stderr, "frogclimb: the run reached its time budget of %.0f s of game time before its goal\n",
                     budget);
        return 1;
    }
    return 0;
}

int RunWindow(const Options& o, std::uint64_t seed) {
    WindowGame game(o, seed);
    while (game.Step()) {
    }
    engine::Store::Shared().Flush();  // the last save reaches the disk before the game goes
    return game.ExitCode();
}

}  // namespace

// Returns 2 for bad arguments or a replay that can't be loaded, 1 for a run that failed or threw,
// and 0 otherwise.
int Main(int argc, char** argv) {
    // Past a file size limit a write should fail and be reported, not kill the game mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    try {
        o = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n%s", e.what(), Usage().c_str());
        return 2;
    }
    if (o.showHelp) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.showVersion) {
        std::fputs(Version().c_str(), stdout);
        return 0;
    }
    // These two answer and leave before the store is opened here.
    if (o.checkScenes) return CheckScenes(o.checkScenesDir);
    if (o.listComponents) return ListComponents();
    // SDL and the sound library read these variables when they start, so they must be set before a
    // session is built. The final 1 replaces values the user has exported.
    if (o.headless) {
        // No window and no sound device, whatever the machine has.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    std::optional<Recording> replay;
    if (!o.replayFile.empty()) {
        try {
            std::ifstream in(o.replayFile, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) throw std::invalid_argument(o.replayFile + ": cannot be read");
            replay = Recording::FromText(text.str(), o.replayFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "frogclimb: %s\n", e.what());
            return 2;
        }
    }
    const std::uint64_t seed = replay ? replay->seed : ChooseSeed(o);
    // Seeded ahead of the store and the session, so that random draws made while setting up follow
    // from the seed as well.
    engine::Random::Seed(seed);
    try {
        if (!replay && !o.headless && web::InBrowser()) return web::RunInPage(o, seed);
        if (replay) {
            // A replay starts from the recorded settings and never touches the player's own.
            engine::Store::OpenInMemory();
            for (const auto& [key, value] : replay->settings) engine::Store::Shared().SetInt(key, value);
        } else {
            // Saves are written behind the game's back, which is why both ways of running flush
            // the store before they finish.
            engine::Store::Open(o.storeDir, engine::Store::Writes::Behind);
        }
        // Needs an open store, and applies to a replay's in-memory settings too.
        PrepareStore(o);
        return o.headless ? RunHeadless(o, seed, replay ? &*replay : nullptr) : RunWindow(o, seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frogclimb: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
