/*
 * Turns a text script into steps and plays them on an engine, stopping at the first one that
 * fails. ParseLine fills one ScenarioStep per command line, and Execute runs a step and gives back
 * nothing on success or a message saying why it failed. Main ties these together: it parses the
 * whole script before creating the engine, runs the leading preference and ad settings, opens the
 * first scene, then runs the rest. Log lines collect in lines_, and logCursor_ marks how far the
 * log checks have consumed them, so their order in a script matters. A touch begun by 'press'
 * stays in touch_ until 'release'.
 */
#include "game/tools/ScenarioRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/window/Display.h"
#include "game/tools/Autopilot.h"
#include "game/tools/Replay.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/FullScreenAd.h"

namespace {

using Kind = ScenarioStep::Kind;

// The carriage return is here because Parse cuts lines at the line feed only; in a file with CRLF
// endings Trim drops the leftover character.
constexpr std::string_view kBlanks = " \t\r";

// Returns a view into the same characters, so the text behind it must outlive the result.
std::string_view Trim(std::string_view s) {
    std::size_t begin = s.find_first_not_of(kBlanks);
    // Without this check a line of blanks would pass npos to substr, which throws.
    if (begin == std::string_view::npos) return {};
    std::size_t end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

/// Cuts a comment: "#" at the start of the line or after a blank.
std::string_view StripComment(std::string_view line) {
    // A "#" inside a word stays: "Level#2" is kept whole, while "key #" is cut down to "key", so
    // that key cannot be named this way.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

/// Reads words off the front of a line; what is left stays available as free text.
class Words {
public:
    // Holds only a view of the line, so the line must live as long as this object.
    explicit Words(std::string_view line) : rest_(Trim(line)) {}
    std::string_view Next() {
        // At the end of the line this finds nothing and the word comes out empty; callers take an
        // empty word as a missing one.
        std::size_t end = rest_.find_first_of(kBlanks);
        std::string_view word = rest_.substr(0, end);
        // Trimming again keeps rest_ free of leading blanks, so the next call starts right on a
        // word however many blanks lie between.
        rest_ = end == std::string_view::npos ? std::string_view{} : Trim(rest_.substr(end));
        return word;
    }
    // Blanks inside the remaining text are kept as written, which matters for log texts and for
    // paths with blanks in them.
    std::string_view Rest() const { return rest_; }
    bool Empty() const { return rest_.empty(); }

private:
    // Trimmed at both ends after construction and after every Next, so empty means that no word is
    // left.
    std::string_view rest_;
};

// The whole word must be a number: "12x" fails because reading stops at the x, and a value too
// large for an int fails through the error code. A leading minus is accepted, a leading plus is
// not.
std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// from_chars also reads "inf" and "nan"; the finite check turns them away, since range checks such
// as *v < 0.0 let a NaN through.
std::optional<double> ParseNumber(std::string_view word) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// Key names are case-insensitive; a single character stands for its own key.
std::optional<int> ParseKey(std::string_view written) {
    std::string name(written);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, int, std::less<>> named = {
        {"escape", engine::key::Escape}, {"space", engine::key::Space},
        {"return", engine::key::Return}, {"up", engine::key::Up},
        {"down", engine::key::Down},     {"left", engine::key::Left},
        {"right", engine::key::Right},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    // The length test leaves a lone "f" to the single-character case below.
    if (name.size() >= 2 && name[0] == 'f') {
        auto n = ParseInt(std::string_view(name).substr(1));
        // Relies on the codes of F1 to F15 being consecutive: "f5" gives F1 + 5 - 1, four above
        // F1.
        if (n && *n >= 1 && *n <= 15) return engine::key::F1 + *n - 1;
    }
    // Accepts printable ASCII without the blank. The name is in lower case by now, so "A" and "a"
    // both give the code of 'a'.
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return name[0];
    return std::nullopt;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::optional<platform::AdFormat> ParseFormat(std::string_view name) {
    using platform::AdFormat;
    // The transparent comparator (std::less<>) lets find take the string_view directly without
    // building a string.
    static const std::map<std::string, AdFormat, std::less<>> formats = {
        {"banner", AdFormat::Banner},     {"interstitial", AdFormat::Interstitial},
        {"rewarded", AdFormat::Rewarded}, {"rewarded-interstitial", AdFormat::RewardedInterstitial},
        {"app-open", AdFormat::AppOpen},  {"native", AdFormat::Native},
    };
    if (auto it = formats.find(name); it != formats.end()) return it->second;
    return std::nullopt;
}

// Stream formatting drops trailing zeros, so messages say 0.5 where std::to_string would say
// 0.500000.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

/// Parses one non-empty line into `step`; returns what was expected on a malformed line.
std::optional<std::string> ParseLine(std::string_view line, ScenarioStep& step) {
    // The helpers below share `words` and `step`. Each consumes its part of the line and returns
    // nothing when it was well formed, so a command chains them and returns the first message. A
    // step left half filled is discarded, because Parse stops on an error.
    Words words(line);
    std::string_view command = words.Next();
    // Commands with a fixed form end with this, so a surplus word is an error and is not silently
    // ignored.
    auto expectEnd = [&]() -> std::optional<std::string> {
        if (words.Empty()) return std::nullopt;
        return "expected the end of the line after " + Quoted(command) + " but found " +
               Quoted(words.Rest());
    };
    // Takes a single word, so a path read this way cannot contain blanks.
    auto word = [&](const char* what, std::string& into) -> std::optional<std::string> {
        std::string_view w = words.Next();
        if (w.empty()) return "expected " + std::string(what) + " after " + Quoted(command);
        into = std::string(w);
        return std::nullopt;
    };
    // Both bounds are allowed values. A missing word arrives empty, fails ParseInt and gives the
    // same message as a bad one.
    auto integer = [&](const char* what, int min, int max,
                       int& into) -> std::optional<std::string> {
        std::string_view w = words.Next();
        auto v = ParseInt(w);
        if (!v || *v < min || *v > max)
            return "expected " + std::string(what) + " (a whole number from " +
                   std::to_string(min) + " to " + std::to_string(max) + ") but found " + Quoted(w);
        into = *v;
        return std::nullopt;
    };
    // Leaves the answer in step.flag and also checks that the line ends there.
    auto yesNo = [&](const char* after) -> std::optional<std::string> {
        std::string_view answer = words.Next();
        if (answer != "yes" && answer != "no")
            return "expected 'yes' or 'no' after " + std::string(after) + " but found " +
                   Quoted(answer);
        step.flag = answer == "yes";
        return expectEnd();
    };
    // Takes everything left on the line. The text was trimmed and its comment cut before, so
    // neither outer blanks nor " #" can be part of it.
    auto text = [&](const char* what) -> std::optional<std::string> {
        step.text = std::string(words.Rest());
        if (step.text.empty()) return "expected " + std::string(what);
        return std::nullopt;
    };
    // "TEXT FRAMES": the last word is the frame limit, everything before it the text.
    auto textThenFrames = [&]() -> std::optional<std::string> {
        // For "until log Mission 3 done 200" the rest is "Mission 3 done 200": the cut falls
        // before 200, which becomes step.number, and "Mission 3 done" becomes step.text.
        std::string_view rest = words.Rest();
        std::size_t cut = rest.find_last_of(kBlanks);
        // A single word has no blank to cut at, so either the text or the limit is missing. Once a
        // blank is found the text cannot be empty, because the rest starts with a non-blank.
        if (cut == std::string_view::npos)
            return std::string("expected the text of a log line and a frame limit");
        auto limit = ParseInt(rest.substr(cut + 1));
        if (!limit || *limit < 1 || *limit > ScenarioRunner::kMaxFrames)
            return "expected a frame limit (a whole number from 1 to " +
                   std::to_string(ScenarioRunner::kMaxFrames) + ") at the end but found " +
                   Quoted(rest.substr(cut + 1));
        step.number = *limit;
        step.text = std::string(Trim(rest.substr(0, cut)));
        return std::nullopt;
    };
    // "V [within T]" after what has been read.
    auto tolerance = [&](double fallback) -> std::optional<std::string> {
        // The fallback stands when the line ends here; otherwise only "within T" may follow.
        step.tolerance = fallback;
        if (words.Empty()) return std::nullopt;
        std::string_view w = words.Next();
        if (w != "within") return "expected 'within' or the end of the line but found " + Quoted(w);
        w = words.Next();
        auto v = ParseNumber(w);
        if (!v || *v < 0.0) return "expected a tolerance (a number from 0) but found " + Quoted(w);
        step.tolerance = *v;
        return expectEnd();
    };
    // Keeps the expected value in step.seconds, which also serves as the general number field for
    // time scale and volume.
    auto value = [&](const char* what) -> std::optional<std::string> {
        std::string_view w = words.Next();
        auto v = ParseNumber(w);
        if (!v) return "expected " + std::string(what) + " (a number) but found " + Quoted(w);
        step.seconds = *v;
        // The default tolerance absorbs rounding between float and double: 0.1 as a float is about
        // 1.5e-9 away from 0.1 as a double.
        return tolerance(1e-6);
    };

    if (command == "frames") {
        step.kind = Kind::Frames;
        // Zero is allowed and runs no frame.
        if (auto e = integer("a frame count", 0, ScenarioRunner::kMaxFrames, step.number)) return e;
        return expectEnd();
    }
    if (command == "seconds") {
        step.kind = Kind::Seconds;
        std::string_view w = words.Next();
        auto v = ParseNumber(w);
        if (!v || *v < 0.0 || *v > 86400.0)
            return "expected scaled seconds (a number from 0 to 86400) but found " + Quoted(w);
        step.seconds = *v;
        return expectEnd();
    }
    if (command == "key") {
        step.kind = Kind::Key;
        std::string_view w = words.Next();
        auto code = ParseKey(w);
        if (!code)
            return "expected a key (escape, space, return, up, down, left, right, f1 to f15, or "
                   "one printable character) but found " +
                   Quoted(w);
        // Execute uses only the code; the word is kept in target as it was written.
        step.number = *code;
        step.target = std::string(w);
        return expectEnd();
    }
    if (command == "wheel") {
        step.kind = Kind::Wheel;
        // The amount travels in step.seconds, though it is no time; Execute hands it to the wheel
        // axis.
        auto v = ParseNumber(words.Next());
        if (!v || std::abs(*v) > 100.0)
            return std::string("expected a wheel amount (a number from -100 to 100)");
        step.seconds = *v;
        return expectEnd();
    }
    // Reads X then Y, each at most 100000 pixels from zero on either side; negative values, off
    // the screen, are allowed.
    auto point = [&](engine::Vec2& into) -> std::optional<std::string> {
        for (int i = 0; i < 2; ++i) {
            std::string_view w = words.Next();
            auto v = ParseNumber(w);
            if (!v || std::abs(*v) > 1e5)
                return "expected screen pixels X Y after " + Quoted(command) + " but found " +
                       Quoted(w);
            into[i] = static_cast<float>(*v);
        }
        return std::nullopt;
    };
    if (command == "drag") {
        step.kind = Kind::Drag;
        engine::Vec2 from{0.f};
        if (auto e = point(from)) return e;
        // The start goes into the first two components of position and the end into step.to, both
        // in screen pixels.
        step.position = engine::Vec3(from, 0.f);
        if (std::string_view w = words.Next(); w != "to")
            return "expected 'to' after the first point but found " + Quoted(w);
        if (auto e = point(step.to)) return e;
        // The duration when the line ends after the second point; a "seconds S" part replaces it.
        step.seconds = 0.25;
        if (words.Empty()) return std::nullopt;
        if (std::string_view w = words.Next(); w != "seconds")
            return "expected 'seconds S' or the end of the line but found " + Quoted(w);
        std::string_view w = words.Next();
        auto v = ParseNumber(w);
        if (!v || *v < 0.0 || *v > 86400.0)
            return "expected the drag's seconds (a number from 0 to 86400) but found " + Quoted(w);
        // Zero seconds is accepted; Execute still spends at least one frame on the drag.
        step.seconds = *v;
        return expectEnd();
    }
    if (command == "press") {
        step.kind = Kind::Press;
        engine::Vec2 at{0.f};
        if (auto e = point(at)) return e;
        step.position = engine::Vec3(at, 0.f);
        return expectEnd();
    }
    if (command == "release") {
        step.kind = Kind::Release;
        return expectEnd();
    }
    if (command == "click") {
        step.kind = Kind::Click;
        if (auto e = word("an object path", step.target)) return e;
        return expectEnd();
    }
    if (command == "set") {
        step.kind = Kind::SetPref;
        if (auto e = word("a preference key", step.target)) return e;
        // The bounds span the whole int range, so a value is refused only when it does not fit an
        // int or is not a whole number.
        if (auto e = integer("a value", INT32_MIN, INT32_MAX, step.number)) return e;
        return expectEnd();
    }
    if (command == "move") {
        step.kind = Kind::Move;
        if (auto e = word("an object path", step.target)) return e;
        // A lone "to" is taken as well, so the message asks for the missing path and not for
        // coordinates.
        if (words.Rest().substr(0, 3) == "to " || words.Rest() == "to") {
            words.Next();
            step.kind = Kind::MoveTo;
            // The path to move onto is kept in step.text, as target already holds the mover.
            if (auto e = word("the path of the object to move onto", step.text)) return e;
            return expectEnd();
        }
        for (int axis = 0; axis < 3; ++axis) {
            std::string_view w = words.Next();
            auto v = ParseNumber(w);
            if (!v) return "expected three coordinates x y z or 'to PATH' but found " + Quoted(w);
            step.position[axis] = static_cast<float>(*v);
        }
        return expectEnd();
    }
    if (command == "open") {
        step.kind = Kind::Open;
        if (auto e = word("a scene name", step.target)) return e;
        return expectEnd();
    }
    // The format and the setting are stored as words in target and text. Execute branches on the
    // same words, so a new setting has to be added in both places.
    if (command == "ad") {
        std::string_view what = words.Next();
        if (what == "close") {
            step.kind = Kind::AdClose;
            return expectEnd();
        }
        if (!ParseFormat(what))
            return "expected 'close' or an ad format (banner, interstitial, rewarded, "
                   "rewarded-interstitial, app-open, native) after 'ad' but found " +
                   Quoted(what);
        step.kind = Kind::Ad;
        step.target = std::string(what);
        std::string_view setting = words.Next();
        step.text = std::string(setting);
        if (setting == "fill" || setting == "opens") return expectEnd();
        if (setting == "error" || setting == "openerror") {
            // The error text is free text to the end of the line and may contain blanks; it must
            // not be empty.
            step.detail = std::string(words.Rest());
            if (step.detail.empty()) return "expected the error text after " + Quoted(setting);
            return std::nullopt;
        }
        if (setting == "delay") {
            if (auto e = integer("a delay in frames", 0, ScenarioRunner::kMaxFrames, step.number))
                return e;
            return expectEnd();
        }
        // The answer lands in step.flag, which Execute copies into the format's canShow.
        if (setting == "canshow") return yesNo("'canshow'");
        return "expected fill, error TEXT, delay FRAMES, canshow yes|no, openerror TEXT or opens "
               "after the format but found " +
               Quoted(setting);
    }
    if (command == "consent") {
        std::string_view what = words.Next();
        if (what != "dismiss")
            return "expected 'dismiss' after 'consent' but found " + Quoted(what);
        step.kind = Kind::ConsentDismiss;
        return expectEnd();
    }
    if (command == "background" || command == "foreground") {
        step.kind = command == "background" ? Kind::Background : Kind::Foreground;
        return expectEnd();
    }
    if (command == "until") {
        std::string_view what = words.Next();
        // Here the text comes first and the limit last, so the limit is read from the end of the
        // line.
        if (what == "log") {
            step.kind = Kind::UntilLog;
            return textThenFrames();
        }
        if (what != "scene")
            return "expected 'scene' or 'log' after 'until' but found " + Quoted(what);
        step.kind = Kind::UntilScene;
        if (auto e = word("a scene name", step.target)) return e;
        // The limit starts at 1, unlike the count of 'frames', which may be 0.
        if (auto e = integer("a frame limit", 1, ScenarioRunner::kMaxFrames, step.number)) return e;
        return expectEnd();
    }
    if (command == "expect") {
        std::string_view what = words.Next();
        if (what == "pref") {
            step.kind = Kind::ExpectPref;
            if (auto e = word("a preference key", step.target)) return e;
            if (auto e = integer("a value", INT32_MIN, INT32_MAX, step.number)) return e;
            return expectEnd();
        }
        if (what == "scene") {
            step.kind = Kind::ExpectScene;
            if (auto e = word("a scene name", step.target)) return e;
            return expectEnd();
        }
        if (what == "count") {
            step.kind = Kind::ExpectCount;
            if (auto e = word("an object name", step.target)) return e;
            if (auto e = integer("a count", 0, INT32_MAX, step.number)) return e;
            return expectEnd();
        }
        if (what == "log") {
            step.kind = Kind::ExpectLog;
            return text("the text of a log line after 'expect log'");
        }
        if (what == "no") {
            // Only "no log" exists; there is no negated form for one level such as "no error".
            std::string_view next = words.Next();
            if (next != "log") return "expected 'log' after 'expect no' but found " + Quoted(next);
            step.kind = Kind::ExpectNoLog;
            return text("the text of a log line after 'expect no log'");
        }
        if (what == "info" || what == "error") {
            step.kind = what == "info" ? Kind::ExpectInfo : Kind::ExpectError;
            return text(what == "info" ? "the text of an information line after 'expect info'"
                                       : "the text of an error line after 'expect error'");
        }
        if (what == "text") {
            step.kind = Kind::ExpectText;
            // The path is one word and the rest is the label's text. An empty text is refused, so
            // a script cannot expect an empty label.
            if (auto e = word("an object path", step.target)) return e;
            return text("the text after the path (a label's whole text)");
        }
        if (what == "clickable" || what == "active") {
            step.kind = what == "clickable" ? Kind::ExpectClickable : Kind::ExpectActive;
            // The path may hold blanks ("Main Camera"); the last word says yes or no.
            std::string_view rest = words.Rest();
            // "expect active Main Camera/Lens no" is cut at the last blank, giving the answer "no"
            // and the path "Main Camera/Lens".
            const auto cut = rest.find_last_of(' ');
            if (cut == std::string_view::npos)
                return "expected 'yes' or 'no' after an object path after " + Quoted(what);
            std::string_view answer = rest.substr(cut + 1);
            if (answer != "yes" && answer != "no")
                return "expected 'yes' or 'no' after the path but found " + Quoted(answer);
            step.flag = answer == "yes";
            step.target = std::string(Trim(rest.substr(0, cut)));
            return std::nullopt;
        }
        if (what == "position") {
            step.kind = Kind::ExpectPosition;
            if (auto e = word("an object path", step.target)) return e;
            step.axes = 0;
            // Stops at three numbers, at "within" or at the end. "expect position Hud/Ok 400 300
            // within 2" leaves axes at 2 and a tolerance of 2, and the count of axes later tells
            // Execute that a UI element is meant.
            while (step.axes < 3 && !words.Empty() && words.Rest().substr(0, 6) != "within") {
                std::string_view w = words.Next();
                auto v = ParseNumber(w);
                if (!v) return "expected a coordinate but found " + Quoted(w);
                step.position[step.axes++] = static_cast<float>(*v);
            }
            if (step.axes < 2)
                return std::string(
                    "expected x y (a UI element on screen) or x y z (an object in the world)");
            // A fourth number ends up here and is reported, since only "within" may follow the
            // coordinates.
            return tolerance(0.01);
        }
        if (what == "timescale") {
            step.kind = Kind::ExpectTimeScale;
            return value("a time scale");
        }
        if (what == "volume") {
            step.kind = Kind::ExpectVolume;
            return value("a listener volume");
        }
        if (what == "banner") {
            step.kind = Kind::ExpectBanner;
            return yesNo("'banner'");
        }
        if (what == "moved" || what == "turned") {
            // The path comes last and may hold blanks ("Main Camera").
            step.kind = what == "moved" ? Kind::ExpectMoved : Kind::ExpectTurned;
            auto seconds = ParseNumber(words.Next());
            auto least = ParseNumber(words.Next());
            // The time must be above zero, but the least change may be 0; the step then only
            // checks that the object exists and survives that time.
            if (!seconds || *seconds <= 0.0 || *seconds > 86400.0 || !least || *least < 0.0)
                return "expected scaled seconds and a least change after " + Quoted(what);
            step.seconds = *seconds;
            step.position.x = static_cast<float>(*least);
            step.target = std::string(words.Rest());
            if (step.target.empty()) return "expected an object path after " + Quoted(what);
            return std::nullopt;
        }
        return "expected pref, scene, log, no log, info, error, text, clickable, active, "
               "position, timescale, volume, banner, moved, turned or count after 'expect' but "
               "found " +
               Quoted(what);
    }
    if (command == "capture") {
        step.kind = Kind::Capture;
        // Takes the rest of the line, so the file name may contain blanks.
        step.target = std::string(words.Rest());
        if (step.target.empty()) return std::string("expected a file name after 'capture'");
        return std::nullopt;
    }
    if (command == "drive") {
        step.kind = Kind::Drive;
        step.text = std::string(words.Rest());
        // The parsed command is thrown away. Parsing here reports a malformed 'drive' line before
        // anything runs; Execute parses the stored text again.
        DriveCommand drive;
        return Autopilot::Parse(step.text, drive);
    }
    if (command == "hold") {
        step.kind = Kind::Hold;
        std::string_view w = words.Next();
        // Accepts the same key names as 'key', but the duration is required and must be above
        // zero.
        auto code = ParseKey(w);
        if (!code) return "expected a key to hold but found " + Quoted(w);
        step.number = *code;
        auto v = ParseNumber(words.Next());
        if (!v || *v <= 0.0 || *v > 86400.0)
            return std::string("expected seconds to hold the key (above 0, up to 86400)");
        step.seconds = *v;
        return expectEnd();
    }
    return "expected a command (frames, seconds, key, click, set, move, open, ad, consent, "
           "background, foreground, until, expect) but found " +
           Quoted(command);
}

}  // namespace

// Stops at the first malformed line. The script then carries both the error and the steps read so
// far, so callers must look at error before using steps.
ScenarioScript ScenarioRunner::Parse(std::string_view text) {
    ScenarioScript script;
    // Editors on some systems start a file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Counts every line from 1, blank ones and comments included, so the numbers in messages match
    // what an editor shows.
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a line feed is still read; afterwards the text is empty and the loop
        // ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        std::string_view line = Trim(StripComment(raw));
        if (line.empty()) continue;
        ScenarioStep step;
        step.line = number;
        // A copy, because the views into the script text do not outlive it. Main prints it when
        // the step fails.
        step.source = std::string(line);
        if (auto error = ParseLine(line, step)) {
            script.error = ScenarioFailure{number, *error};
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    // A script that checks nothing would pass without testing anything.
    if (script.steps.empty()) script.error = ScenarioFailure{0, "the script has no commands"};
    return script;
}

namespace {

// Climbs from the object to its root and puts each name in front, giving "Root/Child/Leaf". Null
// gives an empty path.
std::string PathOf(const engine::SceneObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Returns the first live child of that name, active or not. Objects waiting to be destroyed are
// skipped, so a replacement with the same name is found at once.
engine::SceneObject* ChildNamed(const engine::SceneObject& o, std::string_view name) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        engine::SceneObject* c = o.child(i);
        if (c->name() == name && !c->destroyPending()) return c;
    }
    return nullptr;
}

// Gives at least one part, even for an empty path, which is why callers may read parts[0]
// unchecked. The parts are views into `path`.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// With 3 axes z is added; otherwise only x and y are shown, as for points on the screen.
std::string Vec(const engine::Vec3& v, int axes) {
    std::string s = "(" + Number(v.x) + ", " + Number(v.y);
    if (axes == 3) s += ", " + Number(v.z);
    return s + ")";
}

}  // namespace

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out) {
    // Record writes the log lines to out_ itself, so the log's own console output is off while the
    // runner lives.
    engine::Log::setConsoleEnabled(false);
    // The listener holds `this`, so it must be removed before the runner goes away; the destructor
    // does that.
    listener_ = engine::Log::addListener([this](const engine::LogLine& line) { Record(line); });
}

ScenarioRunner::~ScenarioRunner() {
    engine::Log::removeListener(listener_);
    // Turns the console on whatever its setting was before the runner was created.
    engine::Log::setConsoleEnabled(true);
}

// Lines are appended and not removed, which keeps logCursor_ and the indices from findLog valid.
void ScenarioRunner::Record(const engine::LogLine& line) {
    lines_.push_back(line);
    out_ << (line.level == engine::LogLevel::Error ? "[error] " : "") << line.text << '\n';
}

// Returns the first active root tagged "Player", or null. Children with the tag are not
// considered, and the open scenes come before the persistent one.
engine::SceneObject* ScenarioRunner::Player() const {
    engine::SceneObject* found = nullptr;
    auto search = [&](const engine::Scene& scene) {
        for (const auto& root : scene.roots()) {
            if (found) return;
            if (root->compareTag("Player") && !root->destroyPending() && root->activeInHierarchy())
                found = root.get();
        }
    };
    auto& scenes = engine_.scenes();
    for (const auto& scene : scenes.openScenes()) search(*scene);
    search(scenes.persistentScene());
    return found;
}

// Resolves "Root/Child/..." by names, with "player" as the first part standing for the tagged car
// whatever its name. Named objects are found even when inactive, which lets a script check or move
// hidden ones.
engine::SceneObject* ScenarioRunner::FindPath(std::string_view path) const {
    std::vector<std::string_view> parts = Split(path);
    auto below = [&](engine::SceneObject* o) -> engine::SceneObject* {
        // Starts at 1 because part 0 has already chosen the root, and stops as soon as a child is
        // missing.
        for (std::size_t i = 1; o && i < parts.size(); ++i) o = ChildNamed(*o, parts[i]);
        return o;
    };
    if (parts[0] == "player") return below(Player());
    engine::SceneObject* found = nullptr;
    auto search = [&](const engine::Scene& scene) {
        for (const auto& root : scene.roots()) {
            if (found) return;
            // If this root lacks the rest of the path, found stays null and the search goes on, so
            // a later root of the same name can still match.
            if (root->name() == parts[0] && !root->destroyPending()) found = below(root.get());
        }
    };
    auto& scenes = engine_.scenes();
    for (const auto& scene : scenes.openScenes()) search(*scene);
    search(scenes.persistentScene());
    return found;
}

// Explains a path that FindPath could not resolve. To be called only after such a failure, since
// it counts on at least one part being unmatched.
std::string ScenarioRunner::DescribeMissing(std::string_view path) const {
    std::vector<std::string_view> parts = Split(path);
    auto list = [](const std::vector<std::string>& names) {
        if (names.empty()) return std::string("none");
        std::string s;
        for (const auto& n : names) s += (s.empty() ? "" : ", ") + Quoted(n);
        return s;
    };
    // The deepest object that the leading parts reach, over every root of that name.
    const engine::SceneObject* deepest = nullptr;
    std::size_t matched = 0;
    auto follow = [&](const engine::SceneObject* o) {
        // Counts the parts reached, the root included. For "Hud/Panel/Ok" with no Ok below Panel
        // it ends at 2, and the message says that 'Hud/Panel' has no child 'Ok'.
        std::size_t i = 1;
        for (; i < parts.size(); ++i) {
            const engine::SceneObject* next = ChildNamed(*o, parts[i]);
            if (!next) break;
            o = next;
        }
        // Of several roots with the same name, the one that gets furthest is reported; on a tie
        // the first stays.
        if (!deepest || i > matched) {
            deepest = o;
            matched = i;
        }
    };
    std::vector<std::string> roots;
    if (parts[0] == "player") {
        if (engine::SceneObject* p = Player()) follow(p);
        if (!deepest) return "no player vehicle (no active root object tagged 'Player')";
    } else {
        auto scan = [&](const engine::Scene& scene) {
            for (const auto& root : scene.roots()) {
                if (root->destroyPending()) continue;
                // Every live root is listed, matching or not, so the message can show which names
                // were available.
                roots.push_back(root->name());
                if (root->name() == parts[0]) follow(root.get());
            }
        };
        for (const auto& scene : engine_.scenes().openScenes()) scan(*scene);
        scan(engine_.scenes().persistentScene());
        if (!deepest)
            return "no object at " + Quoted(path) + ": no root object " + Quoted(parts[0]) +
                   " in the open scenes (roots: " + list(roots) + ")";
    }
    std::vector<std::string> children;
    for (std::size_t i = 0; i < deepest->childCount(); ++i)
        if (!deepest->child(i)->destroyPending()) children.push_back(deepest->child(i)->name());
    std::string reached;
    // Rebuilds the part of the path that was found. A path starting with "player" keeps that word
    // here, not the car's name.
    for (std::size_t i = 0; i < matched; ++i) reached += (i ? "/" : "") + std::string(parts[i]);
    return "no object at " + Quoted(path) + ": " + Quoted(reached) + " has no child " +
           Quoted(parts[matched]) + " (children: " + list(children) + ")";
}

// Later steps do not run after a failure, since they would start from a state the script did not
// intend.
std::optional<ScenarioFailure> ScenarioRunner::Run(const std::vector<ScenarioStep>& steps) {
    for (const ScenarioStep& step : steps) {
        if (auto message = Execute(step)) return ScenarioFailure{step.line, *message};
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::RunSeconds(double seconds) {
    // Frozen time (a pause, an ad) would never pass: give up after a generous frame count.
    const double frameTime = std::max(1e-6, static_cast<double>(engine_.settings().frameTime));
    // Ten times the frames needed at normal speed plus 600, but no more than kMaxFrames. For 5 s
    // at 0.25 s a frame that is 20 * 10 + 600 = 800 frames, so moderate slow motion still gets
    // through.
    const double limit =
        std::min<double>(kMaxFrames, std::ceil(seconds / frameTime) * 10.0 + 600.0);
    // Measured on the engine's scaled clock, so slow motion takes more frames. Zero seconds runs
    // none.
    const double until = engine_.time().time() + seconds;
    for (double frames = 0; engine_.time().time() < until; ++frames) {
        if (frames >= limit)
            return "scaled time hardly moves (time scale " +
                   std::to_string(engine_.time().timeScale()) + "); " + std::to_string(seconds) +
                   " s did not pass";
        engine_.runFrame();
    }
    return std::nullopt;
}

// Names what would take a press anywhere on the screen, or returns nothing. WhyNotClickable passes
// the text on as its reason; 'drag' and 'press' return it as their failure.
std::optional<std::string> ScenarioRunner::OverlayOnScreen() const {
    platform::AdNetwork& ads = platform::AdNetwork::instance();
    if (auto ad = ads.onScreen())
        return "the " + std::string(platform::formatName(ad->format())) +
               " ad on screen takes every press";
    if (ads.consentFormOnScreen())
        return std::string("the consent form on screen takes every press");
    if (engine::PointerInput::overlayShown())
        return std::string("an overlay on screen takes every press");
    return std::nullopt;
}

// Returns nothing when a press at the element's centre would reach it, otherwise the first
// obstacle found. It only looks and presses nothing, so 'expect clickable' can use it too.
std::optional<std::string> ScenarioRunner::WhyNotClickable(engine::SceneObject& element) const {
    // Checked first, so a hidden element is reported as inactive and not as covered by something
    // else.
    if (!element.activeInHierarchy()) return std::string("it is inactive");
    const auto* rect = element.getComponent<engine::UiRect>();
    if (!rect) return std::string("it has no rectangle on screen");
    const engine::Vec2 centre = rect->screenCenter();
    const std::string at = " at " + Vec(engine::Vec3(centre, 0.f), 2);
    if (auto overlay = OverlayOnScreen()) return overlay;
    engine::PointerInput& pointer = engine_.pointer();
    engine::SceneObject* receiver = pointer.receiverAt(centre, &element);
    // Some other receiver, or none, means the press would not arrive. The topmost element at that
    // point is named if there is one.
    if (receiver != &element) {
        if (engine::SceneObject* top = pointer.elementAt(centre, &element))
            return Quoted(PathOf(top)) + " lies above it" + at;
        return "nothing takes input" + at + " (a panel group above lets input through)";
    }
    // Concerns buttons only; an element that merely has a PointerHandler is clickable once the
    // checks above pass.
    if (auto* b = element.getComponent<engine::Button>(); b && !b->canBeClicked())
        return std::string("it is not interactable, or a panel group above it is not");
    return std::nullopt;
}

// Runs one step and returns why it failed, or nothing. Steps without frames of their own, such as
// 'key', 'click' or 'set', leave it to a later step to let the game react.
std::optional<std::string> ScenarioRunner::Execute(const ScenarioStep& step) {
    auto object = [&](const std::string& path,
                      engine::SceneObject*& into) -> std::optional<std::string> {
        into = FindPath(path);
        if (!into) return DescribeMissing(path);
        return std::nullopt;
    };
    auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };
    // Looks from logCursor_ onwards and returns an index into lines_, or npos. It does not move
    // the cursor; a step that consumes its match does that itself.
    auto findLog = [&](const std::string& text, std::optional<engine::LogLevel> level) {
        for (std::size_t i = logCursor_; i < lines_.size(); ++i) {
            if (level && lines_[i].level != *level) continue;
            if (lines_[i].text.find(text) != std::string::npos) return i;
        }
        return std::string::npos;
    };
    // A copy taken before the step acts. UntilScene asks the engine anew, because the active scene
    // can change with the frames it runs.
    const std::string active = engine_.scenes().activeScene().name();
    // Must come before the step acts: the recorder repeats a noted action before the next frame,
    // and many steps run frames themselves.
    Replay::NoteScriptStep(step);
    platform::AdNetwork& ads = platform::AdNetwork::instance();

    switch (step.kind) {
        case Kind::Frames:
            for (int i = 0; i < step.number; ++i) engine_.runFrame();
            return std::nullopt;
        case Kind::Seconds:
            return RunSeconds(step.seconds);
        case Kind::Key:
            engine_.input().pressKey(step.number);
            return std::nullopt;
        case Kind::Click: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            bool takesClicks =
                o->getComponent<engine::Button>() || o->getComponent<engine::PointerHandler>();
            if (!takesClicks) return Quoted(step.target) + " has no button";
            // Judged before the press, because the press may itself close, move or cover the
            // element.
            std::optional<std::string> why = WhyNotClickable(*o);
            // A player's press: whatever covers the element takes it instead.
            if (const auto* rect = o->getComponent<engine::UiRect>();
                rect && o->activeInHierarchy()) {
                const engine::Vec2 centre = rect->screenCenter();
                // Down and up follow each other with no frame between them. The press is sent even
                // when `why` is set, so the game reacts as it would to a player, and only then
                // does the step fail.
                engine_.pointer().down(0, centre, o);
                engine_.pointer().up(0, centre);
            }
            if (why) return "button " + Quoted(step.target) + " cannot be clicked now: " + *why;
            return std::nullopt;
        }
        case Kind::SetPref:
            engine_.preferences().setInt(step.target, step.number);
            return std::nullopt;
        case Kind::Move: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            o->setPosition(step.position);
            return std::nullopt;
        }
        case Kind::MoveTo: {
            engine::SceneObject* o = nullptr;
            engine::SceneObject* onto = nullptr;
            if (auto e = object(step.target, o)) return e;
            if (auto e = object(step.text, onto)) return e;
            // Onto the object's spot, without sinking below the height the mover stands at.
            engine::Vec3 to = onto->position();
            // A mover at height 1.2 sent to a marker at height 0 stays at 1.2; sent to one at
            // height 3 it goes to 3.
            to.y = std::max(to.y, o->position().y);
            o->setPosition(to);
            return std::nullopt;
        }
        case Kind::Open:
            // Checked here so that a misspelt scene name fails the step with a clear message.
            if (engine_.scenes().buildIndexOf(step.target) < 0)
                return "scene " + Quoted(step.target) + " is not in the build";
            engine_.scenes().openNow(step.target);
            return std::nullopt;
        case Kind::Ad: {
            // The result is used unchecked because ParseLine accepted this word through the same
            // ParseFormat.
            platform::AdFormatConfig& config = ads.config(*ParseFormat(step.target));
            if (step.text == "fill") {
                config.fill = true;
                config.adAndError = false;
            } else if (step.text == "error") {
                config.fill = false;
                config.errorText = step.detail;
            } else if (step.text == "delay") {
                config.loadDelayFrames = step.number;
            } else if (step.text == "canshow") {
                config.canShow = step.flag;
            } else if (step.text == "openerror") {
                config.openErrorText = step.detail;
            } else if (step.text == "opens") {
                // An empty text is how the configuration says that opening works, so this undoes
                // an earlier 'openerror'.
                config.openErrorText.clear();
            }
            return std::nullopt;
        }
        case Kind::AdClose:
            // Closing when nothing is open fails the step, so a script cannot go on believing that
            // an ad was shown.
            if (!ads.closeFullScreen()) return std::string("no full-screen ad is on screen");
            return std::nullopt;
        case Kind::ConsentDismiss:
            if (!ads.dismissConsentForm()) return std::string("no consent form is on screen");
            return std::nullopt;
        case Kind::Background:
        case Kind::Foreground:
            engine_.setApplicationPaused(step.kind == Kind::Background);
            return std::nullopt;
        case Kind::UntilScene:
            // Looks before each frame, and once more after the loop. A limit of 3 runs at most 3
            // frames with 4 looks, and a scene that is already active costs none.
            for (int i = 0; i < step.number; ++i) {
                if (engine_.scenes().activeScene().name() == step.target) return std::nullopt;
                engine_.runFrame();
            }
            if (engine_.scenes().activeScene().name() == step.target) return std::nullopt;
            return "scene " + Quoted(step.target) + " did not become active within " +
                   std::to_string(step.number) +
                   " frames (active: " + Quoted(engine_.scenes().activeScene().name()) + ")";
        case Kind::UntilLog:
            // Same counting as for scenes: the break comes after the last look, so step.number
            // frames have run by then. Lines already logged past the cursor match without running
            // a frame.
            for (int i = 0;; ++i) {
                if (std::size_t at = findLog(step.text, std::nullopt); at != std::string::npos) {
                    // Moves past the match, so the same expectation written twice needs two
                    // separate lines.
                    logCursor_ = at + 1;
                    return std::nullopt;
                }
                if (i == step.number) break;
                engine_.runFrame();
            }
            return "no log line containing " + Quoted(step.text) + " within " +
                   std::to_string(step.number) + " frames";
        case Kind::ExpectPref: {
            int value = engine_.preferences().getInt(step.target);
            if (value == step.number) return std::nullopt;
            return "preference " + Quoted(step.target) + " is " + std::to_string(value) +
                   ", expected " + std::to_string(step.number);
        }
        case Kind::ExpectScene:
            if (active == step.target) return std::nullopt;
            return "active scene is " + Quoted(active) + ", expected " + Quoted(step.target);
        case Kind::ExpectLog:
        case Kind::ExpectInfo:
        case Kind::ExpectError: {
            // Left empty for 'expect log', which accepts a line of any level.
            std::optional<engine::LogLevel> level;
            if (step.kind == Kind::ExpectInfo) level = engine::LogLevel::Info;
            if (step.kind == Kind::ExpectError) level = engine::LogLevel::Error;
            // Runs no frames; only lines already logged can match. A failed search leaves the
            // cursor where it was.
            if (std::size_t at = findLog(step.text, level); at != std::string::npos) {
                logCursor_ = at + 1;
                return std::nullopt;
            }
            const char* kind = step.kind == Kind::ExpectLog    ? "log"
                               : step.kind == Kind::ExpectInfo ? "information"
                                                               : "error";
            std::string message = "no " + std::string(kind) + " line containing " +
                                  Quoted(step.text) +
                                  (logCursor_ ? " after the previous match" : "");
            // A line of the other level says more than "not found".
            if (level && findLog(step.text, std::nullopt) != std::string::npos)
                message += " (there is one of the other level)";
            return message;
        }
        case Kind::ExpectNoLog:
            // Covers the lines after the last match only, so an unwanted line from before it goes
            // unnoticed. The cursor stays put.
            if (std::size_t at = findLog(step.text, std::nullopt); at != std::string::npos)
                return "log line " + Quoted(lines_[at].text) + " contains " + Quoted(step.text);
            return std::nullopt;
        case Kind::ExpectText: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            auto* label = o->getComponent<engine::Text>();
            if (!label) return Quoted(step.target) + " has no text";
            // The whole text must be equal, letter case included; a part of it is not enough.
            if (label->text == step.text) return std::nullopt;
            return "text of " + Quoted(step.target) + " is " + Quoted(label->text) + ", expected " +
                   Quoted(step.text);
        }
        case Kind::Capture:
            // Without a frame source there is no picture to write, so the step fails with advice
            // on how to get one.
            if (!engine_.frameSource())
                return "no frames are drawn: run the scenario with --window";
            if (!engine::Display::capture(engine_, step.target))
                return "the frame could not be written to " + step.target;
            return std::nullopt;
        case Kind::ExpectCount: {
            int count = 0;
            // A std::function because the lambda calls itself, which a lambda held in `auto`
            // cannot do by name.
            std::function<void(const engine::SceneObject&)> walk =
                [&](const engine::SceneObject& o) {
                    // An inactive object ends the walk here, so nothing below it counts, even
                    // children that are active themselves.
                    if (!o.activeSelf() || o.destroyPending()) return;
                    if (o.name() == step.target) ++count;
                    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
                };
            // Walks the open scenes only; unlike FindPath it makes no separate pass over the
            // persistent scene.
            for (const auto& scene : engine_.scenes().openScenes())
                for (const auto& root : scene->roots()) walk(*root);
            if (count == step.number) return std::nullopt;
            return std::to_string(count) + " active objects named " + Quoted(step.target) +
                   ", expected " + std::to_string(step.number);
        }
        case Kind::Wheel:
            // The axis holds its value for a single frame. Without the reset after it, later
            // frames would go on seeing the wheel turn.
            engine_.input().setAxis("Mouse ScrollWheel", static_cast<float>(step.seconds));
            engine_.runFrame();
            engine_.input().setAxis("Mouse ScrollWheel", 0.f);
            return std::nullopt;
        case Kind::ExpectMoved:
        case Kind::ExpectTurned: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            // The frames run below may destroy the object, so from there on it is reached through
            // this reference and not through `o`.
            engine::Ref<engine::SceneObject> watched(o);
            const engine::Vec3 position = o->position();
            const engine::Quat rotation = o->rotation();
            if (auto e = RunSeconds(step.seconds)) return e;
            if (!watched) return Quoted(step.target) + " was destroyed meanwhile";
            const bool moved = step.kind == Kind::ExpectMoved;
            // Compares only the start and the end: a car that drives a full lap back to its
            // starting spot has moved 0. The turn is the angle between the two rotations, in
            // degrees.
            const float change = moved ? glm::length(watched->position() - position)
                                       : engine::math::angle(rotation, watched->rotation());
            if (change >= step.position.x) return std::nullopt;
            return Quoted(step.target) + (moved ? " moved " : " turned ") + std::to_string(change) +
                   (moved ? "" : " degrees") + " in " + std::to_string(step.seconds) +
                   " s, expected at least " + std::to_string(step.position.x);
        }
        case Kind::ExpectClickable: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            // A missing button fails the step even when the script expects "no", so a wrong path
            // does not pass as a button that cannot be clicked.
            if (!o->getComponent<engine::Button>()) return Quoted(step.target) + " has no button";
            std::optional<std::string> why = WhyNotClickable(*o);
            // Passes when "no obstacle" agrees with the answer: clickable with yes, or blocked
            // with no.
            if (!why == step.flag) return std::nullopt;
            if (why) return "button " + Quoted(step.target) + " cannot be clicked: " + *why;
            return "button " + Quoted(step.target) + " can be clicked";
        }
        case Kind::ExpectActive: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            if (o->activeInHierarchy() == step.flag) return std::nullopt;
            // Separates the case where the object's own switch is on and a parent hides it, which
            // points the script's reader to the right object.
            if (step.flag && o->activeSelf())
                return Quoted(step.target) + " is active itself but an object above it is not";
            return Quoted(step.target) + (step.flag ? " is inactive" : " is active");
        }
        case Kind::ExpectPosition: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(step.target, o)) return e;
            const auto* rect = o->getComponent<engine::UiRect>();
            // The number of coordinates must suit the object, or pixels on the screen would be
            // compared with units of the world.
            if (step.axes == 2 && !rect)
                return Quoted(step.target) + " is no UI element; give x y z for its world position";
            if (step.axes == 3 && rect)
                return Quoted(step.target) + " is a UI element; give x y for its centre on screen";
            engine::Vec3 at = rect ? engine::Vec3(rect->screenCenter(), 0.f) : o->position();
            bool close = true;
            for (int i = 0; i < step.axes; ++i)
                close = close && near(at[i], step.position[i], step.tolerance);
            if (close) return std::nullopt;
            return std::string(rect ? "screen centre" : "position") + " of " + Quoted(step.target) +
                   " is " + Vec(at, step.axes) + ", expected " + Vec(step.position, step.axes) +
                   " within " + Number(step.tolerance);
        }
        case Kind::ExpectTimeScale: {
            double scale = engine_.time().timeScale();
            if (near(scale, step.seconds, step.tolerance)) return std::nullopt;
            return "time scale is " + Number(scale) + ", expected " + Number(step.seconds);
        }
        case Kind::ExpectVolume: {
            double volume = engine_.listenerVolume();
            if (near(volume, step.seconds, step.tolerance)) return std::nullopt;
            return "listener volume is " + Number(volume) + ", expected " + Number(step.seconds);
        }
        case Kind::ExpectBanner: {
            int shown = ads.visibleBanners();
            // "yes" is met by one banner or more; "no" needs none at all.
            if ((shown > 0) == step.flag) return std::nullopt;
            return step.flag ? std::string("no banner is shown")
                             : std::to_string(shown) + " banner(s) shown, expected none";
        }
        case Kind::Drive: {
            DriveCommand drive;
            // The result is not looked at, because the same text already passed this parser when
            // the script was read.
            Autopilot::Parse(step.text, drive);
            // Handing in FindPath makes paths in drive commands follow the same rules as
            // elsewhere, "player" included.
            return Autopilot::Drive(engine_, drive,
                                    [this](std::string_view path) { return FindPath(path); });
        }
        case Kind::Hold:
            return Autopilot::Hold(engine_, step.number, step.seconds);
        case Kind::Drag: {
            // Drag and press use the same touch number, so a drag during a held press would mix
            // two gestures.
            if (touch_) return std::string("the touch is held by 'press': release it first");
            const engine::Vec2 from(step.position);
            // Like a player's finger: an overlay over the screen takes the whole gesture.
            std::optional<std::string> blocked = OverlayOnScreen();
            engine::PointerInput& pointer = engine_.pointer();
            pointer.down(kTouch, from);
            const double frameTime =
                std::max(1e-6, static_cast<double>(engine_.settings().frameTime));
            // At least one frame, so even a drag of 0 seconds moves. With 0.25 s at 0.0625 s a
            // frame there are 4 frames, and the finger stands at 1/4, 1/2, 3/4 and the end.
            // Counting frames, not scaled time, lets it work in a paused game too.
            const int frames = std::max(1, static_cast<int>(std::ceil(step.seconds / frameTime)));
            for (int i = 1; i <= frames; ++i) {
                // The move precedes the frame, so each frame sees the new point; the last one
                // lands on step.to.
                pointer.move(kTouch, glm::mix(from, step.to, static_cast<float>(i) / frames));
                engine_.runFrame();
            }
            pointer.up(kTouch, step.to);
            return blocked;
        }
        case Kind::Press: {
            const engine::Vec2 at(step.position);
            std::optional<std::string> blocked;
            // A second 'press' without a 'release' moves the held finger to the new point.
            // Overlays are checked only when the touch begins.
            if (touch_) {
                engine_.pointer().move(kTouch, at);
            } else {
                blocked = OverlayOnScreen();
                engine_.pointer().down(kTouch, at);
            }
            // Kept so that 'release' can lift the finger where it was last.
            touch_ = at;
            return blocked;
        }
        case Kind::Release:
            if (!touch_) return std::string("no touch is held: 'press' first");
            engine_.pointer().up(kTouch, *touch_);
            touch_.reset();
            return std::nullopt;
    }
    return std::nullopt;
}

// Returns 0 when the script passes, 1 when a step fails, and 2 when the run cannot start: bad
// arguments, an unreadable or malformed script, a build without scenes, or no window. `install`
// may be empty; it is called once the build is set and before any step or scene.
int ScenarioRunner::Main(int argc, const char* const* argv,
                         std::vector<engine::SceneDefinition> build, std::ostream& out,
                         std::ostream& err, const std::function<void(engine::Engine&)>& install) {
    const char* usage =
        "usage: scenario [--prefs FILE | --player-prefs] [--window] [--debug-draw] SCRIPT";
    bool window = false;
    std::filesystem::path prefsPath;
    std::string scriptPath;
    bool prefsChosen = false;
    bool debugDraw = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A "--prefs" with nothing after it does not match here and ends as an unexpected
        // argument.
        if ((arg == "--prefs" && i + 1 < argc) || arg == "--player-prefs") {
            // Both options choose the same path, so a second one, even a repeat, is refused and
            // does not silently replace the first.
            if (prefsChosen) {
                err << "scenario: give at most one of --prefs and --player-prefs\n"
                    << usage << '\n';
                return 2;
            }
            prefsChosen = true;
            // The increment also consumes the file name, so the loop does not take it for the
            // script.
            prefsPath = arg == "--prefs" ? std::filesystem::path(argv[++i])
                                         : engine::Preferences::defaultPath();
        } else if (arg == "--window") {
            window = true;
        } else if (arg == "--debug-draw") {
            debugDraw = true;
        } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
            scriptPath = std::string(arg);
        } else {
            err << "scenario: unexpected argument " << Quoted(arg) << '\n' << usage << '\n';
            return 2;
        }
    }
    if (scriptPath.empty()) {
        err << usage << '\n';
        return 2;
    }
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        err << "scenario: cannot read " << scriptPath << '\n';
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsing comes before the engine is created, so a typo on the last line is reported without
    // running anything.
    ScenarioScript script = Parse(text.str());
    if (script.error) {
        err << scriptPath;
        if (script.error->line > 0) err << ":" << script.error->line;
        err << ": " << script.error->message << '\n';
        return 2;
    }
    // The code below opens scene 0 and relies on there being one.
    if (build.empty()) {
        err << "scenario: the build has no scenes\n";
        return 2;
    }

    // Every run starts from the ad network's defaults, whatever ran before in this process,
    // and leaves none of its settings (nor a clock tied to its engine) behind.
    platform::AdNetwork::instance().reset();
    // Declared before the engine, so it is destroyed after it: the last reset happens once the
    // engine, the runner and the display are gone, on the early returns below as well.
    struct ResetAds {
        ~ResetAds() { platform::AdNetwork::instance().reset(); }
    } resetAds;
    engine::EngineSettings settings;
    settings.preferencesPath = prefsPath;
    // The store opens inside the engine: hold its log lines (a corrupt file's among them)
    // until the runner can take them.
    std::vector<engine::LogLine> early;
    // The runner would do this itself but does not exist yet, and lines logged while the engine
    // starts would go to the console.
    engine::Log::setConsoleEnabled(false);
    int earlyListener =
        engine::Log::addListener([&early](const engine::LogLine& line) { early.push_back(line); });
    engine::Engine engine(settings);
    // Removed before the runner adds its own listener, so `early` stops growing before the loop
    // below walks it.
    engine::Log::removeListener(earlyListener);
    ScenarioRunner runner(engine, out);
    // Goes through Record, so these lines are printed first and a script can match them with
    // 'expect log' like later ones.
    for (const engine::LogLine& line : early) runner.Record(line);
    engine::Display display(engine);
    if (window && !display.open({}, {DM_ASSETS_DIR})) {
        err << "scenario: no window could be opened\n";
        return 2;
    }
    engine.scenes().setBuild(std::move(build));
    if (install) install(engine);
    // The developer view; off in every run that does not ask for it.
    if (debugDraw) engine::DebugDraw::setEnabled(true);

    // Leading preference and ad settings are the state the game starts in.
    auto firstRun = std::find_if(script.steps.begin(), script.steps.end(), [](const auto& s) {
        return s.kind != Kind::SetPref && s.kind != Kind::Ad;
    });
    std::vector<ScenarioStep> before(script.steps.begin(), firstRun);
    std::vector<ScenarioStep> after(firstRun, script.steps.end());
    // Runs with no scene opened by this function yet, so the first scene already finds these
    // settings in place.
    std::optional<ScenarioFailure> failure = runner.Run(before);
    if (!failure) {
        // The dereference relies on the check for an empty build above.
        engine.scenes().openNow(*engine.scenes().sceneNameAt(0));
        // One frame passes before the first remaining step, so that step meets a scene that has
        // already run.
        engine.runFrame();
        failure = runner.Run(after);
    }
    if (failure) {
        // Pushes out the log lines first, so that they appear ahead of the failure when both
        // streams go to the same terminal.
        out.flush();
        // The search finds a step: the failure's line was copied from one, and a line holds at
        // most one step.
        const auto& step =
            *std::find_if(script.steps.begin(), script.steps.end(),
                          [&](const ScenarioStep& s) { return s.line == failure->line; });
        err << scriptPath << ":" << failure->line << ": " << step.source << '\n'
            << "scenario: FAILED: " << failure->message << '\n';
        return 1;
    }
    // The step count includes the leading settings, and the frame count includes the one run after
    // opening the first scene.
    out << "scenario: passed (" << script.steps.size() << " steps, " << engine.time().frameCount()
        << " frames)\n";
    return 0;
}
