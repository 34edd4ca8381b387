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
#include "engine/ui/Text.h"

namespace {

using Kind = ScenarioStep::Kind;

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view s) {
    std::size_t begin = s.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    std::size_t end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

/// Cuts a comment: "#" at the start of the line or after a blank.
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

/// Reads words off the front of a line; what is left stays available as free text.
class Words {
public:
    explicit Words(std::string_view line) : rest_(Trim(line)) {}
    std::string_view Next() {
        std::size_t end = rest_.find_first_of(kBlanks);
        std::string_view word = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : Trim(rest_.substr(end));
        return word;
    }
    std::string_view Rest() const { return rest_; }
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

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
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, int, std::less<>> named = {
        {"escape", engine::key::Escape}, {"space", engine::key::Space},
        {"return", engine::key::Return}, {"up", engine::key::Up},
        {"down", engine::key::Down},     {"left", engine::key::Left},
        {"right", engine::key::Right},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() >= 2 && name[0] == 'f') {
        auto n = ParseInt(std::string_view(name).substr(1));
        if (n && *n >= 1 && *n <= 15) return engine::key::F1 + *n - 1;
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7f) return name[0];
    return std::nullopt;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

/// Parses one non-empty line into `step`; returns what was expected on a malformed line.
std::optional<std::string> ParseLine(std::string_view line, ScenarioStep& step) {
    Words words(line);
    std::string_view command = words.Next();
    auto expectEnd = [&]() -> std::optional<std::string> {
        if (words.Empty()) return std::nullopt;
        return "expected the end of the line after " + Quoted(command) + " but found " +
               Quoted(words.Rest());
    };
    auto word = [&](const char* what, std::string& into) -> std::optional<std::string> {
        std::string_view w = words.Next();
        if (w.empty()) return "expected " + std::string(what) + " after " + Quoted(command);
        into = std::string(w);
        return std::nullopt;
    };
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

    if (command == "frames") {
        step.kind = Kind::Frames;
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
        step.number = *code;
        step.target = std::string(w);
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
        if (auto e = integer("a value", INT32_MIN, INT32_MAX, step.number)) return e;
        return expectEnd();
    }
    if (command == "move") {
        step.kind = Kind::Move;
        if (auto e = word("an object path", step.target)) return e;
        for (int axis = 0; axis < 3; ++axis) {
            std::string_view w = words.Next();
            auto v = ParseNumber(w);
            if (!v) return "expected three coordinates x y z but found " + Quoted(w);
            step.position[axis] = static_cast<float>(*v);
        }
        return expectEnd();
    }
    if (command == "open") {
        step.kind = Kind::Open;
        if (auto e = word("a scene name", step.target)) return e;
        return expectEnd();
    }
    if (command == "until") {
        std::string_view what = words.Next();
        if (what != "scene") return "expected 'scene' after 'until' but found " + Quoted(what);
        step.kind = Kind::UntilScene;
        if (auto e = word("a scene name", step.target)) return e;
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
            step.text = std::string(words.Rest());
            if (step.text.empty())
                return std::string("expected the text of a log line after 'expect log'");
            return std::nullopt;
        }
        if (what == "text") {
            step.kind = Kind::ExpectText;
            if (auto e = word("an object path", step.target)) return e;
            step.text = std::string(words.Rest());
            return std::nullopt;
        }
        if (what == "clickable") {
            step.kind = Kind::ExpectClickable;
            if (auto e = word("an object path", step.target)) return e;
            std::string_view answer = words.Next();
            if (answer != "yes" && answer != "no")
                return "expected 'yes' or 'no' after the path but found " + Quoted(answer);
            step.flag = answer == "yes";
            return expectEnd();
        }
        return "expected pref, scene, log, text, clickable or count after 'expect' but found " +
               Quoted(what);
    }
    return "expected a command (frames, seconds, key, click, set, move, open, until, expect) "
           "but found " +
           Quoted(command);
}

}  // namespace

ScenarioScript ScenarioRunner::Parse(std::string_view text) {
    ScenarioScript script;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        std::string_view line = Trim(StripComment(raw));
        if (line.empty()) continue;
        ScenarioStep step;
        step.line = number;
        step.source = std::string(line);
        if (auto error = ParseLine(line, step)) {
            script.error = ScenarioFailure{number, *error};
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::ostream& out)
    : engine_(engine), out_(out) {
    engine::Log::setConsoleEnabled(false);
    listener_ = engine::Log::addListener([this](const engine::LogLine& line) {
        lines_.push_back(line.text);
        out_ << (line.level == engine::LogLevel::Error ? "[error] " : "") << line.text << '\n';
    });
}

ScenarioRunner::~ScenarioRunner() {
    engine::Log::removeListener(listener_);
    engine::Log::setConsoleEnabled(true);
}

engine::SceneObject* ScenarioRunner::FindPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const engine::Scene& scene) -> engine::SceneObject* {
        for (const auto& root : scene.roots()) {
            if (root->name() != rootName || root->destroyPending()) continue;
            if (rest.empty()) return root.get();
            if (engine::SceneObject* found = root->find(rest)) return found;
        }
        return nullptr;
    };
    auto& scenes = engine_.scenes();
    for (const auto& scene : scenes.openScenes())
        if (engine::SceneObject* found = search(*scene)) return found;
    return search(scenes.persistentScene());
}

std::optional<ScenarioFailure> ScenarioRunner::Run(const std::vector<ScenarioStep>& steps) {
    for (const ScenarioStep& step : steps) {
        if (auto message = Execute(step)) return ScenarioFailure{step.line, *message};
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::RunSeconds(double seconds) {
    // Frozen time (a pause, an ad) would never pass: give up after a generous frame count.
    const double frameTime = std::max(1e-6, static_cast<double>(engine_.settings().frameTime));
    const double limit =
        std::min<double>(kMaxFrames, std::ceil(seconds / frameTime) * 10.0 + 600.0);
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

std::optional<std::string> ScenarioRunner::Execute(const ScenarioStep& step) {
    auto object = [&](engine::SceneObject*& into) -> std::optional<std::string> {
        into = FindPath(step.target);
        if (!into) return "no object at " + Quoted(step.target);
        return std::nullopt;
    };
    auto button = [&](engine::Button*& into) -> std::optional<std::string> {
        engine::SceneObject* o = nullptr;
        if (auto e = object(o)) return e;
        into = o->getComponent<engine::Button>();
        if (!into) return Quoted(step.target) + " has no button";
        return std::nullopt;
    };
    const std::string active = engine_.scenes().activeScene().name();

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
            engine::Button* b = nullptr;
            if (auto e = button(b)) return e;
            if (!b->click())
                return "button " + Quoted(step.target) +
                       " cannot be clicked now (inactive, not interactable, or its panel takes "
                       "no input)";
            return std::nullopt;
        }
        case Kind::SetPref:
            engine_.preferences().setInt(step.target, step.number);
            return std::nullopt;
        case Kind::Move: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(o)) return e;
            o->setPosition(step.position);
            return std::nullopt;
        }
        case Kind::Open:
            if (engine_.scenes().buildIndexOf(step.target) < 0)
                return "scene " + Quoted(step.target) + " is not in the build";
            engine_.scenes().openNow(step.target);
            return std::nullopt;
        case Kind::UntilScene:
            for (int i = 0; i < step.number; ++i) {
                if (engine_.scenes().activeScene().name() == step.target) return std::nullopt;
                engine_.runFrame();
            }
            if (engine_.scenes().activeScene().name() == step.target) return std::nullopt;
            return "scene " + Quoted(step.target) + " did not become active within " +
                   std::to_string(step.number) +
                   " frames (active: " + Quoted(engine_.scenes().activeScene().name()) + ")";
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
            for (std::size_t i = logCursor_; i < lines_.size(); ++i) {
                if (lines_[i].find(step.text) != std::string::npos) {
                    logCursor_ = i + 1;
                    return std::nullopt;
                }
            }
            return "no log line containing " + Quoted(step.text) +
                   (logCursor_ ? " after the previous match" : "");
        case Kind::ExpectText: {
            engine::SceneObject* o = nullptr;
            if (auto e = object(o)) return e;
            auto* label = o->getComponent<engine::Text>();
            if (!label) return Quoted(step.target) + " has no text";
            if (label->text == step.text) return std::nullopt;
            return "text of " + Quoted(step.target) + " is " + Quoted(label->text) + ", expected " +
                   Quoted(step.text);
        }
        case Kind::ExpectCount: {
            int count = 0;
            std::function<void(const engine::SceneObject&)> walk =
                [&](const engine::SceneObject& o) {
                    if (!o.activeSelf() || o.destroyPending()) return;
                    if (o.name() == step.target) ++count;
                    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
                };
            for (const auto& scene : engine_.scenes().openScenes())
                for (const auto& root : scene->roots()) walk(*root);
            if (count == step.number) return std::nullopt;
            return std::to_string(count) + " active objects named " + Quoted(step.target) +
                   ", expected " + std::to_string(step.number);
        }
        case Kind::ExpectClickable: {
            engine::Button* b = nullptr;
            if (auto e = button(b)) return e;
            if (b->canBeClicked() == step.flag) return std::nullopt;
            return "button " + Quoted(step.target) + (step.flag ? " cannot" : " can") +
                   " be clicked";
        }
    }
    return std::nullopt;
}

int ScenarioRunner::Main(int argc, const char* const* argv,
                         std::vector<engine::SceneDefinition> build, std::ostream& out,
                         std::ostream& err, const std::function<void(engine::Engine&)>& install) {
    const char* usage = "usage: scenario [--prefs FILE | --player-prefs] [--debug-draw] SCRIPT";
    std::filesystem::path prefsPath;
    std::string scriptPath;
    bool prefsChosen = false;
    bool debugDraw = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if ((arg == "--prefs" && i + 1 < argc) || arg == "--player-prefs") {
            if (prefsChosen) {
                err << "scenario: give at most one of --prefs and --player-prefs\n"
                    << usage << '\n';
                return 2;
            }
            prefsChosen = true;
            prefsPath = arg == "--prefs" ? std::filesystem::path(argv[++i])
                                         : engine::Preferences::defaultPath();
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
    ScenarioScript script = Parse(text.str());
    if (script.error) {
        err << scriptPath << ":" << script.error->line << ": " << script.error->message << '\n';
        return 2;
    }
    if (build.empty()) {
        err << "scenario: the build has no scenes\n";
        return 2;
    }

    engine::EngineSettings settings;
    settings.preferencesPath = prefsPath;
    engine::Engine engine(settings);
    ScenarioRunner runner(engine, out);
    engine.scenes().setBuild(std::move(build));
    if (install) install(engine);
    // The developer view; off in every run that does not ask for it.
    if (debugDraw) engine::DebugDraw::setEnabled(true);
    engine.scenes().openNow(*engine.scenes().sceneNameAt(0));
    engine.runFrame();
    if (auto failure = runner.Run(script.steps)) {
        out.flush();
        const auto& step =
            *std::find_if(script.steps.begin(), script.steps.end(),
                          [&](const ScenarioStep& s) { return s.line == failure->line; });
        err << scriptPath << ":" << failure->line << ": " << step.source << '\n'
            << "scenario: FAILED: " << failure->message << '\n';
        return 1;
    }
    out << "scenario: passed (" << script.steps.size() << " steps, " << engine.time().frameCount()
        << " frames)\n";
    return 0;
}
