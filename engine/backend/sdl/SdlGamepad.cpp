/*
 * Keeps one SDL game controller open and turns its events into pad input, while rumble requests
 * travel the other way. The open pad and its instance id change together in openFirst and close,
 * and handle compares that id with an event's before queuing a button or axis. When the pad in use
 * is removed, handle closes it and looks for another at once, so the input sees an unplug
 * followed, if one is found, by a plug.
 */
#include "engine/backend/sdl/SdlGamepad.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace sl {
namespace {

// Buttons without a game meaning, such as the guide button or a press of the right stick, give an
// empty result, and handle then queues nothing.
std::optional<PadButton> buttonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        default:
            return std::nullopt;
    }
}

// SDL's axes run from -32768 to 32767 with y down; ours from -1 to 1 with y up.
std::optional<InputEvent> axisEvent(Uint8 axis, Sint16 raw) {
    // The range is uneven: -32768 / 32767 falls just below -1, so it is clamped, while 32767 gives
    // exactly 1.
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return InputEvent::padAxis(PadAxis::LeftX, v);
        case SDL_CONTROLLER_AXIS_LEFTY:
            // Negated for y up: a stick pushed fully up reads about -32767 and becomes 1.
            return InputEvent::padAxis(PadAxis::LeftY, -v);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return InputEvent::padAxis(PadAxis::LeftTrigger, std::max(0.0f, v));
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return InputEvent::padAxis(PadAxis::RightTrigger, std::max(0.0f, v));
        default:
            return std::nullopt;
    }
}

// Clamps before scaling, as converting a float outside the range of Uint16 is undefined. A
// strength of 0.5 gives 32767, and 1.5 gives 65535.
Uint16 motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
}
}  // namespace

SdlGamepad::SdlGamepad() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::info(std::string("no game controllers: ") + SDL_GetError());
}

// The pad is closed while its subsystem still runs, and the quit is skipped if the start failed.
SdlGamepad::~SdlGamepad() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns true even for controller events it drops, such as those of another pad, so they do not
// reach the window's handler.
bool SdlGamepad::handle(const SDL_Event& e, Input& input) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // A further pad is left unopened while one is in use; openFirst finds it when that one
            // goes.
            if (!pad_) openFirst(input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal `which` is an instance id and can be compared with padId_; for an
            // addition it is a device index, so it is not used above.
            if (pad_ && e.cdevice.which == padId_) {
                // Closing must come first, because openFirst does nothing while pad_ is set.
                close(input);
                openFirst(input);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = buttonOf(e.cbutton.button); b && e.cbutton.which == padId_)
                input.queue(InputEvent::padButton(
                    e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadDown : T::PadUp, *b));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = axisEvent(e.caxis.axis, e.caxis.value); a && e.caxis.which == padId_)
                input.queue(*a);
            return true;
        default:
            return false;
    }
}

// Tries the devices in SDL's order and stops at the first that opens, passing over plain joysticks
// and pads that fail. If none opens, pad_ stays null and the next added device tries again.
void SdlGamepad::openFirst(Input& input) {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        pad_ = SDL_GameControllerOpen(i);
        if (!pad_) continue;
        // Device indices shift as devices come and go; the instance id stays with this pad and is
        // what its later events carry.
        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
        const char* name = SDL_GameControllerName(pad_);
        Log::info(std::string("game controller: ") + (name ? name : "unnamed") +
                  (SDL_GameControllerHasRumble(pad_) ? ", with rumble" : ", no rumble"));
        input.queue(InputEvent::padPlugged(true));
    }
}

// Expects an open pad. The id returns to -1, which no device has, so late events of the old pad
// match nothing.
void SdlGamepad::close(Input& input) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    Log::info("game controller removed");
    input.queue(InputEvent::padPlugged(false));
}

void SdlGamepad::playRumbles(Input& input) {
    if (input.pendingRumbles.empty()) return;
    // SDL replaces a running rumble with each new one, so just one is played. Strength is the sum
    // of both motors: 0.5 + 0.5 beats 0.9 + 0, and the earliest wins a tie.
    auto strongest = std::max_element(
        input.pendingRumbles.begin(), input.pendingRumbles.end(),
        [](const Rumble& a, const Rumble& b) { return a.low + a.high < b.low + b.high; });
    if (pad_)
        SDL_GameControllerRumble(pad_, motor(strongest->low), motor(strongest->high),
                                 static_cast<Uint32>(std::max(0, strongest->milliseconds)));
    // Emptied with no pad too, or old requests would pile up and play on a pad plugged in later.
    input.pendingRumbles.clear();
}

}  // namespace sl
