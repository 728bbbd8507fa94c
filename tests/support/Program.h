#pragma once
// The slidelock program run as a user runs it: its exit status and what it printed.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sl::test {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the program in `folder` with the environment changed by `env` (an empty value unsets).
Outcome runProgram(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& folder,
                   const std::filesystem::path& program = SLIDELOCK_BINARY);

}  // namespace sl::test
