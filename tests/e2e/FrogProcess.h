#pragma once
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// What one run of the built executable did.
struct FrogRun {
    int exitCode = -1;      // when it exited by itself
    int signal = 0;         // when a signal ended it
    bool timedOut = false;  // ended by us after the time limit
    std::string out;        // stdout
    std::string err;        // stderr

    bool Exited() const { return signal == 0 && !timedOut; }
    // One line for assertion messages: how it ended and the tail of stderr.
    std::string Describe() const;
};

struct RunLimits {
    std::chrono::seconds wall{60};   // real time before it is killed: a hung run fails instead of stalling
    long fileSizeBytes = 0;          // RLIMIT_FSIZE for the run, when above 0
    std::vector<std::string> unset;  // environment variables the run does not get
};

// Runs FROG_BINARY with these arguments, directly (no shell), stdin closed, on the repository's
// assets unless `env` names another FROG_ASSETS. `env` entries are set on top of this process's
// environment.
FrogRun RunFrog(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env = {},
                RunLimits limits = {});

// The run report printed on stdout: one JSON object, else null.
nlohmann::json ReportOf(const FrogRun& run);

// The report without what differs between two runs of the same game: real time and memory.
nlohmann::json Repeatable(nlohmann::json report);

// The repository's assets folder.
std::string SourceAssets();

}  // namespace e2e
