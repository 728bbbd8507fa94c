/*
 * Works out folder paths and creates the folders before handing the paths back. The default folder
 * comes from environment variables tried in turn, and is tidied before it is created, so that
 * taking its parent gives the enclosing folder. A folder that can't be created is logged and
 * doesn't stop the caller.
 */
#include "engine/store/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace sl {
namespace {

std::filesystem::path fromEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the next fallback is tried.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Absolute, without "." or ".." steps or a trailing separator, so parent_path() is the
// enclosing folder.
std::filesystem::path tidy(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(folder, ec);
    if (ec) p = folder;
    p = p.lexically_normal();
    // Normalising keeps a trailing separator as an empty last name: the parent of "/d/files/"
    // would be "/d/files", not "/d". The root has no such parent and stays as it is.
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

void ensureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::error("cannot create folder " + folder.string() + ": " + ec.message());
}

}  // namespace

std::filesystem::path canonicalFolder(const std::filesystem::path& folder) {
    // canonical fails on a path that doesn't exist, so the folder has to be made first.
    ensureFolder(folder);
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(folder, ec);
    return ec ? tidy(folder) : real;
}

std::filesystem::path defaultDataFolder() {
    std::filesystem::path folder = fromEnv("SLIDELOCK_DATA_DIR");
    if (folder.empty()) {
        std::filesystem::path base = fromEnv("XDG_DATA_HOME");
        if (base.empty()) {
            std::filesystem::path home = fromEnv("HOME");
            if (home.empty()) {
                Log::error(
                    "neither SLIDELOCK_DATA_DIR, XDG_DATA_HOME nor HOME is set; "
                    "keeping data under the current folder");
                home = ".";
            }
            base = home / ".local" / "share";
        }
        folder = base / "slidelock" / "files";
    }
    folder = tidy(folder);
    ensureFolder(folder);
    return folder;
}

std::filesystem::path preferencesFileFor(const std::filesystem::path& dataFolder) {
    std::filesystem::path parent = tidy(dataFolder).parent_path();
    ensureFolder(parent);
    return parent / "preferences.json";
}

}  // namespace sl
