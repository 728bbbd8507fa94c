#include "gun/GunLanguage.h"

#include "engine/core/Engine.h"
#include "engine/store/Preferences.h"

bool chineseLabels() {
    return sl::Engine::current().preferences().getString("lang") == "zh";
}
