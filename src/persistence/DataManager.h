// DataManager: the game's own key-value store, kept beside the preference store. String values in
// JSON-lines files ("data_" + N + "_file.json") in the app data folder, one {"key":..,"value":..}
// record per line, at most 10000 lines per file; the list of files lives under the preference
// "file_path". Every key remembers its file and line, so a write rewrites exactly one file
// (atomically). Reads are served from memory; the files are read only by Init.
//
// A line that does not decode is skipped on load but kept in its file, so a torn or foreign line
// never hides the keys after it and is never dropped by a later rewrite.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Singleton.h"

namespace fs {

class DataManager : public Singleton<DataManager> {
  FS_COMPONENT(DataManager)

 public:
  struct KeyValue {
    std::string key;
    std::string value;
  };
  struct KeyValueWithDetails : KeyValue {
    int lineNo = 0;  // 0-based index of the key's line in its file
    std::string filePath;
  };

  // The stored file list: {"filePtahs":[...]} under the preference "file_path" (spelled so).
  struct FilePaths {
    std::vector<std::string> filePtahs;
  };

  static constexpr int maxLinePerFile = 10000;
  static constexpr const char* filePathKey = "file_path";
  static inline std::string folderPath;

  // The live store; made on a persistent scene object "DataManager" when there is none. Raises
  // IOException when the files cannot be read; the next call tries again.
  static DataManager& instance();

  // Writes raise IOException when the file cannot be written; memory then stays as the disk is.
  // A key or value that is not valid UTF-8 raises ArgumentException and changes nothing.
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defValue = "");
  // defValue when absent; 0 when the stored text is not a number.
  static int GetInt(const std::string& key, int defValue = 0);
  static float GetFloat(const std::string& key, float defValue = 0.0f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Deletes every file directly inside the app data folder, then loads again.
  static void DeleteAll();

  // Loads the listed files from the app data folder, replacing what is in memory. IOException when
  // a listed file cannot be read; memory then stays as it was (and a new store is not registered).
  void Init();

  // Text forms: ints in decimal, floats in the shortest invariant decimal text that reads back exactly.
  static std::string IntToText(int value);
  static std::string FloatToText(float value);
  static bool TryParseInt(const std::string& text, int& out);
  static bool TryParseFloat(const std::string& text, float& out);
  // The JSON line of a record; ArgumentException when a text is not valid UTF-8.
  static std::string EncodeLine(const std::string& key, const std::string& value);
  // True when the line is a record with string members "key" and "value".
  static bool DecodeLine(const std::string& line, KeyValue& out);
  // The same decision by the JSON parser alone; DecodeLine takes a shortcut for plain lines.
  static bool DecodeLineWithParser(const std::string& line, KeyValue& out);

  // Inspection: the store's files in file order, and a file's lines as kept in memory.
  std::vector<std::string> filePaths() const;
  const std::vector<std::string>* linesOf(const std::string& path) const;
  const KeyValueWithDetails* find(const std::string& key) const;

 protected:
  void OnInit() override { Init(); }

 private:
  struct FileLines {
    std::string path;
    std::vector<std::string> lines;
  };

  void Write(const std::string& key, const std::string& value);
  void Delete(const std::string& key);
  // Removes the line and moves the keys after it up by one; returns the keys it moved.
  std::vector<KeyValueWithDetails*> RemoveLine(FileLines& file, int lineNo);
  size_t FileIndex(const std::string& path) const;  // npos when unknown
  std::string NewFilePath() const;
  void WriteFileList();
  void Rewrite(const FileLines& file);
  void RemoveShadowedLines(const std::string& key);

  // Iteration order is the store's file order: loaded files, then files created later.
  std::vector<FileLines> keyStringsForFileDict;
  std::unordered_map<std::string, KeyValueWithDetails> keyValueDict;
  // Keys with later duplicate lines, which must go too when the key is deleted.
  std::unordered_set<std::string> _shadowed;
};

}  // namespace fs
