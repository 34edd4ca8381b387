#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
        MoveTo,           // move PATH to PATH
        Open,             // open SCENE
        Ad,               // ad FORMAT fill | error TEXT | delay FRAMES | canshow yes|no |
                          //    openerror TEXT | opens
        AdClose,          // ad close
        ConsentDismiss,   // consent dismiss
        Background,       // background
        Foreground,       // foreground
        UntilScene,       // until scene SCENE MAXFRAMES
        UntilLog,         // until log TEXT MAXFRAMES
        ExpectPref,       // expect pref KEY VALUE
        ExpectScene,      // expect scene SCENE
        ExpectLog,        // expect log TEXT
        ExpectNoLog,      // expect no log TEXT
        ExpectInfo,       // expect info TEXT
        ExpectError,      // expect error TEXT
        ExpectText,       // expect text PATH TEXT
        ExpectClickable,  // expect clickable PATH yes|no
        ExpectCount,      // expect count NAME N  (active objects of that name)
        ExpectActive,     // expect active PATH yes|no
        ExpectPosition,   // expect position PATH X Y [Z] [within T]
        ExpectTimeScale,  // expect timescale V [within T]
        ExpectVolume,     // expect volume V [within T]
        ExpectBanner,     // expect banner yes|no
        Wheel,            // wheel AMOUNT          (one frame of "Mouse ScrollWheel")
        ExpectMoved,      // expect moved SECONDS MINDISTANCE PATH
        ExpectTurned,     // expect turned SECONDS MINDEGREES PATH
        Drive,            // drive to X Z | PATH [within R] [stop] [seconds S]
        Hold,             // hold KEY SECONDS
        Capture,          // capture FILE         (the drawn frame as PNG; needs --window)
        Drag,             // drag X Y to X Y [seconds S]   (screen pixels)
        Press,            // press X Y             (the touch goes down, or moves there)
        Release,          // release
    };
    Kind kind = Kind::Frames;
    int line = 0;
    /// The line as written, for failure messages.
    std::string source;
    /// Object path, preference key, scene name or ad format.
    std::string target;
    /// Log or label text, a second path, or an ad setting.
    std::string text;
    /// The error text of an ad setting.
    std::string detail;
    int number = 0;
    /// Seconds, or the value an expectation compares with.
    double seconds = 0.0;
    engine::Vec3 position{0.f};
    /// Coordinates given to `expect position`: 2 for a UI element on screen, 3 in the world.
    int axes = 3;
    /// Where a drag ends, in screen pixels.
    engine::Vec2 to{0.f};
    double tolerance = 0.0;
    bool flag = false;
};

/// Where and why a script stopped: a malformed line, or a command or expectation that failed.
/// Line 0 stands for the script as a whole.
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
///
/// Paths name objects from a root of the open scenes ("Canvas/MainPanel/PlayButton"); a
/// path starting with `player` starts at the player's vehicle (the root tagged "Player"),
/// whatever its template. A click presses and releases the pointer at the element's screen
/// centre through the engine's pointer path, so whatever covers it for a player (an ad, the
/// consent form, another panel) takes the click instead.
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

    /// The command line: `scenario [--prefs FILE | --player-prefs] [--window] SCRIPT`
    /// (`--window` draws every frame, offscreen when there is no display). Sets `build`,
    /// lets `install` add services to the fresh engine, applies the script's leading `set`
    /// and `ad` lines, opens the first scene of the build, runs one frame, then the rest of
    /// the script. The log is read from before the preference store opens. Preferences stay
    /// in memory unless a flag names a file. Returns 0 on success, 1 when a step fails, 2 for
    /// a malformed script or command line.
    static int Main(int argc, const char* const* argv, std::vector<engine::SceneDefinition> build,
                    std::ostream& out, std::ostream& err,
                    const std::function<void(engine::Engine&)>& install = {});

    /// The object at a path in the open scenes (inactive ones too), or null.
    engine::SceneObject* FindPath(std::string_view path) const;
    /// Why a path does not resolve: the last part that matched and the children it has.
    std::string DescribeMissing(std::string_view path) const;

private:
    std::optional<std::string> Execute(const ScenarioStep& step);
    std::optional<std::string> RunSeconds(double seconds);
    /// Why a press at the element's centre would not click it, or nothing when it would.
    std::optional<std::string> WhyNotClickable(engine::SceneObject& element) const;
    engine::SceneObject* Player() const;
    void Record(const engine::LogLine& line);
    /// Why a press now would go to a blocking overlay rather than the screen's elements.
    std::optional<std::string> OverlayOnScreen() const;
    /// `press`, `drag` and `release` are one touch, apart from the mouse that `click` uses.
    static constexpr int kTouch = 1;
    /// Where the held touch is, while `press` holds it.
    std::optional<engine::Vec2> touch_;

    engine::Engine& engine_;
    std::ostream& out_;
    int listener_ = 0;
    std::vector<engine::LogLine> lines_;
    /// Log expectations look from here on, so expectations in a row must match in order.
    std::size_t logCursor_ = 0;
};
