/*
 * Turns the gun list's JSON text into checked entries and looks them up by scene or button name.
 * Each entry is read on its own, so a bad one costs an error line and the rest still load. The
 * result is cached per world on the first lookup, and the lookups return pointers into that cache.
 */
#include "menus/GunRoster.h"

#include <optional>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/WorldLocal.h"

namespace roster {
namespace {
constexpr const char* kFile = "guns";

// A string field, absent reading as empty; false with `error` set for another type.
bool readString(const nlohmann::json& e, const char* key, std::string& out, std::string& error) {
    auto it = e.find(key);
    if (it == e.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

std::optional<Gun> readGun(const nlohmann::json& e, std::string& error) {
    if (!e.is_object()) {
        error = "an entry is an object";
        return std::nullopt;
    }
    Gun gun;
    gun.entry = e;
    // The chain stops at the first field of the wrong type, so the error names that one. An absent
    // field passes and stays empty.
    if (!readString(e, "scene", gun.scene, error) || !readString(e, "button", gun.button, error) ||
        !readString(e, "unlock", gun.unlockKey, error) ||
        !readString(e, "name", gun.nameKey, error) ||
        !readString(e, "calibre", gun.calibre, error) || !readString(e, "voice", gun.voice, error))
        return std::nullopt;
    if (gun.scene.empty()) {
        error = "\"scene\" is missing";
        return std::nullopt;
    }
    if (auto it = e.find("price"); it != e.end()) {
        // The range is checked as a long long before the value is narrowed to int, so a number too
        // large for int is refused rather than cut down.
        if (!it->is_number_integer() || it->get<long long>() <= 0 ||
            it->get<long long>() > 99'999'999) {
            error = "\"price\" is not a whole number of gold from 1 to 99999999";
            return std::nullopt;
        }
        gun.price = it->get<int>();
    }
    if (auto it = e.find("video"); it != e.end()) {
        if (!it->is_boolean()) {
            error = "\"video\" is not true or false";
            return std::nullopt;
        }
        gun.video = it->get<bool>();
    }
    if (auto it = e.find("malfunctionOneIn"); it != e.end()) {
        if (!it->is_number_integer() || it->get<long long>() < 1 ||
            it->get<long long>() > kRarestMalfunction) {
            error = "\"malfunctionOneIn\" is not a whole number of rounds from 1 to " +
                    std::to_string(kRarestMalfunction);
            return std::nullopt;
        }
        gun.malfunctionOneIn = it->get<int>();
    }
    bool paid = gun.price > 0 || gun.video;
    // A price of 500 without an unlock key makes both free() and paid true, and a key without
    // price or video makes both false; equality catches either mistake. Price and video together
    // need the second test, since paid is true for them as well.
    if (gun.free() == paid || (gun.price > 0 && gun.video)) {
        error = "an \"unlock\" key goes with exactly one of \"price\" and \"video\"";
        return std::nullopt;
    }
    return gun;
}
}  // namespace

std::vector<Gun> parse(const std::string& text, const std::string& where) {
    std::vector<Gun> out;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
    // the next line tests first.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("guns") || !j["guns"].is_array()) {
        sl::Log::error(where + ": not a JSON object with a \"guns\" list");
        return out;
    }
    const nlohmann::json& list = j["guns"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string error;
        std::optional<Gun> gun = readGun(list[i], error);
        // A repeated scene sets the error on an entry that was read well, which is why both the
        // error and the entry are tested below. The first entry of a scene stays.
        if (gun)
            for (const Gun& g : out)
                if (g.scene == gun->scene)
                    error = "the scene \"" + gun->scene + "\" is listed twice";
        if (error.empty() && gun) {
            out.push_back(std::move(*gun));
            continue;
        }
        sl::Log::error(where + ": gun " + std::to_string(i + 1) + ": " + error + "; left out");
    }
    return out;
}

const std::vector<Gun>& guns() {
    // Each world reads its own content's roster.
    std::optional<std::vector<Gun>>& cached = sl::worldCache<std::vector<Gun>>();
    if (cached) return *cached;
    std::string where = std::string("resources/") + kFile + ".json";
    if (auto text = sl::Resources::text(kFile)) {
        cached = parse(*text, where);
    } else {
        sl::Log::error("the gun roster \"" + where + "\" is missing");
        // The empty list is cached too, so a missing file is reported once and later lookups
        // simply find no gun.
        cached = std::vector<Gun>{};
    }
    return *cached;
}

const Gun* byScene(std::string_view scene) {
    for (const Gun& g : guns())
        if (g.scene == scene) return &g;
    return nullptr;
}

const Gun* byButton(std::string_view button) {
    // Repeated button names are not refused when the roster is read; the first in file order wins.
    for (const Gun& g : guns())
        if (g.button == button) return &g;
    return nullptr;
}

}  // namespace roster
