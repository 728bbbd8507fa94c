#pragma once
// One input snapshot per frame, made from the backend's events at the start of the frame.
// Events carry window pixels from the lower left corner of the window; the snapshot holds
// screen pixels, from the lower left corner of the game's picture (see Screen).
#include <deque>
#include <vector>

#include "engine/math/Vec.h"

namespace sl {

// The keys the game reads. Escape is the back key (a pad's B button reads as it too).
enum class Key {
    Escape,
    S,
    Delete,
    Space,
    Enter,
    Up,
    Down,
    Left,
    Right,
    R,
    E,
    F,
    Z,
    B,
    O,
    C,
    Count
};
constexpr int kKeyCount = static_cast<int>(Key::Count);

// A game controller's buttons and axes, by their place on the pad (SDL_GameController's names).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,  // the left stick pressed in
    Count
};
constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
// Sticks from -1 to 1 (y up), triggers from 0 (let go) to 1 (pulled in).
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };
constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// A request to shake the pad's motors: the low-frequency (heavy) and high-frequency (sharp)
// motor's strength from 0 to 1, for a length of real time.
struct Rumble {
    float low = 0, high = 0;
    int milliseconds = 0;
};

struct Touch {
    int id = 0;
    Vec2 position;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        PadMove,  // an axis of the pad changed
        PadAttached,
        PadDetached,
        Acceleration,
        Resize
    };
    Type type = Type::PointerMove;
    Vec2 position;  // pointer and touches (window pixels); the new window size for Resize
    int touchId = 0;
    Key key = Key::Escape;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    float axisValue = 0;
    // A pointer event a key's gesture made (the keys still being what the player uses).
    bool byKeys = false;
    Vec3 acceleration;

    static InputEvent pointer(Type type, Vec2 at) { return make(type, at, 0); }
    static InputEvent touch(Type type, int id, Vec2 at) { return make(type, at, id); }
    static InputEvent keyEvent(Type type, Key key) {
        InputEvent e = make(type, {}, 0);
        e.key = key;
        return e;
    }
    static InputEvent padButton(Type type, PadButton button) {
        InputEvent e = make(type, {}, 0);
        e.button = button;
        return e;
    }
    static InputEvent padAxis(PadAxis axis, float value) {
        InputEvent e = make(Type::PadMove, {}, 0);
        e.axis = axis;
        e.axisValue = value;
        return e;
    }
    static InputEvent padPlugged(bool attached) {
        return make(attached ? Type::PadAttached : Type::PadDetached, {}, 0);
    }
    static InputEvent tilt(Vec3 acceleration) {
        InputEvent e = make(Type::Acceleration, {}, 0);
        e.acceleration = acceleration;
        return e;
    }

  private:
    static InputEvent make(Type type, Vec2 at, int id) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.touchId = id;
        return e;
    }
};

class Input {
  public:
    // The current frame's snapshot.
    static bool pointerDown();  // the primary pointer went down this frame
    static bool pointerUp();    // ... went up this frame
    static bool pointerHeld();
    static Vec2 pointerPosition();
    static void setMultiTouch(bool enabled);
    static const std::vector<Touch>& touches();
    static Vec3 acceleration();
    static bool keyDown(Key key);  // went down this frame
    static bool keyHeld(Key key);
    static bool keyUp(Key key);  // was released this frame
    // A screen that answered this frame's press of `key`: the rest of the frame reads it as
    // not pressed, so the screen behind does not answer it too.
    static void takeKeyDown(Key key);
    // Any key of the list above went down this frame (a pad's button counts too).
    static bool anyKeyDown();
    // Whether a game controller is plugged in; its buttons and axes in this frame.
    static bool padAttached();
    static bool padDown(PadButton button);  // went down this frame
    static bool padHeld(PadButton button);
    static bool padUp(PadButton button);
    static float padAxis(PadAxis axis);
    // Asks the pad to rumble: recorded whether or not a pad is there (scripts and tests count
    // the requests), played by a backend with a pad.
    static void rumble(Rumble r);

    // Backends and scripts queue events; beginFrame() turns them into the snapshot. A pointer
    // that goes down and up again in one batch keeps its second change for the next frame, so
    // every press is seen for at least one frame.
    void queue(const InputEvent& e) { queue_.push_back(e); }
    void beginFrame();
    bool idle() const { return queue_.empty(); }

    int screenWidth = 1280, screenHeight = 720;  // the window, in pixels
    // The game's picture in the window (see Screen::picture).
    Rect picture() const;

    // Snapshot fields, read through the static accessors above.
    bool down = false, up = false, held = false;
    bool downByKeys = false;  // this frame's press is a key's gesture
    Vec2 position;
    bool multiTouchEnabled = false;
    std::vector<Touch> touchList;
    Vec3 accel{0, 0, -1};
    bool keysHeld[kKeyCount] = {}, keysDown[kKeyCount] = {}, keysUp[kKeyCount] = {};
    bool padPlugged = false;
    bool padsHeld[kPadButtonCount] = {}, padsDown[kPadButtonCount] = {},
         padsUp[kPadButtonCount] = {};
    float padAxes[kPadAxisCount] = {};
    // The rumble requests: how many since the start, and those a backend has yet to play.
    int rumbleRequests = 0;
    Rumble lastRumble;
    std::vector<Rumble> pendingRumbles;
    // Set after the UI's dispatch while a modal canvas shows: for the rest of the frame the
    // pointer and touches read as idle.
    bool pointerTaken = false;

  private:
    std::deque<InputEvent> queue_;
};

// The game's picture: the whole window while its shape is between 4:3 and 21:9. A narrower
// window (a portrait one) shows the largest 16:9 picture centred in it, with black bars above
// and below; a wider one the largest 21:9 picture, with bars at the sides. Screen coordinates,
// the pointer's included, are pixels of the picture from its lower left corner.
class Screen {
  public:
    static constexpr float kNarrowest = 4.0f / 3, kWidest = 21.0f / 9;
    static constexpr float kLetterbox = 16.0f / 9;  // the picture of a narrower window

    static int width();     // of the picture
    static int height();    // of the picture
    static Rect picture();  // in window pixels from the window's lower left corner
    static Vec2 window();   // the window's size in pixels
    // The picture in a window of that size.
    static Rect pictureIn(int windowWidth, int windowHeight);
};

}  // namespace sl
