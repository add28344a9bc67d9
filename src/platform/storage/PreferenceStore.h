// The preference store: int, float and string values by key in an SQLite file. Every write is
// committed (and synced) before the call returns. A value read with another type than it was
// written with gives the caller's default. Keys and values only ever travel as bound parameters.
//
// `PreferenceStore` is one open store; `Preferences` is the app's store at
// AppFolders::preferencesFile(), opened on first use and reopened when the folders change.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace fs {

class PreferenceStore {
 public:
  explicit PreferenceStore(const std::string& file);  // creates the file when missing; IOException on failure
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

  const std::string& file() const { return _file; }

 private:
  enum class Type : int { Int = 0, Float = 1, String = 2 };
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what);
  void Set(std::string_view key, Type type, const void* value);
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
};

class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  // Writes are durable on return already; kept for callers that save explicitly.
  static void Save() {}

  static PreferenceStore& Store();
  static void Close();  // the next call opens the store again

 private:
  static inline std::mutex s_mutex;
  static inline std::unique_ptr<PreferenceStore> s_store;
  static inline unsigned s_generation = 0;
};

}  // namespace fs
