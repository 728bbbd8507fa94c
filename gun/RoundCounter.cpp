#include "gun/RoundCounter.h"

#include "engine/content/Registry.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "gun/Shot.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(RoundCounter);

void RoundCounter::onSetup() {
    label = require(gameObject().getComponent<sl::Text>(), "a Text on its own object");
    shot = require(componentOn<Shot>(partsRoot()), "the parts root with a Shot");
}

void RoundCounter::onAfterFrame() {
    if (!label || !shot) return;
    label->text = textFor(*shot);
    // Readied while a jam may come, so its first frame renders no new label. The failed shot
    // leaves the chamber unready and has spent its round or not (a dud's stays): one of two
    // counts, unless the rounds are unlimited.
    label->upcoming.clear();
    if (!Malfunction::instance || !Malfunction::instance->mayJam()) return;
    for (int spent = 0; spent <= (shot->ammo ? 0 : 1) && shot->countt - spent >= 0; ++spent)
        label->upcoming.push_back(textFor(*shot, true, shot->countt - spent, false));
}

std::string RoundCounter::textFor(const Shot& shot) {
    return textFor(
        shot, Malfunction::instance && Malfunction::instance->current() != Malfunction::Kind::None);
}

std::string RoundCounter::textFor(const Shot& shot, bool jammed) {
    return textFor(shot, jammed, shot.countt, shot.readyToFire && shot.countt > 0);
}

std::string RoundCounter::textFor(const Shot& shot, bool jammed, int rounds, bool chambered) {
    std::string text;
    if (shot.ammo) {
        text = "\u221e";
    } else if (shot.isRevolver || shot.isShotgun) {
        // The tube and the cylinder hold every round there is, the chambered shell included.
        text = std::to_string(rounds) + " / " + std::to_string(shot.Count);
    } else {
        // The count includes the chambered round; a ready gun has one in the chamber.
        text = shot.magOut ? "-" : std::to_string(rounds - (chambered ? 1 : 0));
        if (chambered) text += LocalizationManager::GetInstance().text("counter chambered");
    }
    if (jammed) text += "  " + LocalizationManager::GetInstance().text("counter jammed");
    if (shot.modeOfFire == 1) text += "  " + LocalizationManager::GetInstance().text("fire locked");
    return text;
}
