/*
 * Opens an SDL window with a renderer, turns SDL's events into the engine's input events, and
 * shows frames at a steady rate. Each pollEvents call empties SDL's queue, offering an event to
 * the gamepad first and then to handle, which queues input or acts on the window. The size in
 * pixels kept by refreshSize is shared by the mouse, touch and toWindow conversions, so whatever
 * changes the window must end in a call to it. The count of frames shown by draw decides when the
 * controllers and the icon are set up, while the tick that resume resets keeps a pause out of
 * frameSeconds.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <optional>

#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SvgTextures.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Preferences.h"

namespace sl {
namespace {
constexpr int kIconSide = 64;
// Given to SDL as the window's minimum size, so these are window points, not pixels.
constexpr int kMinWidth = 480, kMinHeight = 270;

// Maps by keycode, which follows the keyboard layout, not by physical position. The Back key of a
// phone counts as Escape, and the keypad's Enter as Return. An empty result makes handle queue
// nothing. F11 is absent because handle tests for it before asking here.
std::optional<Key> keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_s:
            return Key::S;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_r:
            return Key::R;
        case SDLK_e:
            return Key::E;
        case SDLK_f:
            return Key::F;
        case SDLK_z:
            return Key::Z;
        case SDLK_b:
            return Key::B;
        case SDLK_o:
            return Key::O;
        case SDLK_c:
            return Key::C;
        default:
            return std::nullopt;
    }
}
}  // namespace

// Each early return destroys `b`, whose destructor releases just what was made so far. The error
// text is taken from SDL before that cleanup runs.
std::unique_ptr<SdlBackend> SdlBackend::open(Engine& engine, const WindowOptions& options,
                                             std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after the start succeeded, so the destructor's quit balances it; SDL counts starts
    // and quits per subsystem.
    b->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Filled in even when starting full screen, since the first F11 then has no earlier window
    // size to return to.
    b->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, kMinWidth, kMinHeight);
    // The index -1 lets SDL pick the first driver that offers these flags. A failure here is not
    // fatal: the software renderer is tried next, without asking for vsync, and pace holds the
    // frame rate then.
    b->renderer_ =
        SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) {
        Log::info(std::string("no accelerated renderer (") + SDL_GetError() +
                  "), drawing in software");
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    // The display index is negative on failure, so display 0 is asked instead. SDL reports a rate
    // of 0 when it does not know it; the default of 60 then stays, and pace can divide by it.
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(b->window_)), &mode) == 0 &&
        mode.refresh_rate > 0)
        b->refreshRate_ = mode.refresh_rate;
    b->drawer_ = std::make_unique<SdlRenderer>(b->renderer_);
    b->drawer_->prepareAfterFirstFrame();
    b->iconSprite_ = options.iconSprite;
    // Needs the renderer, whose output size it reads. It also queues the first Resize event, so
    // the input learns the size before any pointer event is polled.
    b->refreshSize(engine);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->renderer_, &info);
    Log::info(std::string("window on ") + SDL_GetCurrentVideoDriver() + ", drawing with " +
              info.name + ", " + std::to_string(b->pixelWidth_) + "x" +
              std::to_string(b->pixelHeight_) + " pixels");
    return b;
}

// Tears down in the reverse order of making: what uses the renderer, the renderer, its window,
// then the subsystems. The null checks matter because open may give up halfway.
SdlBackend::~SdlBackend() {
    drawer_.reset();  // its textures belong to the renderer
    gamepad_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The sprite is loaded for its natural size only; the picture itself is made from the SVG text,
// rewritten to 64 by 64 and rasterized afresh. A failure is logged and leaves the window without
// this icon, never stopping the game.
void SdlBackend::setIcon(Engine& engine, const std::string& sprite) {
    Resources& resources = engine.resources();
    const Sprite* whole = resources.loadSprite(sprite);
    auto file = Resources::inside(resources.contentDir() / "sprites", sprite + ".svg");
    std::string error;
    auto svg = whole && file ? readFile(*file, &error) : std::nullopt;
    if (!svg) {
        Log::info("the window has no icon: cannot read sprite \"" + sprite + "\" " + error);
        return;
    }
    std::string sized =
        SvgTextures::resized(*svg, kIconSide, kIconSide, {whole->rect.width, whole->rect.height});
    // SDL reads straight from the string's memory without copying it, so `sized` must live until
    // the stream is closed. The SVG loader does not close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* icon = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        Log::info("the window has no icon: " + std::string(IMG_GetError()));
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

// Asks the renderer rather than the window, because on a high-DPI display the window's size is in
// points. Sizes are held at 1 or more, as toWindow divides by them.
void SdlBackend::refreshSize(Engine& engine) {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    pixelWidth_ = std::max(1, w);
    pixelHeight_ = std::max(1, h);
    InputEvent resize;
    resize.type = InputEvent::Type::Resize;
    resize.position = {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
    engine.input().queue(resize);
}

// Scales points to pixels and turns y upside down. With a window of 1280x720 points and 2560x1440
// pixels, the point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vec2 SdlBackend::fromWindow(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float kx = static_cast<float>(pixelWidth_) / std::max(1, w);
    float ky = static_cast<float>(pixelHeight_) / std::max(1, h);
    return {x * kx, pixelHeight_ - y * ky};
}

// The inverse of fromWindow: in the same window (200, 1340) gives (100, (1440 - 1340) * 0.5) =
// (100, 50). The flip comes before the scaling here, as the height is in pixels.
Vec2 SdlBackend::toWindow(Vec2 pixels) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    float kx = static_cast<float>(std::max(1, w)) / pixelWidth_;
    float ky = static_cast<float>(std::max(1, h)) / pixelHeight_;
    return {pixels.x * kx, (pixelHeight_ - pixels.y) * ky};
}

int SdlBackend::touchId(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The lowest id no finger holds, as a phone numbers its touches.
    auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const auto& f) { return f.second == id; });
    };
    // With fingers on 0, 1 and 2, lifting the second frees 1 and the next finger gets 1, not 3.
    // The search must finish before the finger is put in the map, or its own fresh entry of 0
    // would count as taken.
    int id = 0;
    while (taken(id)) ++id;
    return fingers_[finger] = id;
}

// Returns -1 on the first call, when there is no earlier tick to measure from; 0 in lastTick_
// marks that state.
double SdlBackend::frameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds = lastTick_ == 0 ? -1
                                    : static_cast<double>(now - lastTick_) /
                                          static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    return seconds;
}

void SdlBackend::pollEvents(Engine& engine) {
    // Game controllers and the window's icon wait for the first frame to show: neither is any
    // part of it, and starting SDL's controllers takes a while. A pad plugged in already is
    // announced then as if plugged in.
    if (!gamepad_ && framesDrawn_ > 0) {
        // A non-null gamepad_ also records that this block has run, so the icon is set once. It
        // stays non-null even if SDL's controllers fail to start, and the start is not tried
        // again.
        gamepad_ = std::make_unique<SdlGamepad>();
        setIcon(engine, iconSprite_);
    }
    // The last frame's rumble requests, before the snapshot that forgets them.
    if (gamepad_) gamepad_->playRumbles(engine.input());
    SDL_Event e;
    // The gamepad claims controller events by returning true; the rest go on to handle. Before the
    // first frame there is no gamepad and handle gets everything.
    while (SDL_PollEvent(&e))
        if (!gamepad_ || !gamepad_->handle(e, engine.input())) handle(engine, e);
}

void SdlBackend::handle(Engine& engine, const SDL_Event& e) {
    Input& input = engine.input();
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            engine.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    engine.requestQuit();
                    break;
                // SDL sends this for resizes made by the program as well as by the player, so it
                // also follows toggleFullscreen.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    drawer_->targetChanged();
                    refreshSize(engine);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Blocks inside the event loop until the window is back or a quit is asked
                    // for.
                    waitWhileMinimised(engine);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press that the window will never see end must not stay held.
                    if (pointerHeld_) input.queue(InputEvent::pointer(T::PointerUp, pointer_));
                    // Cleared so that a second loss of focus queues no second release. The release
                    // above uses the last known pointer_, since a focus event carries no position.
                    pointerHeld_ = false;
                    // The player may not come back (a killed session, a shutdown).
                    engine.preferences().flush();
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            pointer_ = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.queue(InputEvent::pointer(T::PointerMove, pointer_));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons leave before pointer_ and pointerHeld_ are touched, so a right click
            // cannot end a left drag.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            pointer_ = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pointerHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
            input.queue(
                InputEvent::pointer(pointerHeld_ ? T::PointerDown : T::PointerUp, pointer_));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives fingers as fractions of the window from its upper left, so they scale by
            // the pixel size directly, without fromWindow. At 2560x1440, (0.25, 0.25) becomes
            // (640, 1080).
            Vec2 at{e.tfinger.x * pixelWidth_, (1 - e.tfinger.y) * pixelHeight_};
            int id = touchId(e.tfinger.fingerId);
            T type = e.type == SDL_FINGERDOWN ? T::TouchDown
                     : e.type == SDL_FINGERUP ? T::TouchUp
                                              : T::TouchMove;
            // Erased after the id was looked up: the TouchUp still carries the finger's id, and
            // the number is free for the next finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            input.queue(InputEvent::touch(type, id, at));
            break;
        }
        case SDL_KEYDOWN:
            // Repeats are ignored, or holding F11 would flip the window back and forth. Game keys
            // likewise give one KeyDown per press.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                toggleFullscreen(engine);
            } else if (auto k = keyOf(e.key.keysym.sym); k && !e.key.repeat) {
                input.queue(InputEvent::keyEvent(T::KeyDown, *k));
            }
            break;
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.sym)) input.queue(InputEvent::keyEvent(T::KeyUp, *k));
            break;
    }
}

// Chooses between three states: SDL's own full screen (only from the start options), the
// borderless cover, and a plain window. Leaving the first keeps coversDisplay_ false, so the next
// F11 takes the borderless way.
void SdlBackend::toggleFullscreen(Engine& engine) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        // Started full screen: back to the size asked for on the command line. Set again by
        // hand, as without a window manager SDL would keep believing the screen's size.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (coversDisplay_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        coversDisplay_ = false;
    } else {
        // A borderless window the size of its display rather than SDL's full-screen mode: that
        // mode asks the window manager, and where there is none the window keeps its size
        // while SDL reports the screen's. A resize is done by the window system itself, and
        // the size it reports is the one the window has.
        SDL_Rect display;
        // Asked before anything changes, so a failure leaves the window and its flags as they
        // were.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
            Log::info(std::string("no full screen: ") + SDL_GetError());
            return;
        }
        // Place and size must be saved before the border goes and the window moves, or the way
        // back would restore the covering size.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        coversDisplay_ = true;
    }
    refreshSize(engine);
}

// Sleeps in SDL_WaitEvent instead of spinning. Events other than those tested are taken off the
// queue and dropped, size changes among them, which is why resume reads the size anew. A quit
// request or an SDL error also ends the wait.
void SdlBackend::waitWhileMinimised(Engine& engine) {
    Log::info("minimised: paused");
    SDL_Event e;
    while (!engine.quitRequested() && SDL_WaitEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                          e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                                          e.window.event == SDL_WINDOWEVENT_SHOWN))
            break;
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            engine.requestQuit();
    }
    resume(engine);
    Log::info("restored: playing");
}

void SdlBackend::resume(Engine& engine) {
    // After a minute minimised, the next frameSeconds counts from here and not from the last frame
    // before the pause.
    lastTick_ = SDL_GetPerformanceCounter();
    refreshSize(engine);
}

void SdlBackend::draw(Engine& engine) {
    drawer_->draw(engine);
    SDL_RenderPresent(renderer_);
    // The first increment lets the next pollEvents start the controllers and set the icon.
    ++framesDrawn_;
    pace();
}

void SdlBackend::pace() {
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at the display's refresh: there is nothing to wait for.
#else
    // Where presenting does not wait for the display (software drawing, some drivers claim vsync
    // and do not), the loop would spin as fast as it can. A floor a little under the display's
    // period stops that, and never makes a loop that does wait miss its next refresh.
    Uint64 frequency = SDL_GetPerformanceFrequency();
    // Nine tenths of the display's period, in counter ticks. At 60 Hz and 1,000,000,000 ticks a
    // second it is 15,000,000 ticks, or 15 ms against the display's 16.7. Multiplying first keeps
    // the integer division precise.
    Uint64 period = frequency * 9 / (10 * static_cast<Uint64>(refreshRate_));
    Uint64 now = SDL_GetPerformanceCounter();
    // The comparison also guards the unsigned subtraction below, which would wrap if more than a
    // period had passed. With 5 of 15 ms gone the delay is 10 ms, rounded down to whole
    // milliseconds.
    if (lastPresent_ != 0 && now - lastPresent_ < period)
        SDL_Delay(static_cast<Uint32>((period - (now - lastPresent_)) * 1000 / frequency));
    // Read again after the delay, so the next frame is measured from the end of this wait.
    lastPresent_ = SDL_GetPerformanceCounter();
#endif
}

// Draws anew because a renderer's back buffer is not guaranteed to keep its picture after
// presenting. It goes to drawer_ directly, so neither the frame count nor the pacing changes.
bool SdlBackend::writeScreenshot(Engine& engine, const std::filesystem::path& file,
                                 std::string& error) {
    drawer_->draw(engine);
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The same format is asked for in the read below, so rows land unconverted at the surface's
    // own pitch. It is 32 bits wide with no alpha.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    // A surface that could not be made skips the read; SDL's error text then tells which of the
    // two failed.
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                           shot->pitch) == 0;
    if (!ok)
        error = "cannot read the window's picture for " + file.string() + ": " + SDL_GetError();
    else
        ok = savePng(shot, file, error);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace sl
