/*
 * Builds and drives a GLSL ES program from two source strings. use() needs a current context; it
 * rebuilds the program when there is none yet or when the context generation it was built in no
 * longer matches, then makes it current. build() compiles both stages, binds the requested
 * attribute slots before linking, and looks up the matrix uniform. A compile or link failure sets
 * failed_, so later use() calls return false without trying again. Uniform locations are cached by
 * name, and the cache is cleared on each successful build.
 */
#include "rendering/SHShaderProgram.hpp"

#include "library/base/KTLog.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <GLES2/gl2.h>

namespace {

// Compiles one stage. On failure it copies at most 1023 characters of the info log into log,
// deletes the shader and returns 0, which build() reads as failure.
GLuint compile(GLenum kind, const std::string& source, std::string& log)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

SHShaderProgram::SHShaderProgram(std::string vertexSource, std::string fragmentSource,
                                 std::vector<std::pair<std::string, unsigned int>> attributeSlots)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)), attributeSlots_(std::move(attributeSlots))
{
}

SHShaderProgram::~SHShaderProgram()
{
    // A program from a lost context is not deleted, because the same number may now name a program
    // of the current context.
    if (program_ && SHGLContext::isCurrent() && generation_ == SHGLContext::generation())
        glDeleteProgram(program_);
}

bool SHShaderProgram::build()
{
    std::string log;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_, log);
    // The fragment stage is compiled only when the vertex stage succeeded, so log holds only the
    // first error.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource_, log) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        KTLog::print("WARNING: Cannot compile shader program - " + log + "\n");
        failed_ = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Slots must be bound before linking, since glBindAttribLocation takes effect only at the next
    // link.
    for (const auto& [name, slot] : attributeSlots_)
        glBindAttribLocation(program, slot, name.c_str());
    glLinkProgram(program);
    // The shaders can be deleted right after linking; GL keeps them while they are attached to the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        KTLog::print(std::string("WARNING: Cannot link shader program - ") + buffer + "\n");
        glDeleteProgram(program);
        failed_ = true;
        return false;
    }
    program_ = program;
    generation_ = SHGLContext::generation();
    // Cached locations belonged to the previous program name and may differ in the new one.
    uniformLocations_.clear();
    // This is -1 when the program has no u_MVPMatrix, and setUniformsForBuiltins then does
    // nothing.
    mvpLocation_ = glGetUniformLocation(program_, "u_MVPMatrix");
    return true;
}

bool SHShaderProgram::use()
{
    if (!SHGLContext::isCurrent())
        return false;
    // Either never built or built in a lost context. program_ is zeroed first so that a failed
    // rebuild leaves no stale name.
    if (!program_ || generation_ != SHGLContext::generation()) {
        program_ = 0;
        // failed_ stays set, so a program that once failed is never retried and warns only once.
        if (failed_ || !build())
            return false;
    }
    glUseProgram(program_);
    return true;
}

void SHShaderProgram::setUniformsForBuiltins()
{
    if (mvpLocation_ < 0 || !program_)
        return;
    // glUniform writes to the program in use, so this is meant to follow use().
    SHMatrix4 mvp = SHMatrixStack::shared().modelViewProjection();
    glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m.data());
}

int SHShaderProgram::uniformLocation(const std::string& name)
{
    if (!program_)
        return -1;
    auto found = uniformLocations_.find(name);
    if (found != uniformLocations_.end())
        return found->second;
    // Misses are cached too, as -1, so an absent uniform is asked of GL only once per build.
    int location = glGetUniformLocation(program_, name.c_str());
    uniformLocations_[name] = location;
    return location;
}

void SHShaderProgram::setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4)
{
    if (location >= 0)
        glUniform4f(location, f1, f2, f3, f4);
}

void SHShaderProgram::setUniformLocationWith1i(int location, int value)
{
    if (location >= 0)
        glUniform1i(location, value);
}
