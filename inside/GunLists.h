#pragma once
// The content files of what is inside the guns hold one list per gun:
//   {"guns": {"<gun>": [entry, ...], ...}}
// Each is read once per engine, with one error line for each list or entry that is not sound;
// an entry left out leaves the rest of its gun's list read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/WorldLocal.h"

namespace inside {

// Walks the lists of `document`, parsed without exceptions (`where` names it in error lines; an
// entry is an `item`, "part"): `begin(gun)` for each gun's list, then `read(entry, error)` for
// each entry in order, which returns false with `error` set for one it leaves out. False, with
// its error line, for a document that is not an object with a "guns" object.
bool readGunLists(const nlohmann::json& document, const std::string& where, const std::string& item,
                  const std::function<void(const std::string& gun)>& begin,
                  const std::function<bool(const nlohmann::json& entry, std::string& error)>& read);

// Whether `name` may name an entry: it becomes a text key and a file name, so it is lower-case
// letters and underscores.
bool isEntryName(const std::string& name);

// The text of content/resources/<file>.json, or an error line naming it as `what` and nothing;
// `where` is set to its name for error lines.
std::optional<std::string> gunListsText(const std::string& file, const std::string& what,
                                        std::string& where);

// Every gun's list of content/resources/<file>.json, read by `parse` the first time a world
// asks (each world reads its own content); none when the file is missing.
template <class Gun>
const std::vector<Gun>& worldGunLists(const std::string& file, const std::string& what,
                                      std::vector<Gun> (*parse)(const std::string& text,
                                                                const std::string& where)) {
    std::optional<std::vector<Gun>>& cached = sl::worldCache<std::vector<Gun>>();
    if (!cached) {
        std::string where;
        std::optional<std::string> text = gunListsText(file, what, where);
        cached = text ? parse(*text, where) : std::vector<Gun>{};
    }
    return *cached;
}

// The list of the gun of `scene`, or null.
template <class Gun>
const Gun* gunListOf(const std::vector<Gun>& guns, std::string_view scene) {
    for (const Gun& g : guns)
        if (g.gun == scene) return &g;
    return nullptr;
}

}  // namespace inside
