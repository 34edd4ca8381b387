// Runs the game. By default it opens the window on the garage build's main menu and plays on
// real time; `--headless` (or `--record`) plays a level without a window and prints the log.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/StoreLock.h"
#include "engine/render/DebugDraw.h"
#include "engine/window/Display.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/state/SceneNames.h"
#include "game/tools/Replay.h"
#include "platform/adsview/AdTestOverlay.h"

namespace {

void PrintFinalPose(engine::Engine& eng) {
    std::printf("%s\n", Replay::FinalPose(eng).c_str());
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

// A menu build runs from its first scene; each scene it reaches is logged, and the run ends
// once no scene has changed for a while.
int RunWindowed(engine::Engine& eng, const std::string& firstScene, int maxFrames);

// The mission and simple builds: in the window like the garage build, or headless until
// eight seconds pass with no scene change (the launch check).
int RunMenuBuild(const std::string& name, bool headless, int windowFrames) {
    engine::EngineSettings settings;
    settings.preferencesPath =
        name == "missions" ? MissionPreferencesPath() : engine::Preferences::defaultPath();
    engine::StoreLock storeLock;
    if (!HoldStore(storeLock, settings.preferencesPath)) return 1;
    engine::Engine eng(settings);
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.scenes().setBuild(name == "missions" ? MissionBuild() : SimpleBuild());
    if (!headless) return RunWindowed(eng, *eng.scenes().sceneNameAt(0), windowFrames);
    eng.scenes().openNow(*eng.scenes().sceneNameAt(0));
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
    eng.quit();
    return 0;
}

// A slow frame (a load, a stall) counts as this much game time at most, so physics and
// timers never leap.
constexpr float kMaxFrameTime = 0.1f;
constexpr auto kFrameBudget = std::chrono::microseconds(16'667);

// The window on real time until it is closed; closing quits through the engine, which
// saves the preferences.
int RunWindowed(engine::Engine& eng, const std::string& firstScene, int maxFrames) {
    engine::Display display(eng);
    engine::RendererSettings renderer;
    renderer.assetRoot = DM_ASSETS_DIR;
    if (!display.open({}, renderer)) return 1;
    display.renderer()->setOverlay(platform::AdTestOverlay::Record);
    engine::AudioSystem::instance().openDevice();
    eng.scenes().openNow(firstScene);
    std::string shown;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (int frame = 0; !eng.quitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        display.pumpEvents();
        if (auto released = display.window().releasedAt())
            platform::AdTestOverlay::Press(display.window().drawableSize(), *released);
        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        eng.runFrame(dt < kMaxFrameTime ? dt : kMaxFrameTime);
        if (eng.scenes().activeScene().name() != shown) {
            shown = eng.scenes().activeScene().name();
            engine::Log::info("Scene {}", shown);
        }
        // Leave the rest of a 60 Hz frame to the machine.
        Clock::time_point due = now + kFrameBudget;
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    if (!eng.quitRequested()) eng.quit();
    engine::AudioSystem::instance().closeDevice();
    return 0;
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
    if (build != "garage" && recordPath) {
        std::fprintf(stderr, "--record records the garage build's level run only\n");
        return 2;
    }
    if (build != "garage") return RunMenuBuild(build, headless, windowFrames);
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
    if (!headless && !recordPath)
        return RunWindowed(
            eng, levelGiven ? SceneNames::Level(level) : std::string(SceneNames::MainMenu),
            windowFrames);
    std::optional<Replay::Recorder> recorder;
    if (recordPath) recorder.emplace(eng, SceneNames::Level(level), GarageBuild());
    eng.scenes().openNow(SceneNames::Level(level));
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
    if (recorder) {
        PrintFinalPose(eng);
        std::string error;
        if (!recorder->replay().Save(recordPath, &error)) {
            std::fprintf(stderr, "game_app: %s\n", error.c_str());
            return 2;
        }
    }
    eng.quit();
    return 0;
}
