#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

/// One command of a scenario script.
struct ScenarioStep {
    enum class Kind {
        Frames,           // frames N
        Seconds,          // seconds S            (scaled game time)
        Key,              // key NAME
        Click,            // click PATH
        SetPref,          // set KEY VALUE
        Move,             // move PATH X Y Z
        Open,             // open SCENE
        UntilScene,       // until scene SCENE MAXFRAMES
        ExpectPref,       // expect pref KEY VALUE
        ExpectScene,      // expect scene SCENE
        ExpectLog,        // expect log TEXT
        ExpectText,       // expect text PATH TEXT
        ExpectClickable,  // expect clickable PATH yes|no
        ExpectCount,      // expect count NAME N  (active objects of that name)
    };
    Kind kind = Kind::Frames;
    int line = 0;
    /// The line as written, for failure messages.
    std::string source;
    /// Object path, preference key or scene name.
    std::string target;
    /// Log or label text.
    std::string text;
    int number = 0;
    double seconds = 0.0;
    engine::Vec3 position{0.f};
    bool flag = false;
};

/// Where and why a script stopped: a malformed line, or a command or expectation that failed.
struct ScenarioFailure {
    int line = 0;
    std::string message;
};

struct ScenarioScript {
    std::vector<ScenarioStep> steps;
    /// Set when the script is malformed; `steps` then holds the lines before it.
    std::optional<ScenarioFailure> error;
};

/// Runs plain-text scenario scripts against a headless engine: one command a line, "#"
/// starts a comment (at the start of a line or after a blank). Every log line is echoed to
/// the output as the run goes.
class ScenarioRunner {
public:
    static constexpr int kMaxFrames = 1'000'000;

    static ScenarioScript Parse(std::string_view text);

    ScenarioRunner(engine::Engine& engine, std::ostream& out);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    /// Runs the steps in order; the first failure stops the run.
    std::optional<ScenarioFailure> Run(const std::vector<ScenarioStep>& steps);

    /// The command line: `scenario [--prefs FILE | --player-prefs] SCRIPT`. Sets `build`,
    /// lets `install` add services to the fresh engine, opens the first scene of the build,
    /// runs one frame, then the script. Preferences stay in memory unless a flag names a
    /// file. Returns 0 on success, 1 when a step fails, 2 for a malformed script or command
    /// line.
    static int Main(int argc, const char* const* argv, std::vector<engine::SceneDefinition> build,
                    std::ostream& out, std::ostream& err,
                    const std::function<void(engine::Engine&)>& install = {});

    /// The object at a path "Root/child/grandchild" in the open scenes (inactive ones too),
    /// or null.
    engine::SceneObject* FindPath(std::string_view path) const;

private:
    std::optional<std::string> Execute(const ScenarioStep& step);
    std::optional<std::string> RunSeconds(double seconds);

    engine::Engine& engine_;
    std::ostream& out_;
    int listener_ = 0;
    std::vector<std::string> lines_;
    /// `expect log` looks from here on, so expectations in a row must match in order.
    std::size_t logCursor_ = 0;
};
