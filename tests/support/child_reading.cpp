/*
 * Forks a child that writes into a pipe while the parent gathers its output, exit and resource
 * use. LimitProcessorTime runs in the child before its work; Collect runs in the parent.
 * ReadInChild replaces the child with a program, whereas RunInChild calls a function in the forked
 * copy.
 */
#include "support/child_reading.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

void LimitProcessorTime(int seconds) {
    const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds)};
    setrlimit(RLIMIT_CPU, &cpu);
}

// What the child wrote into `fd` until it ended, and how it ended.
Reading Collect(pid_t child, int fd) {
    Reading reading;
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would
    // otherwise block and never exit.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reading.said.append(buffer, static_cast<size_t>(n));
    close(fd);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, not a total over earlier ones.
    wait4(child, &status, 0, &usage);
    reading.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    reading.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    reading.peakKb = usage.ru_maxrss;
    reading.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    while (!reading.said.empty() && reading.said.back() == '\n') reading.said.pop_back();
    return reading;
}

}  // namespace

Reading ReadInChild(const std::string& program, const std::vector<std::string>& arguments, int cpuLimitSeconds) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        LimitProcessorTime(cpuLimitSeconds);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this end open, Collect would never see the end of the output.
    close(out[1]);
    return Collect(child, out[0]);
}

Reading RunInChild(const std::function<int(std::string&)>& body, int cpuLimitSeconds) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        LimitProcessorTime(cpuLimitSeconds);
        close(out[0]);
        std::string said;
        const int code = body(said);
        // write may take only part of the text, so the loop continues from where it stopped.
        for (size_t at = 0; at < said.size();) {
            const ssize_t n = write(out[1], said.data() + at, said.size() - at);
            if (n <= 0) _exit(126);
            at += static_cast<size_t>(n);
        }
        _exit(code);
    }
    close(out[1]);
    return Collect(child, out[0]);
}

}  // namespace testsupport
