#pragma once
// What must hold for any loaded key-value store, whatever its files held.
#include <set>

#include "fuzz/Require.h"
#include "persistence/KeyValueStore.h"

// Files are data files of the store's folder, each held once; every record's line holds
// exactly that record; every line read before loading stopped has a record for its key.
inline void CheckStore(const KeyValueStore& store) {
    std::set<std::string> paths;
    for (const auto& file : store.keyStringsForFileDict()) {
        Require(store.IsDataFilePath(file.path), "held file outside the folder");
        Require(paths.insert(file.path).second, "file held twice");
    }
    for (const auto& [key, record] : store.keyValueDict()) {
        Require(key == record.key, "record under another key");
        const KeyValueStore::HeldFile* held = nullptr;
        for (const auto& file : store.keyStringsForFileDict())
            if (file.path == record.filePath) held = &file;
        Require(held != nullptr, "record in a file that is not held");
        Require(record.lineNo >= 0 && static_cast<size_t>(record.lineNo) < held->lines.size(),
                "record line out of range");
        auto line = ParseKeyValueLine(held->lines[record.lineNo]);
        Require(line && line->key == key && line->value == record.value,
                "record line holds something else");
    }
}

// Loading read lines up to the first one that is no record: each of those keys must be known.
inline void CheckLoadedPrefix(const KeyValueStore& store) {
    for (const auto& file : store.keyStringsForFileDict())
        for (const std::string& text : file.lines) {
            auto line = ParseKeyValueLine(text);
            if (!line) return;
            Require(store.HasKey(line->key), "a loaded line has no record");
        }
}
