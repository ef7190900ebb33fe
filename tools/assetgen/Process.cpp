/*
 * Starts a child process with a pipe as its standard input, writes the input, closes the pipe and
 * waits for the exit status.
 */
#include "Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace assetgen {

namespace {

// write may accept fewer bytes than offered, so the loop carries on from done; an interrupted call
// is simply repeated. Empty data succeeds at once.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool runProgram(const std::vector<std::string>& argv, const std::string& input) {
    if (argv.empty()) return false;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the read end becomes standard input. Its copy of the write end must be closed
    // too, or it would hold its own input open and never see the end.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    std::vector<char*> args;
    // These pointers borrow from argv, and the list must end with a null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // Returns the error number itself, which is why strerror gets spawned and not errno.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    if (spawned != 0) {
        close(pipeFds[1]);
        std::fprintf(stderr, "assetgen: cannot start %s: %s\n", args[0], std::strerror(spawned));
        return false;
    }
    const bool fed = writeAll(pipeFds[1], input);
    // Must come before waitpid: a child that reads to the end of its input would otherwise wait
    // for us while we wait for it.
    close(pipeFds[1]);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    const bool ok = fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) std::fprintf(stderr, "assetgen: %s failed\n", args[0]);
    return ok;
}

} // namespace assetgen
