/*
 * Records a run frame by frame as text and plays it back by feeding the same input and time steps
 * to a new engine. The Recorder stores the starting preferences, collects script actions and
 * pointer events between frames, and turns them into one Frame at each frame end. Write and Parse
 * convert between that and lines of text. PlayFile loads a file, sets up the build, calls Begin
 * and then PlayFrame for each frame. Axes, keys and pauses are stored as changes only, so frames
 * must be played from the first, in order and without gaps.
 */
#include "game/tools/Replay.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/window/Display.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/state/PrefKeys.h"
#include "game/tools/Autopilot.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/ads/AdNetwork.h"
#include "platform/adsview/AdTestOverlay.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

// Key codes run from 0 to 511: Capture polls each of them and Parse refuses any other.
constexpr int kKeyCount = 512;
// The window numbers the mouse 0 and touches 1 to 1000.
constexpr long kMaxPointerId = 1000;
// Screen pixels beyond this are no window's.
constexpr float kMaxScreen = 65536.f;

using PointerKind = engine::WindowPointerEvent::Kind;

// These words are part of the file format and must match those PointerKindNamed accepts.
const char* PointerKindName(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down:
            return "down";
        case PointerKind::Move:
            return "move";
        case PointerKind::Up:
            return "up";
    }
    return "?";
}

std::optional<PointerKind> PointerKindNamed(std::string_view name) {
    if (name == "down") return PointerKind::Down;
    if (name == "move") return PointerKind::Move;
    if (name == "up") return PointerKind::Up;
    return std::nullopt;
}

// Preferences the game reads, in the save format's order.
const char* const kPrefKeys[] = {
    PrefKeys::levelscleared, PrefKeys::LevelClear,  PrefKeys::UnlockedLevels,
    PrefKeys::UnlockedCars,  PrefKeys::Car,         PrefKeys::MissionSelected,
    PrefKeys::GunSelected,   PrefKeys::LevelSelect, PrefKeys::Sound,
    PrefKeys::vol,           PrefKeys::PlayPanel,   PrefKeys::Cash,
    PrefKeys::Pause,         PrefKeys::GameOver,    PrefKeys::RewardVideo,
    PrefKeys::Load,          PrefKeys::number,
};

// Hex floats read back to the same bits.
std::string Hex(float v) {
    // Widening a float to double is exact, so no bit is lost, and the sign of a negative zero is
    // kept as well.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}

// Reads a finite number that fills the whole word. The copy is needed because strtof wants a
// terminated string, which a view into a line is not.
std::optional<float> ReadFloat(std::string_view word) {
    std::string s(word);
    // Without this test an empty word would pass as 0, since the end pointer would equal both the
    // start and the end of the text.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Decimal only, and the whole word must be used. A number too large for long comes back as the
// nearest limit instead of being refused, so callers check the range they need.
std::optional<long> ReadInt(std::string_view word) {
    std::string s(word);
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

// Splits at spaces, treating a run of them as one. The words are views into `line`; Parse relies
// on that to find where an axis name starts.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Script actions that change the run without going through input: a recording writes them
// and a replay runs them, and no others.
bool RecordedAction(ScenarioStep::Kind kind) {
    using Kind = ScenarioStep::Kind;
    // Recording and playback both ask this function, so they agree on what a "do" line may hold. A
    // step kind that is not listed is neither written nor accepted.
    switch (kind) {
        case Kind::Click:
        case Kind::SetPref:
        case Kind::Move:
        case Kind::MoveTo:
        case Kind::Open:
        case Kind::Ad:
        case Kind::AdClose:
        case Kind::ConsentDismiss:
        case Kind::Background:
        case Kind::Foreground:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The recorder that receives script steps, or null when none is running. It is not owned here: the
// Recorder sets it when constructed and clears it when destroyed.
Replay::Recorder* Replay::active = nullptr;

// Identifies a build by its scene names, their order and their number, so renaming, moving or
// adding a scene makes older recordings refuse to load.
std::string Replay::BuildId(const std::vector<engine::SceneDefinition>& build) {
    // FNV-1a over the scene names in build order.
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& scene : build) {
        for (char c : scene.name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // Closes each name with a byte that UTF-8 text cannot contain, so "ab","c" and "a","bc"
        // feed different bytes to the hash.
        h = (h ^ 0xffu) * 1099511628211ull;
    }
    return fmt::format("{:016x}-{}", h, build.size());
}

// An unknown name gives an empty list, which Parse reports as an error.
std::vector<engine::SceneDefinition> Replay::BuildNamed(std::string_view name) {
    if (name == "garage") return GarageBuild();
    if (name == "missions") return MissionBuild();
    if (name == "simple") return SimpleBuild();
    return {};
}

// A recording refers to an axis by its position in this list. The names are written into the file
// too and playback uses those, so changing the list does not shift the axes of existing files.
const std::vector<std::string>& Replay::RecordedAxes() {
    using platform::VehicleSettings;
    static const std::vector<std::string> axes = {
        "Horizontal",
        "Vertical",
        VehicleSettings::kTouchSteerAxis,
        VehicleSettings::kTouchPedalAxis,
        VehicleSettings::kSteeringWheelAxis,
        VehicleSettings::kTiltAxis,
        VehicleSettings::kHandbrakeAxis,
        "Mouse X",
        "Mouse Y",
        "Mouse ScrollWheel",
    };
    return axes;
}

// The order matters to Parse: axis names must precede the frames that use their numbers, and the
// frame count must precede any frame content.
std::string Replay::Write() const {
    std::ostringstream out;
    out << kMagic << ' ' << kVersion << '\n';
    out << "build " << buildName << ' ' << build << '\n';
    out << "seed " << seed << '\n';
    out << "scene " << scene << '\n';
    for (const auto& [key, value] : prefs) out << "pref " << key << ' ' << value << '\n';
    for (std::size_t i = 0; i < axes.size(); ++i) out << "axis " << i << ' ' << axes[i] << '\n';
    out << "frames " << frames.size() << '\n';
    // The screen size only where it changes.
    std::optional<engine::Vec2> screen;
    for (const Frame& f : frames) {
        // Lines written before an "f" line belong to that frame.
        for (const std::string& a : f.actions) out << "do " << a << '\n';
        if (f.paused) out << "pause " << (*f.paused ? 1 : 0) << '\n';
        for (const engine::WindowPointerEvent& p : f.pointer)
            out << "p " << PointerKindName(p.kind) << ' ' << p.pointerId << ' ' << Hex(p.position.x)
                << ' ' << Hex(p.position.y) << '\n';
        if (f.screen && f.screen != screen)
            out << "screen " << Hex(f.screen->x) << ' ' << Hex(f.screen->y) << '\n';
        // A frame without a size also clears the remembered one, so the next size is written even
        // if it equals an earlier one.
        screen = f.screen;
        // For example, "f 0x1p-6 0=-0x1p+0 k26=1" is a step of 1/64 s in which axis 0 goes to -1
        // and key 26 goes down.
        out << "f " << Hex(f.dt);
        for (const auto& [index, value] : f.axes) out << ' ' << index << '=' << Hex(value);
        for (const auto& [code, held] : f.keys) out << " k" << code << '=' << (held ? 1 : 0);
        out << '\n';
    }
    // Lets Parse tell a complete file from one that was cut off.
    out << "end\n";
    return out.str();
}

bool Replay::Save(const std::filesystem::path& path, std::string* error) const {
    // Binary mode keeps the line ends as written on every platform, and an existing file is
    // replaced.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << Write();
    if (!file) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Reads the text line by line and stops at the first line that breaks the format, giving its
// number and the reason. Lines that precede a frame collect in `next` until the "f" line takes
// them over. Ranges are checked here because PlayFrame uses axis numbers as indexes without
// testing them.
std::optional<Replay> Replay::Parse(std::string_view text, std::string* error) {
    Replay r;
    int lineNumber = 0;
    int version = 0;
    std::size_t declaredFrames = 0;
    bool framesDeclared = false, ended = false;
    // What the lines before a frame's own line give it.
    Frame next;
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = fmt::format("line {}: {}", lineNumber, why);
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        // Accepts files whose line ends were converted to carriage return and line feed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines may follow the end line, but nothing else.
        if (ended) {
            if (!line.empty()) return fail("text after the end");
            continue;
        }
        if (lineNumber == 1) {
            // Each known format number is tried; `version` stays 0 when the line matches none.
            for (int v = 1; v <= kVersion; ++v)
                if (line == fmt::format("{} {}", kMagic, v)) version = v;
            if (version == 0)
                return fail("not a replay of this game (formats 1 to " + std::to_string(kVersion) +
                            ")");
            continue;
        }
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) return fail("empty line");
        const std::string_view tag = w[0];
        // Everything after the tag and one space, with inner spaces kept, since an action consists
        // of several words. The minimum covers a line that holds only its tag.
        auto rest = [&] { return std::string(line.substr(std::min(line.size(), tag.size() + 1))); };
        // Lines that only the current format has.
        const bool current = version >= 2;
        if (tag == "build") {
            // Format 1 recorded the garage build only and wrote no name.
            if (w.size() != (current ? 3u : 2u)) return fail("expected a build name and id");
            r.buildName = current ? std::string(w[1]) : "garage";
            // The id is the last word in both formats: "build ID" in format 1 and "build NAME ID"
            // from format 2 on.
            r.build = std::string(w.back());
            const std::vector<engine::SceneDefinition> scenes = BuildNamed(r.buildName);
            if (scenes.empty()) return fail("unknown build " + r.buildName);
            const std::string id = BuildId(scenes);
            if (r.build != id)
                return fail("recorded by another build (" + r.build + ", this game's " +
                            r.buildName + " build is " + id + ")");
        } else if (tag == "seed") {
            auto v = w.size() == 2 ? ReadInt(w[1]) : std::nullopt;
            // Zero is the only seed accepted.
            if (!v || *v != 0) return fail("unknown random seed");
            r.seed = 0;
        } else if (tag == "scene") {
            if (w.size() != 2) return fail("expected one scene name");
            r.scene = std::string(w[1]);
        } else if (tag == "pref") {
            auto v = w.size() == 3 ? ReadInt(w[2]) : std::nullopt;
            // long may be wider than 32 bits, so the range is tested before the value is narrowed
            // to int.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) return fail("expected a key and a value");
            r.prefs.emplace_back(std::string(w[1]), static_cast<int>(*v));
        } else if (tag == "axis") {
            auto index = w.size() >= 3 ? ReadInt(w[1]) : std::nullopt;
            // Axes must be numbered 0, 1, 2 and so on without gaps, because the number is used as
            // the position in the list.
            if (!index || *index != static_cast<long>(r.axes.size()))
                return fail("expected the next axis number and a name");
            // Axis names can contain spaces, as in "axis 9 Mouse ScrollWheel", so the name runs
            // from the third word to the end of the line.
            r.axes.push_back(
                std::string(line.substr(static_cast<std::size_t>(w[2].data() - line.data()))));
        } else if (tag == "frames") {
            auto v = w.size() == 2 ? ReadInt(w[1]) : std::nullopt;
            if (!v || *v < 0 || *v > 100'000'000) return fail("expected a frame count");
            declaredFrames = static_cast<std::size_t>(*v);
            framesDeclared = true;
            // The declared count is not yet backed by any frames, so at most a million are
            // reserved up front; beyond that the vector grows as frames arrive.
            r.frames.reserve(std::min<std::size_t>(declaredFrames, 1'000'000));
        } else if (tag == "do") {
            if (!framesDeclared) return fail("an action before the frame count");
            next.actions.push_back(rest());
        } else if (tag == "pause" && current) {
            auto v = w.size() == 2 ? ReadInt(w[1]) : std::nullopt;
            // One frame can hold only one pause change, so a second before the same "f" line is an
            // error. The screen size follows the same rule.
            if (!framesDeclared || !v || (*v != 0 && *v != 1) || next.paused)
                return fail("bad pause change");
            next.paused = *v == 1;
        } else if (tag == "p" && current) {
            auto kind = w.size() == 5 ? PointerKindNamed(w[1]) : std::nullopt;
            auto id = w.size() == 5 ? ReadInt(w[2]) : std::nullopt;
            auto x = w.size() == 5 ? ReadFloat(w[3]) : std::nullopt;
            auto y = w.size() == 5 ? ReadFloat(w[4]) : std::nullopt;
            if (!framesDeclared || !kind || !id || *id < 0 || *id > kMaxPointerId || !x || !y ||
                std::fabs(*x) > kMaxScreen || std::fabs(*y) > kMaxScreen)
                return fail("bad pointer event");
            next.pointer.push_back({*kind, static_cast<int>(*id), engine::Vec2(*x, *y)});
        } else if (tag == "screen" && current) {
            auto x = w.size() == 3 ? ReadFloat(w[1]) : std::nullopt;
            auto y = w.size() == 3 ? ReadFloat(w[2]) : std::nullopt;
            if (!framesDeclared || !x || !y || *x < 1.f || *y < 1.f || *x > kMaxScreen ||
                *y > kMaxScreen || next.screen)
                return fail("bad screen size");
            next.screen = engine::Vec2(*x, *y);
        } else if (tag == "f") {
            if (!framesDeclared) return fail("a frame before the frame count");
            if (w.size() < 2) return fail("expected a time step");
            Frame f = std::move(next);
            // A moved-from optional still counts as holding a value, so without this reset a pause
            // or screen size would leak into the next frame.
            next = Frame{};
            // Undoes Write's shortening: a frame without a "screen" line takes the size of the
            // frame before it. PlayFrame can then apply the size on each frame without remembering
            // the last one.
            if (!f.screen && !r.frames.empty()) f.screen = r.frames.back().screen;
            auto dt = ReadFloat(w[1]);
            // The step must be above 0 and at most 1 second.
            if (!dt || *dt <= 0.f || *dt > 1.f) return fail("time step out of range");
            f.dt = *dt;
            for (std::size_t i = 2; i < w.size(); ++i) {
                const std::string_view item = w[i];
                const std::size_t eq = item.find('=');
                if (eq == std::string_view::npos) return fail("expected name=value");
                // The leading letter separates keys from axes: "k26=1" presses key 26, while
                // "0=0x1p-1" sets axis 0 to 0.5.
                if (item[0] == 'k') {
                    auto code = ReadInt(item.substr(1, eq - 1));
                    auto held = ReadInt(item.substr(eq + 1));
                    if (!code || *code < 0 || *code >= kKeyCount || !held ||
                        (*held != 0 && *held != 1))
                        return fail("bad key change");
                    f.keys.emplace_back(static_cast<int>(*code), *held == 1);
                } else {
                    auto index = ReadInt(item.substr(0, eq));
                    auto value = ReadFloat(item.substr(eq + 1));
                    // Only axes declared before this line can be used.
                    if (!index || *index < 0 || *index >= static_cast<long>(r.axes.size()) ||
                        !value)
                        return fail("bad axis change");
                    f.axes.emplace_back(static_cast<int>(*index), *value);
                }
            }
            r.frames.push_back(std::move(f));
            if (r.frames.size() > declaredFrames) return fail("more frames than declared");
        } else if (tag == "end") {
            // Anything still collected here has no frame to belong to and would be lost silently.
            if (!next.actions.empty() || next.paused || !next.pointer.empty() || next.screen)
                return fail("input after the last frame");
            ended = true;
        } else {
            return fail("unknown line " + std::string(tag));
        }
    }
    if (lineNumber == 0) return fail("empty file");
    if (!ended) return fail("the file ends early (no end line)");
    // Preference, axis and seed lines may be absent, but the build, the scene and the frame count
    // may not.
    if (r.build.empty() || r.scene.empty() || !framesDeclared) return fail("missing header");
    if (r.frames.size() != declaredFrames) return fail("fewer frames than declared");
    return r;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string why;
    auto r = Parse(text.str(), &why);
    if (!r && error) *error = path.string() + ": " + why;
    return r;
}

Replay::Recorder::Recorder(engine::Engine& engine, std::string scene,
                           const std::vector<engine::SceneDefinition>& build, std::string buildName)
    : engine_(engine) {
    replay_.buildName = std::move(buildName);
    replay_.build = BuildId(build);
    replay_.scene = std::move(scene);
    // Taken at construction, so changes made before it count as the starting state. Keys that were
    // never stored are left out, so a replay does not create them.
    for (const char* key : kPrefKeys)
        if (engine.preferences().hasKey(key))
            replay_.prefs.emplace_back(key, engine.preferences().getInt(key));
    replay_.axes = RecordedAxes();
    // Comparison starts from neutral axes and no key held, so input that is already active is
    // written with the first frame.
    axes_.assign(replay_.axes.size(), 0.f);
    keys_.assign(kKeyCount, false);
    paused_ = engine.applicationPaused();
    // The hook keeps a pointer to this object, so the recorder must stay at its address until the
    // destructor removes the hook.
    hook_ = engine.addFrameEndHook([this] { Capture(); });
    active = this;
}

// Detaches the window tap and the frame hook, which both call into this object. The engine and a
// watched window must therefore still exist at this point.
Replay::Recorder::~Recorder() {
    Watch(nullptr);
    engine_.removeFrameEndHook(hook_);
    // A recorder created later may have taken over, and its registration must stay.
    if (active == this) active = nullptr;
}

// Waits here until the next Capture, which attaches it to the frame that ends then.
void Replay::Recorder::NoteAction(std::string line) {
    pending_.push_back(std::move(line));
}

// Moves the pointer tap to another window; null only detaches it. The old tap goes first, so
// events never arrive from two windows.
void Replay::Recorder::Watch(engine::Window* window) {
    if (window_) window_->setPointerTap({});
    window_ = window;
    if (window_)
        window_->setPointerTap(
            [this](const engine::WindowPointerEvent& event) { pointer_.push_back(event); });
}

// Runs at each frame end and builds one Frame from what arrived since the previous one and from
// the input that differs from the last values seen.
void Replay::Recorder::Capture() {
    // What this frame saw; the next frame of a replay is fed the same before it runs.
    Frame f;
    f.dt = engine_.time().unscaledDeltaTime();
    if (engine_.applicationPaused() != paused_) {
        paused_ = engine_.applicationPaused();
        f.paused = paused_;
    }
    // The pointer events the window pumped before this frame, and the size it gave the
    // screen then.
    f.pointer = std::move(pointer_);
    // A moved-from vector is valid but its content is unspecified, so it is emptied before new
    // events are added.
    pointer_.clear();
    // Without a watched window no size is stored, and PlayFrame then leaves the screen size alone.
    if (window_) f.screen = engine_.screenSize();
    const engine::Input& in = engine_.input();
    for (std::size_t i = 0; i < replay_.axes.size(); ++i) {
        const float v = in.axis(replay_.axes[i]);
        // 0 and -0 compare equal, so the sign is compared as well; otherwise a replay could feed a
        // zero with the other sign.
        if (v != axes_[i] || std::signbit(v) != std::signbit(axes_[i])) {
            f.axes.emplace_back(static_cast<int>(i), v);
            axes_[i] = v;
        }
    }
    for (int code = 0; code < kKeyCount; ++code) {
        const bool held = in.key(code);
        if (held != keys_[static_cast<std::size_t>(code)]) {
            f.keys.emplace_back(code, held);
            keys_[static_cast<std::size_t>(code)] = held;
        }
    }
    // Script actions run between frames: those noted since the last frame came before this one.
    f.actions = std::move(pending_);
    pending_.clear();
    replay_.frames.push_back(std::move(f));
}

void Replay::NoteScriptStep(const ScenarioStep& step) {
    // Input (keys, the autopilot's axes) and waiting are in the frames already.
    if (active && RecordedAction(step.kind)) active->NoteAction(step.source);
}

void Replay::Begin(engine::Engine& engine) const {
    // Preferences go in before the scene opens, so code that reads them while the scene starts
    // finds the recorded values.
    for (const auto& [key, value] : prefs) engine.preferences().setInt(key, value);
    engine.scenes().openNow(scene);
}

// Feeds one recorded frame to the engine and runs it. False means an action failed; the rest of
// the frame is then not applied and no frame runs.
bool Replay::PlayFrame(engine::Engine& engine, std::size_t index,
                       const std::function<bool(const std::string&)>& act) const {
    const Frame& f = frames[index];
    for (const std::string& a : f.actions)
        if (!act(a)) return false;
    // The actions above may already have brought about this state, in which case no second change
    // is sent.
    if (f.paused && engine.applicationPaused() != *f.paused) engine.setApplicationPaused(*f.paused);
    // As the window pumps: its pointer events, then the screen size, then a release on an ad's
    // close control, then the frame.
    std::optional<engine::Vec2> released;
    for (const engine::WindowPointerEvent& p : f.pointer) {
        engine::Window::deliverPointer(engine, p);
        // If several pointers are released in one frame, the last position is the one passed on.
        if (p.kind == engine::WindowPointerEvent::Kind::Up) released = p.position;
    }
    // Every frame, as the window does: canvases made since the last frame get it too.
    if (f.screen) {
        engine::Window::applyScreenSize(engine, *f.screen);
        // The overlay gets the position together with the size it refers to, so a frame without a
        // size passes no release on.
        if (released) platform::AdTestOverlay::Press(*f.screen, *released);
    }
    engine::Input& in = engine.input();
    // Only changes are set here. An axis or key not listed is expected to keep its value from
    // earlier frames.
    for (const auto& [i, value] : f.axes) in.setAxis(axes[static_cast<std::size_t>(i)], value);
    for (const auto& [code, held] : f.keys) in.setKey(code, held);
    // The step comes from the file and not from a clock, so playback speed does not affect the
    // simulation.
    engine.runFrame(f.dt);
    return true;
}

// Position, then rotation with w first. In hex floats, equal text means equal bits, so the poses
// of two runs can be compared as strings.
std::string Replay::Pose(const engine::SceneObject& object) {
    const engine::Vec3 p = object.position();
    const engine::Quat q = object.rotation();
    return fmt::format("{} {} {} | {} {} {} {}", Hex(p.x), Hex(p.y), Hex(p.z), Hex(q.w), Hex(q.x),
                       Hex(q.y), Hex(q.z));
}

std::string Replay::FinalPose(engine::Engine& engine) {
    platform::CarController* car = Autopilot::FindPlayerCar(engine);
    return car ? "Final pose: " + Pose(*car->object()) : std::string("Final pose: no player car");
}

// Returns 0 when the replay ran, 1 when a recorded action failed on the way and 2 when playback
// could not start. With `window` false nothing is drawn and frames run as fast as they can.
int Replay::PlayFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err,
                     bool window) {
    std::string error;
    std::optional<Replay> replay = Load(path, &error);
    if (!replay) {
        err << "error: cannot replay " << error << '\n';
        return 2;
    }
    // The ad network outlives engines: start it as a fresh process would, as the recording did.
    platform::AdNetwork::instance().reset();
    engine::Engine engine;
    ScenarioRunner actions(engine, out);
    InstallGameServices(engine, AdPlayback::SelfClosing);
    // Parse has already refused unknown build names, so this list is not empty.
    engine.scenes().setBuild(BuildNamed(replay->buildName));
    // Checked before anything opens, so a wrong scene name is reported as an error in the file.
    if (engine.scenes().buildIndexOf(replay->scene) < 0) {
        err << "error: cannot replay " << path.string() << ": scene " << replay->scene
            << " is not in the build\n";
        return 2;
    }
    // In a window the frames are drawn and paced at the steps they were recorded with; the
    // poses are the same either way, since the steps come from the file.
    std::optional<engine::Display> display;
    if (window) {
        display.emplace(engine);
        engine::RendererSettings renderer;
        renderer.assetRoot = DM_ASSETS_DIR;
        if (!display->open({}, renderer)) {
            err << "error: cannot open a window to replay " << path.string() << '\n';
            return 2;
        }
    }
    replay->Begin(engine);
    auto act = [&](const std::string& line) {
        ScenarioScript step = ScenarioRunner::Parse(line);
        // Only the actions a recording writes: a file cannot make the replay run other
        // commands.
        const bool recorded = step.steps.size() == 1 && RecordedAction(step.steps[0].kind);
        if (step.error || !recorded) {
            engine::Log::error("Replay action failed: {}", line);
            return false;
        }
        if (auto failure = actions.Run(step.steps)) {
            engine::Log::error("Replay action failed: {} ({})", line, failure->message);
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < replay->frames.size(); ++i) {
        // Taken before the frame runs, so the time spent simulating and drawing counts towards the
        // step and only the remainder is slept.
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::duration<float>(replay->frames[i].dt);
        if (!replay->PlayFrame(engine, i, act)) return 1;
        if (display) {
            // The window's own events only: a key pressed while watching must not change
            // the replay, but closing the window ends it.
            SDL_PumpEvents();
            // Closing the window early still prints the scene and pose reached so far and returns
            // 0.
            if (SDL_QuitRequested()) break;
            std::this_thread::sleep_until(due);
        }
    }
    out << "Final scene: " << engine.scenes().activeScene().name() << '\n';
    out << FinalPose(engine) << '\n';
    return 0;
}
