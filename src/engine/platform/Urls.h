#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A way of showing a web address in the system browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the platform said it could not.
    virtual bool Open(const std::string& url) = 0;
};

// SDL_OpenURL: the address goes to the system's opener as one argument, never through a shell.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Keeps the addresses instead of opening them: tests and headless runs.
class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The opener the game uses: one that only records, until the window installs SDL's.
class Urls {
public:
    static bool Open(const std::string& url);
    static UrlOpener& Opener();
    // Replaces the opener (null: a recording one again).
    static void Use(std::shared_ptr<UrlOpener> opener);
};

}  // namespace engine
