#pragma once
// Shared by the targets that play content: a quiet log and, for each input, a fresh engine on
// the real content with an empty data folder on a memory-backed file system.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

class FuzzEngine {
  public:
    explicit FuzzEngine(const std::filesystem::path& content = SLIDELOCK_CONTENT_DIR) {
        const std::filesystem::path& base = scratchFolder();
        std::filesystem::remove_all(base / "files");
        sl::EngineOptions o;
        o.dataDir = base / "files";
        o.contentDir = content;
        engine = std::make_unique<sl::Engine>(o);
    }

    // One folder a process, on a memory-backed file system where there is one.
    static const std::filesystem::path& scratchFolder() {
        static const std::filesystem::path base = [] {
            sl::Log::setQuiet(true);
            std::filesystem::path shm = std::filesystem::is_directory("/dev/shm")
                                            ? "/dev/shm"
                                            : std::filesystem::temp_directory_path();
            std::string folder = (shm / "slidelock-fuzz-engine-XXXXXX").string();
            if (!::mkdtemp(folder.data())) std::abort();
            return std::filesystem::path(folder);
        }();
        return base;
    }

    std::unique_ptr<sl::Engine> engine;
};
