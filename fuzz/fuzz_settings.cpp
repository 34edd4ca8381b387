// The settings file on arbitrary contents, through each reader of its sections.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "fuzz/FuzzFile.h"
#include "game/ads/AdUnitSettings.h"
#include "game/frontend/StoreLinks.h"
#include "game/util/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setConsoleEnabled(false);
    const std::string path = WriteFuzzInput("settings.json", data, size);
    SettingsFile::Section(path, "store");
    AdUnitSettings::load(path);
    StoreLinks::Load(path);
    return 0;
}
