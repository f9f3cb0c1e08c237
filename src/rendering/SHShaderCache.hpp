#pragma once

#include "rendering/SHShaderProgram.hpp"

#include <map>
#include <memory>
#include <string>

// Shader programs by key. The five standard programs are there from the start under the keys
// below; the system adds its own programs under keys of its choosing. Programs are built lazily
// inside a context, so asking for one never needs a window.
namespace SHShaderKey {
inline constexpr const char* PositionTexture = "SHShader_PositionTexture";               // texture sample
inline constexpr const char* PositionColor = "SHShader_PositionColor";                   // vertex colour
inline constexpr const char* Position_uColor = "SHShader_Position_uColor";               // uniform colour
inline constexpr const char* PositionTexture_uColor = "SHShader_PositionTexture_uColor"; // sample x uniform
inline constexpr const char* PositionTextureColor = "SHShader_PositionTextureColor";     // sample x vertex colour
} // namespace SHShaderKey

class SHShaderCache {
public:
    static SHShaderCache& shared();

    // None, with a warning, for an unknown key.
    std::shared_ptr<SHShaderProgram> programForKey(const std::string& key) const;
    // Adds or replaces a program under a key.
    void addProgram(std::shared_ptr<SHShaderProgram> program, const std::string& key);
    // Drops the custom programs and makes the standard ones afresh.
    void reloadDefaultShaders();
    // The vertex stage of the textured programs (position and texture coordinate in, the
    // coordinate passed through), for custom programs that only change the fragment stage.
    static const char* positionTextureVertexSource();
    // The same with a colour per vertex passed through as well.
    static const char* positionTextureColorVertexSource();

private:
    SHShaderCache();
    std::map<std::string, std::shared_ptr<SHShaderProgram>> programs_;
};
