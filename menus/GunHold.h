#pragma once
// A screen above the gun (its field strip, its info panel) that holds the gun's own handling
// while it shows, so a tap or drag on a part is that screen's alone. Each holder holds once and
// lets go once, so one closing leaves another's hold in place; a holder destroyed lets go. The
// count is the running world's, as each world has its own gun.
#include "engine/core/PerWorld.h"

class GunHold {
  public:
    GunHold() = default;
    GunHold(const GunHold&) = delete;
    GunHold& operator=(const GunHold&) = delete;
    ~GunHold() { set(false); }
    void set(bool held) {
        if (held == held_) return;
        holders += held ? 1 : -1;
        held_ = held;
    }
    bool held() const { return held_; }
    static bool any() { return holders.get() > 0; }

  private:
    static inline sl::PerWorld<int> holders;
    bool held_ = false;
};
