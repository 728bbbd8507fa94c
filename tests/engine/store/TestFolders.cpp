/*
 * Provides the temporary folders, the small tmpfs and the file helpers that the store tests stand
 * on. A SmallTmpfs mounts over its own TempFolder, and its destructor body unmounts before that
 * member is destroyed, so the folder is free to be removed. A failed mount is recorded rather than
 * thrown, which lets a test skip with the reason.
 */
#include "tests/engine/store/TestFolders.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sl::test {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "slidelock-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, which then
    // holds the real name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A test may have taken permissions away; without owner access remove_all could not list or
    // delete the contents. The error_code overloads keep filesystem errors from throwing out of a
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

SmallTmpfs::SmallTmpfs(std::size_t bytes) {
    std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", path().c_str(), "tmpfs", 0, options.c_str()) == 0)
        mounted_ = true;
    else
        whyNot_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

SmallTmpfs::~SmallTmpfs() {
    // MNT_DETACH succeeds even while a file on the mount is still open, where a plain unmount
    // would fail as busy.
    if (mounted_) ::umount2(path().c_str(), MNT_DETACH);
}

bool SmallTmpfs::setReadOnly(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", path().c_str(), "tmpfs", flags, nullptr) == 0;
}

void SmallTmpfs::fill() {
    std::ofstream out(path() / "filler", std::ios::binary);
    std::string block(4096, 'f');
    // Flushing each block makes a full disk show in the loop condition instead of staying hidden
    // in the stream's buffer.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // The last partial block: fill byte by byte so not even one byte is left.
    out.clear();
    while (out.put('f') && out.flush()) {
    }
}

std::vector<std::string> fileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file and an empty one both come back as "".
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace sl::test
