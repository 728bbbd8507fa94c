// Any text as the file index: the store reads only data files directly in its folder (the file
// layer aborts on anything else), holds each once, and rewrites the index with those alone.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSetup.h"
#include "fuzz/MemoryFiles.h"
#include "fuzz/StoreChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sl::Preferences& prefs = FuzzPreferences();
    prefs.setString(KeyValueStore::filePathKey,
                    std::string(reinterpret_cast<const char*>(data), size));

    MemoryFiles files(kFuzzFolder);
    const std::string folder = kFuzzFolder;
    files.files[folder + "/data_0_file.json"] = "{\"key\":\"a\",\"value\":\"1\"}\n";
    files.files[folder + "/data_1_file.json"] = "{\"key\":\"b\",\"value\":\"2\"}\n";
    files.files[folder + "/data_10_file.json"] = "{\"key\":\"a\",\"value\":\"10\"}\n";
    for (const char* bait :
         {"/data/other/data_0_file.json", "/data/files/sub/data_0_file.json",
          "/data/files/data_01_file.json", "/data/files/../files/data_0_file.json",
          "data_0_file.json", "/data/files/data_0_file.json.bak"})
        files.files[bait] = "{\"key\":\"stolen\",\"value\":\"1\"}\n";

    KeyValueStore store(prefs, kFuzzFolder, files);
    CheckStore(store);
    Require(!store.HasKey("stolen"), "read a file outside the folder");
    const bool startsFile = store.keyStringsForFileDict().empty();
    store.SetString("new", "v");
    CheckStore(store);

    // A started file rewrites the index: exactly the held files, each once.
    auto index = ParseFilePaths(prefs.getString(KeyValueStore::filePathKey));
    if (startsFile) {
        Require(index.has_value(), "index not rewritten");
        Require(index->filePtahs.size() == store.keyStringsForFileDict().size(), "index size");
        for (size_t i = 0; i < index->filePtahs.size(); ++i)
            Require(index->filePtahs[i] == store.keyStringsForFileDict()[i].path, "index entry");
    }
    KeyValueStore again(prefs, kFuzzFolder, files);
    CheckStore(again);
    Require(again.GetString("new") == "v", "new key lost on reload");
    return 0;
}
