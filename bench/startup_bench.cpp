// Start-up against bare SDL (the floor):
//   startup.window.sdl       process start to the first presented frame of the start menu in a
//                            540 x 960 window, against startup_floor, which opens the same window on
//                            the same accelerated renderer and presents one frame
//   startup.window.sdl.large the same in a 1080 x 1920 window
//   startup.window.sdl.first the 540 x 960 start as the first after installing: no rasters kept
// Our side is the shipped executable (frogclimb beside this program) as a player starts it:
// settings read, sound device opened, the game scene loaded, the window and its renderer opened,
// one frame drawn and presented. FROG_PRESENTED_PROBE makes it say when that frame is shown, and quit.
// Its settings and its cache folder (the rasters of the menu's pictures) are folders of the bench's
// own, which the first start fills as a player's first start does; the median is of later starts.
// Needs a display: xvfb-run -a -s "-screen 0 1280x2048x24" build-bench/startup_bench
// Ends with "ratio NAME VALUE" lines (our median / the floor's median, lower is better).
// g++ 12 warns falsely about std::string copies inlined at -O3 (GCC bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Seconds from spawning the program to its "presented <ns>" line; negative on failure.
// env: variables set for the program ("NAME=value"), over the bench's own.
double StartupSeconds(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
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
    std::vector<char*> vars;
    for (const auto& e : env) vars.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return var.substr(0, var.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        });
        if (!replaced) vars.push_back(*e);
    }
    vars.push_back(nullptr);
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data());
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
    const std::size_t at = out.find("presented ");
    if (at == std::string::npos || std::sscanf(out.c_str() + at, "presented %lld", &presented) != 1) return -1;
    return static_cast<double>(presented - start) / 1e9;
}

// cacheHome: the program's own XDG_CACHE_HOME, emptied before each start (untimed), so that every
// start is a first one; empty: the bench's cache folder, kept.
void BM_Startup(benchmark::State& state, std::vector<std::string> argv, std::filesystem::path cacheHome) {
    std::vector<std::string> env;
    if (!cacheHome.empty()) env.push_back("XDG_CACHE_HOME=" + cacheHome.string());
    for (auto _ : state) {
        std::error_code ec;
        if (!cacheHome.empty()) std::filesystem::remove_all(cacheHome / "tavlo", ec);
        const double s = StartupSeconds(argv, env);
        if (s < 0) {
            state.SkipWithError("the program did not present a frame");
            break;
        }
        state.SetIterationTime(s);
    }
}

struct Size {
    const char* ratio;
    const char* name;  // of the two sides' benchmarks
    int width, height;
};

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "startup_bench: no DISPLAY, so startup.window.sdl is skipped (run under xvfb-run -a)\n");
        return 0;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);  // the test environment says dummy
    setenv("FROG_PRESENTED_PROBE", "1", 1);

    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::filesystem::path game = dir / "frogclimb";
    if (!std::filesystem::exists(game)) {
        std::fprintf(stderr, "startup_bench: %s was not built\n", game.c_str());
        return 1;
    }
    char storeTemplate[] = "/tmp/frog_startup_XXXXXX";
    const char* storeDir = mkdtemp(storeTemplate);
    if (!storeDir) {
        std::perror("startup_bench: mkdtemp");
        return 1;
    }

    const std::string cacheDir = std::string(storeDir) + "/cache";
    setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);

    const Size sizes[] = {{"startup.window.sdl", "startup.window.540", 540, 960},
                          {"startup.window.sdl.large", "startup.window.1080", 1080, 1920}};
    const int reps = 21;  // one start varies by tens of milliseconds on a busy machine
    for (const Size& s : sizes) {
        const std::string w = std::to_string(s.width), h = std::to_string(s.height);
        // The settings live in storeDir, so that every run after the first reads them as a player's start does.
        benchmark::RegisterBenchmark(
            (std::string(s.name) + ".ours").c_str(), BM_Startup,
            std::vector<std::string>{game.string(), "--store", storeDir, "--window", w + "x" + h},
            std::filesystem::path())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(reps);
        benchmark::RegisterBenchmark((std::string(s.name) + ".floor").c_str(), BM_Startup,
                                     std::vector<std::string>{(dir / "startup_floor").string(), w, h},
                                     std::filesystem::path())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(reps);
    }
    // The first start after installing (startup.window.sdl.first): no rasters kept from a start before.
    benchmark::RegisterBenchmark("startup.window.540.first.ours", BM_Startup,
                                 std::vector<std::string>{game.string(), "--store", storeDir, "--window", "540x960"},
                                 std::filesystem::path(storeDir) / "first-cache")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(reps);

    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    std::filesystem::remove_all(storeDir, ec);

    std::printf("\n");
    for (const Size& s : sizes)
        reporter.PrintRatio(s.ratio, std::string(s.name) + ".ours", std::string(s.name) + ".floor");
    reporter.PrintRatio("startup.window.sdl.first", "startup.window.540.first.ours", "startup.window.540.floor");
    return 0;
}
