/*
 * Fills and shows an info panel for the gun of the active scene, and puts the screen back when it
 * closes. onSetup() finds the widgets and wires the two buttons; open() then builds the texts
 * afresh from the roster, the malfunction statistics and the stored best times. The hold is both
 * the lock on the gun and the record of being open, so open(), close(), onFrame() and onDestroy()
 * all meet in it.
 */
#include "inside/GunInfo.h"

#include <cstdio>

#include "engine/content/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/MalfunctionStats.h"
#include "inside/Cutaway.h"
#include "inside/FieldStrip.h"
#include "menus/GunRoster.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(GunInfo);

namespace {
std::string text(const std::string& key) {
    return LocalizationManager::GetInstance().text(key);
}

// A best time as the panel shows it, or a dash before there is one.
std::string best(const std::string& key) {
    // The fallback of -1 stands for a key with no stored time, so a negative value reads as no
    // time yet, while 0 would show as "0.00 s".
    const float seconds = sl::Engine::current().preferences().getFloat(key, -1);
    if (seconds < 0) return text("info no time");
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f s", static_cast<double>(seconds));
    return shown;
}
}  // namespace

void GunInfo::onSetup() {
    sl::Transform& self = transform();
    auto child = [&](const char* path) {
        sl::Transform* t = self.find(path);
        return t ? &t->gameObject() : nullptr;
    };
    sl::Button* openButton = nullptr;
    sl::Button* closeButton = nullptr;
    // The chain stops at the first widget that is missing, so the listeners below are added only
    // when every lookup has succeeded.
    if (!require(openButton = componentOn<sl::Button>(child("Buttons/Info Button")),
                 "\"Buttons/Info Button\" with a Button") ||
        !require(info_ = child("Info Canvas/Info"), "\"Info Canvas/Info\"") ||
        !require(title_ = componentOn<sl::Text>(child("Info Canvas/Info/Panel/Title")),
                 "\"Info Canvas/Info/Panel/Title\" with a Text") ||
        !require(calibre_ = componentOn<sl::Text>(child("Info Canvas/Info/Panel/Calibre")),
                 "\"Info Canvas/Info/Panel/Calibre\" with a Text") ||
        !require(
            malfunctions_ = componentOn<sl::Text>(child("Info Canvas/Info/Panel/Malfunctions")),
            "\"Info Canvas/Info/Panel/Malfunctions\" with a Text") ||
        !require(bestStrip_ = componentOn<sl::Text>(child("Info Canvas/Info/Panel/Best Strip")),
                 "\"Info Canvas/Info/Panel/Best Strip\" with a Text") ||
        !require(
            bestAssembly_ = componentOn<sl::Text>(child("Info Canvas/Info/Panel/Best Assembly")),
            "\"Info Canvas/Info/Panel/Best Assembly\" with a Text") ||
        !require(
            closeButton = componentOn<sl::Button>(child("Info Canvas/Info/Panel/Close Button")),
            "\"Info Canvas/Info/Panel/Close Button\" with a Button"))
        return;
    openButton->onClick.addListener(*this, [this] { open(); });
    closeButton->onClick.addListener(*this, [this] { close(); });
    info_->setActive(false);
}

void GunInfo::onFrame() {
    if (!isOpen() || !sl::Input::keyDown(sl::Key::Escape) || sl::Application::isEditor()) return;
    sl::Input::takeKeyDown(sl::Key::Escape);
    close();
}

// Releases the hold even when the panel is destroyed while open.
void GunInfo::onDestroy() {
    hold_.set(false);
}

void GunInfo::open() {
    if (inert()) return;
    const std::string scene = sl::SceneManager::activeSceneName();
    const roster::Gun* gun = roster::byScene(scene);
    title_->text = gun ? text(gun->nameKey) : scene;
    calibre_->text = text("info calibre") + " " + (gun ? gun->calibre : std::string("-"));
    const std::string stats = MalfunctionStats::lineFor(scene);
    // An empty result clears the whole line, label included, so nothing stays from an earlier
    // opening.
    malfunctions_->text = stats.empty() ? "" : text("info malfunctions") + "  " + stats;
    bestStrip_->text = text("info best strip") + " " + best(FieldStrip::stripBestKey(scene));
    bestAssembly_->text =
        text("info best assembly") + " " + best(FieldStrip::assemblyBestKey(scene));
    Cutaway* view = Cutaway::instance;
    // Noted before the cutaway is turned off, since close() needs to know the state it had until
    // now.
    cutawayWasOn_ = view && view->on;
    if (cutawayWasOn_) view->setOn(false);
    info_->setActive(true);
    // isOpen() reads this hold, so from here on Escape can close the panel.
    hold_.set(true);
}

void GunInfo::close() {
    if (inert()) return;
    info_->setActive(false);
    hold_.set(false);
    // Looked up again rather than kept from open(), since the instance may have changed while the
    // panel was up.
    if (Cutaway* view = Cutaway::instance; view && cutawayWasOn_) view->setOn(true);
    // Cleared so that a second close() does not turn the cutaway on again.
    cutawayWasOn_ = false;
}
