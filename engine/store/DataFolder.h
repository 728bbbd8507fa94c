#pragma once
// Where the game keeps its files: the persistent data folder and, beside it, the preference
// file, so that clearing the data folder never clears the preferences.
#include <filesystem>

namespace sl {

// $SLIDELOCK_DATA_DIR, else $XDG_DATA_HOME/slidelock/files, else ~/.local/share/slidelock/files;
// created when missing (a failure is logged and the path returned anyway).
std::filesystem::path defaultDataFolder();

// "preferences.json" in the folder that holds `dataFolder`; that folder is created when missing.
std::filesystem::path preferencesFileFor(const std::filesystem::path& dataFolder);

}  // namespace sl
