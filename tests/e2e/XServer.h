#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// A program in PATH (Xvfb, xdotool, openbox).
bool InPath(const std::string& name);
// Starts a program found in PATH with these arguments and this process's environment; -1 on failure.
// quiet: its stdout and stderr go to /dev/null.
pid_t Spawn(const std::vector<std::string>& args, bool quiet = false);

// Xvfb on the first free display, with one screen of this size; it names the display it took on a pipe.
// Stopped at the end.
class XServer {
public:
    explicit XServer(const std::string& screen = "1280x1024x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    std::string display;  // ":N", empty when it did not start

private:
    pid_t _pid = -1;
};

}  // namespace e2e
