/*
 * Implements coroutine tasks that are resumed from the frame loop, and the waits that decide when.
 * Awaiting something stores a pointer to the wait in the coroutine's promise; `resumeDue` asks
 * that wait whether it is over and resumes the task if so. The scheduler owns the handles it is
 * given. Stopping only marks an entry, and `collect` destroys marked coroutines once no resume is
 * in progress.
 */
#include "engine/core/FrameTask.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace sl {
namespace {
// Waits compare cached frame times; a tiny tolerance keeps "0.5 s at 60 fps" on frame 30.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

long currentFrame() {
    return Time::frame();
}

// Rethrowing gives access to the message. The exception ends here: the coroutine goes on to its
// final suspend point, `done()` becomes true and the scheduler frees it like a finished task.
void FrameTask::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("frame task failed: ") + e.what());
    } catch (...) {
        Log::error("frame task failed");
    }
}

FrameTask& FrameTask::operator=(FrameTask&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

FrameTask::~FrameTask() {
    if (handle_) handle_.destroy();
}

GameSeconds::GameSeconds(double s) : until(Time::gameTime() + s) {}
bool GameSeconds::ready() {
    return Time::gameTime() + kTimeTolerance >= until;
}
RealSeconds::RealSeconds(double s) : until(Time::realTime() + s) {}
bool RealSeconds::ready() {
    return Time::realTime() + kTimeTolerance >= until;
}
// A null load counts as finished, so the task does not wait forever.
bool LoadDone::ready() {
    return !load || load->isDone();
}

Interpolate::Interpolate(float rate, std::function<void(float)> apply)
    : rate_(rate), apply_(std::move(apply)) {}

void Interpolate::advance() {
    float step = Time::delta() * rate_;
    // A zero duration gives an infinite rate; with a zero delta that product is not a number.
    progress_ = std::isinf(rate_) ? 1.0f : progress_ + step;
    apply_(clamp01(progress_));
}

// The first step runs here, and the task then suspends even if progress has already reached 1.
bool Interpolate::await_ready() {
    advance();
    return false;
}

void Interpolate::await_suspend(FrameTask::Handle h) {
    startFrame = currentFrame();
    h.promise().waiting = this;
}

// Completion is tested before advancing, so the final blend stays for a frame. With a duration of
// 1 and frames of 0.25 s, the steps apply 0.25, 0.5, 0.75 and 1 in four frames and the task goes
// on in the fifth.
bool Interpolate::ready() {
    if (progress_ >= 1.0f) return true;
    advance();
    startFrame = currentFrame();
    return false;
}

Interpolate interpolate(float duration, std::function<void(float)> apply) {
    float rate = duration > 0 ? 1.0f / duration : std::numeric_limits<float>::infinity();
    return Interpolate(rate, std::move(apply));
}

Interpolate interpolateRate(float rate, std::function<void(float)> apply) {
    return Interpolate(rate, std::move(apply));
}

TaskScheduler::~TaskScheduler() {
    stopAll();
}

void TaskScheduler::start(Component& owner, FrameTask task) {
    FrameTask::Handle h = task.release();
    if (!h) return;
    tasks_.push_back({&owner, h});
    // Resume by index: the first step may start more tasks and grow the list.
    std::size_t index = tasks_.size() - 1;
    ++depth_;
    // Resuming works on a copy, because a reference into `tasks_` would dangle if the list grew.
    Entry copy = tasks_[index];
    resume(copy);
    // The list entry may have been marked by a stop during the step, so both flags are merged. The
    // index still fits, as nothing is erased while `depth_` is above 0.
    tasks_[index].stopped = tasks_[index].stopped || copy.stopped;
    --depth_;
    collect();
}

void TaskScheduler::resume(Entry& e) {
    // The old wait lives in the coroutine's frame and ends when the task goes on, so the pointer
    // is dropped first.
    e.handle.promise().waiting = nullptr;
    e.handle.resume();
    if (e.handle.done()) e.stopped = true;
}

void TaskScheduler::resumeDue(bool endOfFramePass) {
    long frame = currentFrame();
    std::size_t count = tasks_.size();  // tasks started during this pass wait for the next one
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        if (tasks_[i].stopped) continue;
        Wait* w = tasks_[i].handle.promise().waiting;
        if (!w || w->atEndOfFrame() != endOfFramePass) continue;
        // End-of-frame waits skip this test and can finish in the frame they began.
        if (!endOfFramePass && w->startFrame >= frame) continue;
        if (!w->ready()) continue;
        Entry copy = tasks_[i];
        resume(copy);
        if (copy.stopped) tasks_[i].stopped = true;
    }
    --depth_;
    collect();
}

void TaskScheduler::stopAllOf(const Component& owner) {
    for (Entry& e : tasks_)
        if (e.owner == &owner) e.stopped = true;
    collect();
}

void TaskScheduler::stopAll() {
    for (Entry& e : tasks_) e.stopped = true;
    collect();
}

std::size_t TaskScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const Entry& e) { return !e.stopped; }));
}

void TaskScheduler::collect() {
    // A task that stops its own owner is still on the stack; it is freed once nothing runs.
    if (depth_ > 0) return;
    // Handles leave the list before being destroyed, since destroying a coroutine runs the
    // destructors of its locals, which may call back into the scheduler.
    std::vector<FrameTask::Handle> dead;
    std::erase_if(tasks_, [&](const Entry& e) {
        if (e.stopped) dead.push_back(e.handle);
        return e.stopped;
    });
    for (auto h : dead) h.destroy();
}

}  // namespace sl
