/*
 * Turns SIGINT and SIGTERM into the engine's own quit request while one guard object lives, and
 * remembers which signal came.
 */
#include "app/Interrupt.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<sl::Engine*> g_engine = nullptr;
volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_previousInt, g_previousTerm;

void askToQuit(int signal) {
    g_signal = signal;
    if (sl::Engine* engine = g_engine.load()) engine->requestQuit();
}
}  // namespace

QuitOnInterrupt::QuitOnInterrupt(sl::Engine& engine) {
    g_signal = 0;
    // The engine is set before the handlers go in, so even the first signal finds one to stop.
    g_engine = &engine;
    struct sigaction quit {};
    quit.sa_handler = askToQuit;
    sigemptyset(&quit.sa_mask);
    sigaction(SIGINT, &quit, &g_previousInt);
    sigaction(SIGTERM, &quit, &g_previousTerm);
}

QuitOnInterrupt::~QuitOnInterrupt() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_engine = nullptr;
}

int QuitOnInterrupt::signal() const {
    return g_signal;
}
