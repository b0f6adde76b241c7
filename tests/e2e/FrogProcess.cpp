/*
 * Runs the game as a child process and collects its exit state, stdout and stderr. RunFrog
 * prepares arguments and environment, forks, then reads both pipes side by side until they close
 * or the deadline passes, and last reaps the child. ReportOf and Repeatable then turn the captured
 * stdout into JSON that tests can compare.
 */
#include "e2e/FrogProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace e2e {

namespace {

// A run that loops while it allocates would take the machine down before the time limit ends it.
constexpr rlim_t AddressSpaceLimit = rlim_t{4} << 30;

// Later steps win: inherited variables first, then extra, then unset, so a name in both lists ends
// up absent. The map keeps one entry per name.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& extra,
                                     const std::vector<std::string>& unset) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        // Splits at the first equals sign, so a value may hold more of them: A=b=c gives A and
        // b=c.
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : extra) vars[name] = value;
    for (const auto& name : unset) vars.erase(name);
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

// The pointers borrow the strings' own storage, so the vector must outlive them unchanged. The
// closing null is the end mark execve needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

// The time limit is tested first because RunFrog leaves signal at 0 for a run it killed itself. Of
// 2000 bytes of stderr, the last 1500 are shown after an ellipsis.
std::string FrogRun::Describe() const {
    std::string how = timedOut ? "killed after the time limit"
                      : signal ? "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")"
                               : "exit code " + std::to_string(exitCode);
    const std::size_t tail = 1500;
    return how + "; stderr: " + (err.size() > tail ? "..." + err.substr(err.size() - tail) : err);
}

FrogRun RunFrog(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                RunLimits limits) {
    std::vector<std::string> argv{FROG_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The default assets come first so that a FROG_ASSETS entry in env overwrites them.
    std::vector<std::pair<std::string, std::string>> vars{{"FROG_ASSETS", SourceAssets()}};
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<std::string> envp = Environment(vars, limits.unset);
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<char*> argvp = Pointers(argv), envpp = Pointers(envp);

    int outPipe[2], errPipe[2];
    // Close-on-exec drops the original pipe ends at exec; the copies made by dup2 do not inherit
    // the flag and stay open as stdout and stderr.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        FrogRun r;
        r.err = std::string("pipe: ") + std::strerror(errno);
        return r;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
#if !defined(__SANITIZE_ADDRESS__)
        // Left out under AddressSanitizer, whose shadow memory reserves far more address space
        // than this limit.
        const rlimit as{AddressSpaceLimit, AddressSpaceLimit};
        setrlimit(RLIMIT_AS, &as);
#endif
        if (limits.fileSizeBytes > 0) {
            const rlimit fsize{static_cast<rlim_t>(limits.fileSizeBytes), static_cast<rlim_t>(limits.fileSizeBytes)};
            setrlimit(RLIMIT_FSIZE, &fsize);
        }
        // A process group of its own lets the timeout kill reach the run's children too.
        setpgid(0, 0);
        execve(argvp[0], argvp.data(), envpp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The parent must drop its write ends, or the reads below would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    FrogRun r;
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        r.err = std::string("fork: ") + std::strerror(errno);
        return r;
    }

    const auto deadline = std::chrono::steady_clock::now() + limits.wall;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open = 2;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            r.timedOut = true;
            kill(-pid, SIGKILL);
            // Covers a child that has not yet reached setpgid, when no group with its number
            // exists.
            kill(pid, SIGKILL);
            break;
        }
        const int n = poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // poll ignores a negative descriptor, so a finished pipe stays in the array without
            // being read again.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    // After a timeout the kill is our own, so only timedOut tells of it and exitCode stays -1.
    if (WIFSIGNALED(status) && !r.timedOut) r.signal = WTERMSIG(status);
    return r;
}

// Parsing is told not to throw: malformed text gives a discarded value, which is no object and so
// becomes null.
nlohmann::json ReportOf(const FrogRun& run) {
    nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    return report.is_object() ? report : nlohmann::json();
}

nlohmann::json Repeatable(nlohmann::json report) {
    report.erase("wall_seconds");
    report.erase("scene_load_ms");  // real time too
    report.erase("memory");
    return report;
}

std::string SourceAssets() { return std::string(FROG_SOURCE_DIR) + "/assets"; }

}  // namespace e2e
