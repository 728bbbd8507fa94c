#pragma once
// Where the game keeps its files: the persistent data folder and, beside it, the preference
// file, so that clearing the data folder never clears the preferences.
#include <filesystem>

namespace sl {

// $SLIDELOCK_DATA_DIR, else $XDG_DATA_HOME/slidelock/files, else ~/.local/share/slidelock/files;
// created when missing (a failure is logged and the path returned anyway).
std::filesystem::path defaultDataFolder();

// `folder` created when missing and spelled one way however it was named: absolute, links
// followed, without "." or ".." steps or doubled separators. Files stored under one spelling
// are then found under every other. When the folder cannot be made, its tidied spelling.
std::filesystem::path canonicalFolder(const std::filesystem::path& folder);

// "preferences.json" in the folder that holds `dataFolder`; that folder is created when missing.
std::filesystem::path preferencesFileFor(const std::filesystem::path& dataFolder);

}  // namespace sl
