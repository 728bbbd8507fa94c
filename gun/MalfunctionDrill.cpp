/*
 * Hands the scene's Malfunction a long list of forced jams at setup, then follows the results by
 * polling it after every frame. A change in its clearing count means a new time has arrived, which
 * is weighed against the stored best before the label is rebuilt. Both steps stop while the
 * component is inert.
 */
#include "gun/MalfunctionDrill.h"

#include <cstdio>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Malfunction.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(MalfunctionDrill);

namespace {

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

std::string seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
    return text;
}

}  // namespace

void MalfunctionDrill::describe(sl::Fields& f) {
    f.field("kind", kind);
    f.field("every", every);
}

void MalfunctionDrill::onSetup() {
    label_ = require(gameObject().getComponent<sl::Text>(), "a Text on its own object");
    jam_ = require(componentOn<Malfunction>(sl::GameObject::find("Malfunction")),
                   "the object \"Malfunction\" with a Malfunction");
    // Checked before the loop below, which adds this value to its counter: with 0 it would never
    // reach its end.
    if (every < 1) require<Malfunction>(nullptr, "an every of at least 1");
    if (inert()) return;
    Malfunction::Kind k;
    if (!Malfunction::kindNamed(kind, k) || !jam_->fits(k)) {
        require<Malfunction>(nullptr, "a kind this gun can have, not \"" + kind + "\"");
        return;
    }
    // The two lists are read in pairs by position, so they must grow together. With every at 3 the
    // shots are 2, 5, 8 and so on up to 2999.
    for (int shot = 2; shot <= kForcedShots; shot += every) {
        jam_->forcedShots.push_back(shot);
        jam_->forcedKinds.push_back(kind);
    }
    seenClearings_ = jam_->clearings;
}

std::string MalfunctionDrill::bestKey() const {
    return "drill best " + sl::SceneManager::activeSceneName();
}

void MalfunctionDrill::onAfterFrame() {
    if (inert()) return;
    LocalizationManager& texts = LocalizationManager::GetInstance();
    const float best = prefs().getFloat(bestKey(), -1);
    if (jam_->clearings != seenClearings_) {
        seenClearings_ = jam_->clearings;
        // A negative best means none is stored yet, so the first clearing is kept whatever its
        // time. After that only a shorter one replaces it: 1.95 s replaces 2.40 s.
        if (best < 0 || jam_->lastClearing < best) prefs().setFloat(bestKey(), jam_->lastClearing);
    }
    const float shownBest = prefs().getFloat(bestKey(), -1);
    std::string text;
    if (jam_->lastClearing >= 0)
        text = texts.text("drill last") + " " + seconds(jam_->lastClearing);
    if (shownBest >= 0)
        text += (text.empty() ? "" : "    ") + texts.text("drill best") + " " + seconds(shownBest);
    label_->text = text;
}
