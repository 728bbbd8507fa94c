#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace sl {
namespace {

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string describe(std::string_view what, const std::filesystem::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error,
                                    std::size_t maxBytes) {
    Fd file;
    // Not blocking, so that a FIFO in the file's place cannot hang the open; it is refused below
    // like every other file that is not a regular one.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        fail(error, describe("cannot open", path, errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        fail(error, describe("cannot read", path, errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(error, "cannot read " + path.string() + ": not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        fail(error, "cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) +
                        " bytes");
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    // Read straight into the result; the size is a hint only, the file may change meanwhile.
    size_t capacity = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
    std::string content(capacity, '\0');
    size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() * 2);
        ssize_t n = ::read(file.fd, content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(error, describe("cannot read", path, errno));
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (used > maxBytes) return tooLarge();
    }
    content.resize(used);
    return content;
}

}  // namespace sl
