// Runs a scenario script against a build in the headless engine: the garage build unless
// `--build missions` or `--build simple` comes first.
#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/MissionBuild.h"
#include "game/scenes/SimpleBuild.h"
#include "game/tools/ScenarioRunner.h"

int main(int argc, char** argv) {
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
    return ScenarioRunner::Main(static_cast<int>(args.size()), args.data(), choose(buildName),
                                std::cout, std::cerr, [&](engine::Engine& engine) {
                                    InstallGameServices(engine, AdPlayback::SelfClosing);
                                    engine.scenes().setBuild(choose(buildName));
                                });
}
