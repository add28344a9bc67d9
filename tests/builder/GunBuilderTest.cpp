// The gun builder: initialisation through the gun, what a save stores, restore on the next run,
// revert, the build panel's look-ups, and undo of a commit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "activity/UIManager.h"
#include "builder/BuilderTest.h"
#include "mechanics/gun/GunFpsData.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Errors.h"

namespace fs::testing {
namespace {

using json = nlohmann::json;

// The stored isEnabled of each stock variant, A B C; "none" when nothing is stored.
std::string StoredStock(const std::string& gunName) {
  auto stored = PrefManagerSim::GetSaveSceneObject(gunName);
  if (!stored) return "none";
  json tree = json::parse(*stored);
  std::string out;
  // Variants are read in stored order, so "010" means that B is enabled and A and C are not.
  for (const auto& child : tree["childs"])
    if (child["name"] == "Stock")
      for (const auto& v : child["childs"]) out += v["isEnabled"].get<bool>() ? "1" : "0";
  return out;
}

// Both hooks do nothing, which leaves the back stack usable without any panels.
class PlainUIManager : public Build::UIManager {
  FS_COMPONENT(PlainUIManager)

 public:
  void SetModeButtonInteraction(bool) override {}
  void HideMainAndShowTempInteractionPanel(Condition, std::function<void()>, std::function<void()>) override {}
};

class GunBuilderTest : public BuilderTest {
 protected:
  // Buys and commits stock B.
  static void CommitStockB(SceneObject& gun) {
    // Unlocked directly, so no coins are spent. This comes before the selection because a locked
    // item is only previewed and leaves nothing to commit.
    Stock(gun).GetItem("Stock/B")->SetLocked(false);
    Stock(gun).SelectItem("Stock/B");
    Stock(gun).CommitSelection();
  }
};

TEST_F(GunBuilderTest, InitNeedsTheGunThenHandsItToEveryBuilderOnce) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GunBuilder& builder = Builder(gun);
  try {
    builder.Init();
    ADD_FAILURE() << "initialised without a gun";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Assign the gun before Initialized");
  }
  // The failed attempt leaves the builder uninitialised, so Init can be called again once the gun
  // is assigned.
  EXPECT_FALSE(builder.Initialized());
  auto& model = gun.AddComponent<GunWithMagazine>();
  builder.gun = &model;
  builder.Init();
  EXPECT_TRUE(builder.Initialized());
  EXPECT_EQ(Stock(gun).Extra(), &model);
  EXPECT_EQ(Receiver(gun).Extra(), &model);
  ASSERT_EQ(builder.PartBuilders().size(), 2u);
  EXPECT_TRUE(builder.InitialBuilders().empty());
}

TEST_F(GunBuilderTest, UIDetailsAreTheBuildersOwnRecordOrAnEmptyOne) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GunBuilder& builder = Builder(gun);
  GunBuilder::ButtonAndPartBuild record;
  record._partBuilder = &Receiver(gun);
  record._targetTransform = &gun.child(1).transform();
  // Only the receiver has a record. Asking for the stock must still return a usable object whose
  // getters all answer null.
  builder._buttonAndPartBuilders = {record};
  EXPECT_EQ(builder.GetUIDetailsForPartBuilder(&Receiver(gun)).targetTransform(), &gun.child(1).transform());
  const IPartBuilderUIDetails& none = builder.GetUIDetailsForPartBuilder(&Stock(gun));
  EXPECT_EQ(none.partBuilder(), nullptr);
  EXPECT_EQ(none.targetTransform(), nullptr);
  EXPECT_EQ(none.DefaultCameraPoint(), nullptr);
  EXPECT_EQ(none.buttonTemplate(), nullptr);
}

TEST_F(GunBuilderTest, SaveStoresTheCommittedVariantNotAnUnpaidPreview) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  CommitStockB(gun);
  Stock(gun).SelectItem("Stock/C");  // locked, previewed
  Receiver(gun).SelectItem("Brass");  // locked, previewed on a clean builder
  // The commit of B makes the gun dirty; the two previews are not commits.
  EXPECT_TRUE(Builder(gun).dirty());
  Builder(gun).Save();
  // Of the stock only B is stored. Saving also takes the previews off the gun: C gives way to B,
  // and the receiver goes back to steel with nothing pending.
  EXPECT_EQ(StoredStock("Gun_1_0"), "010");
  EXPECT_FALSE(Builder(gun).dirty());
  EXPECT_TRUE(Shown(gun, 1));
  EXPECT_FALSE(Shown(gun, 2));
  EXPECT_EQ(Wears(gun), "Steel");
  EXPECT_EQ(Receiver(gun).currentState(), ItemablePartBuilder::State::None);
}

TEST_F(GunBuilderTest, SavingACleanBuildStillWritesItsLook) {
  SceneObject& gun = PlaceGun("Gun_1_1");
  EXPECT_FALSE(Builder(gun).dirty());
  // Placing a gun writes nothing by itself; the first entry comes from Save, with A enabled as
  // "100".
  EXPECT_EQ(StoredStock("Gun_1_1"), "none");
  Builder(gun).Save();
  EXPECT_EQ(StoredStock("Gun_1_1"), "100");
}

TEST_F(GunBuilderTest, TheNextRunShowsTheSavedBuildAsCommittedAndSaved) {
  {
    SceneObject& gun = PlaceGun("Gun_1_0");
    CommitStockB(gun);
    Receiver(gun).GetItem("Brass")->SetLocked(false);
    Receiver(gun).SelectItem("Brass");
    Receiver(gun).CommitSelection();
    Builder(gun).Save();
    // The gun is destroyed before the restart, so the one placed next can get its look only from
    // the store.
    DestroyImmediate(&gun);
  }
  RestartGame();
  SceneObject& again = PlaceGun("Gun_1_0");
  EXPECT_TRUE(Shown(again, 1));
  EXPECT_FALSE(Shown(again, 0));
  EXPECT_EQ(Wears(again), "Brass");
  // The builders must agree with the restored look: B and brass are selected, and nothing counts
  // as unsaved.
  EXPECT_EQ(Stock(again).SelectedItem()->Id(), "Stock/B");
  EXPECT_EQ(Receiver(again).SelectedItem()->Id(), "Brass");
  EXPECT_FALSE(Builder(again).dirty());
  // Another slot of the model keeps the template's look.
  SceneObject& otherSlot = PlaceGun("Gun_1_1");
  EXPECT_EQ(Stock(otherSlot).SelectedItem()->Id(), "Stock/A");
  EXPECT_EQ(Wears(otherSlot), "Steel");
}

TEST_F(GunBuilderTest, RevertUndoesEveryUnsavedCommit) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  CommitStockB(gun);
  Receiver(gun).SelectItem("Brass");  // a preview on a clean builder
  // Only the stock has a commit to undo, so it goes from B back to A. The receiver's preview
  // stays, unlike on Save, which removes it.
  Builder(gun).Revert();
  EXPECT_TRUE(Shown(gun, 0));
  EXPECT_FALSE(Shown(gun, 1));
  EXPECT_FALSE(Builder(gun).dirty());
  EXPECT_EQ(Wears(gun), "Brass");  // clean builders are left alone
}

TEST_F(GunBuilderTest, UndoOfACommitBringsThePreviousVariantBack) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  auto& ui = SceneObject::Create("UI").AddComponent<PlainUIManager>();
  GoTypePartBuilder& stock = Stock(gun);
  // Copied before the commit, since afterwards the selected item is B. The undo action below keeps
  // its own copy of the id.
  std::string previous = stock.SelectedItem()->Id();
  CommitStockB(gun);
  ui.AddToBackStack(std::make_shared<UndoCommand>(UndoCommand::Action([&stock, previous] {
    stock.SelectItem(previous);
    stock.CommitSelection();
  })));
  int finished = 0;
  EXPECT_TRUE(ui.Back([&] { ++finished; }));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Shown(gun, 0));
  EXPECT_FALSE(Shown(gun, 1));
  EXPECT_EQ(stock.SelectedItem()->Id(), "Stock/A");
  // Back on the variant it started with, the stock has nothing left to save, although two commits
  // were made.
  EXPECT_FALSE(stock.dirty());
  // The only entry has been used, so there is nothing to go back to.
  EXPECT_FALSE(ui.Back());
}

TEST(UndoCommandTest, EachFormFinishesWhenItsActionHasRun) {
  std::vector<std::string> log;
  // A plain action counts as done when it returns, so the finish is reported within Execute.
  UndoCommand plain(UndoCommand::Action([&] { log.push_back("undo"); }));
  plain.OnFinished.Add([&] { log.push_back("finished"); });
  plain.Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"undo", "finished"}));

  log.clear();
  std::function<void()> later;
  // This form is given a callback to call when it is done. Keeping it in a variable stands for an
  // animation that ends later.
  UndoCommand animated(UndoCommand::ActionWithCallback([&](std::function<void()> done) {
    log.push_back("undo");
    later = std::move(done);
  }));
  animated.OnFinished.Add([&] { log.push_back("finished"); });
  animated.Execute();
  EXPECT_EQ(log, std::vector<std::string>{"undo"});  // the action decides when it is done
  later();
  EXPECT_EQ(log, (std::vector<std::string>{"undo", "finished"}));

  log.clear();
  UndoCommand empty;
  empty.OnFinished.Add([&] { log.push_back("finished"); });
  // With no action to run, Execute does not report a finish either.
  empty.Execute();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// The first-person data follows the committed build: the first entry whose conditions hold, else the
// default; the hand is always the provider's own.
class BuildFpsDataTest : public BuilderTest {};

TEST_F(BuildFpsDataTest, TheCommittedPartChoosesTheData) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  auto& provider = gun.AddComponent<BuildBaseGunFpsDataProvider>();
  SceneObject& hands = SceneObject::Create("Hands");
  provider._gunHand = &hands;
  provider._defaultData.zoomFieldOfView = 12;
  auto state = [&](const char* id) { return BuildBaseGunFpsDataProvider::BuildState{&stock, id}; };
  // The first list holds states that must be met and the second states that must not be. This
  // entry applies when B is committed, the next one whenever A is not.
  BuildBaseGunFpsDataProvider::ConditionAndData onB{{state("Stock/B")}, {}, {}};
  onB.data.zoomFieldOfView = 18;
  BuildBaseGunFpsDataProvider::ConditionAndData notA{{}, {state("Stock/A")}, {}};
  notA.data.zoomFieldOfView = 30;
  // The order matters: with B committed both entries hold, and the first one wins.
  provider._conditionAndData = {onB, notA};

  struct Case { const char* commit; float fov; };
  // With A neither entry holds, so the default 12 applies. With B the first entry gives 18. With C
  // only the second holds and gives 30.
  for (Case c : {Case{"Stock/A", 12}, Case{"Stock/B", 18}, Case{"Stock/C", 30}}) {
    SCOPED_TRACE(c.commit);
    stock.GetItem(c.commit)->SetLocked(false);
    ASSERT_TRUE(stock.SelectItem(c.commit));
    // A is already committed on the first pass, so there may be nothing waiting.
    if (stock.currentState() == ItemablePartBuilder::State::WaitingForCommit) stock.CommitSelection();
    GunFpsData data = provider.SelectedGunFpsData();
    EXPECT_FLOAT_EQ(data.zoomFieldOfView, c.fov);
    EXPECT_EQ(data.hand.Get(), &hands);
  }
  // A preview alone changes nothing: only the committed build counts.
  ASSERT_TRUE(stock.SelectItem("Stock/B"));
  // C is still the committed variant after the loop. Had the preview of B counted, the value would
  // be 18.
  EXPECT_FLOAT_EQ(provider.SelectedGunFpsData().zoomFieldOfView, 30);
}

}  // namespace
}  // namespace fs::testing
