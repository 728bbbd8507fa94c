#pragma once
// The real data files with faults on demand: writes fail as on a full disk while `failWrites`
// is set, and every path the store reads is recorded.
#include <string>
#include <vector>

#include "persistence/DataFiles.h"

class FaultyFiles : public DataFiles {
  public:
    bool failWrites = false;
    std::vector<std::string> reads;

    Kind Status(const std::string& path) override { return Disk().Status(path); }
    std::optional<std::string> Read(const std::string& path, std::string* error) override {
        reads.push_back(path);
        return Disk().Read(path, error);
    }
    bool Write(const std::string& path, std::string_view bytes, std::string* error) override {
        if (!failWrites) return Disk().Write(path, bytes, error);
        *error = "cannot write " + path + ": No space left on device";
        return false;
    }
    bool Remove(const std::string& path, std::string* error) override {
        return Disk().Remove(path, error);
    }
    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string* error) override {
        return Disk().List(folder, error);
    }
};
