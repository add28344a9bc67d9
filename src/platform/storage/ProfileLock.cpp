/*
 * Holds the profile for this process through a non-blocking flock, with the open descriptor in _fd
 * as the whole state: negative means nothing is held. Acquire opens the file, locks it and writes
 * its process id there, and a refused copy reads that id back to name the holder. Release, also
 * run by the destructor, closes the descriptor and may be called repeatedly.
 */
#include "platform/storage/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

namespace fs {

ProfileLock::~ProfileLock() { Release(); }

std::string ProfileLock::lockFile() {
  std::string prefs = AppFolders::preferencesFile();
  return prefs.substr(0, prefs.find_last_of('/')) + "/profile.lock";
}

ProfileLock::Result ProfileLock::Acquire(std::string& whyNot) {
  // A flock belongs to the open file description, so a second open here would collide with this
  // object's own lock and report InUse.
  Release();
  std::string path;
  try {
    path = lockFile();
  } catch (const IOException& e) {
    whyNot = e.what();
    return Result::Unavailable;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only profile still locks
  if (fd < 0) {
    whyNot = "cannot open the profile lock '" + path + "': " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because pread and close may overwrite errno.
    int err = errno;
    char pid[32] = {};
    ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    if (err == EWOULDBLOCK) {
      std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : "";
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      whyNot = "the profile is in use by another copy of the game" +
               (holder.empty() ? std::string() : " (process " + holder + ")");
      return Result::InUse;
    }
    whyNot = "cannot lock the profile '" + path + "': " + std::strerror(err);
    return Result::Unavailable;
  }
  std::string me = std::to_string(::getpid()) + "\n";
  // Truncating first keeps a shorter id clean: "678\n" written over "12345\n" would read
  // "678\n5\n". Failure is ignored, since the lock holds without the id, as on a read-only
  // descriptor.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, me.data(), me.size(), 0);
  _fd = fd;
  return Result::Held;
}

void ProfileLock::Release() {
  if (_fd < 0) return;
  ::close(_fd);  // drops the flock
  _fd = -1;
}

}  // namespace fs
