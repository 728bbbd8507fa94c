#pragma once
// Where a run finds its content (the folder holding build.json): the folder the user names;
// else the one installed beside the program (<program folder>/../share/slidelock/content), so
// an installed or copied tree plays on its own; else the source tree the program was built from.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sl {

// The folders to try, in order. A named folder is the only one: a wrong name is an error, not a
// reason to play some other content.
std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& named,
                                                     const std::filesystem::path& program);

// The first candidate that holds a build.json; nothing, with every folder tried in `error`,
// when none does.
std::optional<std::filesystem::path> findContent(
    const std::vector<std::filesystem::path>& candidates, std::string& error);

}  // namespace sl
