#pragma once
// Whole-file reads of files a user or another program may have put anything in place of.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace sl {

// The whole content, or nothing with a message (a missing file is an error too: callers that
// treat absence as normal check for it first). Only a regular file is read (a FIFO or a device
// in its place could block or never end), and only up to `maxBytes`.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace sl
