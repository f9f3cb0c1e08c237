#pragma once

#include "library/colour/KTColour.hpp"

#include <array>
#include <memory>
#include <string>

class SHTexture;

// Class operations shared by the vertex arrays and the items that make them.
class KTScenicUtilities {
public:
    KTScenicUtilities() = delete;

    // The colour's red, green, blue, alpha as four floats (not premultiplied).
    static std::array<float, 4> colour4FWithKTColour(const KTColour& colour);
    // The cached texture of an image file (loaded once, then shared).
    static std::shared_ptr<SHTexture> preloadTextureWithFilename(const std::string& filename);

    // Minifying filter, magnifying filter, S wrap and T wrap in one call.
    static void setTextureParametersAsLinearRepeating(SHTexture& texture);
    static void setTextureParametersAsLinearClampedToEdge(SHTexture& texture);
    static void setTextureParametersAsLinearMirroredRepeating(SHTexture& texture);
    static void setTextureParametersAsNearestRepeating(SHTexture& texture);
    static void setTextureParametersAsNearestClampedToEdge(SHTexture& texture);
    static void setTextureParametersAsNearestMirroredRepeating(SHTexture& texture);

    static void hideDirector();
    static void showDirector();

    // Adds the system's own programs to the shader cache (once; later calls do nothing).
    static void addCustomShaders();
};
