#pragma once
// A key-value store on a fresh data folder with its preference file beside it, reopened at will
// as a restart of the game would.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/Preferences.h"
#include "persistence/KeyValueStore.h"
#include "tests/engine/store/TestFolders.h"

// The exact text of a data file holding these records.
inline std::string Lines(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string text;
    for (auto& [key, value] : records) text += KeyValueLine(key, value) + "\n";
    return text;
}

// "k0", "k1", ...: a prefix and a number, appended rather than added, as g++ 12 at -O3 reports a
// false -Wrestrict inside `"k" + std::to_string(i)`.
inline std::string Numbered(const char* prefix, std::size_t i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture() { std::filesystem::create_directory(folder); }

    // A new store (and preference store) on the same files, as after a restart.
    KeyValueStore& Open(DataFiles& files = DataFiles::Disk()) {
        store.reset();
        prefs = std::make_unique<sl::Preferences>(prefsFile);
        store = std::make_unique<KeyValueStore>(*prefs, folder.string(), files);
        return *store;
    }

    std::string DataPath(const std::string& name) const { return (folder / name).string(); }

    // Writes the file index as the given names inside the data folder.
    void ListFiles(const std::vector<std::string>& names) {
        FilePaths index;
        for (const std::string& name : names) index.filePtahs.push_back(DataPath(name));
        SetIndexText(FilePathsJson(index));
    }
    void SetIndexText(const std::string& text) {
        sl::Preferences(prefsFile).setString(KeyValueStore::filePathKey, text);
    }
    // The file index as names, folder stripped; {"?"+path} for anything outside the folder.
    std::vector<std::string> ListedFiles() const {
        std::vector<std::string> names;
        auto index = ParseFilePaths(
            sl::Preferences(prefsFile).getString(KeyValueStore::filePathKey, "{\"filePtahs\":[]}"));
        if (!index) return {"<not an index>"};
        for (const std::string& path : index->filePtahs) {
            std::filesystem::path p(path);
            names.push_back(p.parent_path() == folder ? p.filename().string() : "?" + path);
        }
        return names;
    }

    sl::test::TempFolder root;
    std::filesystem::path folder = root.path() / "files";
    std::filesystem::path prefsFile = root.path() / "preferences.json";
    std::unique_ptr<sl::Preferences> prefs;
    std::unique_ptr<KeyValueStore> store;
};
