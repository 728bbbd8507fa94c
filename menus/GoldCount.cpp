/*
 * Reads the saved gold balance after every frame and compares it with the last value seen, so
 * whoever pays gold need not notify this label. A rise sets the gain label and restarts its clock,
 * from which the fade works out the label's opacity.
 */
#include "menus/GoldCount.h"

#include <algorithm>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "menus/Progress.h"

SL_COMPONENT(GoldCount);

namespace {
constexpr double kGainSeconds = 1.4, kGainFadeSeconds = 0.5;
}

void GoldCount::describe(sl::Fields& f) {
    f.field("gain", gain);
}

// The balance before any component's first frame, so that what they pay then shows as a gain.
void GoldCount::onCreate() {
    shownGold_ = progress::gold();
}

void GoldCount::onSetup() {
    goldCountText =
        require(gameObject().getComponent<sl::Text>(), "a Text label on the same object");
    if (goldCountText) goldCountText->text = std::to_string(shownGold_);
    if (gain) gain->text.clear();
}

void GoldCount::onAfterFrame() {
    int gold = progress::gold();
    // A new gain replaces the amount on show instead of adding to it, and spending leaves a gain
    // on show untouched.
    if (gain && gold > shownGold_) {
        gain->text = "+" + std::to_string(gold - shownGold_);
        gainSince_ = sl::Time::realTime();
    }
    shownGold_ = gold;
    if (std::string g = std::to_string(gold); goldCountText->text != g) goldCountText->text = g;
    fadeGain();
}

void GoldCount::fadeGain() {
    if (!gain || gainSince_ < 0) return;
    double left = kGainSeconds - (sl::Time::realTime() - gainSince_);
    // Opaque until the last half second, then linear: 1.2 s after the gain 0.2 s are left, so
    // alpha is 0.4.
    gain->color.a = static_cast<float>(std::clamp(left / kGainFadeSeconds, 0.0, 1.0));
    if (left <= 0) {
        gain->text.clear();
        gainSince_ = -1;
    }
}
