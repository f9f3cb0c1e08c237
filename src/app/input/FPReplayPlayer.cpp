/*
 * Replays a parsed script by turning each command into SDL events and pushing them onto the
 * window's queue. step runs once a frame: it waits until a scene may take input, runs the due
 * entries of pending_, and only when pending_ is empty, no screenshot is outstanding and
 * notBefore_ has passed does it hand the next command to schedule. schedule fills pending_ with
 * timed actions and sets notBefore_ past the last of them. The push helpers work in view points
 * and convert to window or normalised touch coordinates themselves.
 */
#include "app/input/FPReplayPlayer.hpp"

#include "app/scenes/FPHomeMenuScene.hpp"
#include "app/scenes/FPSplashScene.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHGLView.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

namespace {

// The replayed touch screen's identity; real devices have their own.
constexpr SDL_TouchID kReplayTouchDevice = 0x7e55a1;
constexpr Uint8 kLeft = SDL_BUTTON_LEFT;
constexpr Uint8 kRight = SDL_BUTTON_RIGHT;

void push(SDL_Event& event)
{
    // Every pushed event carries the current tick count as its time.
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// A view point from the top left in the window's coordinates.
SDL_Point windowPoint(CGPoint point)
{
    // Without a view the point is used unconverted; either way it is rounded to the nearest pixel.
    if (SHGLView* view = SHDirector::sharedDirector().view())
        point = view->windowPointFromViewPoint(point);
    return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

void pushMotion(CGPoint point, Uint32 buttons)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    SDL_Point p = windowPoint(point);
    e.motion.x = p.x;
    e.motion.y = p.y;
    e.motion.state = buttons;
    push(e);
}

void pushButton(bool down, Uint8 button, CGPoint point)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    SDL_Point p = windowPoint(point);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    push(e);
}

void pushClick(Uint8 button, CGPoint point)
{
    // The pointer moves to the point before the press, so the press and the motion state agree.
    pushMotion(point, 0);
    pushButton(true, button, point);
    pushButton(false, button, point);
}

void pushWheel(CGPoint point, double amount)
{
    pushMotion(point, 0);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    SDL_Point p = windowPoint(point);
    // The whole-step field is rounded and the precise field keeps the fraction: an amount of 0.5
    // pushes y 1 and preciseY 0.5.
    e.wheel.y = static_cast<Sint32>(std::lround(amount));
    e.wheel.preciseY = static_cast<float>(amount);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = p.x;
    e.wheel.mouseY = p.y;
    push(e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, CGPoint point)
{
    CGSize view = SHDirector::sharedDirector().winSize();
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kReplayTouchDevice;
    e.tfinger.fingerId = finger;
    // Touch coordinates are fractions of the view size, unlike the mouse helpers' window pixels;
    // with a zero size they fall to 0.
    e.tfinger.x = static_cast<float>(view.width > 0 ? point.x / view.width : 0);
    e.tfinger.y = static_cast<float>(view.height > 0 ? point.y / view.height : 0);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    push(e);
}

SDL_Keycode keycodeForName(const std::string& name)
{
    if (name.size() == 1)
        return static_cast<SDL_Keycode>(name[0]); // letters and digits are their own key codes
    struct Named {
        const char* name;
        SDL_Keycode code;
    } static const named[] = {
        {"return", SDLK_RETURN}, {"enter", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"delete", SDLK_DELETE},
        {"backspace", SDLK_BACKSPACE}, {"tab", SDLK_TAB}, {"home", SDLK_HOME}, {"end", SDLK_END},
        {"left", SDLK_LEFT}, {"right", SDLK_RIGHT}, {"up", SDLK_UP}, {"down", SDLK_DOWN},
        {"plus", SDLK_KP_PLUS}, {"minus", SDLK_MINUS}, {"equals", SDLK_EQUALS}, {"space", SDLK_SPACE},
        {"kp_enter", SDLK_KP_ENTER},
    };
    for (const Named& n : named)
        if (name == n.name)
            return n.code;
    return SDLK_UNKNOWN;
}

void pushKey(const std::string& name, SHKeyModifiers modifiers)
{
    SDL_Keycode code = keycodeForName(name);
    // Modifiers are sent as the left-hand keys; the press and release each carry the same mask.
    Uint16 mod = (modifiers.control ? KMOD_LCTRL : 0) | (modifiers.shift ? KMOD_LSHIFT : 0) | (modifiers.alt ? KMOD_LALT : 0);
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.keysym.mod = mod;
        push(e);
    }
}

// Typed text arrives in pieces of whole characters that fit one event.
void pushText(const std::string& text)
{
    // One byte is kept for the terminator, which the zeroed event already holds.
    constexpr std::size_t capacity = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t length = std::min(capacity, text.size() - start);
        // The piece is shortened until the byte after it is not a UTF-8 continuation byte, so no
        // character is split.
        while (start + length < text.size() && length > 0 && (static_cast<unsigned char>(text[start + length]) & 0xC0) == 0x80)
            --length;
        // Only when every byte of the window is a continuation byte; the rest of the text is then
        // not sent.
        if (length == 0)
            break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + start, length);
        push(e);
        start += length;
    }
}

void pushDrop(const std::string& path, CGPoint point)
{
    // The pointer is moved to the point first, so it rests there when the drop arrives.
    if (SHGLView* view = SHDirector::sharedDirector().view())
        view->warpPointerTo(point);
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path.c_str());
    e.common.timestamp = SDL_GetTicks();
    // The event owns the name; if the queue refuses the event, nobody else frees it.
    if (SDL_PushEvent(&e) != 1)
        SDL_free(e.drop.file);
}

} // namespace

FPReplayPlayer::FPReplayPlayer(FPReplayScript script, Host host) : script_(std::move(script)), host_(std::move(host)) {}

bool FPReplayPlayer::mayStart() const
{
    SHDirector& director = SHDirector::sharedDirector();
    // Input waits for a running scene that is not the splash, no transition and no new project
    // about to open.
    return director.runningScene() && !dynamic_cast<FPSplashScene*>(director.runningScene().get()) && !director.isInTransition() &&
           !FPHomeMenuScene::willOpenNewProject();
}

void FPReplayPlayer::step(double now)
{
    if (finished_)
        return;
    // The first command is timed from the frame on which starting became possible.
    if (!started_) {
        if (!mayStart())
            return;
        started_ = true;
        notBefore_ = now;
    }
    auto runDue = [this, now] {
        // pending_ stays sorted by time, since each command's actions are added in rising order
        // and the next command is scheduled only once pending_ is empty.
        while (!pending_.empty() && pending_.front().at <= now) {
            auto action = std::move(pending_.front().action);
            pending_.pop_front();
            action();
        }
    };
    runDue();
    // A drag or pinch still under way holds back the next command.
    if (!pending_.empty())
        return;
    if (waitingForScreenshot_ && host_.screenshotPending())
        return;
    waitingForScreenshot_ = false;
    if (now < notBefore_ || SHDirector::sharedDirector().isInTransition())
        return;
    if (next_ >= script_.commands().size()) {
        finished_ = true;
        host_.quit();
        return;
    }
    // Actions due at once run in this frame instead of the next.
    schedule(script_.commands()[next_++], now);
    runDue();
}

void FPReplayPlayer::schedule(const FPReplayCommand& c, double now)
{
    using Kind = FPReplayCommand::Kind;
    double end = now;
    // end tracks the latest action time, which decides when the next command may start.
    auto at = [this, &end](double time, std::function<void()> action) {
        pending_.push_back({time, std::move(action)});
        end = std::max(end, time);
    };
    switch (c.kind) {
    case Kind::Tap: at(now, [p = c.point] { pushClick(kLeft, p); }); break;
    case Kind::DoubleTap:
        at(now, [p = c.point] {
            pushClick(kLeft, p);
            pushClick(kLeft, p);
        });
        break;
    case Kind::RightClick: at(now, [p = c.point] { pushClick(kRight, p); }); break;
    case Kind::Drag: {
        at(now, [p = c.point] {
            pushMotion(p, 0);
            pushButton(true, kLeft, p);
        });
        // Steps are spread evenly and the last lands on the target: 4 steps from (0, 0) to (100,
        // 0) move to x 25, 50, 75 and 100, one frame apart, and the release follows a frame later.
        for (int i = 1; i <= c.steps; ++i) {
            double f = static_cast<double>(i) / c.steps;
            CGPoint p{c.point.x + (c.to.x - c.point.x) * f, c.point.y + (c.to.y - c.point.y) * f};
            at(now + i * kStepInterval, [p] { pushMotion(p, SDL_BUTTON_LMASK); });
        }
        at(now + (c.steps + 1) * kStepInterval, [p = c.to] { pushButton(false, kLeft, p); });
        break;
    }
    case Kind::Wheel: at(now, [p = c.point, amount = c.amount] { pushWheel(p, amount); }); break;
    case Kind::Pinch: {
        // Fingers 1 and 2 sit on a horizontal line, spread to each side of the point.
        auto fingersAt = [c](double spread, Uint32 type) {
            pushFinger(type, 1, {c.point.x - spread, c.point.y});
            pushFinger(type, 2, {c.point.x + spread, c.point.y});
        };
        at(now, [fingersAt] { fingersAt(kPinchHalfSpread, SDL_FINGERDOWN); });
        for (int i = 1; i <= kPinchSteps; ++i) {
            // The spread grows linearly to the scale: for a scale of 2, step 5 is 1.5 and the
            // fingers are 150 points to each side.
            double scale = 1 + (c.amount - 1) * i / kPinchSteps;
            at(now + i * kStepInterval, [fingersAt, scale] { fingersAt(kPinchHalfSpread * scale, SDL_FINGERMOTION); });
        }
        at(now + (kPinchSteps + 1) * kStepInterval, [fingersAt, s = c.amount] { fingersAt(kPinchHalfSpread * s, SDL_FINGERUP); });
        break;
    }
    case Kind::Key: at(now, [key = c.key, m = c.modifiers] { pushKey(key, m); }); break;
    case Kind::Text: at(now, [text = c.text] { pushText(text); }); break;
    case Kind::Drop: at(now, [path = c.text, p = c.point] { pushDrop(path, p); }); break;
    // A wait adds no events; it only pushes back the next command.
    case Kind::Wait: end = now + c.amount; break;
    case Kind::Screenshot:
        host_.takeScreenshot(c.text);
        waitingForScreenshot_ = true;
        // No pause follows a screenshot: the next command waits only until the host reports the
        // file saved.
        notBefore_ = now;
        return;
    case Kind::Buttons: at(now, [this, path = c.text] { host_.writeButtons(path); }); break;
    case Kind::Quit:
        finished_ = true;
        host_.quit();
        return;
    }
    // The pause keeps the events of separate commands apart, for example two taps from reading as
    // a double tap.
    notBefore_ = end + kPauseBetweenCommands;
}
