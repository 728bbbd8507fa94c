#pragma once
// Whether the gun's per-frame input (trigger, slide, magazine, lever, trigger pull) is to be
// ignored: the build mode shows (building, a part list or an extra list), the options menu is
// open, or a screen above the gun holds its handling.
#include "builder/BuildController.h"
#include "gun/MenuScript.h"

// A screen above the gun (its field strip, its info panel) that holds the gun's own handling
// while it shows, so a tap or drag on a part is that screen's alone. Each holder holds once and
// lets go once, so one closing leaves another's hold in place; a holder destroyed lets go.
class GunHold {
  public:
    GunHold() = default;
    GunHold(const GunHold&) = delete;
    GunHold& operator=(const GunHold&) = delete;
    ~GunHold() { set(false); }
    void set(bool held) {
        if (held == held_) return;
        holders() += held ? 1 : -1;
        held_ = held;
    }
    bool held() const { return held_; }
    static bool any() { return holders() > 0; }

  private:
    static int& holders() {
        static int count = 0;
        return count;
    }
    bool held_ = false;
};

inline bool gunInputBlocked() {
    if (GunHold::any()) return true;
    if (BuildController* b = BuildController::instance;
        b && (b->isBuilding || b->isItemsShowing || b->isItemsExtraShowing))
        return true;
    return MenuScript::instance && MenuScript::instance->isOn;
}
