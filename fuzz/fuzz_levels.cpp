// The level data loader on arbitrary file contents. The first byte picks the level asked for.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "fuzz/FuzzFile.h"
#include "game/scenes/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setConsoleEnabled(false);
    const int number = size ? data[0] % 32 : 1;
    LevelData::Load(WriteFuzzInput("levels.json", data, size), number);
    return 0;
}
