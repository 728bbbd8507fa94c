#pragma once
// A data folder of its own for each benchmark run, removed afterwards.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace bench {

struct TempData {
    TempData() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("slidelock-bench-" + std::to_string(rd()));
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;
    std::filesystem::path path;
};

}  // namespace bench
