/*
 * Reads the stored preference on each call and caches nothing here.
 */
#include "gun/GunLanguage.h"

#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"

bool chineseLabels() {
    return sl::Engine::current().preferences().getString("lang") == "zh";
}
