#pragma once
// Data files held in memory, so a fuzz run spends its time in the store, not in fsync. A read of
// anything but a data file directly in `allowedFolder` aborts: the store must never open one.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "persistence/DataFiles.h"

class MemoryFiles : public DataFiles {
  public:
    explicit MemoryFiles(std::string allowedFolder) : allowed_(std::move(allowedFolder) + "/") {}

    std::map<std::string, std::string> files;

    Kind Status(const std::string& path) override {
        return files.contains(path) ? Kind::File : Kind::Missing;
    }
    std::optional<std::string> Read(const std::string& path, std::string* error) override {
        if (!IsDataFile(path)) {
            std::fprintf(stderr, "store read outside its folder: %s\n", path.c_str());
            std::abort();
        }
        auto it = files.find(path);
        if (it == files.end()) {
            *error = "no file " + path;
            return std::nullopt;
        }
        return it->second;
    }
    bool Write(const std::string& path, std::string_view bytes, std::string*) override {
        files[path] = std::string(bytes);
        return true;
    }
    bool Remove(const std::string& path, std::string*) override {
        files.erase(path);
        return true;
    }
    std::optional<std::vector<std::string>> List(const std::string& folder, std::string*) override {
        std::vector<std::string> names;
        for (auto& [path, content] : files)
            if (path.starts_with(folder + "/") &&
                path.find('/', folder.size() + 1) == std::string::npos)
                names.push_back(path.substr(folder.size() + 1));
        return names;
    }

  private:
    // Checked here on its own terms, not with the store's own test.
    bool IsDataFile(const std::string& path) const {
        if (!path.starts_with(allowed_)) return false;
        std::string name = path.substr(allowed_.size());
        size_t digits = 0;
        if (!name.starts_with("data_")) return false;
        while (5 + digits < name.size() &&
               std::isdigit(static_cast<unsigned char>(name[5 + digits])))
            ++digits;
        if (digits == 0 || (digits > 1 && name[5] == '0')) return false;
        return name.substr(5 + digits) == "_file.json";
    }

    std::string allowed_;
};
