#pragma once
// What a program plugs into the engine: events, the real clock and drawing. The engine runs
// without one on its fixed virtual clock (headless).

namespace sl {

class Engine;

class Backend {
  public:
    virtual ~Backend() = default;
    // Queues this frame's events into the engine's input.
    virtual void pollEvents(Engine& engine) = 0;
    // Real seconds since the previous frame; a negative value keeps the virtual clock.
    virtual double frameSeconds() { return -1; }
    // Draws the frame (after the after-frame step).
    virtual void draw(Engine&) {}
};

}  // namespace sl
