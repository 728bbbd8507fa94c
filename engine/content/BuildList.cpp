/*
 * Reads the build's scene names into a vector once and answers lookups both ways between a name
 * and its position there. A file that cannot be read or parsed is logged, and the caller still
 * gets a list it can use.
 */
#include "engine/content/BuildList.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sl {

BuildList BuildList::read(const std::filesystem::path& contentDir) {
    BuildList list;
    auto file = contentDir / "build.json";
    std::string error;
    std::optional<std::string> text = readFile(file, &error);
    if (!text) {
        Log::error(file.string() + ": cannot open the build list (" + error + ")");
        return list;
    }
    try {
        auto j = nlohmann::json::parse(*text);
        // Names are appended one by one, so an entry that is not a string throws here and the
        // names before it stay in the list.
        for (auto& s : j.at("scenes")) list.scenes_.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        Log::error(file.string() + ": " + e.what());
    }
    return list;
}

int BuildList::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string BuildList::nameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return {};
    return scenes_[index];
}

}  // namespace sl
