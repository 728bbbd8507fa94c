/*
 * Turns the JSON text of the guns' internals into one GunInside per gun, checking each value as it
 * is read. parse() lets readGunLists() drive the walk: each entry goes through readPart() and then
 * readPlace(), and is stored only when both accept it. The "cut" paths come last, because they are
 * attached to guns already collected. all() keeps the parsed result per world, and of() searches
 * it by scene.
 */
#include "inside/InternalParts.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "inside/GunLists.h"

namespace inside {
namespace {
// The bare resource name; gunListsText() adds the folder and extension only for error lines.
constexpr const char* kFile = "inside";

std::optional<Follows> followsNamed(const std::string& name) {
    if (name == "slider") return Follows::Slider;
    if (name == "hammer") return Follows::Hammer;
    if (name == "trigger") return Follows::Trigger;
    if (name == "magazine") return Follows::Magazine;
    if (name == "chamber") return Follows::Chamber;
    return std::nullopt;
}

// An absent key is a success that leaves `out` as it was, so a part without "pivot" keeps its
// default of 0.5, 0.5. A value of the wrong shape sets `error` and leaves `out` alone too.
bool readPair(const nlohmann::json& e, const char* key, sl::Vec2& out, std::string& error) {
    auto v = e.find(key);
    if (v == e.end()) return true;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        error = std::string("\"") + key + "\" is not a pair of numbers";
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    return true;
}

bool readDistance(const nlohmann::json& e, const char* key, float& out, std::string& error) {
    auto v = e.find(key);
    if (v == e.end()) return true;
    if (!v->is_number() || v->get<float>() < 0 || v->get<float>() > 100) {
        error = std::string("\"") + key + "\" is not a distance from 0 to 100";
        return false;
    }
    out = v->get<float>();
    return true;
}

// Fills in the optional placement values over the defaults of `part`. It returns at the first bad
// value, when `part` may be half filled, so the caller must drop it on false.
bool readPlace(const nlohmann::json& e, InternalPart& part, std::string& error) {
    if (auto on = e.find("on"); on != e.end()) {
        if (!on->is_string() || on->get<std::string>().empty()) {
            error = "\"on\" is not a path of the gun's parts";
            return false;
        }
        part.on = on->get<std::string>();
    }
    if (auto order = e.find("order"); order != e.end()) {
        if (!order->is_number_integer()) {
            error = "\"order\" is not a whole number";
            return false;
        }
        part.order = order->get<int>();
    }
    if (auto compresses = e.find("compresses"); compresses != e.end()) {
        if (!compresses->is_boolean()) {
            error = "\"compresses\" is not true or false";
            return false;
        }
        part.compresses = compresses->get<bool>();
    }
    sl::Vec2 cocked;
    if (!readPair(e, "at", part.at, error) || !readPair(e, "pivot", part.pivot, error) ||
        !readPair(e, "cocked", cocked, error) || !readDistance(e, "lag", part.lag, error) ||
        !readDistance(e, "stroke", part.stroke, error) ||
        !readDistance(e, "rise", part.rise, error))
        return false;
    if (auto turns = e.find("turns"); turns != e.end()) {
        if (!turns->is_number() || turns->get<float>() <= 0 || turns->get<float>() > 90) {
            error = "\"turns\" is not an angle above 0 and up to 90 degrees";
            return false;
        }
        // The lag has to be read before this test. With "lag": 0.5, "turns": 60 is accepted;
        // without "lag" the default of 0 refuses it.
        if (part.lag <= 0) {
            error = "\"turns\" needs the \"lag\" the bolt turns over";
            return false;
        }
        part.turn = turns->get<float>();
    }
    // The key itself is tested, because an absent pair and a given [0, 0] both leave `cocked` at
    // zero. A pair of [40, 55] gives a held angle of 40 and a carried angle of 55.
    if (e.contains("cocked")) {
        part.cockedByCarrier = true;
        part.heldAngle = cocked.x;
        part.carriedAngle = cocked.y;
    }
    return true;
}

std::optional<InternalPart> readPart(const nlohmann::json& e, std::string& error) {
    if (!e.is_object()) {
        error = "a part is an object";
        return std::nullopt;
    }
    auto part = e.find("part");
    if (part == e.end() || !part->is_string() || !isEntryName(part->get<std::string>())) {
        error = "\"part\" is not a name of lower-case letters and underscores";
        return std::nullopt;
    }
    auto follows = e.find("follows");
    std::optional<Follows> motion;
    // A missing, non-string or unknown "follows" all leave `motion` empty and share the one error
    // below.
    if (follows != e.end() && follows->is_string())
        motion = followsNamed(follows->get<std::string>());
    if (!motion) {
        error = "\"follows\" is not one of slider, hammer, trigger, magazine, chamber";
        return std::nullopt;
    }
    InternalPart out;
    out.part = part->get<std::string>();
    out.follows = *motion;
    if (auto art = e.find("art"); art != e.end()) {
        if (!art->is_string() || !isEntryName(art->get<std::string>())) {
            error = "\"art\" is not a name of lower-case letters and underscores";
            return std::nullopt;
        }
        out.art = art->get<std::string>();
    }
    // The part is moved out only after its placement has been accepted, so a half-filled one never
    // reaches the list.
    return readPlace(e, out, error) ? std::optional<InternalPart>(std::move(out)) : std::nullopt;
}
// The see-through outer parts of each gun; a gun with no internals has nothing to show.
void readCut(const nlohmann::json& cut, std::vector<GunInside>& guns, const std::string& where) {
    if (!cut.is_object()) {
        sl::Log::error(where + ": \"cut\" is not an object of gun to part paths");
        return;
    }
    for (const auto& [key, paths] : cut.items()) {
        const std::string& gun = key;  // a lambda may not capture a structured binding in clang 14
        // Only guns that already have an entry from the "guns" object can match, which is why
        // parse() reads that object first.
        auto it = std::find_if(guns.begin(), guns.end(),
                               [&](const GunInside& g) { return g.gun == gun; });
        if (it == guns.end()) {
            sl::Log::error(where + ": cut: " + gun + " has no internals; left out");
            continue;
        }
        if (!paths.is_array()) {
            sl::Log::error(where + ": cut: " + gun + ": not a list of part paths; left out");
            continue;
        }
        for (const auto& path : paths) {
            // A bad path costs only itself; the gun's other paths are still added.
            if (path.is_string() && !path.get<std::string>().empty())
                it->cut.push_back(path.get<std::string>());
            else
                sl::Log::error(where + ": cut: " + gun + ": a path is not a string; left out");
        }
    }
}
}  // namespace

// For the gun "ak47", a part "bolt" gives "inside/ak47/bolt"; with its art set to "bolt_body" it
// gives "inside/ak47/bolt_body".
std::string InternalPart::sprite(std::string_view gun) const {
    return "inside/" + std::string(gun) + "/" + (art.empty() ? part : art);
}

std::vector<GunInside> parse(const std::string& text, const std::string& where) {
    std::vector<GunInside> out;
    // With exceptions turned off, malformed text gives a discarded value, which readGunLists()
    // reports and refuses.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const bool read = readGunLists(
        j, where, "part",
        [&](const std::string& gun) {
            // This new element is what out.back() means in the callback below, since a gun is
            // begun before its entries are read.
            out.push_back({gun, {}, {}});
        },
        [&](const nlohmann::json& e, std::string& error) {
            std::optional<InternalPart> part = readPart(e, error);
            if (!part) return false;
            // Names need to be unique only within one gun. The first entry stays, and a later one
            // with the same name is left out with an error line.
            for (const InternalPart& p : out.back().parts)
                if (p.part == part->part) {
                    error = "the part \"" + part->part + "\" is listed twice";
                    return false;
                }
            out.back().parts.push_back(std::move(*part));
            return true;
        });
    if (!read) return out;
    // "cut" is optional, and an unsound one leaves the parts already read as they are.
    if (auto cut = j.find("cut"); cut != j.end()) readCut(*cut, out, where);
    return out;
}

const std::vector<GunInside>& all() {
    return worldGunLists(kFile, "internals", parse);
}

const GunInside* of(std::string_view scene) {
    return gunListOf(all(), scene);
}

}  // namespace inside
