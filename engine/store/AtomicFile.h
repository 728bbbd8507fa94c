#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file beside the
// target (".<name>.<unique>.tmp", so nothing that lists data files ever takes it for data),
// is flushed to disk, renamed over the target and the folder is flushed, so a crash at any
// instant leaves either the old content or the new one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileRead.h"

namespace sl {

// False with a message naming the file and the system's reason on any failure; the target is
// then as it was and the temporary file is gone.
bool writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     std::string* error);

// As writeFileAtomic, a reader seeing the old file or the new one whole, but without waiting for
// the disk: after a crash of the system (not of the program) either may be there, or the new
// one empty. For what can be made again, such as a screenshot.
bool writeFileWhole(const std::filesystem::path& target, std::string_view bytes,
                    std::string* error);

// Renames `from` to `to` unless `to` exists; EEXIST in errno when it does.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Where files live in memory and a copy is kept elsewhere (the browser's storage), `hook` runs
// after each completed atomic write and each removal that must outlast the program, so the copy
// can follow. Nothing runs by default.
void setAfterDurableChange(std::function<void()> hook);
// Runs that hook; writers call it after a durable change made other than by writeFileAtomic.
void durableChangeDone();

// For a temporary file name left by writeFileAtomic (say by a crash), the name of the file it
// was meant to replace; nothing for any other name.
std::optional<std::string> atomicTempTarget(std::string_view fileName);

}  // namespace sl
