#pragma once
// The file operations of the key-value store, behind an interface so tests can make any of
// them fail the way a disk does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFiles {
  public:
    enum class Kind { Missing, File, Other };

    virtual ~DataFiles() = default;

    // What is at `path`, without following a symbolic link.
    virtual Kind Status(const std::string& path) = 0;
    virtual std::optional<std::string> Read(const std::string& path, std::string* error) = 0;
    // Replaces the whole file atomically: on failure the old content stays.
    virtual bool Write(const std::string& path, std::string_view bytes, std::string* error) = 0;
    virtual bool Remove(const std::string& path, std::string* error) = 0;
    // The names of everything directly in `folder` except subfolders.
    virtual std::optional<std::vector<std::string>> List(const std::string& folder,
                                                         std::string* error) = 0;

    // The real file system.
    static DataFiles& Disk();
};
