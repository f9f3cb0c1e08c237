#pragma once

#include <cstdint>

// Whether a GL context is current, and which one. GL objects (textures, programs, frame buffers)
// remember the generation of the context they were made in; an object from an earlier context is
// dead and is made again on next use rather than deleted. Without a context nothing is drawn, so
// the model, the caches and the scene graph all work in tests that open no window.
namespace SHGLContext {

bool isCurrent();
std::uint64_t generation();
// Called by whoever makes or destroys the context (the view, or a test harness).
void contextWasCreated();
void contextWillBeDestroyed();
// The frame buffer that drawing goes to when no render target is active (0: the window's).
unsigned int defaultFramebuffer();

} // namespace SHGLContext
