#include "gun/Silencer.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "gun/Shot.h"

SL_COMPONENT(Silencer);

void Silencer::describe(sl::Fields& f) {
    f.field("pos", pos);
    f.field("flashPos", flashPos);
    f.field("isSilencer", isSilencer);
    f.field("timeToYield", timeToYield);
}

void Silencer::onEnable() {
    if (require(pos, "pos, the variant's muzzle point")) startTask(Apply());
}

sl::FrameTask Silencer::Apply() {
    // The firing controller may come later than the variant (the builder switches variants).
    while (!Shot::instance) co_await sl::nextFrame();
    co_await sl::seconds(timeToYield);
    // It may have gone with its scene while this waited.
    if (!Shot::instance) co_return;
    Shot::instance->UpdateSmokePosition(pos);
    Shot::instance->UpdateFlashPosition(flashPos);
    Shot::instance->isSuppressor = isSilencer;
}
