// Start-up against bare SDL (the floor):
//   startup.window.sdl  process start to the first presented frame of the start menu in a 540 x 960
//                       window, against startup_floor, which opens the same window on the same
//                       accelerated renderer and presents one frame
// Our side is the game as a player starts it: settings read, sound device opened, the game scene
// loaded, the window and its renderer opened, one frame drawn and presented.
// Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/startup_bench
// Ends with a "ratio NAME VALUE" line (our median / the floor's median, lower is better).
// g++ 12 warns falsely about std::string copies inlined at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/WindowGame.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Seconds from spawning the program to its "presented <ns>" line; negative on failure.
double StartupSeconds(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long presented = 0;
    if (std::sscanf(out.c_str(), "presented %lld", &presented) != 1) return -1;
    return static_cast<double>(presented - start) / 1e9;
}

void BM_Startup(benchmark::State& state, std::vector<std::string> argv) {
    for (auto _ : state) {
        const double s = StartupSeconds(argv);
        if (s < 0) {
            state.SkipWithError("the program did not present a frame");
            break;
        }
        state.SetIterationTime(s);
    }
}

// Our side: what the executable does for a window game, up to its first presented frame. The
// settings live in storeDir, so that every run after the first reads them as a player's start does.
int StartupChild(const char* storeDir) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    app::Options options;  // the game's defaults: a 540 x 960 window, sound on
    options.storeDir = storeDir;
    engine::Random::Seed(3);
    app::OpenStore(options);
    app::WindowGame game(options, 3);
    while (engine::Time::FrameCount() == 0)
        if (!game.Step()) return 1;
    std::printf("presented %lld\n", MonotonicNs());
    std::fflush(stdout);
    std::_Exit(0);  // the teardown is not part of the start
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild(argv[2]);

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "startup_bench: no DISPLAY, so startup.window.sdl is skipped (run under xvfb-run -a)\n");
        return 0;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);  // the test environment says dummy

    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    char storeTemplate[] = "/tmp/frog_startup_XXXXXX";
    const char* storeDir = mkdtemp(storeTemplate);
    if (!storeDir) {
        std::perror("startup_bench: mkdtemp");
        return 1;
    }

    const int reps = 21;  // one start varies by tens of milliseconds on a busy machine
    benchmark::RegisterBenchmark("startup.window.ours", BM_Startup,
                                 std::vector<std::string>{self.string(), "--startup-child", storeDir})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(reps);
    benchmark::RegisterBenchmark("startup.window.floor", BM_Startup,
                                 std::vector<std::string>{(self.parent_path() / "startup_floor").string()})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(reps);

    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    std::filesystem::remove_all(storeDir, ec);

    std::printf("\n");
    reporter.PrintRatio("startup.window.sdl", "startup.window.ours", "startup.window.floor");
    return 0;
}
