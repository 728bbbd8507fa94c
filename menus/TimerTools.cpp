#include "menus/TimerTools.h"

#include <sstream>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "menus/GunHold.h"
#include "menus/Progress.h"
#include "menus/RewardController.h"
#include "menus/UiSound.h"

SL_COMPONENT(TimerTools);

void TimerTools::describe(sl::Fields& f) {
    f.field("timer", timer);
    f.field("currentTime", currentTime);
}

void TimerTools::onSetup() {
    RewardController::Report(PlayState::GunHandling);
    int n = sl::Random::range(10, 50);
    progress::addGold(n);
    ui_sound::play(ui_sound::Cue::Gold);
    sl::Log::info("金币：" + std::to_string(n));
    currentTime = 0;
    startTask(count());
}

sl::FrameTask TimerTools::count() {
    while (currentTime < timer) {
        co_await sl::realSeconds(1);
        currentTime += 1;
        std::ostringstream line;
        line << currentTime;
        sl::Log::info(line.str());
    }
    // Its panel would cover a screen that holds the gun (the field strip, the info panel), so it
    // waits for that screen to close.
    while (GunHold::any()) co_await sl::nextFrame();
    RewardController::Report(PlayState::PlayTimeReward, "NewGunReward");
}
