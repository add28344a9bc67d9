#include "persistence/DataManager.h"
#include "persistence/JsonDepth.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageNotice.h"

namespace fs {
namespace {

using ordered_json = nlohmann::ordered_json;
constexpr size_t npos = static_cast<size_t>(-1);
constexpr int kRetryAfterFrames = 60;

// "data_<digits>_file.json": the only names the store reads or writes.
bool IsStoreName(std::string_view name) {
  constexpr std::string_view prefix = "data_", suffix = "_file.json";
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return false;
  for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
std::string PathOf(const std::string& name) { return DataManager::folderPath + AppFolders::DirectorySeparator + name; }

// A store file directly inside the app data folder.
bool IsStoreFile(const std::string& path) { return IsStoreName(NameOf(path)) && path == PathOf(NameOf(path)); }

bool ExistsAsAnything(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A crash in the middle of a rewrite leaves its temporary file behind; the store file itself is whole.
void RemoveLeftoverTemporaryFiles(const std::vector<std::string>& folderFiles) {
  for (const auto& path : folderFiles) {
    size_t at = path.rfind(".tmp-");
    if (at == std::string::npos || !IsStoreFile(path.substr(0, at))) continue;
    try {
      Files::Delete(path);
    } catch (const IOException&) {
      // a read-only folder keeps it; it is never read
    }
  }
}

// The stored list, or nothing when it is absent or does not decode.
std::optional<std::vector<std::string>> ReadFileList() {
  std::string text = Preferences::GetString(DataManager::filePathKey, "");
  if (text.empty()) return std::nullopt;
  ordered_json j = JsonNestingWithin(text, 8) ? ordered_json::parse(text, nullptr, false) : ordered_json();
  if (!j.is_object() || !j.contains("filePtahs") || !j["filePtahs"].is_array()) {
    Debug::LogWarning("DataManager: the stored file list does not decode; it is made again from the data folder");
    return std::nullopt;
  }
  std::vector<std::string> list;
  for (const auto& p : j["filePtahs"])
    if (p.is_string()) list.push_back(p.get<std::string>());
  return list;
}

}  // namespace

// ---- life ----

// A store that could not start is not registered (the base's rule for a failed OnInit).
DataManager& DataManager::instance() { return InstanceOrCreate("DataManager"); }

void DataManager::LateUpdate() { EndFrame(); }
void DataManager::OnApplicationPause(bool paused) {
  if (paused) Apply(npos);
}
void DataManager::OnApplicationQuit() { Apply(npos); }
void DataManager::OnDestroy() { Apply(npos); }

void DataManager::CannotSave(const std::string& reason) { StorageNotice::CannotSave(reason); }

void DataManager::Init() {
  _journal.Discard();
  keyStringsForFileDict.clear();
  keyValueDict.clear();
  _shadowed.clear();
  _dirty.clear();
  _listChanged = false;
  _memoryOnly = false;
  _nextRetryFrame = 0;

  // The folder's own store files are loaded whatever the stored list says: a list that was lost or
  // names another folder must never let a write replace a file that was not loaded.
  std::vector<std::string> folderFiles;
  try {
    folderPath = AppFolders::persistentDataPath();
    folderFiles = Files::ListFiles(folderPath);
  } catch (const IOException& e) {
    _memoryOnly = true;
    CannotSave(e.what());
    return;
  }
  RemoveLeftoverTemporaryFiles(folderFiles);
  for (const auto& path : folderFiles) {
    if (!IsStoreFile(path)) continue;
    try {
      keyStringsForFileDict.push_back({path, Files::ReadAllLines(path)});
    } catch (const IOException& e) {
      // Kept in memory for this run: any write could replace the file that could not be read.
      _memoryOnly = true;
      CannotSave(e.what());
    }
  }

  const std::string journalPath = PathOf(StoreJournal::kFileName);
  std::string problem;
  uint64_t wholeBytes = 0;
  std::vector<StoreJournal::Op> ops;
  try {
    ops = StoreJournal::Read(journalPath, problem, wholeBytes);
  } catch (const IOException& e) {
    _memoryOnly = true;
    CannotSave(e.what());
  }
  if (!problem.empty()) Debug::LogWarning("DataManager: " + journalPath + ": " + problem + "; the rest is ignored");
  Replay(ops);
  IndexKeys();

  auto listed = ReadFileList();
  std::vector<std::string> loaded = filePaths();
  if (listed) {
    std::vector<std::string> a = *listed, b = loaded;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    if (a != b) {
      Debug::LogWarning("DataManager: the stored file list does not match the data folder; it is made again");
      _listChanged = true;
    }
  } else {
    _listChanged = !loaded.empty();
  }
  if (_memoryOnly) return;
  _journal.Resume(journalPath, wholeBytes);
  if (!_dirty.empty() || _listChanged) Apply(npos);
}

// Brings the loaded files to the state of the journal's last whole batch. A file rewritten at a
// mark already holds that mark's state, so only its records after the last mark it matches count.
void DataManager::Replay(const std::vector<StoreJournal::Op>& ops) {
  using Kind = StoreJournal::Op::Kind;
  std::unordered_map<std::string, std::string> diskHash;
  for (const auto& f : keyStringsForFileDict) {
    uint64_t size = 0;
    std::string hash = StoreJournal::ContentHash(f.lines, size);
    diskHash[NameOf(f.path)] = std::to_string(size) + " " + hash;
  }
  std::unordered_map<std::string, size_t> from;  // file -> index of its first record that counts
  for (size_t i = 0; i < ops.size(); ++i) {
    const auto& op = ops[i];
    if (op.kind != Kind::Mark) continue;
    auto it = diskHash.find(op.file);
    if (it != diskHash.end() && it->second == std::to_string(op.n) + " " + op.text) from[op.file] = i + 1;
  }
  for (size_t i = 0; i < ops.size(); ++i) {
    const auto& op = ops[i];
    if (op.kind == Kind::Mark || i < from[op.file]) continue;
    std::string path = PathOf(op.file);
    size_t fi = FileIndex(path);
    bool fits = IsStoreName(op.file);
    if (fits && op.kind == Kind::NewFile) {
      if (fi == npos) keyStringsForFileDict.push_back({path, {}});
      _dirty.insert(path);
      continue;
    }
    fits = fits && fi != npos;
    auto* lines = fits ? &keyStringsForFileDict[fi].lines : nullptr;
    long long size = lines ? static_cast<long long>(lines->size()) : 0;
    if (fits && op.kind == Kind::Add) {
      lines->push_back(op.text);
    } else if (fits && op.kind == Kind::Put && op.n < size) {
      (*lines)[static_cast<size_t>(op.n)] = op.text;
    } else if (fits && op.kind == Kind::Del && op.n < size) {
      lines->erase(lines->begin() + op.n);
    } else {
      // Files changed behind the store's back (removed, blocked, edited). The journal is kept aside
      // whole, never emptied by the next rewrite, and the store goes on from what did fit.
      std::string aside = PathOf(std::string(StoreJournal::kFileName) + ".unreplayed-" + std::to_string(::time(nullptr)));
      if (std::rename(PathOf(StoreJournal::kFileName).c_str(), aside.c_str()) != 0) _memoryOnly = true;
      StorageNotice::Raise("Some recent changes could not be restored; they are kept in " + NameOf(aside));
      return;
    }
    _dirty.insert(path);
  }
}

void DataManager::IndexKeys() {
  size_t lineCount = 0;
  for (const auto& file : keyStringsForFileDict) lineCount += file.lines.size();
  keyValueDict.reserve(lineCount);
  KeyValue kv;
  for (const auto& file : keyStringsForFileDict) {
    size_t skipped = 0, firstSkipped = 0;
    for (size_t i = 0; i < file.lines.size(); ++i) {
      if (!DecodeLine(file.lines[i], kv)) {
        if (skipped++ == 0) firstSkipped = i;
        continue;
      }
      auto [it, added] = keyValueDict.try_emplace(kv.key);
      if (added) {
        it->second.key = kv.key;
        it->second.value = std::move(kv.value);
        it->second.lineNo = static_cast<int>(i);
        it->second.filePath = file.path;
      } else {
        _shadowed.insert(kv.key);  // the first line wins
      }
    }
    if (skipped)
      Debug::LogWarning("DataManager: " + file.path + ": skipped " + std::to_string(skipped) +
                        " line(s) that are not key-value records, first at line " + std::to_string(firstSkipped + 1) +
                        "; they are kept in the file");
  }
}

// ---- static operations ----

void DataManager::SetString(const std::string& key, const std::string& value) { instance().Write(key, value); }
void DataManager::SetInt(const std::string& key, int value) { instance().Write(key, IntToText(value)); }
void DataManager::SetFloat(const std::string& key, float value) { instance().Write(key, FloatToText(value)); }

std::string DataManager::GetString(const std::string& key, const std::string& defValue) {
  const KeyValueWithDetails* e = instance().find(key);
  return e ? e->value : defValue;
}

int DataManager::GetInt(const std::string& key, int defValue) {
  const KeyValueWithDetails* e = instance().find(key);
  if (!e) return defValue;
  int v = 0;
  return TryParseInt(e->value, v) ? v : 0;
}

float DataManager::GetFloat(const std::string& key, float defValue) {
  const KeyValueWithDetails* e = instance().find(key);
  if (!e) return defValue;
  float v = 0;
  return TryParseFloat(e->value, v) ? v : 0.0f;
}

bool DataManager::HasKey(const std::string& key) { return instance().find(key) != nullptr; }
void DataManager::DeleteKey(const std::string& key) { instance().Delete(key); }

void DataManager::DeleteAll() {
  DataManager& self = instance();
  self._journal.Discard();
  try {
    std::lock_guard<std::recursive_mutex> lock(lockObj());
    for (const auto& path : Files::ListFiles(AppFolders::persistentDataPath())) Files::Delete(path);
  } catch (const IOException& e) {
    StorageNotice::CannotSave(e.what());
  }
  self.Init();
}

void DataManager::Save() {
  instance().Apply(npos);
  Preferences::Save(true);
}

// ---- inspection ----

std::vector<std::string> DataManager::filePaths() const {
  std::vector<std::string> out;
  for (const auto& f : keyStringsForFileDict) out.push_back(f.path);
  return out;
}

const std::vector<std::string>* DataManager::linesOf(const std::string& path) const {
  size_t i = FileIndex(path);
  return i == npos ? nullptr : &keyStringsForFileDict[i].lines;
}

const DataManager::KeyValueWithDetails* DataManager::find(const std::string& key) const {
  auto it = keyValueDict.find(key);
  return it == keyValueDict.end() ? nullptr : &it->second;
}

// ---- writing ----

size_t DataManager::FileIndex(const std::string& path) const {
  for (size_t i = 0; i < keyStringsForFileDict.size(); ++i)
    if (keyStringsForFileDict[i].path == path) return i;
  return npos;
}

std::string DataManager::NewFilePath() const {
  auto name = [](size_t n) { return PathOf("data_" + std::to_string(n) + "_file.json"); };
  std::string path = name(keyStringsForFileDict.size());
  // A missing file leaves a gap, so the count can name a file in use; and a name taken on disk by
  // anything the store did not load is never written over. Take the first free name then.
  for (size_t n = 0; FileIndex(path) != npos || ExistsAsAnything(path); ++n) path = name(n);
  return path;
}

void DataManager::WriteFileList() {
  ordered_json j;
  j["filePtahs"] = filePaths();
  Preferences::SetString(filePathKey, j.dump());
}

void DataManager::Write(const std::string& key, const std::string& value) {
  std::string line = EncodeLine(key, value);
  _lastWriteFrame = _frame;

  if (auto it = keyValueDict.find(key); it != keyValueDict.end()) {
    KeyValueWithDetails& e = it->second;
    size_t fi = FileIndex(e.filePath);
    if (fi == npos) throw InvalidOperationException("DataManager: the file of key '" + key + "' is not loaded");
    FileLines& file = keyStringsForFileDict[fi];
    e.value = value;
    _journal.Put(NameOf(file.path), e.lineNo, line);
    file.lines[static_cast<size_t>(e.lineNo)] = std::move(line);
    _dirty.insert(file.path);
    return;
  }

  size_t fi = npos;
  for (size_t i = 0; i < keyStringsForFileDict.size(); ++i) {
    if (keyStringsForFileDict[i].lines.size() < static_cast<size_t>(maxLinePerFile)) {
      fi = i;
      break;
    }
  }
  if (fi == npos) {
    keyStringsForFileDict.push_back({NewFilePath(), {}});
    fi = keyStringsForFileDict.size() - 1;
    _journal.NewFile(NameOf(keyStringsForFileDict[fi].path));
    _listChanged = true;
  }
  FileLines& file = keyStringsForFileDict[fi];
  KeyValueWithDetails& e = keyValueDict[key];
  e.key = key;
  e.value = value;
  e.lineNo = static_cast<int>(file.lines.size());
  e.filePath = file.path;
  _journal.Add(NameOf(file.path), line);
  file.lines.push_back(std::move(line));
  _dirty.insert(file.path);
}

void DataManager::RemoveLine(FileLines& file, int lineNo) {
  file.lines.erase(file.lines.begin() + lineNo);
  _journal.Del(NameOf(file.path), lineNo);
  _dirty.insert(file.path);
  KeyValue kv;
  for (size_t i = static_cast<size_t>(lineNo); i < file.lines.size(); ++i) {
    if (!DecodeLine(file.lines[i], kv)) continue;
    auto it = keyValueDict.find(kv.key);
    // Only the entry that lives on this very line moves; a later duplicate of a key does not.
    if (it != keyValueDict.end() && it->second.filePath == file.path && it->second.lineNo == static_cast<int>(i) + 1)
      --it->second.lineNo;
  }
}

void DataManager::Delete(const std::string& key) {
  auto it = keyValueDict.find(key);
  if (it == keyValueDict.end()) return;
  size_t fi = FileIndex(it->second.filePath);
  if (fi == npos) throw InvalidOperationException("DataManager: the file of key '" + key + "' is not loaded");
  _lastWriteFrame = _frame;
  int lineNo = it->second.lineNo;
  keyValueDict.erase(it);
  RemoveLine(keyStringsForFileDict[fi], lineNo);
  if (_shadowed.count(key)) RemoveShadowedLines(key);
}

// Later lines of a deleted key would bring its old value back at the next load.
void DataManager::RemoveShadowedLines(const std::string& key) {
  KeyValue kv;
  for (auto& file : keyStringsForFileDict)
    for (size_t i = file.lines.size(); i-- > 0;)
      if (DecodeLine(file.lines[i], kv) && kv.key == key) RemoveLine(file, static_cast<int>(i));
  _shadowed.erase(key);
}

// ---- committing ----

void DataManager::EndFrame() {
  ++_frame;
  Preferences::Save();  // retries preference writes that are waiting
  if (!Commit(false)) return;
  bool idle = _frame - _lastWriteFrame >= applyAfterIdleFrames;
  uint64_t journal = _journal.committedBytes();
  if ((_dirty.empty() && !_listChanged) || (!idle && journal < applyAtJournalBytes) || _frame < _nextRetryFrame) return;
  // One file per frame, so that no frame pays for many rewrites; all at once should writes keep
  // the files from ever all being current.
  Apply(journal >= 4 * applyAtJournalBytes ? npos : 1);
}

bool DataManager::Commit(bool force) {
  if (_memoryOnly) {
    _journal.Discard();  // nothing this run writes may reach the disk
    return false;
  }
  if (!_journal.hasQueued()) return true;
  if (!force && _frame < _nextRetryFrame) return false;
  std::string error;
  if (_journal.Commit(error)) return true;
  CannotSave(error);
  _nextRetryFrame = _frame + kRetryAfterFrames;
  return false;
}

bool DataManager::Apply(size_t maxFiles) {
  if (!Commit(true)) return false;
  if (_dirty.empty() && !_listChanged) return true;
  std::vector<std::string> files(_dirty.begin(), _dirty.end());
  if (files.size() > maxFiles) files.resize(maxFiles);
  // Marks first: after a crash in the middle of the rewrites, replay tells rewritten files apart.
  for (const auto& path : files) {
    if (const auto* lines = linesOf(path)) {
      uint64_t size = 0;
      std::string hash = StoreJournal::ContentHash(*lines, size);
      _journal.Mark(NameOf(path), static_cast<long long>(size), hash);
    }
  }
  if (!Commit(true)) return false;
  _journal.ReleaseReserve();
  try {
    std::lock_guard<std::recursive_mutex> lock(lockObj());
    for (const auto& path : files) {
      if (const auto* lines = linesOf(path)) Files::WriteAllLines(path, *lines);
      _dirty.erase(path);
    }
  } catch (const IOException& e) {
    CannotSave(e.what());  // the journal still holds every change; tried again later
    _nextRetryFrame = _frame + kRetryAfterFrames;
    return false;
  }
  if (!_dirty.empty()) return true;  // the rest in later frames
  if (_listChanged) {
    WriteFileList();
    _listChanged = false;
  }
  std::string error;
  if (!_journal.Clear(error)) CannotSave(error);  // the files hold its state: replaying it changes nothing
  return true;
}

}  // namespace fs
