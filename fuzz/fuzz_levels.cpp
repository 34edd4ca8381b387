// A level file's text through the level loader, then a few frames of the level it built, so
// fields that load but make no sense meet the components that read them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenes/LevelScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setConsoleEnabled(false);
    engine::Engine engine;
    LevelScene::Load(engine.scenes().activeScene(),
                     std::string_view(reinterpret_cast<const char*>(data), size), "fuzz level");
    engine.runFrames(3);
    return 0;
}
