#pragma once
// Frame tasks: coroutines that run across frames. A task belongs to the component that started
// it and ends with that component's object (deactivated or destroyed) and with its scene.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"

namespace sl {

class Component;
class AsyncLoad;

// What a suspended task waits for. `ready` is asked once per frame in the task step (or at the
// end of the frame for end-of-frame waits) and never in the frame the wait began.
class Wait {
  public:
    virtual ~Wait() = default;
    virtual bool ready() = 0;
    virtual bool atEndOfFrame() const { return false; }
    long startFrame = 0;
};

class FrameTask {
  public:
    struct promise_type {
        Wait* waiting = nullptr;
        FrameTask get_return_object() {
            return FrameTask(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle_(h) {}
    FrameTask(FrameTask&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    FrameTask& operator=(FrameTask&& o) noexcept;
    FrameTask(const FrameTask&) = delete;
    ~FrameTask();
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Base of the awaitables: records itself as what the task waits for.
template <class Derived>
struct Awaitable : Wait {
    bool await_ready() { return false; }
    void await_suspend(FrameTask::Handle h);
    void await_resume() {}
};

struct NextFrame : Awaitable<NextFrame> {
    bool ready() override { return true; }
};
struct GameSeconds : Awaitable<GameSeconds> {
    explicit GameSeconds(double s);
    bool ready() override;
    double until;
};
struct RealSeconds : Awaitable<RealSeconds> {
    explicit RealSeconds(double s);
    bool ready() override;
    double until;
};
struct EndOfFrame : Awaitable<EndOfFrame> {
    bool ready() override { return true; }
    bool atEndOfFrame() const override { return true; }
};
struct LoadDone : Awaitable<LoadDone> {
    explicit LoadDone(std::shared_ptr<AsyncLoad> load) : load(std::move(load)) {}
    bool ready() override;
    std::shared_ptr<AsyncLoad> load;
};

// The timed interpolation of the game's motions: progress advances by frame delta x rate, the
// blend is applied at the clamped progress, and the task goes on in the frame after the step
// that reached 1. The first step runs when the wait begins; a rate of infinity (zero duration)
// finishes in one step.
struct Interpolate : Wait {
    Interpolate(float rate, std::function<void(float)> apply);
    bool await_ready();
    void await_suspend(FrameTask::Handle h);
    void await_resume() {}
    bool ready() override;

  private:
    void advance();
    float rate_;
    float progress_ = 0;
    std::function<void(float)> apply_;
};

inline NextFrame nextFrame() {
    return {};
}
inline GameSeconds seconds(double s) {
    return GameSeconds(s);
}
inline RealSeconds realSeconds(double s) {
    return RealSeconds(s);
}
inline EndOfFrame endOfFrame() {
    return {};
}
inline LoadDone loadDone(std::shared_ptr<AsyncLoad> load) {
    return LoadDone(std::move(load));
}
// Over `duration` seconds of game time (rate = 1 / duration).
Interpolate interpolate(float duration, std::function<void(float)> apply);
// At a given rate per second of game time.
Interpolate interpolateRate(float rate, std::function<void(float)> apply);

// Owns the running tasks of one engine.
class TaskScheduler {
  public:
    ~TaskScheduler();
    void start(Component& owner, FrameTask task);
    // Resumes the tasks whose wait is over: the frame pass, or the end-of-frame pass.
    void resumeDue(bool endOfFramePass);
    void stopAllOf(const Component& owner);
    void stopAll();
    std::size_t running() const;

  private:
    struct Entry {
        Component* owner;
        FrameTask::Handle handle;
        bool stopped = false;
    };
    void resume(Entry& e);
    void collect();
    std::vector<Entry> tasks_;
    int depth_ = 0;  // nesting of resumes; entries are only erased at depth 0
};

long currentFrame();

template <class Derived>
void Awaitable<Derived>::await_suspend(FrameTask::Handle h) {
    startFrame = currentFrame();
    h.promise().waiting = this;
}

}  // namespace sl
