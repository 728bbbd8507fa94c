#pragma once
// Folders for file tests: a fresh temporary folder, and a small tmpfs for the faults a plain
// folder cannot show when the tests run as root (a full disk, a read-only folder).
#include <filesystem>
#include <string>
#include <vector>

namespace sl::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A tmpfs of `bytes` mounted on a temporary folder, when mounting is allowed here.
class SmallTmpfs {
  public:
    explicit SmallTmpfs(std::size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    bool setReadOnly(bool readOnly);
    // Takes every free byte with a filler file.
    void fill();

  private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string whyNot_;
};

// The names in `folder`, sorted.
std::vector<std::string> fileNames(const std::filesystem::path& folder);
std::string readAll(const std::filesystem::path& file);
void writeAll(const std::filesystem::path& file, const std::string& bytes);

}  // namespace sl::test
