#pragma once
// What every comparison program shares: the repetitions of both sides run interleaved (so a busy
// moment of the machine hits both alike), their medians are kept, and "ratio NAME VALUE" lines are
// printed as our median over the baseline's median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Median real time (and the timing thread's CPU time) of each benchmark, from the repetitions'
// aggregates.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> medians;
    std::map<std::string, double> cpuMedians;
    std::map<std::string, double> counterMedians;  // "name/counter"

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred) {
                const std::string name =
                    r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
                medians[name] = r.GetAdjustedRealTime();
                cpuMedians[name] = r.GetAdjustedCPUTime();
                for (const auto& [counter, value] : r.counters) counterMedians[name + "/" + counter] = value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    // Our median over the baseline's, or a negative value when either is missing.
    double Ratio(const std::string& ours, const std::string& baseline) const {
        auto a = medians.find(ours), b = medians.find(baseline);
        if (a == medians.end() || b == medians.end() || b->second <= 0.0) return -1.0;
        return a->second / b->second;
    }
    // "ratio NAME VALUE" (or "# ratio ..." for a figure that is only informative), when both ran.
    void PrintRatio(const char* name, const std::string& ours, const std::string& baseline,
                    bool comment = false) const {
        const double r = Ratio(ours, baseline);
        if (r >= 0.0) std::printf("%s %s %.3f\n", comment ? "# ratio" : "ratio", name, r);
    }
};

// Runs the registered benchmarks, interleaved unless the command line says otherwise.
inline void RunInterleaved(int argc, char** argv, MedianReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i) given |= std::strstr(argv[i], "random_interleaving") != nullptr;
    if (!given) args.push_back(interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

}  // namespace bench
