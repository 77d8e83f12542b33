/*
 * Starts, waits for and interrupts child programs for the tests through posix_spawn, waitpid and
 * kill, and covers processor affinity, FIFOs and folder access on POSIX. RunProcess and
 * RunInterrupted both go through Spawn and then have to reap the child themselves. Where POSIX has
 * no counterpart, the functions return a neutral value such as 0 or nullptr, so callers can use
 * the same interface on both platforms.
 */
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Process.h"

// POSIX leaves it to the program to declare this variable; Spawn hands it on so that the child
// inherits the environment.
extern char** environ;

namespace q907test::support {

const bool kWindows = false;
const char* const kExeSuffix = "";

unsigned long ProcessId() {
    return static_cast<unsigned long>(::getpid());
}

unsigned SystemCodePage() {
    return 0;
}

// Limits the calling thread to one processor until the last copy of the result is gone. A nullptr
// means that nothing was changed.
std::shared_ptr<void> OnOneProcessor() {
    auto was = std::make_shared<cpu_set_t>();
    if (::sched_getaffinity(0, sizeof *was, was.get()) != 0) return nullptr;
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        // Takes the first processor already allowed, for example 2 out of {2, 3}. Processor 0 may
        // lie outside the permitted set.
        if (CPU_ISSET(c, was.get())) {
            CPU_SET(c, &one);
            break;
        }
    }
    if (::sched_setaffinity(0, sizeof one, &one) != 0) return nullptr;
    // The deleter holds its own reference to the old mask, so the mask is still alive when it is
    // restored.
    return std::shared_ptr<void>(was.get(),
                                 [was](void*) { ::sched_setaffinity(0, sizeof *was, was.get()); });
}

bool MakeFifo(const std::filesystem::path& p) {
    return ::mkfifo(p.c_str(), 0600) == 0;
}

namespace {

// Starts the program with standard input empty and standard output and error into the files;
// its process id, 0 when it could not start.
pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
            const char* out, const char* err) {
    std::vector<std::string> strings{program.string()};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once the list of strings is complete; adding to it later could move
    // them. The strings must also outlive the posix_spawn call.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // Takes argv[0] as a path and does not search PATH. It reports failure by its return value,
    // not by errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

}  // namespace

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err) {
    const pid_t pid = Spawn(program, args, out.c_str(), err.c_str());
    if (pid == 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunInterrupted(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::function<bool()>& ready, int how) {
    const pid_t pid = Spawn(program, args, "/dev/null", "/dev/null");
    if (pid == 0) return -1;
    int status = 0;
    for (;;) {
        // Looks for the end of the child before asking ready(), so a program already reaped is
        // never signalled. The loop does not sleep, which keeps the delay between ready() and the
        // signal short.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return 0;
        if (done < 0) return -1;
        if (ready()) break;
    }
    ::kill(pid, how == 0 ? SIGTERM : SIGINT);
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // 1 only when the signal itself ended the program; one that handles the signal and exits
    // normally gives 0.
    return WIFSIGNALED(status) ? 1 : 0;
}

std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    return names;
}

bool RemoveEmptyFolder(const std::filesystem::path& dir) {
    return ::rmdir(dir.c_str()) == 0;
}

std::shared_ptr<void> HoldFile(const std::filesystem::path&, int) {
    return nullptr;
}

}  // namespace q907test::support
