#pragma once
// Waiting on a program that keeps writing a value: polled until it reads otherwise than the
// value before, or the program has ended. No time limit: a program may wait on the disk for any
// length of time, and its own end bounds the wait.
#include <chrono>
#include <thread>

namespace sl::test {

// Reads `read()` until it differs from `old` or `ended()` is true; the value that ended the wait
// (read once more after the end, so a last write is seen). A caller that checks the value again
// must use this one: a later read may find a later write.
template <class Read, class Ended, class T>
auto waitForNewValue(Read read, const T& old, Ended ended) {
    bool over = false;
    for (;;) {
        auto value = read();
        if (value != old || over) return value;
        if (!(over = ended())) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace sl::test
