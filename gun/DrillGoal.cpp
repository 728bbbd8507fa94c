/*
 * Counts shots or cleared malfunctions frame by frame toward one of three goals and shows the
 * instruction and tally on labels. Setup turns the goal's name into an enum and notes the shot
 * counter's start; each later frame only reads the gun and its malfunctions. Reaching the goal
 * stops the counting and may raise the stored unlock level.
 */
#include "gun/DrillGoal.h"

#include <algorithm>
#include <limits>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/Shot.h"
#include "menus/Progress.h"
#include "menus/UiSound.h"

SL_COMPONENT(DrillGoal);

void DrillGoal::describe(sl::Fields& f) {
    f.field("goal", goal);
    f.field("needed", needed);
    f.field("unlocks", unlocks);
    f.field("count", count);
}

void DrillGoal::onSetup() {
    label_ = require(gameObject().getComponent<sl::Text>(), "a Text on its own object");
    require(count, "its count label");
    shot_ = require(Shot::instance.get(), "the drill's gun (a Shot)");
    jam_ = require(componentOn<Malfunction>(sl::GameObject::find("Malfunction")),
                   "the object \"Malfunction\" with a Malfunction");
    if (goal == "fire and refill")
        goal_ = Goal::FireAndRefill;
    else if (goal == "semi")
        goal_ = Goal::Semi;
    else if (goal == "clear")
        goal_ = Goal::Clear;
    else
        require<Shot>(nullptr,
                      "a goal \"fire and refill\", \"semi\" or \"clear\", not \"" + goal + "\"");
    if (needed < 1) require<Shot>(nullptr, "a needed count of at least 1");
    if (inert()) return;
    // Shots counted before this setup must not count toward the drill.
    seenShots_ = jam_->shots;
}

void DrillGoal::onAfterFrame() {
    if (inert() || done_) return;
    // The difference is taken before the goal is looked at, so shots fired in another mode are
    // used up here and never credited after a switch to semi.
    const int fired = jam_->shots - seenShots_;
    seenShots_ = jam_->shots;
    switch (goal_) {
        case Goal::FireAndRefill:
            // Capped at the full load: with Count 8, progress 7 and two new shots give 8, not 9.
            // Once emptied_ is set it stays set, and only the refill is awaited.
            progress_ = std::min(progress_ + fired, shot_->Count);
            if (!emptied_ && progress_ >= shot_->Count) emptied_ = true;
            if (emptied_ && shot_->countt >= shot_->Count) return finish();
            if (emptied_)
                show("drill refill", shot_->countt, shot_->Count);
            else
                show("drill fired", progress_, shot_->Count);
            break;
        case Goal::Semi:
            if (shot_->modeOfFire == 2) progress_ += fired;
            if (progress_ >= needed) return finish();
            if (shot_->modeOfFire == 2)
                show("drill semi shots", progress_, needed);
            else
                show("drill switch semi", progress_, needed);
            break;
        case Goal::Clear:
            progress_ = jam_->clearings;
            if (progress_ >= needed) return finish();
            show("drill cleared", progress_, needed);
            break;
    }
}

void DrillGoal::show(const char* key, int done, int of) {
    label_->text = key;
    if (count) count->text = std::to_string(done) + "/" + std::to_string(of);
}

void DrillGoal::finish() {
    // Makes onAfterFrame return early from now on, so the sound and the unlock happen once.
    done_ = true;
    ui_sound::play(ui_sound::Cue::Reward);
    const int open = progress::readInt("UnlockLevel", 1, 0, std::numeric_limits<int>::max());
    // The stored level only rises: at level 3, a drill with unlocks 4 stores 4, while one with 2
    // or 0 just reports done.
    if (unlocks > open) {
        progress::store("UnlockLevel", unlocks);
        label_->text = "drill done unlocked";
        if (count) count->text = std::to_string(unlocks);
    } else {
        label_->text = "drill done";
        if (count) count->text.clear();
    }
}
