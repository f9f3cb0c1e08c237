#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// A GLSL ES program, compiled and linked on first use inside a context (again after the context
// was lost). Vertex inputs are bound to fixed slots: position 0, colour 1, texture coordinate 2.
// The model-view-projection matrix goes to the uniform "u_MVPMatrix", the sampler is "u_texture".
class SHShaderProgram {
public:
    static constexpr unsigned int kVertexAttribPosition = 0;
    static constexpr unsigned int kVertexAttribColor = 1;
    static constexpr unsigned int kVertexAttribTexCoords = 2;

    // attributeSlots names each vertex input of the vertex stage and the slot it is bound to.
    SHShaderProgram(std::string vertexSource, std::string fragmentSource,
                    std::vector<std::pair<std::string, unsigned int>> attributeSlots);
    ~SHShaderProgram();
    SHShaderProgram(const SHShaderProgram&) = delete;
    SHShaderProgram& operator=(const SHShaderProgram&) = delete;

    // Makes the program current, building it first if needed. False (with one warning) when it
    // does not compile or link, or without a context.
    bool use();
    // Sets "u_MVPMatrix" from the matrix stack (projection times model-view).
    void setUniformsForBuiltins();
    // -1 when the program has no such uniform.
    int uniformLocation(const std::string& name);
    void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
    void setUniformLocationWith1i(int location, int value);
    unsigned int glName() const { return program_; }
    bool failed() const { return failed_; }

private:
    bool build();

    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::pair<std::string, unsigned int>> attributeSlots_;
    unsigned int program_ = 0;
    unsigned long long generation_ = 0;
    bool failed_ = false;
    int mvpLocation_ = -1;
    std::map<std::string, int> uniformLocations_;
};
