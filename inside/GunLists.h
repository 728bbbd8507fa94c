#pragma once
// The content files of what is inside the guns hold one list per gun:
//   {"guns": {"<gun>": [entry, ...], ...}}
// Each is read once per engine, with one error line for each list or entry that is not sound;
// an entry left out leaves the rest of its gun's list read.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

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

}  // namespace inside
