// How long a settings save holds up the main thread, on a folder on the disk:
//   store.save.behind.here   one save written behind (the game's way), over one written at once
// Each save changes one value, as a finished level does; between saves written behind the writer
// finishes (untimed), as it does between two levels. Also prints each side's median and longest
// call as comments. FROG_BENCH_STORE_DIR names the folder's parent (default: the current folder).
//
//   build-bench/store_bench
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<double>>& Calls() {
    static std::map<std::string, std::vector<double>> calls;
    return calls;
}

void BM_Save(benchmark::State& state, engine::Store::Writes writes, const char* name) {
    const char* parent = std::getenv("FROG_BENCH_STORE_DIR");
    const fs::path folder = fs::path(parent ? parent : ".") / ("store-bench-" + std::string(name));
    fs::remove_all(folder);
    {
        engine::Store store(folder, writes);
        store.SetInt("GamesPlayed", 1);
        store.SetInt("SoundOffKey", 0);
        std::int32_t level = 1;
        for (auto _ : state) {
            store.SetInt("LevelKey", ++level);
            const auto start = std::chrono::steady_clock::now();
            store.Save();
            Calls()[name].push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            state.PauseTiming();
            store.Flush();
            state.ResumeTiming();
        }
    }
    fs::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_Save, Here, engine::Store::Writes::Here, "here")->Repetitions(9)->Iterations(60);
BENCHMARK_CAPTURE(BM_Save, Behind, engine::Store::Writes::Behind, "behind")->Repetitions(9)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);
    for (auto& [name, calls] : Calls()) {
        std::sort(calls.begin(), calls.end());
        std::printf("# store.save.%s: median %.1f us, longest %.1f us over %zu saves\n", name.c_str(),
                    calls[calls.size() / 2], calls.back(), calls.size());
    }
    reporter.PrintRatio("store.save.behind.here", "BM_Save/Behind", "BM_Save/Here");
    return 0;
}
