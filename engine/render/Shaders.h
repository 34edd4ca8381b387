#pragma once

#include <span>
#include <string_view>

namespace engine {

/// The GLSL bodies of the renderer's programs (no version line: ShaderProgram adds it).
struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

namespace shaders {
extern const ShaderSource kSurface;
extern const ShaderSource kDepth;
extern const ShaderSource kSky;
extern const ShaderSource kUi;
extern const ShaderSource kFlat;
/// Every program above, for the check that each compiles in both APIs.
std::span<const ShaderSource> all();
}  // namespace shaders

}  // namespace engine
