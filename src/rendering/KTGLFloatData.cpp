/*
 * Sizes one float buffer for vertex data and hands out its start as 2-, 3- or 4-float records.
 * Each allocate call sets the count and the record size together, then returns the typed start.
 */
#include "rendering/KTGLFloatData.hpp"

// The typed views read the float vector as arrays of these records, which only works when they
// carry no padding.
static_assert(sizeof(GLKVector2) == 2 * sizeof(float) && sizeof(GLKVector3) == 3 * sizeof(float) &&
              sizeof(GLKVector4) == 4 * sizeof(float), "vertex records must be tightly packed floats");

void KTGLFloatData::setNumberOfAllocatedVerts(std::int32_t numberOfAllocatedVerts, std::int32_t vertSize)
{
    // A negative count or size empties the buffer.
    if (numberOfAllocatedVerts < 0 || vertSize < 0)
        numberOfAllocatedVerts = vertSize = 0;
    // Asking again for the same shape keeps the data and its memory untouched.
    if (numberOfAllocatedVerts == numberOfAllocatedVerts_ && vertSize == vertSize_)
        return;
    numberOfAllocatedVerts_ = numberOfAllocatedVerts;
    vertSize_ = vertSize;
    if (numberOfAllocatedVerts == 0) {
        floats_.clear();
        // A count of 0 also releases the memory, so bytes() and every view return null.
        floats_.shrink_to_fit();
        return;
    }
    // Resizing keeps the leading floats. For example, 3 verts of size 2 (6 floats) reallocated as
    // colour data for 3 verts become 12 floats: the first 6 are kept and the rest are zero.
    floats_.resize(static_cast<std::size_t>(numberOfAllocatedVerts) * static_cast<std::size_t>(vertSize), 0.0f);
}

GLKVector2* KTGLFloatData::vertData2D() { return reinterpret_cast<GLKVector2*>(bytes()); }
GLKVector3* KTGLFloatData::vertData3D() { return reinterpret_cast<GLKVector3*>(bytes()); }
GLKVector2* KTGLFloatData::texCoordData() { return reinterpret_cast<GLKVector2*>(bytes()); }
GLKVector4* KTGLFloatData::colourData() { return reinterpret_cast<GLKVector4*>(bytes()); }

const GLKVector2* KTGLFloatData::vertData2D() const { return reinterpret_cast<const GLKVector2*>(bytes()); }
const GLKVector3* KTGLFloatData::vertData3D() const { return reinterpret_cast<const GLKVector3*>(bytes()); }
const GLKVector2* KTGLFloatData::texCoordData() const { return reinterpret_cast<const GLKVector2*>(bytes()); }
const GLKVector4* KTGLFloatData::colourData() const { return reinterpret_cast<const GLKVector4*>(bytes()); }

GLKVector2* KTGLFloatData::allocateVertData2D(std::int32_t numberOfVerts)
{
    setNumberOfAllocatedVerts(numberOfVerts, 2);
    return vertData2D();
}

GLKVector3* KTGLFloatData::allocateVertData3D(std::int32_t numberOfVerts)
{
    setNumberOfAllocatedVerts(numberOfVerts, 3);
    return vertData3D();
}

GLKVector2* KTGLFloatData::allocateTexCoordData(std::int32_t numberOfVerts)
{
    setNumberOfAllocatedVerts(numberOfVerts, 2);
    return texCoordData();
}

GLKVector4* KTGLFloatData::allocateColourData(std::int32_t numberOfVerts)
{
    setNumberOfAllocatedVerts(numberOfVerts, 4);
    return colourData();
}
