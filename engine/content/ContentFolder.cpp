/*
 * Builds the list of folders that may hold the content, then picks the first one with a build.json
 * in it.
 */
#include "engine/content/ContentFolder.h"

namespace sl {

std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& named,
                                                     const std::filesystem::path& program) {
    if (!named.empty()) return {named};
    std::vector<std::filesystem::path> folders;
    // lexically_normal() folds ".." in the text alone, without touching the disk: /a/bin/../share
    // becomes /a/share.
    if (!program.empty())
        folders.push_back((program.parent_path() / SLIDELOCK_INSTALLED_CONTENT).lexically_normal());
    folders.push_back(SLIDELOCK_CONTENT_DIR);
    return folders;
}

std::optional<std::filesystem::path> findContent(
    const std::vector<std::filesystem::path>& candidates, std::string& error) {
    std::string tried;
    for (const std::filesystem::path& folder : candidates) {
        // With an error code, a failed lookup counts as not found instead of throwing, so the next
        // candidate is still tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / "build.json", ec)) return folder;
        tried += "\n  " + (folder / "build.json").string() + ": " +
                 (std::filesystem::exists(folder, ec) ? "no such file" : "no such folder");
    }
    error =
        "no game content found; tried:" + tried + "\nname the content folder with --content DIR";
    return std::nullopt;
}

}  // namespace sl
