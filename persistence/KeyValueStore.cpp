#include "persistence/KeyValueStore.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <type_traits>

#include "engine/core/Decimal.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace {

constexpr std::string_view kPrefix = "data_";
constexpr std::string_view kSuffix = "_file.json";

// "data_" + N + "_file.json", N decimal without leading zeros.
bool IsDataFileName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    // In "data_file.json" prefix and suffix share an underscore, so the length wraps round to a
    // huge count; substr then yields "file.json", which fails the digit test below.
    std::string_view n = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (n.empty() || (n.size() > 1 && n[0] == '0')) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A final newline ends the last line rather than starting an empty one: "a\nb\n" gives two lines.
// Empty lines in between are kept, so a position in the result matches the line's place in the
// file.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    lines.reserve(std::count(text.begin(), text.end(), '\n') + 1);
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(0, end));
        // The last line may have no newline, and then end + 1 would be past the end of the text.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Logs the text even when the caller passes no error pointer, and returns false so that a caller
// can report and leave in one statement.
bool Fail(std::string* error, std::string text) {
    sl::Log::error(text);
    if (error) *error = std::move(text);
    return false;
}

// The whole text as a T. A float reads back whatever SetFloat wrote, infinities and NaN too.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* last = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<T>)
        read = sl::readDecimal(text.data(), last, value);
    else
        read = std::from_chars(text.data(), last, value);
    if (read.ec != std::errc() || read.ptr != last) return std::nullopt;
    return value;
}

}  // namespace

// Trailing slashes go before anything is loaded, since paths are compared as text with one slash
// after the folder; a lone "/" stays.
KeyValueStore::KeyValueStore(sl::Preferences& preferences, std::string folder, DataFiles& files)
    : preferences_(preferences), files_(files), folderPath_(std::move(folder)) {
    while (folderPath_.size() > 1 && folderPath_.back() == '/') folderPath_.pop_back();
    Init();
}

bool KeyValueStore::IsDataFilePath(std::string_view path) const {
    return path.size() > folderPath_.size() + 1 && path.starts_with(folderPath_) &&
           path[folderPath_.size()] == '/' && IsDataFileName(path.substr(folderPath_.size() + 1));
}

void KeyValueStore::Init() {
    deferred_.clear();
    unwritten_.clear();
    keyValueDict_.clear();
    keyStringsForFileDict_.clear();
    indexPending_ = false;
    loadStoppedIn_ = kLoadedWhole;
    RemoveLeftoverTempFiles();

    std::string indexText = preferences_.getString(filePathKey);
    FilePaths index;
    if (!indexText.empty()) {
        if (auto parsed = ParseFilePaths(indexText))
            index = std::move(*parsed);
        else
            sl::Log::error("key-value store: the file index \"" + std::string(filePathKey) +
                           "\" is not a list of paths; starting without data files");
    }
    std::sort(index.filePtahs.begin(), index.filePtahs.end());

    for (const std::string& listed : index.filePtahs) {
        // The index keeps full paths, so a folder that was moved, copied or named another way
        // would lose every file: a data file is this folder's, whatever folder the index names.
        std::string path = listed;
        if (!IsDataFilePath(path)) {
            std::string name = std::filesystem::path(listed).filename().string();
            if (!IsDataFileName(name)) {
                sl::Log::error("key-value store: ignoring \"" + sl::excerpt(listed) +
                               "\" from the file index: not a data file");
                continue;
            }
            path = folderPath_ + "/" + name;
            sl::Log::info("key-value store: the file index lists \"" + sl::excerpt(listed) +
                          "\"; reading " + path);
            indexPending_ = true;  // written with this folder's spelling at the next change
        }
        if (Held(path)) continue;
        DataFiles::Kind kind = files_.Status(path);
        if (kind == DataFiles::Kind::Missing) continue;
        if (kind == DataFiles::Kind::Other) {
            sl::Log::error("key-value store: ignoring " + path + ": not a regular file");
            continue;
        }
        std::string error;
        std::optional<std::string> text = files_.Read(path, &error);
        if (!text) {
            sl::Log::error("key-value store: " + error + "; its records are not loaded");
            continue;
        }
        keyStringsForFileDict_.push_back({path, SplitLines(*text)});
    }

    size_t lines = 0;
    for (const HeldFile& file : keyStringsForFileDict_) lines += file.lines.size();
    keyValueDict_.reserve(lines);
    // Records end at the first line that is not one; the lines after it are still held and
    // written back unchanged.
    for (size_t f = 0; f < keyStringsForFileDict_.size(); ++f) {
        const HeldFile& file = keyStringsForFileDict_[f];
        for (size_t i = 0; i < file.lines.size(); ++i) {
            std::optional<KeyValue> record = ParseKeyValueLine(file.lines[i]);
            if (!record) {
                if (!file.lines[i].empty())
                    sl::Log::error("key-value store: line " + std::to_string(i + 1) + " of " +
                                   file.path + " is not a record; records after it are not " +
                                   "loaded");
                loadStoppedIn_ = f;
                SetDamageAside(f, i);
                return;
            }
            // The record is only built when the key is new: the first occurrence wins.
            std::string key = record->key;
            keyValueDict_.try_emplace(std::move(key), static_cast<int>(i), file.path,
                                      std::move(record->key), std::move(record->value));
        }
    }
}

void KeyValueStore::SetDamageAside(size_t file, size_t line) {
    // Records written after the damaged line would be lost at the next start, each one: the
    // damaged file and those after it (whose records were not loaded either) are kept aside as
    // they are, and the store goes on from a clean file holding what was loaded.
    std::vector<std::string> asides;
    for (size_t f = file; f < keyStringsForFileDict_.size(); ++f) {
        const std::string& path = keyStringsForFileDict_[f].path;
        std::string reason;
        std::optional<std::string> text = files_.Read(path, &reason);
        std::string aside;
        for (int n = 0; n < 1000 && aside.empty(); ++n) {
            std::string name = path + (n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n));
            if (files_.Status(name) == DataFiles::Kind::Missing) aside = name;
        }
        if (!text || aside.empty() || !files_.Write(aside, *text, &reason)) {
            sl::Log::error("key-value store: cannot keep " + path + " aside (" +
                           (aside.empty() ? "too many copies kept already" : reason) +
                           "); records written to it or after it will not load");
            return;
        }
        asides.push_back(aside);
    }
    for (size_t f = keyStringsForFileDict_.size() - 1; f > file; --f) {
        std::string reason;
        if (!files_.Remove(keyStringsForFileDict_[f].path, &reason)) sl::Log::error(reason);
        keyStringsForFileDict_.pop_back();
        indexPending_ = true;
    }
    keyStringsForFileDict_[file].lines.resize(line);
    if (!WriteFile(file, nullptr)) return;
    loadStoppedIn_ = kLoadedWhole;
    std::string kept;
    for (const std::string& aside : asides) kept += (kept.empty() ? "" : ", ") + aside;
    sl::Log::info("key-value store: kept the damaged " + keyStringsForFileDict_[file].path +
                  " as " + kept + "; it holds the " + std::to_string(line) +
                  " records before the damage now");
}

// Only a temporary file whose target would be a data file is deleted; other files in the folder
// stay. A failed deletion is logged and loading goes on.
void KeyValueStore::RemoveLeftoverTempFiles() {
    std::string error;
    auto names = files_.List(folderPath_, &error);
    if (!names) return;  // no folder yet: nothing left over
    for (const std::string& name : *names) {
        auto target = sl::atomicTempTarget(name);
        if (!target || !IsDataFileName(*target)) continue;
        if (!files_.Remove(folderPath_ + "/" + name, &error))
            sl::Log::error("key-value store: " + error);
    }
}

KeyValueStore::HeldFile* KeyValueStore::Held(std::string_view path) {
    for (HeldFile& file : keyStringsForFileDict_)
        if (file.path == path) return &file;
    return nullptr;
}

const KeyValueWithDetails* KeyValueStore::Find(std::string_view key) const {
    auto it = keyValueDict_.find(key);
    return it == keyValueDict_.end() ? nullptr : &it->second;
}

bool KeyValueStore::SetInt(std::string_view key, int value, std::string* error) {
    return AddKeyValue({std::string(key), std::to_string(value)}, error);
}

bool KeyValueStore::SetFloat(std::string_view key, float value, std::string* error) {
    return AddKeyValue({std::string(key), sl::writeDecimal(value)}, error);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value, std::string* error) {
    return AddKeyValue({std::string(key), std::string(value)}, error);
}

template <class T>
T KeyValueStore::ReadNumber(std::string_view key, T defValue, const char* kind) const {
    const KeyValueWithDetails* record = Find(key);
    if (!record) return defValue;
    std::optional<T> value = ParseNumber<T>(record->value);
    if (value) return *value;
    if (reportedUnreadable_.insert(std::string(key)).second)
        sl::Log::error("key-value store: \"" + sl::excerpt(key) + "\" holds \"" +
                       sl::excerpt(record->value) + "\", not " + kind + "; read as 0");
    return T{};
}

int KeyValueStore::GetInt(std::string_view key, int defValue) const {
    return ReadNumber<int>(key, defValue, "a whole number that fits 32 bits");
}

float KeyValueStore::GetFloat(std::string_view key, float defValue) const {
    return ReadNumber<float>(key, defValue, "a number");
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defValue) const {
    const KeyValueWithDetails* record = Find(key);
    return record ? record->value : std::string(defValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool KeyValueStore::AddKeyValue(KeyValue keyValue, std::string* error) {
    auto it = keyValueDict_.find(keyValue.key);
    if (it != keyValueDict_.end()) {
        KeyValueWithDetails& record = it->second;
        // Memory changes before the write is tried and is not rolled back, so after a failed write
        // the getters already return the new value.
        record.value = keyValue.value;
        for (size_t i = 0; i < keyStringsForFileDict_.size(); ++i) {
            HeldFile& file = keyStringsForFileDict_[i];
            if (file.path != record.filePath) continue;
            // The line is replaced in place, so the record keeps its number and the other lines
            // keep theirs.
            file.lines[record.lineNo] = KeyValueLine(keyValue.key, keyValue.value);
            return WriteOrDefer(i, error);
        }
        return Fail(error, "key-value store: the file of \"" + keyValue.key + "\" is not held");
    }

    // The first file with room takes the record, so space freed by DeleteKey is used again before
    // a new file is started.
    size_t target = 0;
    while (target < keyStringsForFileDict_.size() &&
           keyStringsForFileDict_[target].lines.size() >= maxLinePerFile)
        ++target;
    // This appends exactly one file, which makes target a valid position.
    if (target == keyStringsForFileDict_.size()) StartFile();
    HeldFile& file = keyStringsForFileDict_[target];
    file.lines.push_back(KeyValueLine(keyValue.key, keyValue.value));
    // The record is moved into the dictionary next, and the key is still needed for the message
    // below.
    std::string key = keyValue.key;
    keyValueDict_.emplace(key, KeyValueWithDetails(static_cast<int>(file.lines.size() - 1),
                                                   file.path, std::move(keyValue)));
    if (!WriteOrDefer(target, error)) return false;
    // Loading stops at the first line that is not a record, so a record written at or after
    // that file is on disk but will not be read at the next start: say so rather than succeed.
    if (target >= loadStoppedIn_)
        return Fail(error, "key-value store: \"" + key + "\" is written to " + file.path +
                               " after a line that is not a record; it will not " +
                               "load at the next start until that line is mended");
    return true;
}

void KeyValueStore::StartFile() {
    // The count of held files names the new one, unless that name is taken: by a held file
    // whose numbering no longer matches after a listed file vanished, or by a file the index
    // does not list, which is left as it is rather than overwritten.
    for (size_t n = keyStringsForFileDict_.size();; ++n) {
        // With data_0 and data_2 held, n starts at 2, finds that name taken and goes on to 3.
        std::string path =
            folderPath_ + "/" + std::string(kPrefix) + std::to_string(n) + std::string(kSuffix);
        if (Held(path)) continue;
        if (files_.Status(path) != DataFiles::Kind::Missing) {
            sl::Log::info("key-value store: leaving " + path +
                          ", which the file index does not list, untouched");
            continue;
        }
        keyStringsForFileDict_.push_back({std::move(path), {}});
        // Nothing is written yet; the next WriteFile stores the index that lists this file.
        indexPending_ = true;
        return;
    }
}

bool KeyValueStore::WriteOrDefer(size_t held, std::string* error) {
    if (holds_ == 0) {
        if (!WriteFile(held, error)) return false;
        // The disk takes writes again: other files whose write failed go now, not at their
        // next change, which may never come.
        RetryFailedWrites(nullptr);
        return true;
    }
    if (std::find(deferred_.begin(), deferred_.end(), held) == deferred_.end())
        deferred_.push_back(held);
    return true;
}

bool KeyValueStore::ReleaseWrites(std::string* error) {
    // Holds nest: after two holds the first release only lowers the count and the second writes. A
    // release without a hold does nothing and succeeds.
    if (holds_ == 0 || --holds_ > 0) return true;
    std::vector<size_t> files = std::move(deferred_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    deferred_.clear();
    bool ok = true;
    // WriteFile stands on the left of && so that one failure does not keep the remaining files
    // from being written.
    for (size_t held : files) ok = WriteFile(held, error) && ok;
    return ok;
}

bool KeyValueStore::RetryFailedWrites(std::string* error) {
    if (unwritten_.empty()) return true;
    std::vector<size_t> files = unwritten_;
    std::string reason;
    bool ok = true;
    // The first failure was logged; a disk that stays full is said once more, not every try.
    quietFailures_ = true;
    for (size_t held : files) ok = WriteFile(held, &reason) && ok;
    quietFailures_ = false;
    if (ok) {
        sl::Log::info("key-value store: the changes that could not be written are on disk now");
        toldStillFailing_ = false;
        return true;
    }
    if (!toldStillFailing_)
        sl::Log::error(reason + "; the game's saved builds are not on disk, it keeps trying");
    toldStillFailing_ = true;
    if (error) *error = reason;
    return false;
}

bool KeyValueStore::Failed(std::string* error, std::string text) const {
    if (!quietFailures_) sl::Log::error(text);
    if (error) *error = std::move(text);
    return false;
}

bool KeyValueStore::WriteFile(size_t held, std::string* error) {
    bool written = TryWriteFile(held, error);
    auto it = std::find(unwritten_.begin(), unwritten_.end(), held);
    if (written && it != unwritten_.end()) unwritten_.erase(it);
    if (!written && it == unwritten_.end()) unwritten_.push_back(held);
    return written;
}

bool KeyValueStore::TryWriteFile(size_t held, std::string* error) {
    std::lock_guard lock(lockObj_);
    // The index goes first: a crash between the two writes leaves an indexed file that does
    // not exist yet, which loading skips, rather than a file nothing lists.
    bool indexed = true;
    std::string reason;
    if (indexPending_) {
        FilePaths index;
        for (const HeldFile& file : keyStringsForFileDict_) index.filePtahs.push_back(file.path);
        // On disk before the data file, not at the end of the frame.
        preferences_.setString(filePathKey, FilePathsJson(index));
        indexed = preferences_.flush();
        indexPending_ = !indexed;
    }
    const HeldFile& file = keyStringsForFileDict_[held];
    std::string text;
    size_t size = 0;
    for (const std::string& line : file.lines) size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : file.lines) {
        text += line;
        text += '\n';
    }
    if (!files_.Write(file.path, text, &reason)) return Failed(error, "key-value store: " + reason);
    if (!indexed)
        return Failed(error, "key-value store: cannot write the file index to " +
                                 preferences_.file().string() +
                                 "; will retry with the next change");
    return true;
}

bool KeyValueStore::DeleteKey(std::string_view key, std::string* error) {
    auto it = keyValueDict_.find(key);
    // Deleting an absent key succeeds without touching any file.
    if (it == keyValueDict_.end()) return true;
    keyValueDict_.erase(it);
    // Later lines of the same key were hidden behind the record; left in place, the first of
    // them would come back at the next load. So every line of the key goes, and the records
    // below a removed line move up with their lines.
    std::vector<size_t> changed;
    for (size_t i = 0; i < keyStringsForFileDict_.size(); ++i) {
        HeldFile& file = keyStringsForFileDict_[i];
        // Lines are compacted in place, j reading and kept writing. Deleting A from A, B, A, C
        // moves B from 1 to 0 and C from 3 to 1. Lines that are not records are kept.
        size_t kept = 0;
        for (size_t j = 0; j < file.lines.size(); ++j) {
            std::optional<KeyValue> line = ParseKeyValueLine(file.lines[j]);
            if (line && line->key == key) continue;
            if (line && kept != j) {
                // Only the record loaded from this very line gets the new number; a hidden
                // duplicate of its key must not redirect it.
                auto record = keyValueDict_.find(line->key);
                if (record != keyValueDict_.end() && record->second.filePath == file.path &&
                    record->second.lineNo == static_cast<int>(j))
                    record->second.lineNo = static_cast<int>(kept);
            }
            if (kept != j) file.lines[kept] = std::move(file.lines[j]);
            ++kept;
        }
        // No line was removed, so the file needs no rewrite.
        if (kept == file.lines.size()) continue;
        file.lines.resize(kept);
        changed.push_back(i);
    }
    // Later files first: a crash part-way leaves the record itself, not a stale duplicate.
    bool ok = true;
    // These writes go straight to WriteFile, so a deletion reaches the disk even while other
    // writes are held.
    for (auto i = changed.rbegin(); i != changed.rend(); ++i) ok = WriteFile(*i, error) && ok;
    return ok;
}

// Removes every file the listing names, not just data files, and carries on past a failure. The
// index in the preferences is left alone.
bool KeyValueStore::DeleteAll(std::string* error) {
    bool ok = true;
    std::string reason;
    if (auto names = files_.List(folderPath_, &reason)) {
        for (const std::string& name : *names)
            if (!files_.Remove(folderPath_ + "/" + name, &reason))
                ok = Fail(error, "key-value store: " + reason);
    } else {
        ok = Fail(error, "key-value store: " + reason);
    }
    // Reloading brings memory in line with the disk: listed files that are gone are skipped, and a
    // data file that could not be removed has its records loaded again.
    Init();
    return ok;
}
