/*
 * Starts a program by fork and execve, with its output coming back through a pipe. waitFor, ended
 * and finish all append to the same run_.output, so text read by one is seen by the others. child_
 * and output_ turn -1 once the child is reaped or the pipe closed, which lets these calls follow
 * one another in any order.
 */
#include "tests/support/Program.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

extern char** environ;

namespace sl::test {

RunningProgram::RunningProgram(const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& program) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Inherited entries that env names are dropped, compared up to the equals sign: HOME=/root
        // is looked up as HOME. An empty value is then not added back below, which unsets the
        // name.
        if (!env.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (auto& [name, value] : env)
        if (!value.empty()) environment.push_back(name + "=" + value);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());

    int out[2];
    // Without a pipe nothing starts: ended gives true and finish a status of -1.
    if (pipe(out) != 0) return;
    child_ = fork();
    if (child_ == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        // _exit skips the exit handlers and stream buffers copied from the test process. A
        // relative program path is resolved after this change of folder.
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        for (auto& s : environment) e.push_back(s.data());
        a.push_back(nullptr);
        e.push_back(nullptr);
        execve(a[0], a.data(), e.data());
        _exit(127);
    }
    // The parent must drop its write end, or its reads would never see end of file.
    close(out[1]);
    output_ = out[0];
}

RunningProgram::~RunningProgram() {
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        // Reaps the killed child so that no zombie stays behind.
        finish();
    }
    if (output_ >= 0) close(output_);
}

bool RunningProgram::waitFor(const std::string& text) {
    char buffer[4096];
    // Searches all output so far, so text split between two reads is found and text already read
    // returns at once.
    while (run_.output.find(text) == std::string::npos) {
        ssize_t n = output_ < 0 ? 0 : read(output_, buffer, sizeof buffer);
        if (n <= 0) return false;
        run_.output.append(buffer, n);
    }
    return true;
}

void RunningProgram::signal(int signal) {
    if (child_ > 0) ::kill(child_, signal);
}

bool RunningProgram::ended() {
    // What it has written so far is read first: a full pipe would stall it before its end.
    char buffer[4096];
    pollfd ready{output_, POLLIN, 0};
    while (output_ >= 0 && ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) break;
        run_.output.append(buffer, n);
    }
    if (child_ <= 0) return true;
    int status = 0;
    // WNOHANG gives 0 while the child still runs.
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    // Once reaped, the process id may be given to another process, which signal and the destructor
    // must not hit.
    child_ = -1;
    run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

Outcome RunningProgram::finish() {
    char buffer[4096];
    if (output_ >= 0) {
        // Drained before waitpid, because a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;)
            run_.output.append(buffer, n);
        close(output_);
        output_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
        run_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run_;
}

Outcome runProgram(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env,
                   const std::filesystem::path& folder, const std::filesystem::path& program) {
    return RunningProgram(args, env, folder, program).finish();
}

}  // namespace sl::test
