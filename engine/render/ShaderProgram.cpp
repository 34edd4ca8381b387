/*
 * Builds one GL program from two GLSL bodies and owns its id. load drops any earlier program,
 * compiles each stage behind a generated header, links, and keeps the id only if everything
 * succeeded; otherwise program_ stays 0, which valid() and uniform() go by. load needs a current
 * GL context.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null, which the trimming below removes. With no log, the
    // single null is trimmed away and the result is empty.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    // One line in the log: the driver's message may span several.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Returns 0 on failure, with `error` set and the shader object already deleted.
GLuint compile(GLenum stage, GlApi api, std::string_view body, std::string& error) {
    std::string source = api == GlApi::Es30 ? "#version 300 es\n" : "#version 330 core\n";
    source += "precision highp float;\nprecision highp int;\n";
    // GLSL ES gives sampler2DShadow no default precision, so a body declaring one would not
    // compile without this line.
    if (api == GlApi::Es30) source += "precision highp sampler2DShadow;\n";
    source += body;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    unload();
}

bool ShaderProgram::load(std::string_view name, GlApi api, std::string_view vertexBody,
                         std::string_view fragmentBody) {
    unload();
    name_ = std::string(name);
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, api, vertexBody, error);
    // Skipped after a vertex failure, so `error` keeps the first message.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, api, fragmentBody, error) : 0;
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE)
            program_ = program;
        else {
            error = "link: " + infoLog(program, true);
            glDeleteProgram(program);
        }
    }
    // The linked program no longer needs the shader objects; GL frees one still attached when its
    // program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) Log::error("Shader {} does not build ({})", name_, error);
    return program_ != 0;
}

void ShaderProgram::unload() {
    // Without a current context no GL call can be made, so the id is just forgotten.
    if (program_ && Window::contextCurrent()) glDeleteProgram(program_);
    program_ = 0;
}

int ShaderProgram::uniform(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace engine
