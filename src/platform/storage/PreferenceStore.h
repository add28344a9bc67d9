// The preference store: int, float and string values by key in an SQLite file. A value read with
// another type than it was written with gives the caller's default. Keys and values only ever
// travel as bound parameters.
//
// `PreferenceStore` is one open SQLite file; its failures raise IOException (DamagedStoreException
// when the file is not a sound database). `Preferences` is the app's store at
// AppFolders::preferencesFile(): it keeps every value in memory, so a store that cannot be read or
// written never stops the game (see Preferences.cpp).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Files.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fs {

struct DamagedStoreException : IOException {
  using IOException::IOException;
};

struct PreferenceValue {
  enum class Type : int { Int = 0, Float = 1, String = 2 };
  Type type = Type::Int;
  int i = 0;
  float f = 0;
  std::string s;
  friend bool operator==(const PreferenceValue&, const PreferenceValue&) = default;
};

class PreferenceStore {
 public:
  using Values = std::map<std::string, PreferenceValue, std::less<>>;
  // A key mapped to nullopt is deleted.
  using Changes = std::map<std::string, std::optional<PreferenceValue>, std::less<>>;

  // Opens (creating when missing) and checks the file. `snapshot`: read only, without taking the
  // file's locks or writing anything beside it (for a folder that cannot be written).
  explicit PreferenceStore(const std::string& file, bool snapshot = false);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  Values LoadAll();
  // Every change (after deleting every key when `deleteAllFirst`) in one transaction: all or none.
  void Apply(bool deleteAllFirst, const Changes& changes);

  const std::string& file() const { return _file; }

 private:
  using Type = PreferenceValue::Type;
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what);
  void Step(sqlite3_stmt* s, const std::string& what);
  void BindValue(const PreferenceValue& v);
  void Set(std::string_view key, const PreferenceValue& value);
  void Delete(std::string_view key);
  // Runs the lookup; true when the key holds a value of `type` (the statement is left on its row).
  bool Find(std::string_view key, Type type);

  std::string _file;
  std::mutex _mutex;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _get = nullptr;
  sqlite3_stmt* _set = nullptr;
  sqlite3_stmt* _has = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  sqlite3_stmt* _all = nullptr;
};

// The app's preference store. Reads are served from memory. A write changes memory at once; made
// inside a frame it is committed with the frame's other writes at its end, outside one before the
// call returns. When it cannot be (disk full, read-only folder, file locked by another program) it
// stays in memory, is retried on later writes and by Save(), and StorageNotice tells the player. A
// damaged file is moved aside with a timestamped name and a fresh one started. Nothing here raises
// on a storage failure.
class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Commits the writes waiting: this frame's, and those that failed (retried at most about once a
  // second unless `now`).
  static void Save(bool now = false);
  // True while writes are waiting for the store.
  static bool savePending();

  // Saves what it can; the next call opens the store again.
  static void Close();
};

}  // namespace fs
