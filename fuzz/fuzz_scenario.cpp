// The scenario script parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/tools/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScenarioScript script =
        ScenarioRunner::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // A parse either fails on a line that exists or yields steps that name their lines.
    if (script.error && script.error->line < 0) __builtin_trap();
    for (const ScenarioStep& step : script.steps)
        if (step.line <= 0 || step.source.empty()) __builtin_trap();
    return 0;
}
