// libFuzzer target: arbitrary bytes as a store file (or, after an 'L', as the stored file list; after
// a 'J', as the store's journal), loaded by DataManager, then written to. Traps when the shortcut
// decoder and the JSON parser disagree on a line, when a key's line number is wrong, when memory
// and disk differ once the journal was applied, or when a raw line the store could not read is lost.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "persistence/DataManager.h"
#include "persistence/StoreJournal.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"

namespace {

using namespace fs;

#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) __builtin_trap(); \
  } while (0)

std::string g_file0, g_file1, g_journal;

void CheckMatchesDisk() {
  DataManager& store = DataManager::instance();
  DataManager::Save();
  for (const auto& path : store.filePaths()) FUZZ_CHECK(*store.linesOf(path) == Files::ReadAllLines(path));
}

size_t CountUndecodable(const std::vector<std::string>& lines) {
  size_t n = 0;
  DataManager::KeyValue kv;
  for (const auto& l : lines) n += DataManager::DecodeLine(l, kv) ? 0 : 1;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  std::string tmpl = base + "/fs-fuzz-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  AppFolders::UseProfile(tmpl);
  Debug::SetSink([](Debug::Level, const std::string&) {});
  new World();  // lives for the whole run
  g_file0 = AppFolders::persistentDataPath() + "/data_0_file.json";
  g_file1 = AppFolders::persistentDataPath() + "/data_1_file.json";
  g_journal = AppFolders::persistentDataPath() + "/" + StoreJournal::kFileName;
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(g_file0).parent_path().parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::string list = "{\"filePtahs\":[\"" + g_file0 + "\",\"" + g_file1 + "\"]}";
  Files::Delete(g_file1);
  Files::Delete(g_journal);
  for (const auto& f : Files::ListFiles(AppFolders::persistentDataPath()))
    if (f.find(".unreplayed-") != std::string::npos) Files::Delete(f);
  if (!input.empty() && input[0] == 'L') {  // the rest is the stored file list
    Files::WriteAllLines(g_file0, {DataManager::EncodeLine("a", "1")});
    Preferences::SetString(DataManager::filePathKey, input.substr(1));
  } else if (!input.empty() && input[0] == 'J') {  // the rest is the journal
    Files::WriteAllLines(g_file0, {DataManager::EncodeLine("a", "1"), DataManager::EncodeLine("b", "2")});
    Files::WriteAllBytes(g_journal, input.substr(1));
    Preferences::SetString(DataManager::filePathKey, list);
    DataManager& store = DataManager::instance();
    store.Init();
    if (store.memoryOnly()) return 0;
    CheckMatchesDisk();  // whatever of it replayed is in the files now
    return 0;
  } else {
    Files::WriteAllBytes(g_file0, input);
    Preferences::SetString(DataManager::filePathKey, list);
  }

  DataManager& store = DataManager::instance();
  store.Init();

  // Every line: both decoders agree, and the first line of each key is where the key says it is.
  // File 0 is loaded unless the list under test leaves it out.
  const std::vector<std::string> lines =
      store.linesOf(g_file0) ? Files::ReadAllLines(g_file0) : std::vector<std::string>{};
  std::string firstKey;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    DataManager::KeyValue fast, slow;
    bool a = DataManager::DecodeLine(lines[i], fast);
    bool b = DataManager::DecodeLineWithParser(lines[i], slow);
    FUZZ_CHECK(a == b);
    if (!a) continue;
    FUZZ_CHECK(fast.key == slow.key && fast.value == slow.value);
    // What decodes re-encodes to something that decodes to the same record.
    DataManager::KeyValue again;
    FUZZ_CHECK(DataManager::DecodeLine(DataManager::EncodeLine(fast.key, fast.value), again));
    FUZZ_CHECK(again.key == fast.key && again.value == fast.value);
    const auto* e = store.find(fast.key);
    FUZZ_CHECK(e != nullptr);
    if (seen.insert(fast.key).second) {  // the first line of a key is the one that counts
      FUZZ_CHECK(e->filePath == g_file0 && e->lineNo == static_cast<int>(i) && e->value == fast.value);
      if (firstKey.empty()) firstKey = fast.key;
    }
    int iv;
    float fv;
    (void)DataManager::TryParseInt(fast.value, iv);
    (void)DataManager::TryParseFloat(fast.value, fv);
  }
  if (store.filePaths().empty()) return 0;  // a broken list: nothing loaded, nothing more to check

  const std::vector<std::string> before = *store.linesOf(store.filePaths()[0]);
  const size_t undecodable = CountUndecodable(before);
  try {
    if (!firstKey.empty()) {
      DataManager::SetString(firstKey, "updated");
      CheckMatchesDisk();
      FUZZ_CHECK(DataManager::GetString(firstKey) == "updated");
    }
    DataManager::SetInt("fuzz new key", 7);
    CheckMatchesDisk();
    if (!firstKey.empty()) {
      DataManager::DeleteKey(firstKey);
      CheckMatchesDisk();
      FUZZ_CHECK(!DataManager::HasKey(firstKey));
    }
  } catch (const IOException&) {
    return 0;
  }
  // Lines the store cannot read survive its rewrites.
  size_t after = 0;
  for (const auto& path : store.filePaths()) after += CountUndecodable(*store.linesOf(path));
  FUZZ_CHECK(after == undecodable);

  // A reload sees what memory held.
  std::string newKeyValue = DataManager::GetString("fuzz new key");
  store.Init();
  FUZZ_CHECK(DataManager::GetString("fuzz new key") == newKeyValue && newKeyValue == "7");
  FUZZ_CHECK(firstKey.empty() || !DataManager::HasKey(firstKey));
  return 0;
}
