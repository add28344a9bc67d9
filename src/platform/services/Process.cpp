// Process spawning through posix_spawnp: no shell, argv passed as is.
#include "platform/services/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/Debug.h"

// POSIX leaves this declaration to the program; the child inherits the environment through it.
extern char** environ;

namespace fs {
namespace {

// Returns the child's pid, or -1 when nothing was started. A caller that gets a pid must pass it
// to Wait, or the ended child stays a zombie.
pid_t Spawn(const std::vector<std::string>& argv, bool quiet) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings in argv, which must stay unchanged until posix_spawnp returns;
  // the null after them marks the end of the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno, so rc is what strerror needs.
  if (rc != 0) {
    Debug::LogWarning("Could not start " + argv[0] + ": " + std::strerror(rc));
    return -1;
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal may interrupt the wait while the child still runs, so only other errors end the
    // loop.
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal has no exit status and gives -1, the same as one that never
  // started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv, true);
  // A pid of -1 must not reach Wait: waitpid would take it as any child and could reap another
  // caller's.
  if (pid < 0) return false;
  // A browser opener may linger; waiting on a side thread keeps it from staying a zombie.
  std::thread([pid] { Wait(pid); }).detach();
  return true;
}

int RunProcess(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv, true);
  return pid < 0 ? -1 : Wait(pid);
}

bool ProgramOnPath(const std::string& program) {
  if (program.empty()) return false;
  auto executable = [](const std::string& p) {
    struct stat st{};
    // Folders usually carry the execute bit too, hence the check for a regular file.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
  };
  if (program.find('/') != std::string::npos) return executable(program);
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= lets an empty last entry count as the current folder: "/usr/bin:" has 9 characters, and
  // the second round starts at 9 and tries ".".
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (executable(dir + "/" + program)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace fs
