#pragma once
// The game's own key-value store: string values by string key in data files of one JSON record
// per line ("data_N_file.json" in the persistent data folder), with the list of those files kept
// in the preference store under "file_path". Reads come from memory; every change has rewritten
// its data file (atomically) before the call returns.
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/Preferences.h"
#include "persistence/DataFiles.h"
#include "persistence/KeyValue.h"

class KeyValueStore {
  public:
    static constexpr int maxLinePerFile = 10000;
    static constexpr std::string_view filePathKey = "file_path";

    // Loads at once.
    KeyValueStore(sl::Preferences& preferences, std::string folder,
                  DataFiles& files = DataFiles::Disk());

    // A change that cannot be written returns false with the reason (also logged); it stays in
    // memory and the file on disk stays as it was, so a later write of that file carries it.
    bool SetInt(std::string_view key, int value, std::string* error = nullptr);
    bool SetFloat(std::string_view key, float value, std::string* error = nullptr);
    bool SetString(std::string_view key, std::string_view value, std::string* error = nullptr);
    bool DeleteKey(std::string_view key, std::string* error = nullptr);
    // Deletes every file directly in the data folder and loads again.
    bool DeleteAll(std::string* error = nullptr);

    // Between these, changes are made in memory and their files written once, at the last
    // release: one rewrite for what belongs together (an equipped variant and the gun it
    // changed). A change made meanwhile reports success; the release reports the writes.
    void HoldWrites() { ++holds_; }
    bool ReleaseWrites(std::string* error = nullptr);

    // Writes again every data file whose last write failed (a full or read-only disk); true
    // when none is left. Every change tries this first, and DataManager tries it a few times a
    // minute, so a disk that has room again gets what the game has shown.
    bool RetryFailedWrites(std::string* error = nullptr);
    bool HasFailedWrites() const { return !unwritten_.empty(); }

    // The stored text as a decimal integer or float; 0 when it is not one (or does not fit),
    // with one error line per key naming it.
    int GetInt(std::string_view key, int defValue = 0) const;
    float GetFloat(std::string_view key, float defValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defValue = "") const;
    bool HasKey(std::string_view key) const;

    // Loads from the file index, as at construction.
    void Init();

    const std::string& folderPath() const { return folderPath_; }
    const KeyValueWithDetails* Find(std::string_view key) const;
    const auto& keyValueDict() const { return keyValueDict_; }
    // The held data files in the store's file order, with their lines.
    struct HeldFile {
        std::string path;
        std::vector<std::string> lines;
    };
    const std::vector<HeldFile>& keyStringsForFileDict() const { return keyStringsForFileDict_; }

    // Whether `path` names a data file directly in this store's folder.
    bool IsDataFilePath(std::string_view path) const;

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool AddKeyValue(KeyValue keyValue, std::string* error);
    void StartFile();
    bool WriteFile(size_t held, std::string* error);
    bool TryWriteFile(size_t held, std::string* error);
    bool WriteOrDefer(size_t held, std::string* error);
    void RemoveLeftoverTempFiles();
    void SetDamageAside(size_t file, size_t line);
    HeldFile* Held(std::string_view path);

    template <class T>
    T ReadNumber(std::string_view key, T defValue, const char* kind) const;

    sl::Preferences& preferences_;
    DataFiles& files_;
    std::string folderPath_;
    std::unordered_map<std::string, KeyValueWithDetails, Hash, std::equal_to<>> keyValueDict_;
    std::vector<HeldFile> keyStringsForFileDict_;
    // A file was started and the index listing it is not written yet; tried on every write.
    bool indexPending_ = false;
    // The held file in which loading stopped at a line that is not a record.
    static constexpr size_t kLoadedWhole = static_cast<size_t>(-1);
    size_t loadStoppedIn_ = kLoadedWhole;
    std::mutex lockObj_;
    int holds_ = 0;
    std::vector<size_t> deferred_;   // held files changed while writes are held
    std::vector<size_t> unwritten_;  // held files whose last write failed
    bool quietFailures_ = false;     // while retrying: failures are said once, by the retry
    bool toldStillFailing_ = false;
    // Like Fail, but quiet while retrying.
    bool Failed(std::string* error, std::string text) const;
    mutable std::set<std::string, std::less<>> reportedUnreadable_;  // keys said once each
};
