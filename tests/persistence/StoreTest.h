// A world with a fresh profile folder, so every test starts as a fresh install.
#pragma once

#include <string>
#include <vector>

#include "persistence/DataManager.h"
#include "platform/core/TestWorld.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageNotice.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {

class StoreTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AppFolders::UseProfile(profile.path());
    StorageNotice::Reset();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Preferences::Close();
    AppFolders::UseDesktopFolders();
  }

  static std::string File(int n) {
    return AppFolders::persistentDataPath() + "/data_" + std::to_string(n) + "_file.json";
  }
  static std::string Line(const std::string& key, const std::string& value) {
    return "{\"key\":\"" + key + "\",\"value\":\"" + value + "\"}";
  }
  static std::string ListJson(const std::vector<std::string>& paths) {
    std::string s = "{\"filePtahs\":[";
    for (size_t i = 0; i < paths.size(); ++i) s += (i ? ",\"" : "\"") + paths[i] + "\"";
    return s + "]}";
  }
  // A store file as it is at rest, once the journal was applied.
  static std::string OnDisk(const std::string& path) {
    DataManager::Save();
    return Slurp(path);
  }
  static std::vector<std::string> LinesOnDisk(const std::string& path) {
    DataManager::Save();
    return Files::ReadAllLines(path);
  }
  static bool Noticed(const std::string& part) {
    for (const auto& n : StorageNotice::raised())
      if (n.find(part) != std::string::npos) return true;
    return false;
  }
  // What a new run of the game sees: the store is made again and loads from disk.
  static void Restart() {
    DestroyImmediate(&DataManager::instance().sceneObject());
    Preferences::Close();
    DataManager::instance();
  }

  TempFolder profile;
};

}  // namespace fs::testing
