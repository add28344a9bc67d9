// Preferences: the app's preference store kept whole in memory, written through to SQLite.
//
// How a failing store is met, so that the game plays on and nothing stored is made worse:
// - damaged file (not a database, failed check): moved aside as "<file>.damaged-<UTC time>" with
//   its -wal/-shm files, and a fresh store started;
// - cannot be opened for writing (read-only folder, locked by another program, full disk): its
//   values are read from a lock-free snapshot, writes wait in memory and are retried;
// - cannot be read at all (a folder in its place, no access): the run keeps its values in memory
//   only and never writes to that file, since it would replace values it never loaded.
// Each case raises a StorageNotice.
//
// Writes made inside a frame are committed together at its end (by Save, which the line store calls
// each frame), or by the first call in a later frame, or at Close; outside the frame loop at once.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageNotice.h"

namespace fs {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRetryEvery = std::chrono::seconds(1);

// Raised once the store's lock is released: a reason why writes cannot be saved, or a text.
struct Notice {
  bool cannotSave;
  std::string text;
};

struct State {
  std::mutex mutex;
  bool open = false;
  unsigned generation = 0;
  std::string file;
  std::unique_ptr<PreferenceStore> store;  // open for writing; null while it cannot be
  bool mayWrite = true;                     // false: the file's values were never loaded
  PreferenceStore::Values cache;
  PreferenceStore::Changes pending;
  bool pendingDeleteAll = false;
  Clock::time_point nextTry{};
  int64_t deferredFrame = -1;  // the frame whose writes wait for its end; -1 when none do
  std::vector<Notice> notices;
};

State& S() {
  static State s;
  return s;
}

bool ExistsAsAnything(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string UtcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the damaged file (and its -wal/-shm companions) aside; returns the new name.
std::string MoveAside(const std::string& file) {
  std::string aside = file + ".damaged-" + UtcStamp();
  for (int n = 2; ExistsAsAnything(aside); ++n) aside = file + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  if (std::rename(file.c_str(), aside.c_str()) != 0)
    throw IOException("cannot move the damaged preference store '" + file + "' aside");
  for (const char* companion : {"-wal", "-shm"}) {
    std::string from = file + companion;
    if (ExistsAsAnything(from)) std::rename(from.c_str(), (aside + companion).c_str());
  }
  return aside;
}

void Notify(const Notice& n) {
  if (n.cannotSave) {
    StorageNotice::CannotSave(n.text);
  } else {
    StorageNotice::Raise(n.text);
  }
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

void StartFreshAfterDamage(State& s) {
  std::string aside = MoveAside(s.file);
  s.notices.push_back({false, "Saved preferences were damaged: kept as " + FileName(aside) + ", starting fresh"});
  s.store = std::make_unique<PreferenceStore>(s.file);
}

void Open(State& s) {
  s.open = true;
  s.generation = AppFolders::generation();
  s.store.reset();
  s.mayWrite = true;
  s.cache.clear();
  s.pending.clear();
  s.pendingDeleteAll = false;
  s.nextTry = {};
  try {
    s.file = AppFolders::preferencesFile();
  } catch (const IOException& e) {
    // No folder for the store: nothing was stored, so whatever this run writes is safe to keep trying.
    s.file.clear();
    s.notices.push_back({true, e.what()});
    s.nextTry = Clock::now() + kRetryEvery;
    return;
  }
  try {
    try {
      s.store = std::make_unique<PreferenceStore>(s.file);
    } catch (const DamagedStoreException&) {
      StartFreshAfterDamage(s);
    }
    s.cache = s.store->LoadAll();
    return;
  } catch (const IOException& e) {
    s.store.reset();
    s.notices.push_back({true, e.what()});
    s.nextTry = Clock::now() + kRetryEvery;
  }
  if (!ExistsAsAnything(s.file)) return;  // nothing stored yet: writes wait and are retried
  try {
    s.cache = PreferenceStore(s.file, true).LoadAll();
  } catch (const IOException&) {
    s.mayWrite = false;
    s.cache.clear();
  }
}

State& Opened(State& s) {
  if (!s.open || s.generation != AppFolders::generation()) Open(s);
  return s;
}

// Writes what waits; false when it still waits.
bool Flush(State& s, bool force) {
  if (s.pending.empty() && !s.pendingDeleteAll) {
    s.deferredFrame = -1;
    return true;
  }
  if (!s.mayWrite) return false;
  if (!force && Clock::now() < s.nextTry) return false;
  try {
    if (!s.store) {
      if (s.file.empty()) s.file = AppFolders::preferencesFile();
      try {
        s.store = std::make_unique<PreferenceStore>(s.file);
      } catch (const DamagedStoreException&) {
        StartFreshAfterDamage(s);
        s.pendingDeleteAll = true;  // the fresh store takes every value this run holds
        for (const auto& [k, v] : s.cache) s.pending[k] = v;
      }
    }
    try {
      s.store->Apply(s.pendingDeleteAll, s.pending);
    } catch (const DamagedStoreException&) {
      s.store.reset();
      StartFreshAfterDamage(s);
      s.store->Apply(true, [&] {
        PreferenceStore::Changes all;
        for (const auto& [k, v] : s.cache) all[k] = v;
        return all;
      }());
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
    s.deferredFrame = -1;
    return true;
  } catch (const IOException& e) {
    s.notices.push_back({true, e.what()});
    s.nextTry = Clock::now() + kRetryEvery;
    return false;
  }
}

// Runs `fn` on the opened state under the lock, then raises the notices it queued.
template <class Fn>
auto With(Fn fn) {
  State& s = S();
  std::vector<Notice> notices;
  struct Raise {
    std::vector<Notice>& n;
    ~Raise() {
      for (const auto& t : n) Notify(t);
    }
  } raise{notices};
  std::lock_guard<std::mutex> lock(s.mutex);
  struct Take {
    State& s;
    std::vector<Notice>& n;
    ~Take() { n.swap(s.notices); }
  } take{s, notices};
  State& opened = Opened(s);
  // Writes of an earlier frame go in before anything else happens.
  if (s.deferredFrame >= 0 && s.deferredFrame != Time::frameCount()) Flush(opened, false);
  return fn(opened);
}

// Writes made inside a frame wait for its end (Preferences::Save), so a burst costs one commit;
// outside the frame loop they are committed at once.
void Written(State& s) {
  if (World::HasCurrent() && World::Current().inFrame()) {
    if (s.deferredFrame < 0) s.deferredFrame = Time::frameCount();
    return;
  }
  Flush(s, false);
}

const PreferenceValue* Find(State& s, std::string_view key, PreferenceValue::Type type) {
  auto it = s.cache.find(key);
  return it != s.cache.end() && it->second.type == type ? &it->second : nullptr;
}

void Set(std::string_view key, PreferenceValue v) {
  With([&](State& s) {
    s.cache[std::string(key)] = v;
    s.pending[std::string(key)] = std::move(v);
    Written(s);
  });
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  return With([&](State& s) {
    auto* v = Find(s, key, PreferenceValue::Type::Int);
    return v ? v->i : defaultValue;
  });
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  return With([&](State& s) {
    auto* v = Find(s, key, PreferenceValue::Type::Float);
    return v ? v->f : defaultValue;
  });
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  return With([&](State& s) {
    auto* v = Find(s, key, PreferenceValue::Type::String);
    return v ? v->s : std::string(defaultValue);
  });
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, {PreferenceValue::Type::Int, value, 0, {}}); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, {PreferenceValue::Type::Float, 0, value, {}}); }
void Preferences::SetString(std::string_view key, std::string_view value) {
  Set(key, {PreferenceValue::Type::String, 0, 0, std::string(value)});
}

bool Preferences::HasKey(std::string_view key) {
  return With([&](State& s) { return s.cache.find(key) != s.cache.end(); });
}

void Preferences::DeleteKey(std::string_view key) {
  With([&](State& s) {
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return;
    s.cache.erase(it);
    s.pending[std::string(key)] = std::nullopt;
    Written(s);
  });
}

void Preferences::DeleteAll() {
  With([&](State& s) {
    s.cache.clear();
    s.pending.clear();
    s.pendingDeleteAll = true;
    Written(s);
  });
}

void Preferences::Save(bool now) {
  With([&](State& s) { Flush(s, now); });
}

bool Preferences::savePending() {
  return With([&](State& s) { return !s.pending.empty() || s.pendingDeleteAll; });
}

void Preferences::Close() {
  State& s = S();
  std::vector<Notice> notices;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.open) Flush(s, true);
    s.store.reset();
    s.cache.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
    s.deferredFrame = -1;
    s.open = false;
    notices.swap(s.notices);
  }
  for (const auto& t : notices) Notify(t);
}

}  // namespace fs
