// Runs a scenario script against a build in the headless engine: the garage build unless
// `--build missions` or `--build simple` comes first.
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/tools/Replay.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/adsview/AdTestOverlay.h"

namespace {

// `scenario --record FILE SCRIPT`: runs the script from the first scene of the build and
// writes the session as a replay; prints the player car's final pose.
int RunRecorded(const char* replayPath, const char* scriptPath) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << "scenario: cannot read " << scriptPath << '\n';
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScenarioScript script = ScenarioRunner::Parse(text.str());
    if (script.error) {
        std::cerr << scriptPath << ":" << script.error->line << ": " << script.error->message
                  << '\n';
        return 2;
    }
    engine::Engine engine;
    ScenarioRunner runner(engine, std::cout);
    engine.scenes().setBuild(GarageBuild());
    InstallGameServices(engine, AdPlayback::SelfClosing);
    const std::string first = *engine.scenes().sceneNameAt(0);
    Replay::Recorder recorder(engine, first, GarageBuild());
    engine.scenes().openNow(first);
    engine.runFrame();
    auto failure = runner.Run(script.steps);
    std::string error;
    if (!recorder.replay().Save(replayPath, &error)) {
        std::cerr << "scenario: " << error << '\n';
        return 2;
    }
    std::cout << Replay::FinalPose(engine) << '\n';
    if (failure) {
        std::cerr << scriptPath << ":" << failure->line
                  << ": scenario: FAILED: " << failure->message << '\n';
        return 1;
    }
    std::cout << "scenario: recorded " << recorder.replay().frames.size() << " frames to "
              << replayPath << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--record") return RunRecorded(argv[2], argv[3]);
    std::string buildName = "garage";
    std::vector<const char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--build") == 0 && i + 1 < argc) {
            buildName = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    // The mission family keeps its own preferences file: the player's is that one there.
    const std::string missionPrefs = MissionPreferencesPath().string();
    if (buildName == "missions")
        for (std::size_t i = 1; i < args.size(); ++i)
            if (std::strcmp(args[i], "--player-prefs") == 0) {
                args[i] = missionPrefs.c_str();
                args.insert(args.begin() + static_cast<std::ptrdiff_t>(i), "--prefs");
                break;
            }
    auto choose = [](const std::string& name) {
        if (name == "missions") return MissionBuild();
        if (name == "simple") return SimpleBuild();
        return GarageBuild();
    };
    if (buildName != "garage" && buildName != "missions" && buildName != "simple") {
        std::cerr << "scenario: unknown build '" << buildName << "' (garage, missions or simple)\n";
        return 2;
    }
    return ScenarioRunner::Main(
        static_cast<int>(args.size()), args.data(), choose(buildName), std::cout, std::cerr,
        [&](engine::Engine& engine) {
            InstallGameServices(engine, AdPlayback::SelfClosing);
            engine.scenes().setBuild(choose(buildName));
            // With --window the captures show the ad simulator's
            // overlays too.
            if (auto* renderer = dynamic_cast<engine::Renderer*>(engine.frameSource()))
                renderer->setOverlay(platform::AdTestOverlay::Record);
        });
}
