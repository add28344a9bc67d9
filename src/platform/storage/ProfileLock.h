// ProfileLock: one running copy per profile. Two copies on one profile would each keep the stores in
// memory and overwrite each other's writes, so the second copy is refused at start.
//
// An exclusive flock on "profile.lock" beside the preference store (not in the data folder, whose
// files "Delete all data" removes). The lock goes with the process, however it ends.
#pragma once

#include <string>

namespace fs {

class ProfileLock {
 public:
  ProfileLock() = default;
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  enum class Result {
    Held,        // this process has the profile
    InUse,       // another process holds it; `whyNot` says so, naming that process when known
    Unavailable  // no lock file can be made (a read-only profile): nothing can be saved anyway
  };
  // Takes the lock of the current folders.
  Result Acquire(std::string& whyNot);
  void Release();
  bool held() const { return _fd >= 0; }

  static std::string lockFile();

 private:
  int _fd = -1;
};

}  // namespace fs
