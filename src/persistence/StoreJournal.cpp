/*
 * Queues store changes as text lines in memory and writes them to a log file in batches, each
 * closed by an end line carrying a record count and a hash. Reading uses the same format in
 * reverse: records are held back until their end line matches, so a half-written batch yields
 * nothing. Writer and reader share the number, hash and word helpers, so a change of format has to
 * be made on both sides. The position where the last whole batch ends, as found by reading, is
 * what Resume needs before the first Commit on an existing journal.
 */
#include "persistence/StoreJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/storage/Files.h"

namespace fs {
namespace {

// Journals on disk hold hashes made from these two values; with others, Read would refuse their
// batches.
constexpr uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Takes the running hash, so hashing pieces one after another gives the same result as hashing
// them joined.
uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
  return h;
}

// Always 16 digits, padded with zeros: 255 gives "00000000000000ff". ParseRecord relies on that
// width for Mark records.
std::string Hex(uint64_t v) {
  char buf[17];
  static constexpr char digits[] = "0123456789abcdef";
  for (int i = 15; i >= 0; --i, v >>= 4) buf[i] = digits[v & 15];
  buf[16] = 0;
  return buf;
}

bool ParseNumber(std::string_view s, long long& out) {
  // Eighteen digits stay below 10^18, which fits a long long, so the value cannot overflow.
  if (s.empty() || s.size() > 18) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed: "12x" fails, and so does "-1" because of its sign.
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Splits off the next blank-separated word.
std::string_view Word(std::string_view& rest) {
  size_t sp = rest.find(' ');
  std::string_view w = rest.substr(0, sp);
  rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
  return w;
}

// Fields are split at single blanks and the stored line comes last, so it may hold blanks itself:
// "P a.txt 3 x y" gives file "a.txt", n 3 and text "x y". File names must therefore contain no
// blank, and neither names nor lines a newline.
bool ParseRecord(std::string_view line, StoreJournal::Op& op) {
  if (line.size() < 3 || line[1] != ' ') return false;
  std::string_view rest = line.substr(2);
  using K = StoreJournal::Op::Kind;
  op = {};
  switch (line[0]) {
    case 'N': op.kind = K::NewFile; op.file = rest; return !op.file.empty();
    case 'A': op.kind = K::Add; break;
    case 'P': op.kind = K::Put; break;
    case 'D': op.kind = K::Del; break;
    case 'M': op.kind = K::Mark; break;
    default: return false;
  }
  op.file = Word(rest);
  if (op.file.empty()) return false;
  if (op.kind == K::Add) {
    op.text = rest;
    return true;
  }
  // Del takes all that remains as its number, so trailing text after the index makes the record
  // fail.
  std::string_view number = op.kind == K::Put ? Word(rest) : (op.kind == K::Del ? rest : Word(rest));
  if (!ParseNumber(number, op.n)) return false;
  if (op.kind == K::Put || op.kind == K::Mark) op.text = rest;
  return op.kind != K::Mark || op.text.size() == 16;
}

}  // namespace

// Records still queued are dropped, not written; whoever needs them must call Commit first.
StoreJournal::~StoreJournal() { Discard(); }

void StoreJournal::Resume(std::string path, uint64_t wholeBytes) {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _path = std::move(path);
  _committed = _allocated = wholeBytes;
  _torn = false;
  struct stat st {};
  if (::stat(_path.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_size) <= wholeBytes) return;
  // What follows the last whole batch (a torn batch, reserved space) never counts; it goes, so
  // that no later batch can be read together with it.
  if (::truncate(_path.c_str(), static_cast<off_t>(wholeBytes)) != 0) _torn = true;
}

void StoreJournal::NewFile(const std::string& file) {
  _queued += "N " + file + "\n";
  ++_queuedCount;
}
void StoreJournal::Add(const std::string& file, const std::string& line) {
  _queued.append("A ").append(file).append(" ").append(line).append("\n");
  ++_queuedCount;
}
void StoreJournal::Put(const std::string& file, long long n, const std::string& line) {
  _queued.append("P ").append(file).append(" ").append(std::to_string(n)).append(" ").append(line).append("\n");
  ++_queuedCount;
}
void StoreJournal::Del(const std::string& file, long long n) {
  _queued.append("D ").append(file).append(" ").append(std::to_string(n)).append("\n");
  ++_queuedCount;
}
void StoreJournal::Mark(const std::string& file, long long size, const std::string& hash) {
  _queued.append("M ").append(file).append(" ").append(std::to_string(size)).append(" ").append(hash).append("\n");
  ++_queuedCount;
}

bool StoreJournal::Open(std::string& error) {
  if (_fd >= 0) return true;
  // Neither O_TRUNC nor O_APPEND: earlier batches must survive the opening, and on Linux O_APPEND
  // would make pwrite ignore its offset.
  _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (_fd < 0) {
    error = "cannot open '" + _path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

bool StoreJournal::Commit(std::string& error) {
  if (_queued.empty()) return true;
  if (_torn) {
    error = "'" + _path + "' holds a torn batch that could not be removed";
    return false;
  }
  if (!Open(error)) return false;
  std::string batch = _queued;
  // The hash covers the queued records with their newlines, but not the end line itself.
  batch += "E " + std::to_string(_queuedCount) + " " + Hex(Fnv(kFnvOffset, _queued)) + "\n";
  const uint64_t end = _committed + batch.size();
  // With 65000 bytes committed and a batch of 1000, end is 66000 and the reservation is rounded up
  // to 131072.
  if (end > _allocated) {
    // Space reserved ahead: a commit then writes inside the file without changing its size, and
    // its flush has no file size to write (as a reused SQLite write-ahead log).
    uint64_t want = (end + kReserveBytes - 1) / kReserveBytes * kReserveBytes;
    // A refused reservation is no error: the write below then extends the file itself, and the
    // next commit tries again.
    if (::posix_fallocate(_fd, 0, static_cast<off_t>(want)) == 0) _allocated = want;
  }
  // Written at the end of the last whole batch: a failed, partial write is written over next time.
  for (size_t done = 0; done < batch.size();) {
    ssize_t n = ::pwrite(_fd, batch.data() + done, batch.size() - done, static_cast<off_t>(_committed + done));
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) {
      error = "cannot write '" + _path + "': " + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Moved only once every byte is written; an earlier return leaves offset and queue as they were,
  // so the next Commit starts at the same place.
  _committed = end;
  _queued.clear();
  _queuedCount = 0;
  if (::fdatasync(_fd) != 0) {
    // The batch is in the file and counts when replayed, so it is not written again.
    error = "cannot flush '" + _path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

// The next Commit finds its end beyond _allocated and reserves afresh.
void StoreJournal::ReleaseReserve() {
  if (_fd < 0 || _allocated <= _committed) return;
  if (::ftruncate(_fd, static_cast<off_t>(_committed)) == 0) _allocated = _committed;
}

bool StoreJournal::Clear(std::string& error) {
  // Removed rather than emptied, so that the folder at rest holds the store files only.
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  if (!Files::Exists(_path)) return true;  // a read-only folder refuses even to delete a missing file
  try {
    Files::Delete(_path);
    Files::SyncFolderOf(_path);
  } catch (const IOException& e) {
    error = e.what();
    return false;
  }
  // The next Commit creates the file again and writes from offset 0. Queued records are kept and
  // go into that new journal.
  _committed = _allocated = 0;
  _torn = false;
  return true;
}

// The file on disk is left as it is; only the descriptor and the state in memory go.
void StoreJournal::Discard() {
  _queued.clear();
  _queuedCount = 0;
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _committed = _allocated = 0;
  _torn = false;
}

std::vector<StoreJournal::Op> StoreJournal::Read(const std::string& path, std::string& problem, uint64_t& wholeBytes) {
  std::vector<Op> out;
  wholeBytes = 0;
  if (!Files::Exists(path)) return out;
  std::string bytes = Files::ReadAllBytes(path);
  std::vector<Op> batch;
  uint64_t hash = kFnvOffset;
  size_t at = 0;
  while (at < bytes.size()) {
    // Only zeros up to the very end count as reserve; zeros followed by other bytes are read as a
    // record and refused.
    if (bytes.find_first_not_of('\0', at) == std::string::npos) break;  // reserved space, never written
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) {
      problem = "the last batch is torn";
      break;
    }
    std::string_view line(bytes.data() + at, end - at);
    at = end + 1;
    if (line[0] == 'E') {
      std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view();
      long long count = -1;
      // The order of these tests matters: Word(rest) cuts off the count, so that rest is the hash
      // alone when it is compared.
      if (line.size() < 2 || line[1] != ' ' || !ParseNumber(Word(rest), count) ||
          count != static_cast<long long>(batch.size()) || rest != Hex(hash)) {
        problem = "a batch does not match its end line";
        return out;
      }
      for (auto& op : batch) out.push_back(std::move(op));
      // Advanced only here, so it never points into a batch that was refused.
      wholeBytes = at;
      batch.clear();
      hash = kFnvOffset;
      continue;
    }
    Op op;
    if (!ParseRecord(line, op)) {
      problem = "a record does not read";
      return out;
    }
    // The newline cut off above is hashed again, because Commit hashed it too.
    hash = Fnv(Fnv(hash, line), "\n");
    batch.push_back(std::move(op));
  }
  if (!batch.empty() && problem.empty()) problem = "the last batch has no end line";
  return out;
}

// Lines "ab" and "c" give size 5, one newline counted for each.
std::string StoreJournal::ContentHash(const std::vector<std::string>& lines, uint64_t& size) {
  uint64_t h = kFnvOffset;
  size = 0;
  for (const auto& l : lines) {
    h = Fnv(Fnv(h, l), "\n");
    size += l.size() + 1;
  }
  return Hex(h);
}

}  // namespace fs
