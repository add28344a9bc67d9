// A fresh install with the shared pop-ups, fake services and a small built gun: a stock with three
// variants (A shown, B for 400 coins, C for 2000) and a receiver that wears steel or brass (300).
#pragma once

#include <memory>
#include <string>

#include "builder/GoTypePartBuilder.h"
#include "builder/MaterialTypePartBuilder.h"
#include "economy/EconomyTemplates.h"
#include "economy/EconomyTest.h"
#include "economy/ResourceManagerBuild.h"
#include "economy/SharedUIManager.h"
#include "mechanics/gun/GunBuilder.h"
#include "persistence/SaveAndRestore.h"
#include "persistence/SavePartFactories.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {

// Derived tests place one or more guns with PlaceGun and change them through their part builders.
// Shown and Wears read the scene itself, so a test can compare what a builder records with what
// the gun displays.
class BuilderTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    fakes = InstallFakeServices();
    StartManager()._savePartFactories = {&camoFactory};
    shared = &CreateSharedUI();
    steel = MakeMaterial("Steel", Color{0.2f, 0.2f, 0.2f, 1});
    brass = MakeMaterial("Brass", Color{0.7f, 0.5f, 0.2f, 1});
    // A restored look finds its materials in the resources by name.
    ResourceManagerBuild::AddMaterial(steel->material());
    ResourceManagerBuild::AddMaterial(brass->material());
  }
  void TearDown() override {
    EconomyTest::TearDown();
    // The added materials and the services are reached through static calls, so they are cleared
    // here or they would carry over into the next test.
    ResourceManagerBuild::ClearAdded();
    Services::Reset();
  }

  // A new run of the game on the same profile.
  void RestartGame() { RestartManager()._savePartFactories = {&camoFactory}; }

  static std::unique_ptr<MaterialAsset> MakeMaterial(const std::string& name, Color c) {
    auto m = std::make_unique<MaterialAsset>();
    m->SetName(name);
    m->color = c;
    return m;
  }
  static BuildItemGoType Variant(SceneObject& part, bool forSale, int price) {
    BuildItemGoType item;
    item._partGO = &part;
    item._preLocked = forSale;
    item.lockDetails._coins = price;
    return item;
  }

  // Placed as the gun scene places it: the look restored, then the builders initialised.
  SceneObject& PlaceGun(const std::string& name, bool stockShown = true) {
    SceneObject& root = SceneObject::Create(name);
    // Inactive until every part, renderer and builder is wired, so nothing becomes active half set
    // up.
    root.SetActive(false);
    root.AddComponent<Database::SaveAndRestore>();
    SceneObject& stock = SceneObject::Create("Stock", &root.transform());
    SceneObject* variants[3];
    for (int i = 0; i < 3; ++i) {
      variants[i] = &SceneObject::Create(std::string(1, static_cast<char>('A' + i)), &stock.transform());
      // The variants are named A, B and C. Only A starts active, or none at all when stockShown is
      // false.
      variants[i]->SetActive(i == 0 && stockShown);
    }
    auto& stockBuilder = stock.AddComponent<GoTypePartBuilder>();
    stockBuilder._buildItemGoTypes = {Variant(*variants[0], false, 0), Variant(*variants[1], true, 400),
                                      Variant(*variants[2], true, 2000)};
    // A name for display only: the tests still find this item as "Stock/C".
    stockBuilder._buildItemGoTypes[2]._name = "Match stock";
    SceneObject& receiver = SceneObject::Create("Receiver", &root.transform());
    auto& renderer = receiver.AddComponent<MeshRenderer>();
    renderer.materialAsset = steel.get();
    auto& receiverBuilder = receiver.AddComponent<MaterialTypePartBuilder>();
    receiverBuilder.meshRenderer = &renderer;
    receiverBuilder._buildItemMaterialTypes.resize(2);
    // Steel matches the renderer's starting material and is not locked, so the receiver begins on
    // an item it owns. Tests look these items up by material name.
    receiverBuilder._buildItemMaterialTypes[0]._material = steel.get();
    receiverBuilder._buildItemMaterialTypes[1]._material = brass.get();
    receiverBuilder._buildItemMaterialTypes[1]._preLocked = true;
    receiverBuilder._buildItemMaterialTypes[1].lockDetails._coins = 300;
    auto& gunBuilder = root.AddComponent<GunBuilder>();
    // The gun builder only lists the part builders here. Its own Init is left to the tests, as it
    // throws until a gun is assigned.
    gunBuilder.allPartBuilds = {&stockBuilder, &receiverBuilder};
    root.SetActive(true);
    // The saved look must be back before the part builders start, because they take the item they
    // find shown as the selected one.
    root.GetComponent<Database::SaveAndRestore>()->Init();
    stockBuilder.Init();
    receiverBuilder.Init();
    return root;
  }
  // The helpers go by child order: PlaceGun creates the stock first and the receiver second, and
  // that order has to stay.
  static GoTypePartBuilder& Stock(SceneObject& gun) { return *gun.child(0).GetComponent<GoTypePartBuilder>(); }
  static MaterialTypePartBuilder& Receiver(SceneObject& gun) { return *gun.child(1).GetComponent<MaterialTypePartBuilder>(); }
  static GunBuilder& Builder(SceneObject& gun) { return *gun.GetComponent<GunBuilder>(); }
  static bool Shown(SceneObject& gun, int variant) { return gun.child(0).child(variant).activeSelf(); }
  static std::string Wears(SceneObject& gun) { return gun.child(1).GetComponent<MeshRenderer>()->sharedMaterial->name; }

  ConfirmationPopUp& popUp() { return *shared->ConfirmantionPopUp(); }
  static void Press(const Ref<SceneObject>& button) { button->GetComponent<Button>()->Press(); }

  // Registered with the managers by address, so it has to live as long as the fixture.
  Database::CamoSavePartFactory camoFactory;  // materials are captured with the look
  FakeServices fakes;
  SharedUIManager* shared = nullptr;
  // The fixture owns the materials; the placed guns hold plain pointers to them.
  std::unique_ptr<MaterialAsset> steel, brass;
};

}  // namespace fs::testing
