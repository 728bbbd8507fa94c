// Any bytes as a data file: the line reader must agree with a general JSON reader, and the store
// must load, change and reload it with its records always matching their lines.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "fuzz/FuzzSetup.h"
#include "fuzz/MemoryFiles.h"
#include "fuzz/StoreChecks.h"

namespace {

// The independent reference for CheckLine: it refuses bad JSON, a non-object, and a missing or
// non-string key or value, but ignores other members.
std::optional<KeyValue> GeneralReader(std::string_view line) {
    // With exceptions off, bad JSON gives a discarded value, which is no object and so ends at the
    // next test.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto key = parsed.find("key");
    auto value = parsed.find("value");
    if (key == parsed.end() || value == parsed.end() || !key->is_string() || !value->is_string())
        return std::nullopt;
    return KeyValue{key->get<std::string>(), value->get<std::string>()};
}

bool Same(const std::optional<KeyValue>& a, const std::optional<KeyValue>& b) {
    // Two refusals count as agreement; one refusal against one record does not.
    if (!a || !b) return !a && !b;
    return a->key == b->key && a->value == b->value;
}

void CheckLine(std::string_view line) {
    std::optional<KeyValue> written = ParseWrittenKeyValueLine(line);
    std::optional<KeyValue> general = GeneralReader(line);
    // Either reader may refuse a line the other takes, so they are compared only when both give a
    // record.
    if (written && general) Require(Same(written, general), "line readers disagree");
    if (general) Require(Same(ParseKeyValueLine(line), general), "store reads a line wrongly");
    // Each record found must survive being written and read by the strict reader, whatever
    // characters its key and value hold.
    for (const auto& record : {written, general})
        if (record)
            Require(
                Same(ParseWrittenKeyValueLine(KeyValueLine(record->key, record->value)), record),
                "written line does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::string_view rest = input; !rest.empty();) {
        // The last line may lack a newline: for "a\nb" the first pass takes 1 byte and removes 2,
        // the second takes 1 and removes 1, which ends the loop.
        size_t end = std::min(rest.find('\n'), rest.size());
        CheckLine(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    sl::Preferences& prefs = FuzzPreferences();
    const std::string path = std::string(kFuzzFolder) + "/data_0_file.json";
    // The preferences outlive each input, so the index is set anew before the store is built from
    // it.
    prefs.setString(KeyValueStore::filePathKey, FilePathsJson({{path}}));
    MemoryFiles files(kFuzzFolder);
    files.files[path] = std::string(input);

    KeyValueStore store(prefs, kFuzzFolder, files);
    CheckStore(store);
    CheckLoadedPrefix(store);
    if (!store.keyValueDict().empty()) {
        // A copy, because DeleteKey removes the record that a reference to its key would point
        // into.
        std::string first = store.keyValueDict().begin()->first;
        // The quote and the newline must be escaped, or the record would break its JSON or spill
        // onto a second line.
        store.SetString(first, "changed \"\n");
        CheckStore(store);
        store.DeleteKey(first);
        CheckStore(store);
    }
    // Runs for an empty store too, so adding a key is tried whatever the input held.
    store.SetString("fuzz key", "fuzz value");
    CheckStore(store);

    // Reloading what was written loads no record the store did not hold, with its value.
    KeyValueStore again(prefs, kFuzzFolder, files);
    CheckStore(again);
    for (const auto& [key, record] : again.keyValueDict()) {
        const KeyValueWithDetails* before = store.Find(key);
        Require(before && before->value == record.value, "reload differs from what was written");
    }
    return 0;
}
