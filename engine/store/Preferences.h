#pragma once
// The persistent preference store: typed int, float and string values by key, kept in one JSON
// file that every change rewrites atomically before the call returns.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {

class Preferences {
  public:
    // Loads `file`. A missing file is an empty store. A file that is not a JSON object is moved
    // aside to "<file>.corrupt" with an error line and the store starts empty; a file that
    // exists but cannot be read is never written over.
    explicit Preferences(std::filesystem::path file);

    // A key holding another type reads as absent (the default), like any typed store.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;

    // Each change is written through before the call returns; false when that write failed,
    // which is also logged. The change stays in memory either way, so the next successful
    // write carries it. Non-finite floats are stored as null and so read back as absent.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    // Several ints in one write: a crash leaves all of them changed or none.
    bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    bool save(std::string* error);
    const std::filesystem::path& file() const { return file_; }
    // Writes of the file so far (each change is one).
    long writeCount() const { return writes_; }

  private:
    bool set(std::string_view key, nlohmann::json value);
    bool writeThrough();

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool unreadable_ = false;
    long writes_ = 0;
};

}  // namespace sl
