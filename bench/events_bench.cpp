// The class-wide event against a plain loop over function pointers (the floor) and boost::signals2:
//   events.raise1.floor        one raise to 1 subscriber, ours / the floor
//   events.raise100.floor      one raise to 100 subscribers, ours / the floor
//   events.raise100.signals2   one raise to 100 subscribers, ours / boost::signals2
//   events.subscribe100.floor  one subscribe and its unsubscribe on a list of 100, ours / a vector
// Raises to 10 subscribers are measured too and reported as comments. Every handler does the same
// small piece of work on its own receiver. Ends with "ratio NAME VALUE" lines (medians of repetitions).
//
//   build-bench/events_bench                                # all comparisons
//   FROG_BENCH_ONLY="events.raise1" build-bench/events_bench  # only those whose names start so
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "engine/events/Event.h"

namespace {

// A subscriber: each call mixes the argument into its own state.
struct Receiver {
    std::uint64_t state = 1;
    void Handle(const int& v) { state = (state ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull; }
};

using Handler = void (*)(void*, int);
void FloorHandle(void* r, int v) { static_cast<Receiver*>(r)->Handle(v); }

// The floor: a vector of function pointers with their receivers, called in a plain loop.
struct FloorEntry {
    Handler fn;
    void* receiver;
    bool operator==(const FloorEntry&) const = default;
};

std::vector<Receiver>& Receivers() {
    static std::vector<Receiver> receivers(101);
    return receivers;
}

void BM_RaiseOurs(benchmark::State& state) {
    static engine::Event<int> ev;
    ev.Clear();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) ev.Subscribe<&Receiver::Handle>(&Receivers()[i]);
    int arg = 0;
    for (auto _ : state) {
        if (ev) ev.Raise(++arg);
        benchmark::ClobberMemory();
    }
    ev.Clear();
    benchmark::DoNotOptimize(Receivers()[0].state);
}

void BM_RaiseFloor(benchmark::State& state) {
    std::vector<FloorEntry> list;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) list.push_back({&FloorHandle, &Receivers()[i]});
    benchmark::DoNotOptimize(list.data());
    int arg = 0;
    for (auto _ : state) {
        ++arg;
        for (const FloorEntry& e : list) e.fn(e.receiver, arg);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].state);
}

void BM_RaiseSignals2(benchmark::State& state) {
    boost::signals2::signal<void(int)> sig;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Receiver* r = &Receivers()[i];
        sig.connect([r](int v) { r->Handle(v); });
    }
    int arg = 0;
    for (auto _ : state) {
        if (!sig.empty()) sig(++arg);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(Receivers()[0].state);
}

void BM_SubscribeOurs(benchmark::State& state) {
    static engine::Event<int> ev;
    ev.Clear();
    for (int i = 0; i < 100; ++i) ev.Subscribe<&Receiver::Handle>(&Receivers()[i]);
    Receiver* extra = &Receivers()[100];
    for (auto _ : state) {
        ev.Subscribe<&Receiver::Handle>(extra);
        ev.Unsubscribe<&Receiver::Handle>(extra);
        benchmark::ClobberMemory();
    }
    ev.Clear();
}

void BM_SubscribeFloor(benchmark::State& state) {
    std::vector<FloorEntry> list;
    for (int i = 0; i < 100; ++i) list.push_back({&FloorHandle, &Receivers()[i]});
    const FloorEntry extra{&FloorHandle, &Receivers()[100]};
    for (auto _ : state) {
        list.push_back(extra);
        // Remove the last equal entry, as unsubscribing does.
        auto it = std::find(list.rbegin(), list.rend(), extra);
        if (it != list.rend()) list.erase(std::next(it).base());
        benchmark::DoNotOptimize(list.data());
        benchmark::ClobberMemory();
    }
}

struct Comparison {
    const char* name;
    std::string ours, baseline;
};

// Prefixes from FROG_BENCH_ONLY (space or comma separated); empty means everything.
std::vector<std::string> Prefixes() {
    std::vector<std::string> out;
    const char* env = std::getenv("FROG_BENCH_ONLY");
    if (!env) return out;
    std::string s(env);
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    for (std::string p; in >> p;) out.push_back(p);
    return out;
}

bool Selected(const std::string& name, const std::vector<std::string>& prefixes) {
    if (prefixes.empty()) return true;
    for (const auto& p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Comparison> comparisons = {
        {"events.raise1.floor", "events.raise.ours/1", "events.raise.floor/1"},
        {"events.raise100.floor", "events.raise.ours/100", "events.raise.floor/100"},
        {"events.raise100.signals2", "events.raise.ours/100", "events.raise.signals2/100"},
        {"events.subscribe100.floor", "events.subscribe.ours", "events.subscribe.floor"},
        // Reported as comments only.
        {"events.raise10.floor", "events.raise.ours/10", "events.raise.floor/10"},
        {"events.raise10.signals2", "events.raise.ours/10", "events.raise.signals2/10"},
        {"events.raise1.signals2", "events.raise.ours/1", "events.raise.signals2/1"},
    };
    const std::vector<std::string> prefixes = Prefixes();
    std::vector<std::string> needed;
    for (const auto& c : comparisons)
        if (Selected(c.name, prefixes)) {
            needed.push_back(c.ours);
            needed.push_back(c.baseline);
        }
    auto wanted = [&](const std::string& run) { return std::find(needed.begin(), needed.end(), run) != needed.end(); };

    const int reps = 9;
    const double minTime = 0.1;
    for (int n : {1, 10, 100}) {
        std::string arg = "/";
        arg += std::to_string(n);
        if (wanted("events.raise.ours" + arg))
            benchmark::RegisterBenchmark("events.raise.ours", BM_RaiseOurs)
                ->Arg(n)
                ->MinTime(minTime)
                ->Repetitions(reps);
        if (wanted("events.raise.floor" + arg))
            benchmark::RegisterBenchmark("events.raise.floor", BM_RaiseFloor)
                ->Arg(n)
                ->MinTime(minTime)
                ->Repetitions(reps);
        if (wanted("events.raise.signals2" + arg))
            benchmark::RegisterBenchmark("events.raise.signals2", BM_RaiseSignals2)
                ->Arg(n)
                ->MinTime(minTime)
                ->Repetitions(reps);
    }
    if (wanted("events.subscribe.ours"))
        benchmark::RegisterBenchmark("events.subscribe.ours", BM_SubscribeOurs)->MinTime(minTime)->Repetitions(reps);
    if (wanted("events.subscribe.floor"))
        benchmark::RegisterBenchmark("events.subscribe.floor", BM_SubscribeFloor)->MinTime(minTime)->Repetitions(reps);

    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter);

    std::printf("\n");
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
        const Comparison& c = comparisons[i];
        if (!Selected(c.name, prefixes)) continue;
        reporter.PrintRatio(c.name, c.ours, c.baseline, i >= 4);
    }
    return 0;
}
