#pragma once
// Ctrl-C or a polite kill during a headless run ends it as a quit would: the frame in hand
// finishes, the world unloads and the preferences changed in the last second reach the disk.
#include "engine/runtime/Engine.h"

class QuitOnInterrupt {
  public:
    explicit QuitOnInterrupt(sl::Engine& engine);
    ~QuitOnInterrupt();
    QuitOnInterrupt(const QuitOnInterrupt&) = delete;
    QuitOnInterrupt& operator=(const QuitOnInterrupt&) = delete;

    // The signal that asked the run to stop, or 0.
    int signal() const;
};
