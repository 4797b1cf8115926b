/*
 * Starts a fresh copy of the running executable and collects what it writes to standard output. It
 * can also pull key=value numbers out of such output, and read or lower this process's resident
 * memory. In RunSelf the order matters: the pipe is created before spawning, the parent closes its
 * write end right after posix_spawn so reading sees end of file when the child exits, and the
 * child is reaped only after the read loop drains the pipe.
 */
#include "Processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

extern char** environ;

namespace quenbrook::bench {

namespace {

// Ties file-action init and destroy to a scope, so every throw after creation still frees the
// actions.
class SpawnActions {
public:
    SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Returns the number in kilobytes after "field:", throwing when the field is absent.
std::size_t StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            return std::stoul(line.substr(prefix.size()));
        }
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

std::string RunSelf(const std::vector<std::string>& arguments) {
    int output[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the dup2 copy onto standard output
    // survives exec, since dup2 clears the flag on the copy.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    SpawnActions actions;
    ::posix_spawn_file_actions_adddup2(actions.Get(), output[1], STDOUT_FILENO);

    // /proc/self/exe names this same executable, serving as both the spawned path and argv[0].
    std::string self = "/proc/self/exe";
    std::vector<char*> argv;
    argv.push_back(self.data());
    // argv needs non-const char*, so it points into local copies that outlive the spawn.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The write end is closed in the parent whatever the result, or the read loop below would
    // never see end of file.
    const int spawned =
        ::posix_spawn(&pid, self.c_str(), actions.Get(), nullptr, argv.data(), environ);
    ::close(output[1]);
    // posix_spawn returns its error number instead of setting errno, hence `spawned` in the thrown
    // error.
    if (spawned != 0) {
        ::close(output[0]);
        throw std::system_error(spawned, std::generic_category(), "posix_spawn");
    }
    std::string text;
    char buffer[4096];
    // Reads until end of file, retrying on EINTR; any other read error also ends the loop with the
    // text gathered so far.
    for (;;) {
        const ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    // Retries on EINTR so the child is always reaped before its status is checked.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal or a nonzero exit throws, naming the first argument and carrying the
    // output so far.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("child '" + (arguments.empty() ? "" : arguments.front()) +
                                 "' failed: " + text);
    }
    return text;
}

double FieldOf(const std::string& output, const std::string& key) {
    const std::string marker = key + "=";
    // Looks for "key=" at the start of the text or just after a space or newline.
    std::size_t at = output.find(marker);
    // A match inside a longer key ("x_key=") does not count.
    while (at != std::string::npos && at != 0 && output[at - 1] != ' ' && output[at - 1] != '\n') {
        at = output.find(marker, at + 1);
    }
    if (at == std::string::npos) {
        throw std::runtime_error("no " + key + " in: " + output);
    }
    // stod reads from just after '=' and stops at the first character that is not part of a
    // number: for "a=1 extra_bytes=42\n" and key extra_bytes this yields 42.
    return std::stod(output.substr(at + marker.size()));
}

// The kilobyte fields of /proc/self/status, scaled to bytes.
std::size_t ResidentBytes() {
    return StatusKilobytes("VmRSS") * 1024;
}

std::size_t PeakResidentBytes() {
    return StatusKilobytes("VmHWM") * 1024;
}

bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    // Flushed so that a refused write is visible to good().
    clear << "5" << std::flush;
    return clear.good();
}

}  // namespace quenbrook::bench
