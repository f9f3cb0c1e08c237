/*
 * Opens an SDL window with an OpenGL ES 2 context, works out its points-to-pixels scale, and turns
 * SDL events into calls on a view delegate. open() checks for a display, starts SDL video and
 * events, creates the window and context, and then tells SHGLContext the context exists; Handles
 * owns these so they come down in reverse order. When the windowing system reports no HiDPI
 * (drawable as large as the window), extraScale_ comes from TESSALY_SCALE or X11's Xft.dpi and the
 * program scales itself. processEvents passes every pending event to handleEvent, which converts
 * window coordinates to view points with y up.
 */
#include "rendering/SHGLView.hpp"

#include "rendering/SHGLContext.hpp"
#include "rendering/SHViewDelegate.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <strings.h>

namespace {

// The largest scale taken from the settings; beyond it the value is surely a mistake.
constexpr double kMaxExtraScale = 4.0;

// Accepts values from 0.5 to 4: "1.5" gives 1.5, while "abc" and "8" give none. Text after the
// number is ignored, so "2x" gives 2.
std::optional<double> scaleFromSetting()
{
    const char* text = std::getenv("TESSALY_SCALE");
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value) || value < 0.5 || value > kMaxExtraScale)
        return std::nullopt;
    return value;
}

// Xft.dpi from the X server's resource database, as desktop environments set it for HiDPI.
std::optional<double> scaleFromXftDpi(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only an X11 window has a resource database to read; every other driver gives none.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (!resources)
        return std::nullopt;
    // The first "Xft.dpi:" entry is read; 144 dpi gives 144 / 96 = 1.5. Values outside 48 to 384
    // dpi are rejected.
    const char* found = std::strstr(resources, "Xft.dpi:");
    if (!found)
        return std::nullopt;
    double dpi = std::strtod(found + std::strlen("Xft.dpi:"), nullptr);
    if (!std::isfinite(dpi) || dpi < 48 || dpi > 96 * kMaxExtraScale)
        return std::nullopt;
    return dpi / 96.0;
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds keep the GL driver's libraries mapped until the process ends. The driver
// keeps (and leaks) small allocations of its own; once it is unloaded the leak checker can no
// longer name the library they came from, and they could not be told apart from ours. Mapped,
// they are named, and the test suppressions can list exactly those libraries.
void keepGLDriverLoaded()
{
    // For every loaded object whose name holds one of these parts, dlopen with RTLD_NOLOAD loads
    // nothing new but marks the already-loaded library RTLD_NODELETE, so it is never unmapped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libEGL_mesa") != std::string::npos ||
                name.find("libgallium") != std::string::npos || name.find("libLLVM") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepGLDriverLoaded() {}
#endif

// Main and keypad keys map to the same key, and both '=' and '+' give Plus. Only the letters z, y,
// s and q are told apart; every other key is Other.
SHKey keyFor(SDL_Keycode code)
{
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return SHKey::Return;
    case SDLK_BACKSPACE: return SHKey::Backspace;
    case SDLK_DELETE: return SHKey::Delete;
    case SDLK_ESCAPE: return SHKey::Escape;
    case SDLK_TAB: return SHKey::Tab;
    case SDLK_LEFT: return SHKey::Left;
    case SDLK_RIGHT: return SHKey::Right;
    case SDLK_UP: return SHKey::Up;
    case SDLK_DOWN: return SHKey::Down;
    case SDLK_z: return SHKey::Z;
    case SDLK_y: return SHKey::Y;
    case SDLK_s: return SHKey::S;
    case SDLK_q: return SHKey::Q;
    case SDLK_0:
    case SDLK_KP_0: return SHKey::Zero;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return SHKey::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return SHKey::Minus;
    case SDLK_HOME: return SHKey::Home;
    case SDLK_F2: return SHKey::F2;
    default: return SHKey::Other;
    }
}

SHKeyModifiers modifiersFor(Uint16 mod)
{
    // Each KMOD mask covers the left and right key alike.
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

// Where the pointer is over the window, in window coordinates. X11 is asked directly: while a
// file is dragged in from another program SDL hears no motion.
CGPoint pointerInWindow(SDL_Window* window, bool x11)
{
    int x = 0, y = 0;
    // On X11 the pointer's global position minus the window's position gives window coordinates.
    if (x11) {
        int windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        return {static_cast<double>(x - windowX), static_cast<double>(y - windowY)};
    }
    SDL_GetMouseState(&x, &y);
    return {static_cast<double>(x), static_cast<double>(y)};
}

// One SDL event handed to the delegate, in view points (y up) for a view of the size and scale.
void handleEvent(const SDL_Event& e, SHViewDelegate& delegate, CGSize viewSizeInPoints, double extraScale, SDL_Window* window,
                 bool x11);

// Quits the video and event subsystems that open() started, when the view's handles are destroyed.
struct VideoSubsystem {
    VideoSubsystem() = default;
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

struct WindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct ContextDeleter {
    // SHGLContext is told first, so isCurrent() is already false while the context is being
    // deleted.
    void operator()(SDL_GLContext context) const
    {
        SHGLContext::contextWillBeDestroyed();
        SDL_GL_DeleteContext(context);
    }
};

} // namespace

// Made once the video subsystem has started; members go in reverse order.
struct SHGLView::Handles {
    // Declared first, so it is destroyed last: context, then window, then the subsystems.
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDestroyer> window;
    std::unique_ptr<std::remove_pointer_t<SDL_GLContext>, ContextDeleter> context;
};

// The view is only built after SDL_InitSubSystem succeeds, so each VideoSubsystem destructor pairs
// with a successful start.
SHGLView::SHGLView() : handles_(std::make_unique<Handles>()) {}

SHGLView::~SHGLView() = default;

std::unique_ptr<SHGLView> SHGLView::open(const std::string& title, CGSize sizeInPoints, std::string& error)
{
    // Hints are set before SDL starts. With touch-to-mouse and mouse-to-touch synthesis off, each
    // input arrives only once, in its own form.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* noDisplay = "no display found - start tessaly in a graphical session, or set SDL_VIDEODRIVER=offscreen to run it "
                            "without a screen";
    // Without any display to talk to, say so at once (probing the drivers only adds noise).
    auto isSet = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // Fails at once when none of the three display variables is set and non-empty.
    if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = noDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string(noDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SHGLView> view(new SHGLView());
    view->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    bool headless = view->driver_ == "offscreen" || view->driver_ == "dummy";
    // SDL falling back to the offscreen or dummy driver counts as no display, unless
    // SDL_VIDEODRIVER names that driver (compared ignoring case).
    if (headless && (!requested || strcasecmp(requested, view->driver_.c_str()) != 0)) {
        error = noDisplay;
        return nullptr;
    }
    view->offscreen_ = headless;

    // An OpenGL ES 2.0 context with 8-bit red, green and blue, no depth buffer, double buffered.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // The requested size is rounded and kept at least 1 by 1 point.
    int w = std::max(1, static_cast<int>(std::lround(sizeInPoints.width)));
    int h = std::max(1, static_cast<int>(std::lround(sizeInPoints.height)));
    // The setting's scale is applied when the window is made: an offscreen surface keeps the size
    // it was made with.
    auto settingScale = scaleFromSetting();
    // The window is made at w times the setting's scale, or at w when there is no setting.
    double made = settingScale.value_or(1.0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(std::lround(w * made)), static_cast<int>(std::lround(h * made)),
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    view->handles_->window.reset(window);
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
    // Equal window and drawable widths mean the windowing system is not scaling. For example, an
    // 800 by 600 view with Xft.dpi 144 gets extraScale_ 1.5 and a 1200 by 900 window.
    if (pixelsW == pointsW) {
        // No HiDPI from the windowing system: the setting, else X11's Xft.dpi.
        if (settingScale) {
            view->extraScale_ = *settingScale;
        } else if (view->driver_ == "x11") {
            if (auto xft = scaleFromXftDpi(window); xft && *xft != 1.0) {
                view->extraScale_ = *xft;
                SDL_SetWindowSize(window, static_cast<int>(std::lround(w * *xft)), static_cast<int>(std::lround(h * *xft)));
            }
        }
    } else if (settingScale) {
        // The windowing system scales by itself; the window was made too large for it.
        SDL_SetWindowSize(window, w, h);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 2 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    view->handles_->context.reset(context);
    SDL_GL_MakeCurrent(window, context);
    // Vsync counts as on only outside headless drivers, and only when swap interval 1 is both
    // accepted and read back.
    view->vsync_ = !headless && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    // Text input stays off until startTextInput is called.
    SDL_StopTextInput();
    keepGLDriverLoaded();
    // The generation is bumped only after every step has succeeded; a failure earlier returns null
    // and the handles tear down whatever was made.
    SHGLContext::contextWasCreated();
    return view;
}

CGSize SHGLView::sizeInPoints() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(handles_->window.get(), &w, &h);
    // Window size divided by extraScale_: a 1200-wide window at 1.5 is 800 points.
    return {w / extraScale_, h / extraScale_};
}

CGSize SHGLView::sizeInPixels() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window.get(), &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

double SHGLView::contentScaleFactor() const
{
    CGSize points = sizeInPoints();
    CGSize pixels = sizeInPixels();
    if (points.width <= 0 || pixels.width <= 0)
        return extraScale_;
    // Drawable width over width in points: the Xft case gives 1200 / 800 = 1.5, and a
    // system-scaled window of 1600 pixels over 800 gives 2. A zero size falls back to extraScale_.
    return pixels.width / points.width;
}

void SHGLView::swapBuffers() { SDL_GL_SwapWindow(handles_->window.get()); }

void SHGLView::setHidden(bool hidden)
{
    if (hidden)
        SDL_HideWindow(handles_->window.get());
    else
        SDL_ShowWindow(handles_->window.get());
}

bool SHGLView::isMinimised() const { return (SDL_GetWindowFlags(handles_->window.get()) & SDL_WINDOW_MINIMIZED) != 0; }

void SHGLView::startTextInput() { SDL_StartTextInput(); }
void SHGLView::stopTextInput() { SDL_StopTextInput(); }
bool SHGLView::hasScreenKeyboard() const { return SDL_HasScreenKeyboardSupport() == SDL_TRUE; }

CGPoint SHGLView::windowPointFromViewPoint(CGPoint pointFromTopLeft) const
{
    // Only scales the point; there is no y flip here, as the input is measured from the top left.
    return {pointFromTopLeft.x * extraScale_, pointFromTopLeft.y * extraScale_};
}

void SHGLView::warpPointerTo(CGPoint pointFromTopLeft)
{
    CGPoint window = windowPointFromViewPoint(pointFromTopLeft);
    SDL_WarpMouseInWindow(handles_->window.get(), static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
}

void SHGLView::processEvents(SHViewDelegate& delegate, double waitSeconds)
{
    SDL_Window* window = handles_->window.get();
    bool x11 = driver_ == "x11";
    SDL_Event event;
    // The wait is rounded up to whole milliseconds, so 0.0101 s waits 11 ms; after one waited
    // event the rest of the queue is drained without waiting. A wait of 0 or less only polls.
    if (waitSeconds > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(waitSeconds * 1000))))
        handleEvent(event, delegate, sizeInPoints(), extraScale_, window, x11);
    while (SDL_PollEvent(&event))
        handleEvent(event, delegate, sizeInPoints(), extraScale_, window, x11);
}

namespace {

void handleEvent(const SDL_Event& e, SHViewDelegate& delegate, CGSize viewSizeInPoints, double extraScale, SDL_Window* window,
                 bool x11)
{
    double heightInPoints = viewSizeInPoints.height;
    // Window pixels to view points with y up: for a view 600 points high at scale 1.5, window y
    // 300 becomes 600 - 200 = 400.
    auto viewPoint = [&](double x, double y) { return CGPoint{x / extraScale, heightInPoints - y / extraScale}; };
    SHPointerEvent pointer;
    pointer.timestampSeconds = e.common.timestamp / 1000.0;
    // Pointer events take the current keyboard state, since mouse events carry no modifiers of
    // their own.
    pointer.modifiers = modifiersFor(static_cast<Uint16>(SDL_GetModState()));
    switch (e.type) {
    case SDL_QUIT: delegate.viewWindowEvent(SHWindowEvent::CloseRequested); break;
    case SDL_APP_WILLENTERBACKGROUND: delegate.viewWindowEvent(SHWindowEvent::Minimised); break;
    case SDL_APP_WILLENTERFOREGROUND: delegate.viewWindowEvent(SHWindowEvent::Restored); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: delegate.viewWindowEvent(SHWindowEvent::FocusGained); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: delegate.viewWindowEvent(SHWindowEvent::FocusLost); break;
        case SDL_WINDOWEVENT_MINIMIZED: delegate.viewWindowEvent(SHWindowEvent::Minimised); break;
        case SDL_WINDOWEVENT_RESTORED: delegate.viewWindowEvent(SHWindowEvent::Restored); break;
        case SDL_WINDOWEVENT_CLOSE: delegate.viewWindowEvent(SHWindowEvent::CloseRequested); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: // another screen may have another scale
            delegate.viewWindowEvent(SHWindowEvent::Resized);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: delegate.viewWindowEvent(SHWindowEvent::Exposed); break;
        default: break;
        }
        break;
    case SDL_TEXTINPUT: delegate.viewTextInput(e.text.text); break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: {
        // The event owns its text.
        std::unique_ptr<char, decltype(&SDL_free)> file(e.drop.file, &SDL_free);
        if (e.type == SDL_DROPFILE && file) {
            // Drop events carry no position, so the pointer is asked for its position.
            CGPoint at = pointerInWindow(window, x11);
            delegate.viewFileDropped(file.get(), viewPoint(at.x, at.y));
        }
        break;
    }
    case SDL_KEYDOWN: delegate.viewKeyDown(keyFor(e.key.keysym.sym), modifiersFor(e.key.keysym.mod)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events made from touches are skipped; fingers come through the finger cases below.
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        pointer.kind = e.type == SDL_MOUSEBUTTONDOWN ? SHPointerEvent::Kind::Down : SHPointerEvent::Kind::Up;
        pointer.point = viewPoint(e.button.x, e.button.y);
        // Left, middle and right buttons map to 1, 2 and 3; any other button is 0.
        pointer.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button == SDL_BUTTON_RIGHT ? 3 : 0;
        delegate.viewPointerEvent(pointer);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        pointer.kind = SHPointerEvent::Kind::Move;
        pointer.point = viewPoint(e.motion.x, e.motion.y);
        // With several buttons held, left wins over middle, and middle over right.
        pointer.button = (e.motion.state & SDL_BUTTON_LMASK)   ? 1
                         : (e.motion.state & SDL_BUTTON_MMASK) ? 2
                         : (e.motion.state & SDL_BUTTON_RMASK) ? 3
                                                               : 0;
        delegate.viewPointerEvent(pointer);
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // Wheel values are negated when SDL marks the direction as flipped.
        double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
        pointer.kind = SHPointerEvent::Kind::Wheel;
        pointer.point = viewPoint(e.wheel.mouseX, e.wheel.mouseY);
        pointer.wheelX = e.wheel.preciseX * flip;
        pointer.wheelY = e.wheel.preciseY * flip;
        delegate.viewPointerEvent(pointer);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        CGSize points = viewSizeInPoints;
        pointer.kind = e.type == SDL_FINGERDOWN ? SHPointerEvent::Kind::Down
                       : e.type == SDL_FINGERUP ? SHPointerEvent::Kind::Up
                                                : SHPointerEvent::Kind::Move;
        pointer.source = SHPointerEvent::Source::Finger;
        // Finger positions are fractions of the window measured from the top left: y 0.25 in a
        // view 600 points high gives 450.
        pointer.point = {e.tfinger.x * points.width, (1.0 - e.tfinger.y) * points.height};
        pointer.touchID = e.tfinger.touchId;
        pointer.fingerID = e.tfinger.fingerId;
        delegate.viewPointerEvent(pointer);
        break;
    }
    default: break;
    }
}

} // namespace
