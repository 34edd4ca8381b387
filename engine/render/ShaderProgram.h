#pragma once

#include <string>
#include <string_view>

#include "engine/window/Window.h"

namespace engine {

/// A linked GL program made from one GLSL body per stage, written in the subset GLSL 3.30
/// shares with GLSL ES 3.00; the version line of the context's API is prepended.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure logs one error line naming the program and keeps
    /// nothing (`valid()` false).
    bool load(std::string_view name, GlApi api, std::string_view vertexBody,
              std::string_view fragmentBody);
    void unload();
    bool valid() const { return program_ != 0; }
    unsigned id() const { return program_; }
    const std::string& name() const { return name_; }

    /// Location of a uniform (-1 when the program has none of that name).
    int uniform(const char* name) const;

private:
    std::string name_;
    unsigned program_ = 0;
};

}  // namespace engine
