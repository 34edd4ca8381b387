#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/window/Window.h"

struct ScenarioStep;

/// A recorded play session: the build it ran on, the preferences and random seed it started
/// from, the scene it opened, and per frame the time step and the input the frame saw (the
/// driving and mouse axes, the held keys, the window's pointer events and screen size, the
/// application going to the background and back), plus the script actions of a scenario that
/// are not input (a click, a scene opened, a preference set, an object moved). Played back
/// on a fresh engine it gives the same run frame for frame.
class Replay {
public:
    static constexpr std::string_view kMagic = "drive-missions replay";
    /// 2 added the build's name, pointer events, screen sizes and pauses; files of 1 (the
    /// garage build, keys and axes only) are still read.
    static constexpr int kVersion = 2;

    struct Frame {
        float dt = 0.f;
        /// Axis changes from the frame before: index into `axes`, new value.
        std::vector<std::pair<int, float>> axes;
        /// Key changes: code, held.
        std::vector<std::pair<int, bool>> keys;
        /// Script actions taken before this frame, as written.
        std::vector<std::string> actions;
        /// The application went to the background (true) or came back before this frame.
        std::optional<bool> paused;
        /// Pointer events the window handed to the pointer path before this frame, in order.
        std::vector<engine::WindowPointerEvent> pointer;
        /// The window's screen size in this frame (recorded in a window; the file has it
        /// where it changes).
        std::optional<engine::Vec2> screen;
    };

    /// "garage", "missions" or "simple".
    std::string buildName = "garage";
    std::string build;
    std::string scene;
    std::uint32_t seed = 0;
    std::vector<std::pair<std::string, int>> prefs;
    std::vector<std::string> axes;
    std::vector<Frame> frames;

    /// Identifies a build by its scenes in order.
    static std::string BuildId(const std::vector<engine::SceneDefinition>& build);
    /// The scenes of the build of that name; empty for a name that is none of the game's.
    static std::vector<engine::SceneDefinition> BuildNamed(std::string_view name);
    /// The axes a session records.
    static const std::vector<std::string>& RecordedAxes();

    std::string Write() const;
    bool Save(const std::filesystem::path& path, std::string* error) const;
    /// Reads a replay made on one of this game's builds; null with the reason for a damaged
    /// file or one made by another build or format.
    static std::optional<Replay> Parse(std::string_view text, std::string* error);
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string* error);

    /// Records a session as it runs (below).
    class Recorder;

    /// The recorder of this process, if one runs (a scenario notes its actions there).
    static Recorder* active;
    /// Called by the scenario runner for each step it executes.
    static void NoteScriptStep(const ScenarioStep& step);

    /// Sets up a fresh engine as the recording started: preferences, then the scene.
    void Begin(engine::Engine& engine) const;
    /// Feeds frame `index` (its actions, input and time step) and runs it.
    /// `act` runs a script action; false from it stops the replay.
    bool PlayFrame(engine::Engine& engine, std::size_t index,
                   const std::function<bool(const std::string&)>& act) const;

    /// Plays a replay file on a fresh headless engine running the recorded build, with
    /// preferences in memory, printing the log, then "Final scene: ..." and "Final pose: ..."
    /// of the player's car to `out`.
    /// A damaged or foreign file: one error line on `err` and 2; a failed action: 1.
    static int PlayFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err,
                        bool window = false);
    /// The "Final pose: ..." line for the player's car in an engine.
    static std::string FinalPose(engine::Engine& engine);

    /// "x y z | qw qx qy qz" of an object, every float written so it reads back exactly.
    static std::string Pose(const engine::SceneObject& object);
};

/// Records from the next frame on: the start state now, then every frame at its end.
class Replay::Recorder {
public:
    Recorder(engine::Engine& engine, std::string scene,
             const std::vector<engine::SceneDefinition>& build, std::string buildName = "garage");
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const Replay& replay() const { return replay_; }
    /// A script action to repeat before the next frame.
    void NoteAction(std::string line);
    /// Records the pointer events and the screen size of this window from now on (null:
    /// stops listening to it).
    void Watch(engine::Window* window);

private:
    void Capture();
    engine::Engine& engine_;
    Replay replay_;
    int hook_ = 0;
    std::vector<float> axes_;
    std::vector<bool> keys_;
    std::vector<std::string> pending_;
    engine::Window* window_ = nullptr;
    std::vector<engine::WindowPointerEvent> pointer_;
    bool paused_ = false;
};
