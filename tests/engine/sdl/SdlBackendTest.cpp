// The window backend on SDL's dummy video driver: SDL events in, the game's input out.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Preferences.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/support/Play.h"

namespace sl::test::sdl_backend {
namespace {

// The fixture opens an SdlBackend for a Play's engine, sets it as the backend and loads the smoke
// scene. Tests push hand-made events and then run a frame, because an event waits in SDL's queue
// until it is polled; Input, Screen and Time then show what the game got. SDL counts y from the
// top and gives fingers as fractions of the window, while the game counts pixels from the lower
// left, so expected positions are converted.
constexpr int kWidth = 640, kHeight = 360;

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        // Never a real window, whatever display the tests run on.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // SDL reads the driver variable when its video starts, so it has to be set before this
        // call.
        window = SdlBackend::open(play.engine(), {kWidth, kHeight}, error);
        ASSERT_NE(window, nullptr) << error;
        play.engine().setBackend(window.get());
        play.load("smoke");
    }
    // The engine holds a plain pointer, cleared here before the fixture's members, and the window
    // with them, are destroyed.
    void TearDown() override { play.engine().setBackend(nullptr); }

    // SDL copies the event into its queue, so a local one may be pushed.
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Motion and button events use different members of SDL's event union, so the position goes
    // into the one that matches the type. `button` is ignored for motion.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = button, e.button.x = x, e.button.y = y;
        }
        push(e);
    }
    // `x` and `y` are fractions of the window from 0 to 1, with y from the top.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        push(e);
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    // Declared before `window` so that it is destroyed after it: the backend was opened on this
    // engine.
    Play play;
    std::unique_ptr<SdlBackend> window;
};

TEST_F(Window, MouseIsThePrimaryPointerCountedFromTheLowerLeft) {
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    // 40 from the top of a window 360 high is 320 from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    play.frames(1);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, kHeight - 40}));
    mouse(SDL_MOUSEMOTION, 150, 60);
    play.frames(1);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{150, kHeight - 60}));
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);  // only the left button presses
    mouse(SDL_MOUSEBUTTONUP, 150, 60);
    play.frames(1);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(Window, ClickOnTheBoxIsSeenByTheGame) {
    Vec2 box = onScreen({2, 1, 0});
    // onScreen counts from the lower left, so y is turned over again for SDL.
    int x = static_cast<int>(box.x), y = static_cast<int>(kHeight - box.y);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    play.frames(1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    play.frames(1);
    EXPECT_EQ(play.audio().count("button"), 1) << "the smoke box plays its sound when tapped";
}

// SDL's finger ids can be any number; the game sees the smallest free ones. The first finger is at
// 0.25 * 640 = 160 and 360 - 0.5 * 360 = 180, the second at 0.75 * 640 = 480 and 360 - 0.25 * 360
// = 270.
TEST_F(Window, FingersAreTouchesWithSmallIdsReusedAfterTheyLift) {
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.75f, 0.25f);
    play.frames(1);
    ASSERT_EQ(Input::touches().size(), 2u);
    EXPECT_EQ(Input::touches()[0].id, 0);
    EXPECT_EQ(Input::touches()[0].position, (Vec2{160, 180}));
    EXPECT_EQ(Input::touches()[1].id, 1);
    EXPECT_EQ(Input::touches()[1].position, (Vec2{480, 270}));
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    play.frames(1);
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    play.frames(1);
    ASSERT_EQ(Input::touches().size(), 2u);
    // Touches stand in the order they landed, not by id: finger 42 keeps id 1 and moves to the
    // front, and finger 77 comes after it with the freed id 0.
    EXPECT_EQ(Input::touches()[0].id, 1);
    EXPECT_EQ(Input::touches()[1].id, 0) << "the lifted finger's id is free again";
}

TEST_F(Window, KeysTheGameListensTo) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_ESCAPE, Key::Escape},
                 {SDLK_AC_BACK, Key::Escape},
                 {SDLK_s, Key::S},
                 {SDLK_DELETE, Key::Delete}};
    for (const Case& c : cases) {
        key(SDL_KEYDOWN, c.sdl);
        play.frames(1);
        EXPECT_TRUE(Input::keyDown(c.key)) << SDL_GetKeyName(c.sdl);
        // Escape and the back key share Key::Escape, so each case must let go before the next one
        // can count as a new press.
        key(SDL_KEYUP, c.sdl);
        play.frames(1);
        EXPECT_FALSE(Input::keyHeld(c.key)) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(Window, LosingFocusLetsGoOfAPress) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    play.frames(1);
    // No button release is pushed: the lost focus alone has to end the press.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    play.frames(1);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
}

// A change waiting for its write (the last one was less than a second ago) is written when
// the window loses focus: the player may not come back.
TEST_F(Window, LosingFocusWritesPendingPreferences) {
    Preferences& prefs = play.engine().preferences();
    prefs.setInt("vibrate", 1);
    play.frames(1);
    prefs.setInt("vibrate", 0);
    ASSERT_TRUE(prefs.pending());
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Polls without running a frame, so the write can only come from the event.
    window->pollEvents(play.engine());
    EXPECT_FALSE(prefs.pending());
    // A second Preferences reads the file itself. The default of -1 tells a missing value from the
    // 0 that was set last.
    EXPECT_EQ(Preferences(prefs.file()).getInt("vibrate", -1), 0);
}

TEST_F(Window, ResizingChangesTheScreen) {
    SDL_SetWindowSize(window->window(), 800, 450);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    play.frames(1);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 450);
}

// F11 lays the game out for the size the window then has, and a second F11 gives back the
// windowed size.
TEST_F(Window, F11CoversTheDisplayAndASecondF11GivesBackTheWindow) {
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    // Were the display as wide as the window, the width checks below would pass without F11 doing
    // anything.
    ASSERT_NE(display.w, kWidth);
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    play.frames(2);
    EXPECT_EQ(Screen::width(), display.w);
    EXPECT_EQ(Screen::height(), display.h);
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    play.frames(2);
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    int w = 0, h = 0;
    // Asks SDL too, since Screen could be right while the real window kept another size.
    SDL_GetWindowSize(window->window(), &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

TEST_F(Window, ClosingTheWindowQuits) {
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    play.frames(1);
    EXPECT_TRUE(play.engine().quitRequested());
}

TEST_F(Window, MinimisedTheGameWaitsAndItsClockStandsStill) {
    play.frames(2);
    double before = Time::realTime();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The frame below blocks this thread, so the restoring event has to come from another one;
    // SDL_PushEvent may be called from any thread.
    std::thread restorer([] {
        SDL_Delay(200);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&e);
    });
    Uint64 start = SDL_GetTicks64();
    play.frames(1);  // waits in here until restored
    restorer.join();
    // The restorer waits 200 ms; the bound leaves 10 ms for the time between starting the thread
    // and reading the clock.
    EXPECT_GE(SDL_GetTicks64() - start, 190u);
    play.frames(1);
    // A counted wait would add about 0.2 s, well over this bound.
    EXPECT_LT(Time::realTime() - before, 0.05) << "the pause counted as play time";
}

TEST_F(Window, FramesTakeRealTimeAndAreDrawn) {
    long drawn = window->framesDrawn();
    play.frames(1);
    // The sleep falls between two frames, so the second one's delta must contain it.
    SDL_Delay(30);
    play.frames(1);
    EXPECT_GE(Time::unscaledDelta(), 0.025f);
    EXPECT_EQ(window->framesDrawn(), drawn + 2);

    TempDir dir;
    std::string error;
    ASSERT_TRUE(window->writeScreenshot(play.engine(), dir.path() / "window.png", error)) << error;
    SDL_Surface* png = IMG_Load((dir.path() / "window.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // Picture copies the pixels, so the surface can be freed right after.
    Picture shot(png);
    SDL_FreeSurface(png);
    EXPECT_EQ(shot.width(), kWidth);
    Vec2 box = onScreen({2, 1, 0});
    // The box's colour (0.8, 0.3, 0.2) times 255, within near's tolerance of 12 a channel.
    EXPECT_TRUE(near(shot.at(box.x, box.y), {204, 77, 51}));
}

}  // namespace
}  // namespace sl::test::sdl_backend
