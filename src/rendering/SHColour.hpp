#pragma once

#include <cstdint>

// The scene host's colour and blending records. The scene host is our own small 2D scene graph on
// SDL2 and OpenGL ES 2; its classes carry the SH prefix. Colours are straight (not premultiplied)
// red, green, blue and alpha in 0 to 1.
struct SHColour {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const SHColour&) const = default;

    static constexpr SHColour white() { return {1, 1, 1, 1}; }
    static constexpr SHColour black() { return {0, 0, 0, 1}; }
};

// Blend factors are the OpenGL enumeration values themselves, so that callers that keep a
// blend function (vertex arrays, render-target sprites) store plain numbers and no GL header.
namespace SHBlendFactor {
inline constexpr std::uint32_t Zero = 0;
inline constexpr std::uint32_t One = 1;
inline constexpr std::uint32_t SrcColor = 0x0300;
inline constexpr std::uint32_t OneMinusSrcColor = 0x0301;
inline constexpr std::uint32_t SrcAlpha = 0x0302;
inline constexpr std::uint32_t OneMinusSrcAlpha = 0x0303;
inline constexpr std::uint32_t DstAlpha = 0x0304;
inline constexpr std::uint32_t OneMinusDstAlpha = 0x0305;
inline constexpr std::uint32_t DstColor = 0x0306;
inline constexpr std::uint32_t OneMinusDstColor = 0x0307;
} // namespace SHBlendFactor

struct SHBlendFunc {
    std::uint32_t src = SHBlendFactor::SrcAlpha;
    std::uint32_t dst = SHBlendFactor::OneMinusSrcAlpha;
    bool operator==(const SHBlendFunc&) const = default;
};
