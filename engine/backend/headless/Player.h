#pragma once
// Acts on a running engine as a player would: pointer presses on scene objects and UI
// controls, drags in world units, keys, waits. Scripts and the tests' harness share it.
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

namespace sl {

class Player {
  public:
    explicit Player(Engine& engine) : engine_(engine) {}

    // The screen point a player would touch to reach an object: the centre of its UI
    // rectangle, of its collider, or its position, as the main camera sees it.
    std::optional<Vec2> screenPointOf(const std::string& target, std::string* error = nullptr);

    void load(const std::string& scene);  // and runs the frame that activates it
    void frames(int count);
    void wait(double seconds);  // whole frames covering `seconds` of real time
    bool tap(const std::string& target, std::string* error = nullptr);
    void tapAt(Vec2 screen);
    bool press(const std::string& target, std::string* error = nullptr);
    void pressAt(Vec2 screen);  // and runs one frame
    void release();             // and runs one frame
    bool hold(const std::string& target, double seconds, std::string* error = nullptr);
    // With the pointer held: moves it by (dx, dy) world units over `frames` frames.
    void move(float dx, float dy, int frames);
    // Presses on `target`, moves by (dx, dy) world units over `frames` frames and lets go.
    bool drag(const std::string& target, float dx, float dy, int frames,
              std::string* error = nullptr);
    // A finger across a UI list, in canvas units of the target's canvas: a flick moves by dx
    // over `frames` frames and lets go at speed; a slow drag moves, then holds still long
    // enough that nothing of its speed is left, then lets go.
    bool flick(const std::string& target, float dx, int frames, std::string* error = nullptr);
    bool slowDrag(const std::string& target, float dx, int frames, std::string* error = nullptr);
    void key(Key key);                      // down for one frame, then up
    void holdKey(Key key, double seconds);  // down, the frames covering `seconds`, up
    // A game controller's button down for one frame, then up; an axis set to a value (it stays
    // until set again). The first use plugs a pad in.
    void pad(PadButton button);
    void padAxis(PadAxis axis, float value);
    void tilt(Vec3 acceleration);

    Vec2 pointer() const { return pointer_; }

  private:
    void queue(InputEvent::Type type, Vec2 at);
    Vec2 worldToScreenDelta(float dx, float dy) const;
    bool canvasDrag(const std::string& target, float dx, int frames, int stillFrames,
                    std::string* error);
    void moveScreen(Vec2 delta, int frames);
    void plugPad();
    Engine& engine_;
    Vec2 pointer_;
    bool padPlugged_ = false;
};

}  // namespace sl
