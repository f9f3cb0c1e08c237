/*
 * Keeps a single shared pair of stacks, each starting as one identity matrix. Every operation but
 * reset acts on the top of whichever stack matrixMode last chose, so callers set the mode before
 * pushing or multiplying.
 */
#include "rendering/SHMatrixStack.hpp"

#include "library/base/KTLog.hpp"

#include <numbers>

SHMatrixStack& SHMatrixStack::shared()
{
    static SHMatrixStack stack;
    return stack;
}

// Duplicates the top, so later changes are undone by the matching pop.
void SHMatrixStack::push() { current().push_back(current().back()); }

void SHMatrixStack::pop()
{
    if (current().size() <= 1) {
        KTLog::print("WARNING: Matrix stack underflow - pop ignored.\n");
        return;
    }
    current().pop_back();
}

void SHMatrixStack::loadIdentity() { current().back() = SHMatrix4::identity(); }
void SHMatrixStack::load(const SHMatrix4& matrix) { current().back() = matrix; }
// The new matrix goes on the right, so it applies to points before the transforms already on the
// stack.
void SHMatrixStack::multiply(const SHMatrix4& matrix) { current().back() = current().back() * matrix; }
void SHMatrixStack::translate(float x, float y, float z) { multiply(SHMatrix4::translation(x, y, z)); }

void SHMatrixStack::rotateZ(float degrees)
{
    // Degrees are turned into the radians that rotationZ takes.
    multiply(SHMatrix4::rotationZ(degrees * std::numbers::pi_v<float> / 180.0f));
}

void SHMatrixStack::scale(float x, float y, float z) { multiply(SHMatrix4::scaling(x, y, z)); }

void SHMatrixStack::reset()
{
    modelView_.assign(1, SHMatrix4::identity());
    projection_.assign(1, SHMatrix4::identity());
    mode_ = ModelView;
}
