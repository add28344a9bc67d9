// Capture and restore of a built object's look through the preference store, as a gun placed in a
// scene again sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/StateSaveManager.h"
#include "economy/EconomyTest.h"
#include "economy/ResourceManagerBuild.h"
#include "persistence/PrefManagerSim.h"
#include "persistence/SaveAndRestore.h"
#include "persistence/SavePartFactories.h"
#include "persistence/SaveSceneObjectJson.h"
#include "platform/data/Resources.h"
#include "platform/render/Icons.h"
#include "platform/render/Renderers.h"
#include "platform/storage/PreferenceStore.h"

namespace fs::testing {
namespace {

using Database::SaveAndRestore;
using json = nlohmann::json;

// Two different tints, so a look restored onto the wrong sibling shows up as the wrong colour.
const Color kRed{0.8f, 0.1f, 0.1f, 1}, kSand{0.76f, 0.7f, 0.5f, 1};

// Builds small guns in a world where the materials and part factories they need are already
// registered. Tests place a gun, call Init on its saver, change the look and commit, then destroy
// the gun and place another of the same name. That name is the storage key, so the second gun can
// get the changes only from the stored text.
class SaveAndRestoreTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    camo = std::make_shared<Material>(ShaderKind::Camo, "Camo");  // no pattern set
    // Materials are registered before a gun is placed because Renderer looks them up by name.
    ResourceManagerBuild::AddMaterial(camo);
    ResourceManagerBuild::AddMaterial(std::make_shared<Material>(ShaderKind::Lit, "Steel"));
    // The manager is handed the addresses of the fixture's own members, so the factories must live
    // as long as it uses them.
    StartManager()._savePartFactories = {&camoFactory, &spriteFactory};
  }
  void TearDown() override {
    EconomyTest::TearDown();
    // The added materials are reached through static calls rather than through the world, so they
    // are cleared separately or they would carry over into the next test.
    ResourceManagerBuild::ClearAdded();
  }

  // Assigns the registered material itself, not a copy. A renderer still at its template look
  // therefore points at the same object as camo, which the unreadable-save test checks by address.
  static MeshRenderer& Renderer(SceneObject& o, const char* material) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMaterial(ResourceManagerBuild::GetMaterial(material));
    return r;
  }
  // Gun/Stock/{Variant, Variant (hidden)}, Gun/Muzzle/Brake (ignored), Gun/Decal (a sprite).
  static SceneObject& PlaceGun(const std::string& name) {
    SceneObject& gun = SceneObject::Create(name);
    // The gun is assembled while inactive and activated at the end, so its saver does not come
    // alive before ignoreNames and the children are in place.
    gun.SetActive(false);
    gun.AddComponent<SaveAndRestore>().ignoreNames = {"muzzle"};
    SceneObject& stock = SceneObject::Create("Stock", &gun.transform());
    Renderer(stock, "Camo");
    Renderer(SceneObject::Create("Variant", &stock.transform()), "Camo");
    // It shares its sibling's name and therefore its path, so a restore that went by path alone
    // would mix up the two looks.
    SceneObject& second = SceneObject::Create("Variant", &stock.transform());
    Renderer(second, "Camo");
    second.SetActive(false);
    SceneObject& muzzle = SceneObject::Create("Muzzle", &gun.transform());
    Renderer(muzzle, "Steel");
    SceneObject::Create("Brake", &muzzle.transform());
    SceneObject& decal = SceneObject::Create("Decal", &gun.transform());
    decal.AddComponent<SpriteRenderer>().sprite = std::make_shared<const Sprite>(*SpriteLibrary::Find("icon/coin"));
    gun.SetActive(true);
    return gun;
  }
  static SaveAndRestore& Saver(SceneObject& gun) { return *gun.GetComponent<SaveAndRestore>(); }
  // Child indexes follow the order of creation in PlaceGun: 0 is Stock, 1 is Muzzle and 2 is
  // Decal. Reordering the calls there breaks these lookups.
  static SceneObject& Variant(SceneObject& gun, size_t k) { return gun.child(0).child(k); }
  static Material& MaterialOf(SceneObject& o) { return *o.GetComponent<MeshRenderer>()->sharedMaterial; }
  // Empty lists do not mean that nothing changed: with no object named, the active savers
  // recapture their whole trees and write them.
  static void Commit() { StateSaveManager::NotifyStateChanged({}, {}); }
  static std::optional<std::string> Stored(const std::string& name) { return PrefManagerSim::GetSaveSceneObject(name); }

  // The player's changes: the hidden variant shown instead of the first, each with its own tint,
  // a pattern on the first, another decal.
  static void ChangeLook(SceneObject& gun) {
    Variant(gun, 0).SetActive(false);
    Variant(gun, 1).SetActive(true);
    // material() gives the renderer its own instance before the change. Writing to the registered
    // material instead would also tint the other guns that use Camo.
    Material& first = Variant(gun, 0).GetComponent<MeshRenderer>()->material();
    first.SetColor("_CamoRedTint", kRed);
    first.SetTexture("_CamoPatternMap", ResourceManagerBuild::GetTexture("camo/desert"));
    Variant(gun, 1).GetComponent<MeshRenderer>()->material().SetColor("_CamoRedTint", kSand);
    gun.child(2).GetComponent<SpriteRenderer>()->sprite = std::make_shared<const Sprite>(*SpriteLibrary::Find("icon/gear"));
  }

  std::shared_ptr<Material> camo;
  Database::CamoSavePartFactory camoFactory;
  Database::SpriteSavePartFactory spriteFactory;
};

TEST_F(SaveAndRestoreTest, PlacingAGunWritesNothingUntilACommit) {
  SceneObject& gun = PlaceGun("Gun_0_0");
  // Init captures the tree in memory, which is why NodeAt finds nodes below while the store still
  // has no key for this gun.
  Saver(gun).Init();
  EXPECT_TRUE(Saver(gun).Initialized());
  EXPECT_FALSE(PrefManagerSim::HasSaveObject("Gun_0_0"));
  ASSERT_NE(Saver(gun).NodeAt("Gun_0_0/Stock/Variant"), nullptr);
  EXPECT_EQ(Saver(gun).NodeAt("Gun_0_0/Muzzle"), nullptr);  // ignored in any letter case
  EXPECT_EQ(Saver(gun).NodeAt("Gun_0_0/Muzzle/Brake"), nullptr);
  Commit();
  EXPECT_TRUE(PrefManagerSim::HasSaveObject("Gun_0_0"));
}

TEST_F(SaveAndRestoreTest, ACommittedLookComesBackOnTheNextPlacement) {
  SceneObject& gun = PlaceGun("Gun_0_0");
  Saver(gun).Init();
  ChangeLook(gun);
  Commit();
  json stored = json::parse(*Stored("Gun_0_0"));
  EXPECT_EQ(stored["childs"][0]["childs"][0]["isEnabled"], false);
  EXPECT_EQ(stored["childs"][0]["childs"][1]["isEnabled"], true);
  // Muzzle is left out of the stored list, so Decal is childs[1] here although it is child(2) in
  // the scene.
  EXPECT_EQ(stored["childs"].size(), 2u);  // Stock and Decal
  // The first gun is removed so that only one saver uses this name, and the new gun starts from
  // the template look.
  DestroyImmediate(&gun);

  SceneObject& again = PlaceGun("Gun_0_0");
  Saver(again).Init();
  EXPECT_FALSE(Variant(again, 0).activeSelf());
  EXPECT_TRUE(Variant(again, 1).activeSelf());
  // Two siblings of one name keep their own looks.
  EXPECT_EQ(MaterialOf(Variant(again, 0)).GetColor("_CamoRedTint"), kRed);
  EXPECT_EQ(MaterialOf(Variant(again, 1)).GetColor("_CamoRedTint"), kSand);
  ASSERT_NE(MaterialOf(Variant(again, 0)).GetTexture("_CamoPatternMap"), nullptr);
  EXPECT_EQ(MaterialOf(Variant(again, 0)).GetTexture("_CamoPatternMap")->name, "camo/desert");
  // A pattern that was never set has to come back as null, not as the sibling's pattern.
  EXPECT_EQ(MaterialOf(Variant(again, 1)).GetTexture("_CamoPatternMap"), nullptr);
  EXPECT_EQ(again.child(2).GetComponent<SpriteRenderer>()->sprite->name, "icon/gear");
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(SaveAndRestoreTest, RestoringLeavesTheSharedMaterialAndOtherGunsAlone) {
  // This gun shares the Camo material and stays alive throughout, so a restore that wrote to the
  // shared material would show on it.
  SceneObject& other = PlaceGun("Gun_1_0");
  Saver(other).Init();
  SceneObject& gun = PlaceGun("Gun_0_0");
  Saver(gun).Init();
  ChangeLook(gun);
  Commit();
  DestroyImmediate(&gun);
  Saver(PlaceGun("Gun_0_0")).Init();

  // An untouched material supplies the default tint to compare with, so no colour has to be
  // spelled out here.
  Material fresh(ShaderKind::Camo, "Camo");
  EXPECT_EQ(camo->GetColor("_CamoRedTint"), fresh.GetColor("_CamoRedTint"));
  EXPECT_EQ(camo->GetTexture("_CamoPatternMap"), nullptr);
  EXPECT_EQ(MaterialOf(Variant(other, 0)).GetColor("_CamoRedTint"), fresh.GetColor("_CamoRedTint"));
  // The other gun's own save (written by the same commit) still holds its template look.
  auto otherStored = json::parse(*Stored("Gun_1_0"));
  EXPECT_EQ(otherStored["childs"][0]["childs"][0]["isEnabled"], true);
}

// Every property the shader declares reads the same after capture and restore, set or not.
TEST_F(SaveAndRestoreTest, CaptureThenRestoreGivesTheIdenticalMaterial) {
  auto bare = std::make_shared<Material>(ShaderKind::Lit, "BareCamo");
  bare->shader = ShaderKind::Camo;  // declares the tints without setting them
  ResourceManagerBuild::AddMaterial(bare);
  SceneObject& gun = PlaceGun("Gun_0_0");
  Variant(gun, 0).GetComponent<MeshRenderer>()->SetMaterial(bare);
  Variant(gun, 1).GetComponent<MeshRenderer>()->SetMaterial(bare);
  Saver(gun).Init();
  Material& shown = Variant(gun, 0).GetComponent<MeshRenderer>()->material();
  shown.SetColor("_CamoGreenTint", kSand);
  shown.SetTexture("_CamoPatternMap", ResourceManagerBuild::GetTexture("camo/urban"));
  Commit();
  // Copied by value, because the instance that shown refers to belongs to the gun destroyed below.
  const Material before = shown;
  const Material untouched = MaterialOf(Variant(gun, 1));
  DestroyImmediate(&gun);

  SceneObject& again = PlaceGun("Gun_0_0");
  Saver(again).Init();
  // One pair holds the variant with a changed tint and pattern, the other the variant left alone,
  // whose unset properties must still read as the defaults.
  for (auto [restored, original] : {std::pair{&MaterialOf(Variant(again, 0)), &before},
                                    std::pair{&MaterialOf(Variant(again, 1)), &untouched}}) {
    EXPECT_EQ(restored->name, original->name);
    EXPECT_EQ(restored->shader, original->shader);
    for (const char* p : {"_Color", "_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint", "_CamoBlueTint"})
      EXPECT_EQ(restored->GetColor(p), original->GetColor(p)) << p;
    for (const char* p : {"_MainTex", "_CamoPatternMap"}) EXPECT_EQ(restored->GetTexture(p), original->GetTexture(p)) << p;
    for (const char* p : {"_Metallic", "_Glossiness"}) EXPECT_EQ(restored->GetFloat(p), original->GetFloat(p)) << p;
  }
  EXPECT_FALSE(bare->HasProperty("_Missing"));
  EXPECT_TRUE(bare->HasProperty("_CamoBlueTint"));
}

// 10,000 levels under a member the reader would otherwise skip.
std::string DeepUnknownMember() {
  // The brackets balance and both required members are present, so depth is the only ground for
  // refusing this text.
  return R"({"name":"Gun_0_0","isEnabled":false,"extra":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
}

TEST_F(SaveAndRestoreTest, AnUnreadableSaveShowsTheTemplateLookAndIsKeptUntilTheNextCommit) {
  // The faults in order: text that ends early, a flag given as text, a root without a name, a
  // colour given as a list instead of r, g, b and a members, and excessive nesting.
  const std::string damaged[] = {
      R"({"name":"Gun_0_0","isEnabled":true,"childs":[{"name":"Stock","isEnabled":false)",  // cut short
      R"({"name":"Gun_0_0","isEnabled":true,"childs":[{"name":"Stock","isEnabled":"no"}]})",
      R"({"isEnabled":true,"childs":[{"name":"Stock","isEnabled":false}]})",
      R"({"name":"Gun_0_0","isEnabled":true,"childs":[{"name":"Stock","isEnabled":true,"materialSaveParts":[{"materialName":"Camo","propertyAndColors":[{"name":"_CamoRedTint","color":[1,0,0,1]}]}]}]})",
      DeepUnknownMember(),
  };
  for (const auto& text : damaged) {
    Preferences::SetString("save_objectGun_0_0", text);
    // The count is reset for each text, so the check below demands exactly one error per refused
    // save.
    Debug::ResetErrorCount();
    SceneObject& gun = PlaceGun("Gun_0_0");
    Saver(gun).Init();
    EXPECT_EQ(Debug::ErrorCount(), 1) << text.substr(0, 80);
    // The first and third texts ask for Stock to be hidden. Stock staying active shows that no
    // part of a refused text is applied, not even members that precede the fault.
    EXPECT_TRUE(gun.child(0).activeSelf());
    EXPECT_TRUE(Variant(gun, 0).activeSelf());
    EXPECT_FALSE(Variant(gun, 1).activeSelf());
    // Equality of addresses shows that the renderer still uses the registered material and that no
    // instance was made for a tint.
    EXPECT_EQ(&MaterialOf(Variant(gun, 0)), camo.get());
    EXPECT_EQ(*Stored("Gun_0_0"), text);
    DestroyImmediate(&gun);
  }
  SceneObject& gun = PlaceGun("Gun_0_0");
  Saver(gun).Init();
  // The store still holds the last damaged text at this point, and the commit replaces it with one
  // the reader accepts.
  Commit();
  EXPECT_TRUE(Database::SaveSceneObjectJson::FromJson(*Stored("Gun_0_0")));
}

TEST_F(SaveAndRestoreTest, ANoticeNamingObjectsRecapturesOnlyThem) {
  SceneObject& gun = PlaceGun("Gun_0_0");
  Saver(gun).Init();
  gun.child(0).GetComponent<MeshRenderer>()->material().SetColor("_CamoBlueTint", kRed);
  gun.child(0).SetActive(false);
  Variant(gun, 0).GetComponent<MeshRenderer>()->material().SetColor("_CamoBlueTint", kSand);
  // Three changes were made, but only Stock and only the material factory are named. Stock's flag
  // and tint must be updated while the variant's new tint stays out of the stored text.
  StateSaveManager::NotifyStateChanged({&gun.child(0)}, {&camoFactory});
  json stock = json::parse(*Stored("Gun_0_0"))["childs"][0];
  EXPECT_EQ(stock["isEnabled"], false);
  // Entry 3 is _CamoBlueTint, the tint set above, so this index depends on the order in which the
  // tints are captured.
  EXPECT_FLOAT_EQ(stock["materialSaveParts"][0]["propertyAndColors"][3]["color"]["r"].get<float>(), kRed.r);
  // the variant was not named: its node keeps what was captured at placement
  EXPECT_FLOAT_EQ(stock["childs"][0]["materialSaveParts"][0]["propertyAndColors"][3]["color"]["b"].get<float>(), 1.0f);
  // A recapture replaces the part taken at placement; appending would leave two material parts on
  // the node.
  EXPECT_EQ(stock["materialSaveParts"].size(), 1u);

  // A factory that now finds nothing removes its old part.
  DestroyImmediate(gun.child(0).GetComponent<MeshRenderer>());
  // An empty factory list does not mean no factories: the material part can only disappear if its
  // factory is asked again.
  StateSaveManager::NotifyStateChanged({&gun.child(0)}, {});
  EXPECT_TRUE(json::parse(*Stored("Gun_0_0"))["childs"][0]["materialSaveParts"].empty());
}

TEST_F(SaveAndRestoreTest, AnInactiveSaverIgnoresNotices) {
  SceneObject& gun = PlaceGun("Gun_0_0");
  Saver(gun).Init();
  gun.SetActive(false);
  Commit();
  EXPECT_FALSE(PrefManagerSim::HasSaveObject("Gun_0_0"));
  gun.SetActive(true);
  // Save is called without a second Init, so a saver that was hidden and shown again must still be
  // able to write.
  Saver(gun).Save();
  EXPECT_TRUE(PrefManagerSim::HasSaveObject("Gun_0_0"));
}

// A preview of a slot carries the slot's name: a commit while it is shown must leave the slot as
// the live gun saved it, and a preview's own save is refused too.
TEST_F(SaveAndRestoreTest, AReadOnlySaverShowsTheSlotButNeverWritesIt) {
  SceneObject& live = PlaceGun("Gun_0_2");
  Saver(live).Init();
  ChangeLook(live);
  Commit();
  const std::string saved = *Stored("Gun_0_2");
  DestroyImmediate(&live);

  SceneObject& preview = PlaceGun("Gun_0_2");
  // Set before Init, so there is no moment at which the preview has an initialised saver that
  // could write to the slot.
  Saver(preview).SetReadOnly(true);
  Saver(preview).Init();
  EXPECT_TRUE(Variant(preview, 1).activeSelf());  // it shows the stored look
  Variant(preview, 1).SetActive(false);             // and differs from it from here on
  Commit();
  Saver(preview).Save();
  EXPECT_EQ(*Stored("Gun_0_2"), saved);
  // Refresh discards the local change and applies the stored look again, so the variant hidden
  // above is shown once more.
  Saver(preview).Refresh();
  EXPECT_TRUE(Variant(preview, 1).activeSelf());
  // A copy of a preview is a preview.
  SceneObject& copy = Instantiate(preview);
  EXPECT_TRUE(Saver(copy).ReadOnly());
}

TEST_F(SaveAndRestoreTest, TheResourceManagerMapsEachKindToItsFactory) {
  RestartManager();  // factories configured before it initialises
  // The running manager is removed first, so that the one built below becomes the instance
  // GetFactory consults.
  DestroyImmediate(&ResourceManager::Instance()->sceneObject());
  auto& o = SceneObject::Create("ResourceManager");
  o.SetActive(false);
  auto& m = o.AddComponent<ResourceManager>();
  m._savePartFactories = {&camoFactory, &spriteFactory};
  o.SetActive(true);
  EXPECT_EQ(ResourceManager::GetFactory(typeid(Database::MaterialSavePart)), &camoFactory);
  EXPECT_EQ(ResourceManager::GetFactory(typeid(Database::SpriteSavePart)), &spriteFactory);

  Database::CamoSavePartFactory another;
  DestroyImmediate(&o);
  auto& twice = SceneObject::Create("ResourceManager");
  twice.SetActive(false);
  // Both factories produce the material kind, and a kind can map to only one factory. The conflict
  // surfaces on activation, when the manager initialises, and not when the list is assigned.
  twice.AddComponent<ResourceManager>()._savePartFactories = {&camoFactory, &another};
  EXPECT_THROW(twice.SetActive(true), ArgumentException);
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// The shipped resource manager holds one factory of each kind, and the test rifle's look is
// captured with both.
class SavedLookContent : public StoreTest {
 protected:
  // This fixture registers no factories of its own, so the ones the test finds come from the
  // shipped manager template.
  Resources resources{FS_SOURCE_ASSETS};
};

TEST_F(SavedLookContent, TheShippedManagerConfiguresBothFactories) {
  {
    Instantiate(*resources.Template("Economy/ResourceManager"));
    EXPECT_NE(ResourceManager::GetFactory(typeid(Database::MaterialSavePart)), nullptr);
    EXPECT_NE(ResourceManager::GetFactory(typeid(Database::SpriteSavePart)), nullptr);
    SceneObject& rifle = Instantiate(*resources.Template("Looks/TestRifle"));
    // Node paths begin with the root's name, so the rename has to come before Init for the
    // "Gun_0_0/..." lookups to match.
    rifle.SetName("Gun_0_0");
    auto& saver = *rifle.GetComponent<SaveAndRestore>();
    saver.Init();
    ASSERT_NE(saver.NodeAt("Gun_0_0/Decal"), nullptr);
    EXPECT_EQ(saver.NodeAt("Gun_0_0/Decal")->saveParts.size(), 1u);
    EXPECT_EQ(saver.NodeAt("Gun_0_0/Stock/B")->saveParts.size(), 1u);  // never shown, still captured
    EXPECT_EQ(saver.NodeAt("Gun_0_0/Muzzle"), nullptr);
  }
}

}  // namespace
}  // namespace fs::testing
