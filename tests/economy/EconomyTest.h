// A fresh install per test with a small catalogue (three guns, a soldier) handed to a manager.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "economy/Catalogue.h"
#include "economy/ResourceManager.h"
#include "persistence/StoreTest.h"

namespace fs::testing {

class EconomyTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    guns = std::make_unique<GunsScriptable>();
    // The three guns cover separate cases: one that can never be locked, one that costs 800, and
    // one whose empty id is read as "0".
    guns->_gunDetailsList = {Gun("1", "Free gun", false, 0), Gun("2", "Rifle", true, 800), Gun("", "Nameless", true, 500)};
    guns->_gunDetailsList[0]._selectionTemplate = "Guns/FreePreview";
  }
  void TearDown() override {
    // The two events are static and outlive the test. Handlers left on them would hold references
    // to locals of a finished test, so they are dropped here.
    StoreTest::TearDown();
    ResourceManager::CoinsChanged.Clear();
    ResourceManager::DiamondChanged.Clear();
  }

  static GunDetails Gun(const std::string& id, const std::string& name, bool lockable, int price) {
    GunDetails g;
    g._id = id;
    g._name = name;
    g._gunType = "Rifle";
    g._gunTemplate = "Guns/" + name;
    g._gunBuilds = {GunBuild("Build A", false), GunBuild("Build B", false), GunBuild("Build C", true)};
    g._locked = lockable;
    g._lockDetails._coins = price;
    return g;
  }

  ResourceManager& StartManager() {
    auto& o = SceneObject::Create("ResourceManager");
    // The object stays inactive while its fields are filled. Startup code then runs at
    // SetActive(true) and already finds the catalogue and the soldier.
    o.SetActive(false);
    auto& m = o.AddComponent<ResourceManager>();
    // The manager only borrows this pointer. The fixture owns the catalogue and keeps it alive
    // across RestartManager().
    m._gunsScriptable = guns.get();
    m._soliderDetails._id = "7";
    m._soliderDetails._name = "Soldier";
    m._soliderDetails._soliderBuilds = {SoliderBuild("Kit 1", false), SoliderBuild("Kit 2", true)};
    o.SetActive(true);
    return m;
  }
  // A new run: the stores load from disk and a new manager starts.
  ResourceManager& RestartManager() {
    // The old manager has to go first, because a second one started beside it is treated as a
    // duplicate and destroyed.
    if (auto* m = ResourceManager::Instance()) DestroyImmediate(&m->sceneObject());
    Restart();
    return StartManager();
  }

  static ResourceManager::UpdatedGunDetailsDecorator GunFor(const std::string& id) {
    auto gun = ResourceManager::GetGunForId(id);
    // Throwing fails the test with the missing id in the message, where dereferencing an empty
    // optional would be undefined.
    if (!gun) throw std::runtime_error("no catalogue gun " + id);
    return *gun;
  }

  std::unique_ptr<GunsScriptable> guns;
};

}  // namespace fs::testing
