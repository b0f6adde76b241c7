#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Plain lines at three levels to stderr; tests capture them instead.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Counts since program start (or the last ResetCounts).
    static std::size_t Count(LogLevel level);
    static void ResetCounts();

    // Lines at or above this level reach stderr (default: Info).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);
};

// While alive, every line is also kept here; stderr echo is off unless asked for.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
    LogCapture* _previous;
    bool _previousEcho;
};

}  // namespace engine
