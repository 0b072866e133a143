// SPDX-License-Identifier: GPL-3.0-or-later
// A program started by a timing program: with VANTREL_EXIT_AFTER=<stage> in
// its environment (the stage it writes a mark at and ends), its standard
// output on a pipe and its warnings thrown away, timed from the spawn.
#pragma once

#include "BenchClock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class TBenchChild {
public:
    TBenchChild() = default;
    TBenchChild(const TBenchChild&) = delete;
    TBenchChild& operator=(const TBenchChild&) = delete;
    ~TBenchChild() { Wait(true); }

    // Starts `path`; false (and a line on the error output, from `who`) when
    // it cannot be started.
    bool Start(const std::string& path, const std::string& stage, const char* who)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The Qt warnings of each start would drown the report.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VANTREL_EXIT_AFTER=", 19) != 0) env.emplace_back(*e);
        env.push_back("VANTREL_EXIT_AFTER=" + stage);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string arg0 = path;
        char* argv[] = {arg0.data(), nullptr};

        started_ = Now();
        const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            pid_ = 0;
            std::fprintf(stderr, "%s: cannot start %s: %s\n", who, path.c_str(), std::strerror(rc));
            return false;
        }
        out_ = out[0];
        return true;
    }

    // Reads the standard output until `enough` says the text read so far is
    // enough, the output ends, or `limitMs` have passed since the start.
    // Returns true when `enough` said so or the output ended.
    bool Read(const std::function<bool(const std::string&)>& enough, double limitMs)
    {
        while (out_ >= 0) {
            if (enough && enough(text_)) return true;
            pollfd pfd{out_, POLLIN, 0};
            const int left = static_cast<int>(limitMs - (Now() - started_));
            if (left <= 0 || poll(&pfd, 1, left) <= 0) return false;
            char buf[512];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) {
                close(out_);
                out_ = -1;
                return true;
            }
            text_.append(buf, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Waits for the end, killing the program first when `kill`; true when
    // it ended of itself with code 0. `usage` gets its CPU time and memory.
    bool Wait(bool kill, rusage* usage = nullptr)
    {
        if (out_ >= 0) {
            close(out_);
            out_ = -1;
        }
        if (pid_ <= 0) return false;
        if (kill) ::kill(pid_, SIGKILL);
        int status = 0;
        rusage ignored{};
        while (wait4(pid_, &status, 0, usage ? usage : &ignored) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return !kill && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    double Started() const { return started_; }
    const std::string& Text() const { return text_; }

private:
    pid_t pid_ = 0;
    int out_ = -1;
    double started_ = 0;
    std::string text_;
};
