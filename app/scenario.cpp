// Runs a scenario script against the garage build in the headless engine.
#include <iostream>

#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/ScenarioRunner.h"

int main(int argc, char** argv) {
    return ScenarioRunner::Main(
        argc, argv, GarageBuild(), std::cout, std::cerr,
        [](engine::Engine& engine) { InstallGameServices(engine, AdPlayback::SelfClosing); });
}
