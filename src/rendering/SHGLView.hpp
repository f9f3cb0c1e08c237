#pragma once

#include "library/base/CGTypes.hpp"

#include <memory>
#include <string>

class SHViewDelegate;

// The window: one resizable SDL2 window with an OpenGL ES 2 context, HiDPI aware. Its size in
// points is the view size; its drawable size in pixels over that is the points-to-pixels scale.
// Where the windowing system reports no HiDPI scale (X11, offscreen), the scale comes from the
// setting TESSALY_SCALE, else from the X resource Xft.dpi (96 is 1), and the window is made that
// many times larger in pixels.
//
// Without a display SDL2 quietly falls back to its offscreen driver; that counts as no display
// unless SDL_VIDEODRIVER asked for it.
class SHGLView {
public:
    ~SHGLView();
    SHGLView(const SHGLView&) = delete;
    SHGLView& operator=(const SHGLView&) = delete;

    // Opens the window and makes its context current; none, with the reason in `error` (one
    // line), when there is no display or no GL ES 2 context.
    static std::unique_ptr<SHGLView> open(const std::string& title, CGSize sizeInPoints, std::string& error);

    CGSize sizeInPoints() const;
    CGSize sizeInPixels() const;
    double contentScaleFactor() const;
    bool hasVSync() const { return vsync_; }
    bool isOffscreen() const { return offscreen_; }
    const std::string& videoDriver() const { return driver_; }

    void swapBuffers();
    // Handles every pending event, first waiting up to the given seconds for one to arrive.
    void processEvents(SHViewDelegate& delegate, double waitSeconds);
    void setHidden(bool hidden);
    bool isMinimised() const;
    // A view point measured from the top left (as scripts and users give them) in the window's
    // own coordinates, which SDL's events carry.
    CGPoint windowPointFromViewPoint(CGPoint pointFromTopLeft) const;
    // Moves the pointer over the window to the view point measured from the top left.
    void warpPointerTo(CGPoint pointFromTopLeft);
    void startTextInput();
    void stopTextInput();
    // Whether typing brings up a keyboard on the screen (a tablet without keys), which covers the
    // lower part of the view while text is typed.
    bool hasScreenKeyboard() const;

private:
    SHGLView();
    // The window, its GL context and the video subsystem that the view started, released in that
    // order; defined with the code that uses them, so that no header names SDL.
    struct Handles;

    std::unique_ptr<Handles> handles_;
    double extraScale_ = 1;
    bool vsync_ = false;
    bool offscreen_ = false;
    std::string driver_;
};
