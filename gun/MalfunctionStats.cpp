/*
 * Builds a line of text from counters in the preferences, and puts it on the label in each frame
 * where the options menu is open. The keys are made from the scene's name, so each gun scene has
 * its own figures. Nothing is written back here.
 */
#include "gun/MalfunctionStats.h"

#include <cstdio>

#include "engine/content/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Malfunction.h"
#include "gun/MenuScript.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(MalfunctionStats);

void MalfunctionStats::onSetup() {
    label_ = require(gameObject().getComponent<sl::Text>(), "a Text on its own object");
}

void MalfunctionStats::onAfterFrame() {
    // Read while the menu shows: the counts change with every shot.
    if (label_ && MenuScript::instance && MenuScript::instance->isOn)
        label_->text = lineFor(sl::SceneManager::activeSceneName());
}

std::string MalfunctionStats::lineFor(const std::string& scene) {
    const sl::Preferences& prefs = sl::Engine::current().preferences();
    const std::string key = "malfunction " + scene + " ";
    const int rounds = prefs.getInt(key + "rounds");
    // With no rounds counted the line is empty, which also clears the label.
    if (rounds <= 0) return "";
    LocalizationManager& texts = LocalizationManager::GetInstance();
    std::string line = texts.text("stats rounds") + " " + std::to_string(rounds) + "   " +
                       texts.text("stats met") + " " + std::to_string(prefs.getInt(key + "met")) +
                       "   " + texts.text("stats cleared") + " " +
                       std::to_string(prefs.getInt(key + "cleared"));
    std::string best;
    for (Malfunction::Kind k : Malfunction::kKinds) {
        const std::string name = Malfunction::nameOf(k);
        // The default of -1 marks a kind without a stored time, so such a kind is left out of the
        // list.
        const float seconds = prefs.getFloat(key + "best " + name, -1);
        if (seconds < 0) continue;
        char time[32];
        std::snprintf(time, sizeof time, " %.2f s", static_cast<double>(seconds));
        best += (best.empty() ? "" : ", ") + texts.text("stats kind " + name) + time;
    }
    // The heading is added only when at least one kind has a time, so it never stands alone.
    if (!best.empty()) line += "   " + texts.text("stats best") + " " + best;
    return line;
}
