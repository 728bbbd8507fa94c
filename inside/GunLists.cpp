/*
 * Walks the per-gun lists of a JSON document and hands each entry to the caller's callbacks, which
 * do the storing. Only a document without a "guns" object fails as a whole; a bad list or entry is
 * logged and passed over.
 */
#include "inside/GunLists.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace inside {

bool readGunLists(
    const nlohmann::json& j, const std::string& where, const std::string& item,
    const std::function<void(const std::string& gun)>& begin,
    const std::function<bool(const nlohmann::json& entry, std::string& error)>& read) {
    if (j.is_discarded() || !j.is_object() || !j.contains("guns") || !j["guns"].is_object()) {
        sl::Log::error(where + ": not a JSON object with a \"guns\" object");
        return false;
    }
    for (const auto& [gun, list] : j["guns"].items()) {
        if (!list.is_array()) {
            sl::Log::error(where + ": " + gun + ": not a list of " + item + "s; left out");
            continue;
        }
        // Runs once the list is known to be an array, so an empty list still announces its gun.
        begin(gun);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string error;
            if (read(list[i], error)) continue;
            // Entries are counted from 1 in the log: index 0 is reported as "part 1" when the item
            // is "part".
            sl::Log::error(where + ": " + gun + ": " + item + " " + std::to_string(i + 1) + ": " +
                           error + "; left out");
        }
    }
    return true;
}

bool isEntryName(const std::string& name) {
    // all_of is true for an empty string, hence the separate test.
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

std::optional<std::string> gunListsText(const std::string& file, const std::string& what,
                                        std::string& where) {
    where = "resources/" + file + ".json";
    std::optional<std::string> text = sl::Resources::text(file);
    if (!text) sl::Log::error("the guns' " + what + " \"" + where + "\" are missing");
    return text;
}

}  // namespace inside
