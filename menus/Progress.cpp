#include "menus/Progress.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "menus/GunRoster.h"

namespace progress {
namespace {
sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

// The keys of this world's preferences reported as broken, each once.
struct Reported {
    std::set<std::string> keys;
};
std::set<std::string>& reported() {
    return sl::worldLocal<Reported>().keys;
}
}  // namespace

int readInt(std::string_view key, int def, int min, int max) {
    if (!prefs().hasKey(key)) return def;
    // A stored 0 answers 0 to both reads; a stored text answers 0, then 1, and so is no int.
    int v = prefs().getInt(key, 0);
    // The store answers the fallback for a value of another type: two fallbacks tell it apart.
    bool isInt = v != 0 || prefs().getInt(key, 1) == 0;
    if (isInt && v >= min && v <= max) return v;
    if (reported().insert(std::string(key)).second)
        sl::Log::error("preferences: \"" + std::string(key) + "\" holds " +
                       (isInt ? std::to_string(v) : std::string("no whole number")) + ", read as " +
                       std::to_string(def));
    return def;
}

int gold() {
    return readInt("Gold", 0, 0, kMaxGold);
}

void store(std::string_view key, int value) {
    // The store coalesces writes to one a second, for values that change continuously; progress
    // the screen shows must not be taken back by a crash within that second: it is on disk
    // before the frame that shows it is drawn.
    prefs().setInt(key, value);
    prefs().flushBeforeShown();
}

void addGold(int amount) {
    store("Gold", std::clamp(gold() + amount, 0, kMaxGold));
}

bool unlocked(std::string_view key) {
    return readInt(key, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) != 0;
}

void unlock(std::string_view key) {
    store(key, 1);
}

bool buy(std::string_view key, int price) {
    int g = gold();
    if (g < price) return false;
    // Both in one atomic write, so a crash never takes the gold and leaves the gun locked.
    prefs().setInt(key, 1);
    store("Gold", g - price);
    return true;
}

bool allVideoGunsUnlocked() {
    const auto& guns = roster::guns();
    return std::all_of(guns.begin(), guns.end(),
                       [](const roster::Gun& g) { return !g.video || unlocked(g.unlockKey); });
}

bool unlockNextVideoGun() {
    for (const roster::Gun& g : roster::guns())
        if (g.video && !unlocked(g.unlockKey)) {
            unlock(g.unlockKey);
            return true;
        }
    return false;
}

}  // namespace progress
