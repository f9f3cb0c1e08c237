#pragma once

#include "library/geometry/GLKVector2.hpp"

#include <cstdint>
#include <vector>

// Three and four single-precision floats: 3D positions and RGBA colours as the renderer takes them.
struct GLKVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct GLKVector4 {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

// A resizable buffer of floats, a fixed number per vertex: 2 for 2D positions and texture
// coordinates, 3 for 3D positions, 4 for RGBA colours. Resizing keeps the contents up to the new
// length and zero-fills the rest; a count of 0 drops the buffer.
class KTGLFloatData {
public:
    std::int32_t numberOfAllocatedVerts() const { return numberOfAllocatedVerts_; }
    std::int32_t vertSize() const { return vertSize_; }

    void setNumberOfAllocatedVerts(std::int32_t numberOfAllocatedVerts, std::int32_t vertSize);
    void removeVertData() { setNumberOfAllocatedVerts(0, 0); }

    // The buffer's start in the typed forms; the "allocate" forms first set the count with the
    // matching vertex size. None while there is no buffer.
    GLKVector2* vertData2D();
    GLKVector2* allocateVertData2D(std::int32_t numberOfVerts);
    GLKVector3* vertData3D();
    GLKVector3* allocateVertData3D(std::int32_t numberOfVerts);
    GLKVector2* texCoordData();
    GLKVector2* allocateTexCoordData(std::int32_t numberOfVerts);
    GLKVector4* colourData();
    GLKVector4* allocateColourData(std::int32_t numberOfVerts);
    const GLKVector2* vertData2D() const;
    const GLKVector3* vertData3D() const;
    const GLKVector2* texCoordData() const;
    const GLKVector4* colourData() const;
    float* bytes() { return floats_.empty() ? nullptr : floats_.data(); }
    const float* bytes() const { return floats_.empty() ? nullptr : floats_.data(); }
    std::size_t byteCount() const { return floats_.size() * sizeof(float); }

private:
    std::int32_t numberOfAllocatedVerts_ = 0;
    std::int32_t vertSize_ = 0;
    std::vector<float> floats_;
};
