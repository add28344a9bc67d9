/*
 * Keeps string records as JSON lines spread over several files, with each loaded file's lines
 * mirrored in memory beside a map from key to entry. Init builds both from the file list held in
 * the preferences. Reads look only at the map; a write or delete changes the map and the mirrored
 * lines first, then rewrites the whole file and undoes the memory change if that throws. An
 * entry's lineNo indexes its file's mirrored lines, so code that adds or removes a line must keep
 * the two in step.
 */
#include "persistence/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {
namespace {

using ordered_json = nlohmann::ordered_json;
constexpr size_t npos = static_cast<size_t>(-1);

// The result is a view into the caller's characters, so it must not outlive the string it was made
// from.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// "data_<digits>_file.json" directly inside the app data folder; anything else in the list is not ours.
bool IsStoreFile(const std::string& path) {
  const std::string prefix = DataManager::folderPath + AppFolders::DirectorySeparator + "data_";
  const std::string suffix = "_file.json";
  // The "<=" demands at least one character between prefix and suffix, and also keeps the two from
  // sharing the underscore in a name such as "data_file.json".
  if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < path.size() - suffix.size(); ++i)
    if (path[i] < '0' || path[i] > '9') return false;
  return true;
}

// A crash in the middle of a rewrite leaves its temporary file behind; the store file itself is whole.
void RemoveLeftoverTemporaryFiles() {
  for (const auto& path : Files::ListFiles(DataManager::folderPath)) {
    // What stands before the last ".tmp-" must itself be a store file's path, so temporary files
    // with other names stay untouched.
    size_t at = path.rfind(".tmp-");
    if (at != std::string::npos && IsStoreFile(path.substr(0, at))) Files::Delete(path);
  }
}

DataManager::FilePaths ReadFileList() {
  DataManager::FilePaths list;
  std::string text = Preferences::GetString(DataManager::filePathKey, "");
  if (text.empty()) return list;
  // With exceptions turned off, bad JSON comes back as a discarded value, which fails the
  // is_object test below like any other wrong shape.
  ordered_json j = ordered_json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("filePtahs") || !j["filePtahs"].is_array()) {
    Debug::LogWarning("DataManager: the stored file list does not decode; starting without it");
    return list;
  }
  for (const auto& p : j["filePtahs"])
    if (p.is_string()) list.filePtahs.push_back(p.get<std::string>());
  return list;
}

}  // namespace

// ---- text forms ----

std::string DataManager::IntToText(int value) { return std::to_string(value); }

std::string DataManager::FloatToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Shortest digits that read back to the same float, laid out like the usual runtime's default
  // text: plain decimals for exponents -4...14, else d.dddE+XX.
  char buf[64];
  // Scientific form gives one digit before the point and an explicit exponent, so digits and
  // exponent can be taken apart: 1234.5 becomes "1.2345e+03", that is digits "12345" and exp 3.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  int exp = std::stoi(sci.substr(e + 1));
  std::string out = negative ? "-" : "";
  // 1e20 gives "1E+20" and 0.000015 gives "1.5E-05"; the exponent has at least two digits.
  if (exp >= 15 || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += ebuf;
  } else if (exp < 0) {
    // For 0.001 the digits are "1" and exp is -3, so two zeros go in between: "0.001".
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    // exp 3 means four integer digits: "12345" splits into "1234.5". When there are fewer digits
    // than that, zeros fill up: 100 has digits "1" and exp 2, so two zeros are added.
    size_t intDigits = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return out;
}

bool DataManager::TryParseInt(const std::string& text, int& out) {
  std::string_view s = Trim(text);
  // from_chars takes a minus but no leading plus, so the plus is removed here. Without the second
  // test "+-5" would then read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "12a" fails, and so does a number beyond the range of int.
  // In both cases out keeps its old value.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool DataManager::TryParseFloat(const std::string& text, float& out) {
  std::string_view s = Trim(text);
  // These words are the ones FloatToText writes for non-finite values; they are matched here
  // because the character filter below turns letters other than e and E away.
  if (s == "NaN") {
    out = std::nanf("");
    return true;
  }
  if (s == "Infinity" || s == "+Infinity" || s == "-Infinity") {
    out = s[0] == '-' ? -INFINITY : INFINITY;
    return true;
  }
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  // Only the decimal forms: from_chars would also take "inf"/"nan" spellings of its own.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The filter lets through odd mixes such as "1-2"; they fail here because parsing stops before
  // the end. A value too large for a float fails as well.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

std::string DataManager::EncodeLine(const std::string& key, const std::string& value) {
  // The ordered type keeps members in insertion order, so "key" comes first, as DecodePlainLine
  // expects. dump() without an indent stays on one line and escapes line breaks inside the texts,
  // which keeps one record to one line.
  ordered_json j;
  j["key"] = key;
  j["value"] = value;
  try {
    return j.dump();
  } catch (const nlohmann::json::type_error&) {
    throw ArgumentException("DataManager: key and value must be valid UTF-8 text (key '" + key + "')");
  }
}

namespace {

// The texts of a line in exactly the form EncodeLine writes when neither text needs escaping nor
// holds non-ASCII bytes; anything else takes the full JSON parser.
bool DecodePlainLine(std::string_view line, DataManager::KeyValue& out) {
  constexpr std::string_view head = R"({"key":")", middle = R"(","value":")", tail = R"("})";
  auto plainUntilQuote = [](std::string_view s, size_t from) {
    // Stops at the first quote. A backslash, control character or non-ASCII byte before it gives
    // npos, so the parser handles escapes and checks the encoding.
    for (size_t i = from; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') return i;
      if (c == '\\' || c < 0x20 || c >= 0x80) break;
    }
    return std::string_view::npos;
  };
  if (line.substr(0, head.size()) != head) return false;
  size_t keyEnd = plainUntilQuote(line, head.size());
  // The quote that ends the key must also begin the middle part. For {"key":"hp","value":"42"} the
  // key starts at 8, keyEnd is 10, valueStart is 21 and valueEnd is 23.
  if (keyEnd == std::string_view::npos || line.substr(keyEnd, middle.size()) != middle) return false;
  size_t valueStart = keyEnd + middle.size();
  size_t valueEnd = plainUntilQuote(line, valueStart);
  // The rest of the line must be exactly the tail, so extra members or trailing blanks go to the
  // parser. out is filled only after this last check.
  if (valueEnd == std::string_view::npos || line.substr(valueEnd) != tail) return false;
  out.key.assign(line.substr(head.size(), keyEnd - head.size()));
  out.value.assign(line.substr(valueStart, valueEnd - valueStart));
  return true;
}

}  // namespace

bool DataManager::DecodeLine(const std::string& line, KeyValue& out) {
  if (DecodePlainLine(line, out)) return true;
  return DecodeLineWithParser(line, out);
}

bool DataManager::DecodeLineWithParser(const std::string& line, KeyValue& out) {
  // A record must start with its brace at once; leading blanks make the line undecodable, though
  // JSON itself would allow them.
  if (line.empty() || line.front() != '{') return false;
  ordered_json j = ordered_json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  auto k = j.find("key");
  auto v = j.find("value");
  // Members other than these two are ignored, but both must be strings: a numeric value makes the
  // whole line a non-record.
  if (k == j.end() || v == j.end() || !k->is_string() || !v->is_string()) return false;
  out.key = k->get<std::string>();
  out.value = v->get<std::string>();
  return true;
}

// ---- life ----

// A store that could not read its files is not registered (the base's rule for a failed OnInit):
// it must not take writes, which could replace those files.
DataManager& DataManager::instance() { return InstanceOrCreate("DataManager"); }

void DataManager::Init() {
  // Must be set first: the cleanup and IsStoreFile both build their paths from it.
  folderPath = AppFolders::persistentDataPath();
  RemoveLeftoverTemporaryFiles();

  // Built aside and swapped in, so a read failure leaves the store as it was.
  std::vector<FileLines> files;
  std::unordered_map<std::string, KeyValueWithDetails> keys;
  std::unordered_set<std::string> shadowed;

  std::vector<std::string> paths = ReadFileList().filePtahs;
  // The order decides which duplicate of a key wins and which file is filled first. It is text
  // order, not numeric: "data_10_file.json" sorts before "data_2_file.json".
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    if (!IsStoreFile(path)) {
      Debug::LogWarning("DataManager: ignoring listed file outside the app data folder: " + path);
      continue;
    }
    if (!Files::Exists(path)) continue;
    // A path listed twice must load once, or its lines would be mirrored twice and all its keys
    // would count as duplicates.
    if (std::any_of(files.begin(), files.end(), [&](const FileLines& f) { return f.path == path; })) continue;
    files.push_back({path, Files::ReadAllLines(path)});
  }

  size_t lineCount = 0;
  for (const auto& file : files) lineCount += file.lines.size();
  keys.reserve(lineCount);
  KeyValue kv;
  for (const auto& file : files) {
    size_t skipped = 0, firstSkipped = 0;
    for (size_t i = 0; i < file.lines.size(); ++i) {
      if (!DecodeLine(file.lines[i], kv)) {
        if (skipped++ == 0) firstSkipped = i;
        continue;
      }
      // kv.value is moved only when the key is new; the next successful decode assigns it again.
      auto [it, added] = keys.try_emplace(kv.key);
      if (added) {
        it->second.key = kv.key;
        it->second.value = std::move(kv.value);
        // The index counts undecodable lines too, since they stay in the mirror; lineNo can
        // therefore be used on file.lines directly.
        it->second.lineNo = static_cast<int>(i);
        it->second.filePath = file.path;
      } else {
        shadowed.insert(kv.key);  // the first line wins
      }
    }
    if (skipped)
      Debug::LogWarning("DataManager: " + file.path + ": skipped " + std::to_string(skipped) +
                        " line(s) that are not key-value records, first at line " + std::to_string(firstSkipped + 1) +
                        "; they are kept in the file");
  }
  // Replaced only after every file has been read and decoded, and after the loop above, which
  // still needs the paths in files.
  keyStringsForFileDict = std::move(files);
  keyValueDict = std::move(keys);
  _shadowed = std::move(shadowed);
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
  // Text must be a whole integer: a stored "2.5" gives 0, while SetFloat with 2.0 stores "2",
  // which reads back here as 2.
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
  {
    // The block releases the lock before Init runs. The file list in the preferences is not
    // cleared here; Init skips listed paths whose files no longer exist.
    std::lock_guard<std::mutex> lock(lockObj());
    for (const auto& path : Files::ListFiles(AppFolders::persistentDataPath())) Files::Delete(path);
  }
  self.Init();
}

// ---- inspection ----

std::vector<std::string> DataManager::filePaths() const {
  std::vector<std::string> out;
  for (const auto& f : keyStringsForFileDict) out.push_back(f.path);
  return out;
}

// The pointer leads into the store itself and must not be kept across a call that adds a file or
// loads again.
const std::vector<std::string>* DataManager::linesOf(const std::string& path) const {
  size_t i = FileIndex(path);
  return i == npos ? nullptr : &keyStringsForFileDict[i].lines;
}

// Null when the key is absent. The entry's address survives the adding of other keys, but not the
// deletion of this key or a reload.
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
  auto name = [](size_t n) {
    return folderPath + AppFolders::DirectorySeparator + "data_" + std::to_string(n) + "_file.json";
  };
  std::string path = name(keyStringsForFileDict.size());
  // A missing listed file leaves a gap, so the count can name a file still in use: take the first free name.
  for (size_t n = 0; FileIndex(path) != npos; ++n) path = name(n);
  return path;
}

void DataManager::WriteFileList() {
  FilePaths list;
  // The list is rebuilt from the files in memory, so listed paths that Init skipped drop out of
  // the preference at this point.
  for (const auto& f : keyStringsForFileDict) list.filePtahs.push_back(f.path);
  ordered_json j;
  j["filePtahs"] = list.filePtahs;
  Preferences::SetString(filePathKey, j.dump());
}

void DataManager::Rewrite(const FileLines& file) {
  // Taken here for the file write alone. The mutex is not recursive, so a caller must not already
  // hold it.
  std::lock_guard<std::mutex> lock(lockObj());
  Files::WriteAllLines(file.path, file.lines);
}

void DataManager::Write(const std::string& key, const std::string& value) {
  // Encoded before anything changes, so text that is not valid UTF-8 throws with memory and files
  // untouched.
  std::string line = EncodeLine(key, value);

  if (auto it = keyValueDict.find(key); it != keyValueDict.end()) {
    KeyValueWithDetails& e = it->second;
    size_t fi = FileIndex(e.filePath);
    if (fi == npos) throw InvalidOperationException("DataManager: the file of key '" + key + "' is not loaded");
    FileLines& file = keyStringsForFileDict[fi];
    // The old value and line are kept so that a failed rewrite can put both back. The line number
    // stays the same, so no other entry is affected.
    std::string oldValue = std::exchange(e.value, value);
    std::string oldLine = std::exchange(file.lines[static_cast<size_t>(e.lineNo)], std::move(line));
    try {
      Rewrite(file);
    } catch (...) {
      e.value = std::move(oldValue);
      file.lines[static_cast<size_t>(e.lineNo)] = std::move(oldLine);
      throw;
    }
    return;
  }

  size_t fi = npos;
  for (size_t i = 0; i < keyStringsForFileDict.size(); ++i) {
    // The first file with room is used, so space freed by deletions is filled again. Undecodable
    // lines count towards the limit.
    if (keyStringsForFileDict[i].lines.size() < static_cast<size_t>(maxLinePerFile)) {
      fi = i;
      break;
    }
  }
  bool newFile = fi == npos;
  if (newFile) {
    // Listed before it is written: a crash in between leaves a listed file that is missing, which
    // loading skips, never an unlisted file holding keys.
    keyStringsForFileDict.push_back({NewFilePath(), {}});
    fi = keyStringsForFileDict.size() - 1;
    try {
      WriteFileList();
    } catch (...) {
      keyStringsForFileDict.pop_back();
      throw;
    }
  }
  // Taken only after the possible push_back above, which may move the vector's elements and leave
  // an earlier reference dangling.
  FileLines& file = keyStringsForFileDict[fi];
  KeyValueWithDetails& e = keyValueDict[key];
  e.key = key;
  e.value = value;
  // The size before the append is the index the new line will get.
  e.lineNo = static_cast<int>(file.lines.size());
  e.filePath = file.path;
  file.lines.push_back(std::move(line));
  try {
    Rewrite(file);
  } catch (...) {
    // Undone while file is still valid: the pop_back on the file list below may destroy the very
    // element it refers to.
    file.lines.pop_back();
    keyValueDict.erase(key);
    if (newFile) keyStringsForFileDict.pop_back();  // still listed; loading skips it while it is missing
    throw;
  }
}

std::vector<DataManager::KeyValueWithDetails*> DataManager::RemoveLine(FileLines& file, int lineNo) {
  std::vector<KeyValueWithDetails*> moved;
  file.lines.erase(file.lines.begin() + lineNo);
  KeyValue kv;
  for (size_t i = static_cast<size_t>(lineNo); i < file.lines.size(); ++i) {
    if (!DecodeLine(file.lines[i], kv)) continue;
    auto it = keyValueDict.find(kv.key);
    // Only the entry that lives on this very line moves; a later duplicate of a key does not.
    if (it != keyValueDict.end() && it->second.filePath == file.path &&
        it->second.lineNo == static_cast<int>(i) + 1) {
      --it->second.lineNo;
      moved.push_back(&it->second);
    }
  }
  return moved;
}

void DataManager::Delete(const std::string& key) {
  auto it = keyValueDict.find(key);
  if (it == keyValueDict.end()) return;
  size_t fi = FileIndex(it->second.filePath);
  if (fi == npos) throw InvalidOperationException("DataManager: the file of key '" + key + "' is not loaded");
  FileLines& file = keyStringsForFileDict[fi];
  // The entry is moved out and erased before RemoveLine runs, so the renumbering deals only with
  // keys that remain.
  KeyValueWithDetails removed = std::move(it->second);
  keyValueDict.erase(it);
  std::string removedLine = file.lines[static_cast<size_t>(removed.lineNo)];
  std::vector<KeyValueWithDetails*> moved = RemoveLine(file, removed.lineNo);
  try {
    Rewrite(file);
  } catch (...) {
    // The pointers still hold, since erasing one element of an unordered_map leaves the others in
    // place. Each moved key goes back down one line before the removed line and entry return.
    for (auto* e : moved) ++e->lineNo;
    file.lines.insert(file.lines.begin() + removed.lineNo, std::move(removedLine));
    keyValueDict.emplace(key, std::move(removed));
    throw;
  }
  // Runs after the first rewrite has succeeded and the key's own entry is gone, so the lines still
  // holding this key are its duplicates.
  if (_shadowed.count(key)) RemoveShadowedLines(key);
}

// Later lines of a deleted key would bring its old value back at the next load.
void DataManager::RemoveShadowedLines(const std::string& key) {
  KeyValue kv;
  for (auto& file : keyStringsForFileDict) {
    std::vector<std::string> before;
    std::vector<KeyValueWithDetails*> moved;
    // Walks from the end so that a removal shifts only lines already visited. An empty before
    // means that nothing has been removed from this file yet.
    for (size_t i = file.lines.size(); i-- > 0;) {
      if (DecodeLine(file.lines[i], kv) && kv.key == key) {
        if (before.empty()) before = file.lines;
        auto m = RemoveLine(file, static_cast<int>(i));
        moved.insert(moved.end(), m.begin(), m.end());
      }
    }
    if (before.empty()) continue;
    try {
      Rewrite(file);
    } catch (...) {
      file.lines = std::move(before);
      for (auto* e : moved) ++e->lineNo;
      throw;
    }
  }
  // Reached only when every needed rewrite succeeded; after a throw the key stays marked as having
  // duplicates.
  _shadowed.erase(key);
}

}  // namespace fs
