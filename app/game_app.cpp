// Runs the game. By default it opens the window on the garage build's main menu and plays on
// real time; `--headless` plays a level without a window and prints the log. `--record FILE`
// records either run as a replay.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/StoreLock.h"
#include "engine/render/DebugDraw.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/state/SceneNames.h"
#include "game/tools/Replay.h"
#include "game/tools/WindowedSession.h"

namespace {

// Ends a recorded run: the scene and pose it ended on (what `--replay` prints for the file),
// then the file; 2 when it cannot be written.
int FinishRecording(engine::Engine& eng, const Replay::Recorder& recorder, const char* path) {
    std::printf("Final scene: %s\n%s\n", eng.scenes().activeScene().name().c_str(),
                Replay::FinalPose(eng).c_str());
    std::string error;
    if (!recorder.replay().Save(path, &error)) {
        std::fprintf(stderr, "game_app: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// The game in its window from `first`, recorded when a recorder is given.
int RunWindowed(engine::Engine& eng, const std::string& first, int windowFrames,
                std::optional<Replay::Recorder>& recorder, const char* recordPath) {
    WindowedSession::Options options;
    options.maxFrames = windowFrames;
    options.recorder = recorder ? &*recorder : nullptr;
    const int status = WindowedSession::Run(eng, first, options);
    if (status != 0 || !recorder) return status;
    return FinishRecording(eng, *recorder, recordPath);
}

// `--replay FILE [--window]`: plays a recorded session back, headless or drawn in the window
// at its recorded pace, and prints the car's final pose.
int PlayReplay(const char* path, bool window) {
    return Replay::PlayFile(path, std::cout, std::cerr, window);
}

}  // namespace

namespace {

// A second game on the same store would overwrite the first one's progress with its own:
// false (with a message) when another game holds it.
bool HoldStore(engine::StoreLock& lock, const std::filesystem::path& store) {
    std::string why;
    switch (lock.acquire(store, why)) {
        case engine::StoreLock::Result::Held:
            break;
        case engine::StoreLock::Result::Busy:
            std::fprintf(stderr, "Another game is already running with the saved progress in %s\n",
                         store.c_str());
            return false;
        case engine::StoreLock::Result::Unavailable:
            engine::Log::error("Cannot lock the saved progress ({}); running unguarded", why);
            break;
    }
    return true;
}

// The mission and simple builds: in the window like the garage build, or headless until
// eight seconds pass with no scene change (the launch check).
int RunMenuBuild(const std::string& name, bool headless, int windowFrames, const char* recordPath) {
    engine::EngineSettings settings;
    settings.preferencesPath =
        name == "missions" ? MissionPreferencesPath() : engine::Preferences::defaultPath();
    engine::StoreLock storeLock;
    if (!HoldStore(storeLock, settings.preferencesPath)) return 1;
    engine::Engine eng(settings);
    InstallGameServices(eng, AdPlayback::SelfClosing);
    const std::vector<engine::SceneDefinition> build = Replay::BuildNamed(name);
    eng.scenes().setBuild(build);
    const std::string first = *eng.scenes().sceneNameAt(0);
    std::optional<Replay::Recorder> recorder;
    if (recordPath) recorder.emplace(eng, first, build, name);
    if (!headless) return RunWindowed(eng, first, windowFrames, recorder, recordPath);
    eng.scenes().openNow(first);
    std::string shown;
    const int quietFrames = 60 * 8;
    for (int frame = 0, lastChange = 0; frame - lastChange < quietFrames; ++frame) {
        if (eng.scenes().activeScene().name() != shown) {
            shown = eng.scenes().activeScene().name();
            lastChange = frame;
            engine::Log::info("Scene {}", shown);
        }
        eng.runFrame();
    }
    const int status = recorder ? FinishRecording(eng, *recorder, recordPath) : 0;
    eng.quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 1;
    bool levelGiven = false;
    bool headless = false;
    int windowFrames = 0;
    bool debugDraw = false;
    const char* recordPath = nullptr;
    std::string build = "garage";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--level" && i + 1 < argc) {
            level = std::atoi(argv[++i]);
            levelGiven = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            windowFrames = std::atoi(argv[++i]);
        } else if (arg == "--debug-draw") {
            debugDraw = true;
        } else if (arg == "--replay" && i == 1 &&
                   (argc == 3 || (argc == 4 && std::string(argv[3]) == "--window"))) {
            return PlayReplay(argv[2], argc == 4);
        } else if (arg == "--record" && i + 1 < argc) {
            recordPath = argv[++i];
        } else if (arg == "--build" && i + 1 < argc &&
                   (std::string(argv[i + 1]) == "garage" ||
                    std::string(argv[i + 1]) == "missions" ||
                    std::string(argv[i + 1]) == "simple")) {
            build = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--build garage|missions|simple] [--headless] [--level N] "
                         "[--frames COUNT] [--record FILE] [--debug-draw] | --replay FILE "
                         "[--window]   (N from 1 "
                         "to %d)\n",
                         argv[0], SceneNames::kLevelCount);
            return 2;
        }
    }
    if (build != "garage") return RunMenuBuild(build, headless, windowFrames, recordPath);
    if (level < 1 || level > SceneNames::kLevelCount) {
        std::fprintf(stderr, "level %d is not in the build (1 to %d)\n", level,
                     SceneNames::kLevelCount);
        return 2;
    }

    engine::EngineSettings settings;
    settings.preferencesPath = engine::Preferences::defaultPath();
    engine::StoreLock storeLock;
    if (!HoldStore(storeLock, settings.preferencesPath)) return 1;
    engine::Engine eng(settings);
    InstallGameServices(eng, AdPlayback::SelfClosing);
    // The developer view (waypoint markers); players never see it.
    if (debugDraw) engine::DebugDraw::setEnabled(true);
    const std::string first =
        levelGiven || headless ? SceneNames::Level(level) : std::string(SceneNames::MainMenu);
    std::optional<Replay::Recorder> recorder;
    if (recordPath) recorder.emplace(eng, first, GarageBuild());
    if (!headless) return RunWindowed(eng, first, windowFrames, recorder, recordPath);
    eng.scenes().openNow(first);
    engine::Log::info("Playing {} headless", SceneNames::Level(level));

    // Ten minutes of game time at most; the countdown ends a timed level well before.
    const int maxFrames = 60 * 600;
    int frame = 0;
    while (frame < maxFrames && !GamePlayControl::gameOver && !GamePlayControl::levelClear) {
        eng.runFrame();
        ++frame;
        if (frame % 600 == 0) {
            if (auto* control = eng.findFirst<GamePlayControl>(); control && control->timer)
                engine::Log::info("Time left {}", control->timer->text);
        }
    }
    eng.runFrames(30);
    engine::Log::info("{} after {:.1f} s of play",
                      GamePlayControl::gameOver ? "Game over" : "Level clear", frame / 60.0);
    const int status = recorder ? FinishRecording(eng, *recorder, recordPath) : 0;
    eng.quit();
    return status;
}
