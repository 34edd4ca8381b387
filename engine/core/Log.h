#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// Process-wide log with information and error lines. Lines go to the console unless a
/// capture is active; tests install a capture to read them back.
class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);

    template <typename... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }

    static void write(LogLevel level, std::string_view text);

    /// A listener sees every line (the scenario runner uses one to echo and to match).
    using Listener = std::function<void(const LogLine&)>;
    static int addListener(Listener listener);
    static void removeListener(int id);

    /// When false, lines are not printed to the console (listeners still see them).
    static void setConsoleEnabled(bool enabled);
};

/// Collects every log line while it lives; console output is muted meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;
    int count(std::string_view text) const;
    int errorCount() const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int listenerId_ = 0;
};

}  // namespace engine
