#pragma once
// The game controller of a window: the first pad plugged in (at start or later) is the game's;
// when it is pulled out the next one still plugged in takes its place. Its buttons and axes
// become input events; the rumble requests of a frame are played on it.
#include <SDL.h>

namespace sl {

class Input;

class SdlGamepad {
  public:
    SdlGamepad();  // starts SDL's game-controller subsystem; without it there is no pad
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Handles a controller event (others are ignored); returns whether it was one.
    bool handle(const SDL_Event& e, Input& input);
    // Plays the rumble requests of the frame on the pad, the strongest of them if several.
    void playRumbles(Input& input);

  private:
    void openFirst(Input& input);
    void close(Input& input);
    bool started_ = false;
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
};

}  // namespace sl
