// The window's game controller, driven by one of SDL's virtual pads: plugged in after start it
// is opened, its buttons and trigger become input, a frame's rumble requests reach its motors,
// and pulling it out lets go of what it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/input/Input.h"

namespace sl {
namespace {

// One test takes a virtual pad through its whole life: absent, plugged in, pressed, rumbled and
// pulled out. Motors is where the pad's rumble callback records what SDL sends it, reached through
// the pad's userdata. Changes made to the pad reach the Input only through pump, so each step is
// followed by one before it is checked.
struct Motors {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

// Returning 0 tells SDL that the rumble worked.
int rumble(void* userdata, Uint16 low, Uint16 high) {
    auto* m = static_cast<Motors*>(userdata);
    m->low = low, m->high = high, ++m->calls;
    return 0;
}

// The order matters: the update turns the pad's state into events, handle passes them to the
// input, and beginFrame then makes them this frame's presses and releases.
void pump(SdlGamepad& pad, Input& input) {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pad.handle(e, input);
    input.beginFrame();
}

bool held(const Input& in, PadButton b) {
    return in.padsHeld[static_cast<int>(b)];
}

TEST(SdlGamepad, APadPluggedInLaterIsReadRumbledAndLetGoWhenPulledOut) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Input input;
    {
        // The inner block destroys the pad before SDL's events are shut down.
        SdlGamepad pad;
        pump(pad, input);
        EXPECT_FALSE(input.padPlugged);

        Motors motors;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = &motors;
        desc.Rumble = rumble;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pump(pad, input);
        ASSERT_TRUE(input.padPlugged) << "opened when plugged in";

        // A handle of the test's own, needed to set the virtual pad's buttons and axes.
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        ASSERT_TRUE(stick);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        // SDL's stick axis is negative upwards, so -32768 must arrive as 1.
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
        pump(pad, input);
        EXPECT_TRUE(input.padsDown[static_cast<int>(PadButton::X)]);
        EXPECT_FLOAT_EQ(input.padAxes[static_cast<int>(PadAxis::RightTrigger)], 1);
        EXPECT_FLOAT_EQ(input.padAxes[static_cast<int>(PadAxis::LeftY)], 1) << "up is positive";

        // The second request wins: 1.0 gives 65535 and 0.6 gives 39321, in a single call.
        input.pendingRumbles = {{0.2f, 0.5f, 60}, {1.0f, 0.6f, 180}};
        pad.playRumbles(input);
        EXPECT_EQ(motors.calls, 1) << "the strongest of the frame";
        EXPECT_EQ(motors.low, 65535);
        EXPECT_EQ(motors.high, static_cast<Uint16>(0.6f * 65535));
        EXPECT_TRUE(input.pendingRumbles.empty());

        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(index);
        // X was never released on the pad, so its release has to come from the unplugging.
        pump(pad, input);
        EXPECT_FALSE(input.padPlugged);
        EXPECT_FALSE(held(input, PadButton::X)) << "let go with the pad";
        EXPECT_TRUE(input.padsUp[static_cast<int>(PadButton::X)]);
        EXPECT_EQ(input.padAxes[static_cast<int>(PadAxis::RightTrigger)], 0);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace sl
