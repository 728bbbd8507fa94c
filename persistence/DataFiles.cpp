/*
 * Implements the store's file operations on the real disk. Failures come back as return values
 * with an optional message, because the std::filesystem calls use their error_code forms. Writing
 * and durability are left to the engine's atomic file helpers.
 */
#include "persistence/DataFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/store/AtomicFile.h"

namespace {

class DiskFiles : public DataFiles {
  public:
    Kind Status(const std::string& path) override {
        std::error_code ec;
        auto status = std::filesystem::symlink_status(path, ec);
        // A failed query counts as Missing too. Since links are not followed, a link is Other even
        // when it points to a regular file, and so is a folder.
        if (ec || status.type() == std::filesystem::file_type::not_found) return Kind::Missing;
        return status.type() == std::filesystem::file_type::regular ? Kind::File : Kind::Other;
    }

    std::optional<std::string> Read(const std::string& path, std::string* error) override {
        return sl::readFile(path, error);
    }

    bool Write(const std::string& path, std::string_view bytes, std::string* error) override {
        return sl::writeFileAtomic(path, bytes, error);
    }

    bool Remove(const std::string& path, std::string* error) override {
        std::error_code ec;
        if (std::filesystem::remove(path, ec)) {
            // Reached only when something was really deleted.
            sl::durableChangeDone();
            return true;
        }
        // remove() returns false with no error when the path did not exist; that is success here,
        // as the file is gone either way.
        if (!ec) return true;
        if (error) *error = "cannot delete " + path + ": " + ec.message();
        return false;
    }

    std::optional<std::vector<std::string>> List(const std::string& folder,
                                                 std::string* error) override {
        std::error_code ec;
        std::vector<std::string> names;
        std::filesystem::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (!it->is_directory(ec)) names.push_back(it->path().filename().string());
        // Also catches a folder that could not be opened, since the loop is then skipped. A
        // listing that breaks off midway gives no names rather than a partial list.
        if (ec) {
            if (error) *error = "cannot list " + folder + ": " + ec.message();
            return std::nullopt;
        }
        return names;
    }
};

}  // namespace

DataFiles& DataFiles::Disk() {
    static DiskFiles disk;
    return disk;
}
