/*
 * Keeps the master volume and the two sound controls in step with the stored "music" number.
 * setMusic only writes the number; onFrame reads and applies it, so the switch also follows a
 * change made elsewhere.
 */
#include "menus/MusicManager.h"

#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"

SL_COMPONENT(MusicManager);

namespace {
sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}
}  // namespace

void MusicManager::describe(sl::Fields& f) {
    f.field("music_on", music_on);
    f.field("music_off", music_off);
    f.op("setMusic", sl::intArgument(*this, "setMusic", [this](int num) { setMusic(num); }));
}

void MusicManager::onCreate() {
    // Sound starts on, and a choice stored earlier is kept.
    if (!prefs().hasKey("music")) prefs().setInt("music", 1);
}

void MusicManager::onFrame() {
    // A value of another type reads as the default, which is neither state.
    int music = prefs().getInt("music", -1);
    if (music != 0 && music != 1) return;
    sl::Audio::setMasterVolume(static_cast<float>(music));
    if (music_on) music_on->setActive(music == 1);
    if (music_off) music_off->setActive(music == 0);
}

// Takes any number: 5 is stored, but onFrame then leaves the volume and controls as they were.
void MusicManager::setMusic(int num) {
    prefs().setInt("music", num);
}
