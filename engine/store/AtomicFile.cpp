/*
 * Puts new content in place by writing a temporary sibling and renaming it over the target. Both
 * public writers share one routine; the durable one also flushes the file and its folder, then
 * runs the process-wide hook. The pattern of the temporary name is built in that routine and taken
 * apart again by atomicTempTarget, so the two must change together.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

namespace sl {
namespace {

std::string describe(std::string_view what, const std::filesystem::path& path, int err) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(err);
    return text;
}

// Returns false so that a caller can report and leave in one statement; with a null `error` the
// text is dropped.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Closes on every path out; close errors matter for writes and are checked there by hand.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Forgets the descriptor before the caller closes it, so the destructor can't close that
    // number a second time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// write may take fewer bytes than offered, so the view shrinks until nothing is left. On false,
// errno is still that of the failed write.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

constexpr std::string_view kTempSuffix = ".tmp";

bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                bool durable) {
    // Atomic because calls can overlap on different threads, as with the writes Preferences makes
    // behind the frame.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();
    if (name.empty()) return fail(error, "cannot write " + target.string() + ": no file name");

    // Unique per process and call; O_EXCL makes a leftover of a crashed run with the same pid
    // a retry rather than a shared file.
    Fd file;
    std::filesystem::path temp;
    for (int attempt = 0; file.fd < 0; ++attempt) {
        // For "preferences.json" with process id 42 and counter 0 this gives
        // ".preferences.json.42-0.tmp". Staying in the target's folder keeps the later rename
        // within one folder.
        temp = folder / ("." + name + "." + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++) + std::string(kTempSuffix));
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file.fd < 0 && (errno != EEXIST || attempt > 100))
            return fail(error, describe("cannot create temporary file", temp, errno));
    }

    // `err` is passed by value, so the close and unlink below can't change the reason being
    // reported.
    auto abandon = [&](std::string_view what, int err) {
        std::string text = describe(what, target, err);
        if (file.fd >= 0) ::close(file.release());
        ::unlink(temp.c_str());
        return fail(error, std::move(text));
    };
    if (!writeAll(file.fd, bytes)) return abandon("cannot write", errno);
    if (durable && ::fsync(file.fd) != 0) return abandon("cannot flush", errno);
    // Closed before the rename, so an error that shows up only at close still leaves the old file
    // in place.
    if (::close(file.release()) != 0) return abandon("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("cannot replace", errno);
    if (!durable) return true;

    // The rename is only durable once the folder entry is on disk.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        return fail(error, describe("wrote but could not flush the folder of", target, errno));
    durableChangeDone();
    return true;
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error) {
    return writeWhole(target, bytes, error, true);
}

bool writeFileWhole(const std::filesystem::path& target, std::string_view bytes,
                    std::string* error) {
    return writeWhole(target, bytes, error, false);
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL means that the flag isn't supported, so it alone falls through to the two-step way;
    // other errors, EEXIST included, reach the caller in errno.
    if (errno != EINVAL) return false;
#endif
    // A system or file system without the flag: the check and the rename are two steps there.
    std::error_code ec;
    if (std::filesystem::exists(to, ec) || ec) {
        // Callers read the reason from errno, as Preferences::moveAside does to try its next name,
        // so this path has to set it too.
        errno = ec ? ec.value() : EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

namespace {
std::function<void()>& afterDurableChange() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void setAfterDurableChange(std::function<void()> hook) {
    afterDurableChange() = std::move(hook);
}

// Runs on the calling thread, and does nothing while no hook is set.
void durableChangeDone() {
    if (afterDurableChange()) afterDurableChange()();
}

std::optional<std::string> atomicTempTarget(std::string_view fileName) {
    if (fileName.size() < 2 + kTempSuffix.size() || fileName.front() != '.' ||
        !fileName.ends_with(kTempSuffix))
        return std::nullopt;
    std::string_view inner = fileName.substr(1, fileName.size() - 1 - kTempSuffix.size());
    // The target's own name may hold dots, so the last one is the divider: "preferences.json.42-0"
    // splits into "preferences.json" and "42-0". A dot at position 0 would leave no target name.
    size_t dot = inner.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    std::string_view unique = inner.substr(dot + 1);
    size_t dash = unique.find('-');
    if (dash == std::string_view::npos || !isDigits(unique.substr(0, dash)) ||
        !isDigits(unique.substr(dash + 1)))
        return std::nullopt;
    return std::string(inner.substr(0, dot));
}

}  // namespace sl
