#pragma once
// Runs a program as a child process, as a player starts it, and measures what the player pays:
// the wall time from before the fork to its exit, and its peak resident size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;  // it exited with status 0
    double seconds = 0;
    double peakMB = 0;  // its largest resident set size, MB (10^6 bytes)
};

// The program named `name` in this benchmark's build folder (bench/ beside it, or the build
// folder above it), or $SLIDELOCK_BINARY for "slidelock".
inline std::filesystem::path sibling(const std::string& name) {
    if (const char* p = std::getenv("SLIDELOCK_BINARY"); p && name == "slidelock") return p;
    auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return std::filesystem::exists(here / name) ? here / name : here.parent_path() / name;
}

// Runs `argv` with its output discarded and `env` added to this process's environment (an
// empty value unsets the variable).
inline ChildRun runChild(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {}) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        for (const auto& [name, value] : env)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> a;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execv(a[0], a.data());
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMB = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
    return run;
}

}  // namespace bench
