// StoreJournal: the line store's write-ahead journal, "store_journal.log" in the app data folder.
// A write to the store costs a few bytes queued in memory; once per frame the queued records are
// appended as one batch and flushed (Commit). Between frames, at pause and at quit, the store
// rewrites the files the journal touched and empties it; after a crash, loading replays it.
//
// One record per line, each naming a store file by its name inside the data folder:
//   N <file>              a new, empty store file
//   A <file> <line>       append a line
//   P <file> <n> <line>   replace line n (0-based)
//   D <file> <n>          remove line n
//   M <file> <size> <hash> the file is about to be rewritten to content with this size and hash
//   E <count> <hash>      ends a batch of <count> records whose bytes have this hash
// Only whole batches count: a torn or damaged batch, and everything after it, is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fs {

class StoreJournal {
 public:
  struct Op {
    enum class Kind : char { NewFile = 'N', Add = 'A', Put = 'P', Del = 'D', Mark = 'M' } kind;
    std::string file;
    long long n = 0;        // line index (P, D) or content size (M)
    std::string text;       // the line (A, P) or the content hash (M)
  };

  static constexpr const char* kFileName = "store_journal.log";

  StoreJournal() = default;
  ~StoreJournal();
  // A copy starts empty and unopened: copies of a store component never become the live store.
  StoreJournal(const StoreJournal&) {}
  StoreJournal& operator=(const StoreJournal&) = delete;

  // Commits go to `path` after its first `wholeBytes` (where Read found its last whole batch to
  // end; 0 for a new journal); what follows them is cut off. Queued records stay queued.
  void Resume(std::string path, uint64_t wholeBytes);
  const std::string& path() const { return _path; }

  void NewFile(const std::string& file);
  void Add(const std::string& file, const std::string& line);
  void Put(const std::string& file, long long n, const std::string& line);
  void Del(const std::string& file, long long n);
  void Mark(const std::string& file, long long size, const std::string& hash);
  bool hasQueued() const { return !_queued.empty(); }

  // Appends the queued records as one batch and flushes it to disk. On failure the records stay
  // queued, `error` says why, and false is returned.
  bool Commit(std::string& error);
  // Bytes committed since the journal was last removed.
  uint64_t committedBytes() const { return _committed; }
  // Gives back the space reserved ahead (before the store rewrites its files on a disk that may be
  // nearly full).
  void ReleaseReserve();
  // Removes the journal from disk (after the files were rewritten). False with `error` on failure.
  bool Clear(std::string& error);
  // Drops the queue and closes the file (its files are about to be deleted).
  void Discard();

  // The records of the whole batches in a journal file (none when it is missing); `problem` tells
  // why reading stopped early, `wholeBytes` where the last whole batch ends.
  static std::vector<Op> Read(const std::string& path, std::string& problem, uint64_t& wholeBytes);
  // Hash of a file's content as WriteAllLines writes it (each line followed by '\n').
  static std::string ContentHash(const std::vector<std::string>& lines, uint64_t& size);

 private:
  bool Open(std::string& error);

  std::string _path;
  std::string _queued;
  int _queuedCount = 0;
  int _fd = -1;
  static constexpr uint64_t kReserveBytes = 64 * 1024;
  uint64_t _committed = 0;  // where the next batch goes
  uint64_t _allocated = 0;  // bytes of the file reserved so far
  bool _torn = false;  // bytes after the last whole batch could not be cut off: no commit may follow them
};

}  // namespace fs
