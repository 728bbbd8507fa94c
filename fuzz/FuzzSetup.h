/*
 * Gives the whole process one preference store, made on the first call, so a value set for one
 * input stays until a later one overwrites it.
 */
#pragma once
// Shared by the fuzz targets: a quiet log and one preference file on a memory-backed folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"

inline sl::Preferences& FuzzPreferences() {
    static sl::Preferences* prefs = [] {
        sl::Log::setQuiet(true);
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
        std::string folder = (base / "slidelock-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so `folder` holds the real name only after this call.
        if (!::mkdtemp(folder.data())) std::abort();
        std::atexit([] {});
        return new sl::Preferences(std::filesystem::path(folder) / "preferences.json");
    }();
    return *prefs;
}

// MemoryFiles uses this only as a key prefix; no such folder is needed on disk.
constexpr const char* kFuzzFolder = "/data/files";
