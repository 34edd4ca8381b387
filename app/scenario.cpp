// Runs a scenario script against the garage build in the headless engine.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/Replay.h"
#include "game/tools/ScenarioRunner.h"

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
    return ScenarioRunner::Main(
        argc, argv, GarageBuild(), std::cout, std::cerr,
        [](engine::Engine& engine) { InstallGameServices(engine, AdPlayback::SelfClosing); });
}
