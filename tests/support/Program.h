#pragma once
// The slidelock program run as a user runs it: its exit status and what it printed.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sl::test {

struct Outcome {
    int status = -1;     // -1 when a signal ended it
    std::string output;  // stdout and stderr
};

// The program started in `folder` with the environment changed by `env` (an empty value
// unsets), for a test that acts on it while it runs.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& folder,
                   const std::filesystem::path& program = SLIDELOCK_BINARY);
    ~RunningProgram();  // a program still running is killed
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Reads its output until `text` shows; false when the program ended first.
    bool waitFor(const std::string& text);
    void signal(int signal);
    // Whether it has ended, without waiting; its status is then the outcome's. Reads what it
    // has written so far, so a program polled this way never stalls on its output.
    bool ended();
    // Reads the rest of the output and waits for the end.
    Outcome finish();

  private:
    pid_t child_ = -1;
    int output_ = -1;
    Outcome run_;
};

// Runs the program to its end.
Outcome runProgram(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& folder,
                   const std::filesystem::path& program = SLIDELOCK_BINARY);

}  // namespace sl::test
