/*
 * Tracks whether a context is current, and a generation counter that rises on each creation but
 * not on destruction.
 */
#include "rendering/SHGLContext.hpp"

namespace SHGLContext {

namespace {
bool current = false;
std::uint64_t counter = 0;
} // namespace

bool isCurrent() { return current; }
std::uint64_t generation() { return counter; }

void contextWasCreated()
{
    ++counter;
    current = true;
}

void contextWillBeDestroyed() { current = false; }

unsigned int defaultFramebuffer() { return 0; }

} // namespace SHGLContext
