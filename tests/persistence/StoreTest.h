// A world with a fresh profile folder, so every test starts as a fresh install.
#pragma once

#include <string>
#include <vector>

#include "persistence/DataManager.h"
#include "platform/core/TestWorld.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/TempFolder.h"

namespace fs::testing {

class StoreTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AppFolders::UseProfile(profile.path());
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
  // What a new run of the game sees: the store is made again and loads from disk.
  static void Restart() {
    DestroyImmediate(&DataManager::instance().sceneObject());
    Preferences::Close();
    DataManager::instance();
  }

  TempFolder profile;
};

}  // namespace fs::testing
