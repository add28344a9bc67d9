#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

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

}  // namespace

PreferenceStore::PreferenceStore(const std::string& file) : _file(file) {
  if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw IOException("cannot open the preference store '" + file + "': " + msg);
  }
  try {
    sqlite3_busy_timeout(_db, 5000);
    // WAL with FULL sync: a returned commit survives a crash or a power cut.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    _get = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
    _set = Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _has = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
  } catch (...) {
    for (sqlite3_stmt* s : {_get, _set, _has, _delete, _deleteAll}) sqlite3_finalize(s);
    sqlite3_close(_db);
    throw;
  }
}

PreferenceStore::~PreferenceStore() {
  for (sqlite3_stmt* s : {_get, _set, _has, _delete, _deleteAll}) sqlite3_finalize(s);
  sqlite3_close(_db);
}

void PreferenceStore::Fail(const std::string& what) {
  throw IOException("preference store '" + _file + "': cannot " + what + ": " + sqlite3_errmsg(_db));
}

void PreferenceStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw IOException("preference store '" + _file + "': " + msg);
  }
}

sqlite3_stmt* PreferenceStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("prepare");
  return s;
}

bool PreferenceStore::Find(std::string_view key, Type type) {
  BindKey(_get, key);
  int rc = sqlite3_step(_get);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) Fail("read");
  return sqlite3_column_int(_get, 0) == static_cast<int>(type);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard<std::mutex> lock(_mutex);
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
  const void* bytes = sqlite3_column_blob(_get, 1);
  int size = sqlite3_column_bytes(_get, 1);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

void PreferenceStore::Set(std::string_view key, Type type, const void* value) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_set};
  BindKey(_set, key);
  sqlite3_bind_int(_set, 2, static_cast<int>(type));
  switch (type) {
    case Type::Int: sqlite3_bind_int(_set, 3, *static_cast<const int*>(value)); break;
    case Type::Float: sqlite3_bind_double(_set, 3, *static_cast<const float*>(value)); break;
    case Type::String: {
      auto* s = static_cast<const std::string_view*>(value);
      // A blob keeps every byte as given, valid UTF-8 or not.
      sqlite3_bind_blob(_set, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      break;
    }
  }
  if (sqlite3_step(_set) != SQLITE_DONE) Fail("write '" + std::string(key) + "'");
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, Type::Int, &value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, Type::Float, &value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, Type::String, &value); }

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_has};
  BindKey(_has, key);
  int rc = sqlite3_step(_has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_delete};
  BindKey(_delete, key);
  if (sqlite3_step(_delete) != SQLITE_DONE) Fail("delete '" + std::string(key) + "'");
}

void PreferenceStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  Reset r{_deleteAll};
  if (sqlite3_step(_deleteAll) != SQLITE_DONE) Fail("delete every key");
}

PreferenceStore& Preferences::Store() {
  std::lock_guard<std::mutex> lock(s_mutex);
  unsigned generation = AppFolders::generation();
  if (!s_store || s_generation != generation) {
    s_store.reset();
    s_store = std::make_unique<PreferenceStore>(AppFolders::preferencesFile());
    s_generation = generation;
  }
  return *s_store;
}

void Preferences::Close() {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_store.reset();
}

}  // namespace fs
