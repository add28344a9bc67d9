/*
 * Keeps typed values in one SQLite table, a row per key holding a type number and the value. The
 * constructor opens and checks the file and prepares the statements; the public calls then lock
 * _mutex, bind, step and read, and a Reset guard readies the statement for its next use. Set and
 * Delete do the single-key writes, both for the public setters and for Apply, which wraps them in
 * a transaction. Fail and Exec raise DamagedStoreException for a broken file and IOException for
 * other SQLite errors. A snapshot prepares only the statement of LoadAll.
 */
#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

namespace fs {
namespace {

// Resets a statement and drops its bindings whatever way the call leaves.
struct Reset {
  sqlite3_stmt* s;
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

void BindKey(sqlite3_stmt* s, std::string_view key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// A file URI that opens without locks and without touching the -wal/-shm files.
std::string SnapshotUri(const std::string& file) {
  std::string uri = "file:";
  for (char c : file) {
    // Unescaped, these would start an escape, the query or the fragment. '#' is 0x23, so "/a#1"
    // becomes "file:/a%231?immutable=1".
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& file, bool snapshot) : _file(file) {
  int flags = snapshot ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = snapshot ? SnapshotUri(file) : file;
  if (sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
    // A failed open usually still returns a handle, which holds the message and has to be closed;
    // closing null does nothing.
    sqlite3_close(_db);
    _db = nullptr;
    throw IOException("cannot open the preference store '" + file + "': " + msg);
  }
  // The destructor does not run when a constructor throws, so the catch block below releases what
  // was opened.
  try {
    // Short: a store locked by another program must not hold a frame; the write is retried later.
    sqlite3_busy_timeout(_db, 100);
    if (!snapshot) {
      // WAL with FULL sync: a returned commit survives a crash or a power cut.
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=FULL");
    }
    // Opening alone does not prove that the file is a database. quick_check gives "ok" or the text
    // of a problem, which is copied because finalizing the statement frees it.
    sqlite3_stmt* check = Prepare("PRAGMA quick_check");
    std::string verdict;
    int rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("check");
    if (verdict != "ok") throw DamagedStoreException("preference store '" + file + "' is damaged: " + verdict);
    if (snapshot) {
      // A read-only file cannot be given the table, and preparing a query on a missing one fails.
      // _all then stays null and LoadAll returns nothing.
      sqlite3_stmt* has = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
      bool table = sqlite3_step(has) == SQLITE_ROW;
      sqlite3_finalize(has);
      if (table) _all = Prepare("SELECT key, type, value FROM prefs");
      return;
    }
    // The value column has no declared type, so SQLite stores integers, doubles and blobs without
    // converting them.
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    _get = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
    // Type and value change together: SetString over an int leaves type 2, and GetInt then gives
    // its default.
    _set = Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _has = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
    _all = Prepare("SELECT key, type, value FROM prefs");
  } catch (...) {
    for (sqlite3_stmt* s : {_get, _set, _has, _delete, _deleteAll, _all}) sqlite3_finalize(s);
    sqlite3_close(_db);
    throw;
  }
}

PreferenceStore::~PreferenceStore() {
  // Statements go first, since sqlite3_close refuses a connection that still has some.
  for (sqlite3_stmt* s : {_get, _set, _has, _delete, _deleteAll, _all}) sqlite3_finalize(s);
  sqlite3_close(_db);
}

void PreferenceStore::Fail(const std::string& what) {
  std::string msg = "preference store '" + _file + "': cannot " + what + ": " + sqlite3_errmsg(_db);
  if (IsDamage(sqlite3_errcode(_db))) throw DamagedStoreException(msg);
  throw IOException(msg);
}

void PreferenceStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = "preference store '" + _file + "': " + (err ? err : "unknown error");
    sqlite3_free(err);
    if (IsDamage(sqlite3_errcode(_db))) throw DamagedStoreException(msg);
    throw IOException(msg);
  }
}

sqlite3_stmt* PreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("prepare");
  return s;
}

void PreferenceStore::Step(sqlite3_stmt* s, const std::string& what) {
  if (!s) throw IOException("preference store '" + _file + "' is open read only");
  if (sqlite3_step(s) != SQLITE_DONE) Fail(what);
}

// Callers hold _mutex and create their Reset guard first; the row has to stay current until they
// have read column 1.
bool PreferenceStore::Find(std::string_view key, Type type) {
  BindKey(_get, key);
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) Fail("read");
  return sqlite3_column_int(_get, 0) == static_cast<int>(type);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Declared after the lock, so it is destroyed first and the statement is reset while _mutex is
  // still held.
  Reset r{_get};
  return Find(key, Type::Int) ? sqlite3_column_int(_get, 1) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_get};
  return Find(key, Type::Float) ? static_cast<float>(sqlite3_column_double(_get, 1)) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_get};
  if (!Find(key, Type::String)) return std::string(defaultValue);
  // Null for a zero-length blob, hence the empty string below.
  const void* bytes = sqlite3_column_blob(_get, 1);
  int size = sqlite3_column_bytes(_get, 1);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

void PreferenceStore::BindValue(const PreferenceValue& v) {
  // The enum's numbers are stored in the file, so renumbering them would misread existing rows.
  sqlite3_bind_int(_set, 2, static_cast<int>(v.type));
  switch (v.type) {
    case Type::Int: sqlite3_bind_int(_set, 3, v.i); break;
    // A finite float fits a double exactly, so the cast back in GetFloat returns the same value.
    case Type::Float: sqlite3_bind_double(_set, 3, v.f); break;
    case Type::String:
      // A blob keeps every byte as given, valid UTF-8 or not.
      sqlite3_bind_blob(_set, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
      break;
  }
}

// Takes no lock: the setters and Apply already hold _mutex, which one thread cannot lock twice.
void PreferenceStore::Set(std::string_view key, const PreferenceValue& value) {
  if (!_set) throw IOException("preference store '" + _file + "' is open read only");
  Reset r{_set};
  BindKey(_set, key);
  BindValue(value);
  Step(_set, "write '" + std::string(key) + "'");
}

void PreferenceStore::Delete(std::string_view key) {
  if (!_delete) throw IOException("preference store '" + _file + "' is open read only");
  Reset r{_delete};
  BindKey(_delete, key);
  // Deleting a key that does not exist also ends in SQLITE_DONE, so it is no error.
  Step(_delete, "delete '" + std::string(key) + "'");
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard<std::mutex> lock(_mutex);
  Set(key, {Type::Int, value, 0, {}});
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  std::lock_guard<std::mutex> lock(_mutex);
  Set(key, {Type::Float, 0, value, {}});
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(_mutex);
  Set(key, {Type::String, 0, 0, std::string(value)});
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_has};
  BindKey(_has, key);
  int rc = sqlite3_step(_has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  // Ignores the type, so a key can exist while GetInt still gives its default.
  return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(_mutex);
  Delete(key);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_deleteAll};
  Step(_deleteAll, "delete every key");
}

PreferenceStore::Values PreferenceStore::LoadAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  Values out;
  if (!_all) return out;  // a snapshot of a file that never held a value
  Reset r{_all};
  for (;;) {
    int rc = sqlite3_step(_all);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) Fail("read");
    PreferenceValue v;
    int type = sqlite3_column_int(_all, 1);
    if (type < 0 || type > 2) continue;  // not a value this store writes
    v.type = static_cast<Type>(type);
    if (v.type == Type::Int) v.i = sqlite3_column_int(_all, 2);
    if (v.type == Type::Float) v.f = static_cast<float>(sqlite3_column_double(_all, 2));
    if (v.type == Type::String) {
      const void* bytes = sqlite3_column_blob(_all, 2);
      int size = sqlite3_column_bytes(_all, 2);
      if (bytes) v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
    }
    const void* k = sqlite3_column_blob(_all, 0);
    out.emplace(std::string(k ? static_cast<const char*>(k) : "", static_cast<size_t>(sqlite3_column_bytes(_all, 0))),
                std::move(v));
  }
  return out;
}

void PreferenceStore::Apply(bool deleteAllFirst, const Changes& changes) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_set) throw IOException("preference store '" + _file + "' is open read only");
  // Takes the write lock at the start, so a store locked elsewhere fails before a change is made.
  // It stands outside the try block because there is nothing to roll back yet.
  Exec("BEGIN IMMEDIATE");
  try {
    if (deleteAllFirst) {
      Reset r{_deleteAll};
      Step(_deleteAll, "delete every key");
    }
    for (const auto& [key, value] : changes) {
      if (value) {
        Set(key, *value);
      } else {
        Delete(key);
      }
    }
    Exec("COMMIT");
  } catch (...) {
    // Called directly because an exception from Exec would replace the one being handled. Its
    // result is ignored, as SQLite may already have rolled back on its own.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace fs
