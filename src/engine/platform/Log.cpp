/*
 * Sends every line through Write, which counts it, gives it to the current capture and prints it
 * if echo and level allow. Counts, echo settings and the capture pointer are process-wide.
 * Captures nest through their saved previous pointer, so they must be destroyed in the reverse
 * order of their creation.
 */
#include "engine/platform/Log.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {
std::array<std::size_t, 3> g_counts{};
LogCapture* g_capture = nullptr;
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    ++g_counts[static_cast<int>(level)];
    // Only the innermost capture gets the line, whatever the echo settings; an outer one misses
    // it.
    if (g_capture) g_capture->_lines.push_back({level, std::string(text)});
    if (g_echo && level >= g_echoLevel) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::size_t Log::Count(LogLevel level) { return g_counts[static_cast<int>(level)]; }
void Log::ResetCounts() { g_counts = {}; }
void Log::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
void Log::SetEcho(bool on) { g_echo = on; }

// The initializers save the current capture and echo flag before the body replaces them.
LogCapture::LogCapture(bool echo) : _previous(g_capture), _previousEcho(g_echo) {
    g_capture = this;
    g_echo = echo;
}

LogCapture::~LogCapture() {
    g_capture = _previous;
    g_echo = _previousEcho;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : _lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Matches a substring, so an empty text matches any kept line of that level.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : _lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : _lines) n += line.level == level;
    return n;
}

}  // namespace engine
