// Opening the preference store on an arbitrary file: salvage or defaults, never a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setConsoleEnabled(false);
    // A damaged file is set aside under a new name: start each input from an empty folder.
    const std::filesystem::path folder = FuzzFolder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / "prefs.sqlite";
    WriteFuzzInput("store/prefs.sqlite", data, size);
    {
        engine::Preferences prefs;
        prefs.open(file);
        prefs.getInt("UnlockedLevels");
        prefs.setInt("Car", 2);
    }
    // What was saved reads back.
    engine::Preferences reopened;
    if (reopened.open(file) && reopened.getInt("Car") != 2) __builtin_trap();
    return 0;
}
