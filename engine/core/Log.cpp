/*
 * Prints log lines to the console and passes them to registered listeners, all through one
 * process-wide state. The info and error calls funnel into write, which prints first and notifies
 * listeners second. A capture is itself a listener that also mutes the console while it lives, so
 * its queries see just the lines written since it was built or last cleared.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    // A count, not a flag: with two captures alive it is 2, and printing resumes only when both
    // are gone.
    int consoleMutes = 0;
    bool consoleEnabled = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.consoleEnabled && s.consoleMutes == 0) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        // A string_view need not end in a null byte, so its length is passed as the precision.
        std::fprintf(out, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "",
                     static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
    if (s.listeners.empty()) return;
    LogLine line{level, std::string(text)};
    // Copy: a listener may remove itself while being called.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(line);
}

int Log::addListener(Listener listener) {
    LogState& s = state();
    // Removal does not free an id for reuse, so a stale id cannot remove a later listener.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }),
            l.end());
}

void Log::setConsoleEnabled(bool enabled) {
    state().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    ++state().consoleMutes;
    listenerId_ = Log::addListener([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::removeListener(listenerId_);
    --state().consoleMutes;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::containsError(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == LogLevel::Error && l.text == text;
    });
}

// Compares whole lines: "load" does not match "load failed".
int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::errorCount() const {
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace engine
