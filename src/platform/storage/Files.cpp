/*
 * Wraps POSIX calls and std::filesystem and turns their errors into IOException; a failed stat or
 * folder flush goes unreported. The line functions are built on the byte functions: ReadAllLines
 * splits what ReadAllBytes returns, and WriteAllLines joins its lines and hands them to
 * WriteAllBytes. That one fills a temporary file through WriteFully, renames it and ends in
 * SyncFolder. No state is kept between calls.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs::Files {
namespace {

// Takes the error number as an argument because a close or unlink during clean-up may overwrite
// errno before the message is built.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw IOException(what + " '" + path + "': " + std::strerror(err));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d", so the result can be opened as
// a folder.
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void WriteFully(int fd, std::string_view bytes, const std::string& path) {
  // write may take fewer bytes than asked: of 10 bytes with 4 taken, the next round starts at the
  // fifth.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The rename itself is only durable once the folder's entry is on disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems refuse to open folders; the rename still happened
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadAllBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      Fail("cannot read", path, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::vector<std::string> ReadAllLines(const std::string& path) {
  std::string bytes = ReadAllBytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    // "a\n\nb" gives "a", "" and "b"; the last search finds no break, so end becomes 4 and start 5
    // ends the loop.
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(bytes, start, end - start);
    start = end + 1;
  }
  return lines;
}

void WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& l : lines) size += l.size() + 1;
  std::string bytes;
  bytes.reserve(size);
  for (const auto& l : lines) {
    bytes += l;
    bytes += '\n';
  }
  WriteAllBytes(path, bytes);
}

void WriteAllBytes(const std::string& path, std::string_view bytes) {
  const std::string folder = ParentOf(path);
  // Beside the target because rename cannot cross file systems. mkstemp replaces the six X's in
  // place, so tmp then holds the real name.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) Fail("cannot create a temporary file for", path, errno);
  try {
    // mkstemp makes the file 0600; keep the usual rights a plain create would give.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    WriteFully(fd, bytes, path);
    // Must come before the rename, or a power cut could leave the new name pointing at bytes that
    // never reached the disk.
    if (::fsync(fd) != 0) Fail("cannot flush", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  // Outside the try block because a descriptor must not be closed twice, even when close fails.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Fail("cannot close", path, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    Fail("cannot replace", path, err);
  }
  SyncFolder(folder);
}

void Create(const std::string& path) {
  if (Exists(path)) return;
  // Without O_TRUNC, a file that appears after the check above keeps its bytes.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) Fail("cannot create", path, errno);
  ::close(fd);
  SyncFolder(ParentOf(path));
}

void Delete(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
}

void SyncFolderOf(const std::string& path) { SyncFolder(ParentOf(path)); }

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return out;
    throw IOException("cannot list '" + folder + "': " + ec.message());
  }
  for (const auto& entry : it) {
    std::error_code typeEc;
    // The error code overload lets an entry whose type cannot be read be skipped instead of
    // throwing.
    if (entry.is_regular_file(typeEc)) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void CreateFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw IOException("cannot create folder '" + folder + "': " + ec.message());
}

}  // namespace fs::Files
