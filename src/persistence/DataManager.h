// DataManager: the game's own key-value store, kept beside the preference store. String values in
// JSON-lines files ("data_" + N + "_file.json") in the app data folder, one {"key":..,"value":..}
// record per line, at most 10000 lines per file; the list of files lives under the preference
// "file_path". Every key remembers its file and line. Reads are served from memory.
//
// Writes cost no frame: each changes memory and queues a journal record (StoreJournal); the
// frame's records are committed together at its end, and the files the journal touched are
// rewritten (atomically) between frames once writes pause, at pause and at quit, or on the next
// load after a crash. The files at rest keep exactly the layout a direct rewrite would give.
//
// Storage failures never stop the game: a write that cannot be committed stays in memory and is
// retried, and StorageNotice tells the player. The files loaded are the data folder's own
// data_<N>_file.json files, whatever the stored list says, so a lost or stale list never hides
// them; a store file that cannot be read keeps the whole store in memory for the run, so it is
// never replaced. A line that does not decode is skipped on load but kept in its file.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Singleton.h"
#include "persistence/StoreJournal.h"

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
  // Frames without a write after which the journal is applied to the files.
  static constexpr int applyAfterIdleFrames = 120;
  // Journal size at which it is applied at the end of the frame whatever happens.
  static constexpr uint64_t applyAtJournalBytes = 256 * 1024;

  // The live store; made on a persistent scene object "DataManager" when there is none.
  static DataManager& instance();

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
  // Deletes every file directly inside the app data folder (the journal too), then loads again.
  static void DeleteAll();
  // Commits what is queued and rewrites the files the journal touched, now.
  static void Save();

  // Loads the data folder's store files and replays the journal, replacing what is in memory.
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
  // True when nothing this run writes reaches the disk (a store file could not be read).
  bool memoryOnly() const { return _memoryOnly; }

 protected:
  void OnInit() override { Init(); }
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  struct FileLines {
    std::string path;
    std::vector<std::string> lines;
  };

  void Write(const std::string& key, const std::string& value);
  void Delete(const std::string& key);
  // Removes the line (journaled) and moves the keys after it up by one.
  void RemoveLine(FileLines& file, int lineNo);
  size_t FileIndex(const std::string& path) const;  // npos when unknown
  std::string NewFilePath() const;
  void WriteFileList();
  void RemoveShadowedLines(const std::string& key);
  void IndexKeys();
  void Replay(const std::vector<StoreJournal::Op>& ops);

  // End of a frame: commit the queued records; once writes paused (or the journal grew), rewrite
  // one touched file.
  void EndFrame();
  bool Commit(bool force);
  // Rewrites up to `maxFiles` of the files the journal touched; the journal goes once all are current.
  bool Apply(size_t maxFiles);
  void CannotSave(const std::string& reason);

  // Iteration order is the store's file order: loaded files, then files created later.
  std::vector<FileLines> keyStringsForFileDict;
  std::unordered_map<std::string, KeyValueWithDetails> keyValueDict;
  // Keys with later duplicate lines, which must go too when the key is deleted.
  std::unordered_set<std::string> _shadowed;

  StoreJournal _journal;
  std::set<std::string> _dirty;  // files changed since they were last written
  bool _listChanged = false;     // the stored file list is behind
  bool _memoryOnly = false;
  long long _frame = 0, _lastWriteFrame = 0, _nextRetryFrame = 0;
};

}  // namespace fs
