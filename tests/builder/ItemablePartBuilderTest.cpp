// The three levels of a part builder (shown, committed, saved) on variants and materials, and the
// unlock of an item through the purchase question or a rewarded video.
#include <gtest/gtest.h>

#include "builder/BuilderTest.h"
#include "economy/AdsManager.h"
#include "platform/core/Errors.h"

namespace fs::testing {
namespace {

using State = ItemablePartBuilder::State;

// An empty index becomes "none", so a level without a choice can be compared as text like the
// others. The item is used without a null check, so the index has to be one the builder gave out
// itself.
std::string IdAt(const ItemablePartBuilder& b, std::optional<int> index) {
  return index ? b.GetItem(*index)->Id() : "none";
}
// Shown / committed / saved, by id.
std::string Levels(const ItemablePartBuilder& b) {
  // The order of the three words matters in every expectation below: "Stock/C Stock/A Stock/A"
  // reads as C shown, A committed and A saved.
  return IdAt(b, b.CurrentlyActive()) + " " + IdAt(b, b.Selected()) + " " + IdAt(b, b.SaveSelected());
}

class ItemablePartBuilderTest : public BuilderTest {};

TEST_F(ItemablePartBuilderTest, StartUpTakesTheShownItemsAsCommittedAndSaved) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  EXPECT_EQ(Levels(Stock(gun)), "Stock/A Stock/A Stock/A");
  EXPECT_EQ(Levels(Receiver(gun)), "Steel Steel Steel");
  EXPECT_FALSE(Stock(gun).dirty());
  EXPECT_EQ(Stock(gun).currentState(), State::None);
  // Ids are the variant's path below the root, the same for every build slot.
  SceneObject& other = PlaceGun("Gun_1_2");
  EXPECT_EQ(Stock(other).GetItem(2)->Id(), "Stock/C");
  EXPECT_EQ(Stock(other).GetItem(2)->Name(), "Match stock");
  EXPECT_EQ(Stock(other).GetItem(1)->Name(), "B");  // unnamed: the object's name
  // The stock has three variants, so index 3 is one past the end. An index out of range and an
  // unknown id both answer null instead of throwing, so callers have to test the result.
  EXPECT_EQ(Stock(gun).GetItem(3), nullptr);
  EXPECT_EQ(Stock(gun).GetItem("Stock/D"), nullptr);
}

TEST_F(ItemablePartBuilderTest, NoVariantShownGivesAnEmptySelectionUntilTheFirstPreview) {
  // The second argument places the gun with no variant shown, so start-up finds nothing to take
  // over and leaves all three levels empty.
  SceneObject& gun = PlaceGun("Gun_1_0", false);
  GoTypePartBuilder& stock = Stock(gun);
  EXPECT_EQ(Levels(stock), "none none none");
  EXPECT_FALSE(stock.dirty());
  EXPECT_TRUE(stock.SelectItem("Stock/A"));
  EXPECT_EQ(stock.currentState(), State::WaitingForCommit);
  EXPECT_TRUE(Shown(gun, 0));
  // Stock/A starts unlocked, so the commit passes without a purchase. Committed is now Stock/A
  // while saved is still nothing, and that difference is what makes the builder dirty.
  stock.CommitSelection();
  EXPECT_TRUE(stock.dirty());
  // Back to the saved "nothing": the shown variant goes.
  stock.Revert();
  EXPECT_EQ(Levels(stock), "none none none");
  EXPECT_FALSE(Shown(gun, 0));
}

TEST_F(ItemablePartBuilderTest, PreviewThenRevertGivesTheCommittedLookBack) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  MaterialTypePartBuilder& receiver = Receiver(gun);
  // Stock/C is still locked here. A preview does not ask about the lock, only the commit does, so
  // a player can look at an item before buying it.
  EXPECT_TRUE(stock.SelectItem("Stock/C"));
  EXPECT_TRUE(receiver.SelectItem("Brass"));
  EXPECT_TRUE(Shown(gun, 2));
  EXPECT_FALSE(Shown(gun, 0));
  EXPECT_EQ(Wears(gun), "Brass");
  EXPECT_EQ(Levels(stock), "Stock/C Stock/A Stock/A");
  EXPECT_EQ(stock.currentState(), State::WaitingForCommit);
  EXPECT_FALSE(stock.dirty());  // a preview is not a change
  // RevertItem goes back to the committed item and ends the preview, while Revert goes back to the
  // saved one. Here both levels are A, so the later tests are the ones that tell the two apart.
  stock.RevertItem();
  receiver.RevertItem();
  EXPECT_TRUE(Shown(gun, 0));
  EXPECT_FALSE(Shown(gun, 2));
  EXPECT_EQ(Wears(gun), "Steel");
  EXPECT_EQ(Levels(stock), "Stock/A Stock/A Stock/A");
  EXPECT_EQ(stock.currentState(), State::None);
}

TEST_F(ItemablePartBuilderTest, PreviewsOfTheShownOrTheCommittedItemAndUnknownIds) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  // Counts the item updates over the whole test. None of the selections below may raise the event,
  // because choosing what to look at does not alter an item.
  int updates = 0;
  stock.OnItemUpdated.Add([&](IBuildItem*) { ++updates; });
  EXPECT_TRUE(stock.SelectItem("Stock/A"));  // already shown: nothing changes
  EXPECT_EQ(stock.currentState(), State::None);
  // An unknown id is reported through the return value, and the shown item stays as it was.
  EXPECT_FALSE(stock.SelectItem("Stock/Z"));
  EXPECT_EQ(Levels(stock), "Stock/A Stock/A Stock/A");
  EXPECT_TRUE(Shown(gun, 0));
  stock.SelectItem("Stock/C");
  stock.SelectItem("Stock/A");  // back on the committed one ends the preview
  EXPECT_EQ(stock.currentState(), State::None);
  EXPECT_TRUE(Shown(gun, 0));
  EXPECT_FALSE(Shown(gun, 2));
  EXPECT_EQ(updates, 0);
}

TEST_F(ItemablePartBuilderTest, CommitNeedsAPreviewOfAnUnlockedItem) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  // A try block is used instead of EXPECT_THROW because the message is checked too, including its
  // leading space.
  try {
    stock.CommitSelection();
    ADD_FAILURE() << "committed without a preview";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), " The Current state is not in waiting for commit");
  }
  stock.SelectItem("Stock/B");
  // The state is right this time, but Stock/B is locked, so the commit throws. The refusal leaves
  // the preview in place: B stays shown over the committed A.
  EXPECT_THROW(stock.CommitSelection(), InvalidOperationException);
  EXPECT_EQ(Levels(stock), "Stock/B Stock/A Stock/A");
  Receiver(gun).SelectItem("Brass");
  EXPECT_THROW(Receiver(gun).CommitSelection(), InvalidOperationException);
  // Bought: now it commits.
  stock.UnlockItem("Stock/B", {});
  // The empty callback passed to UnlockItem has to be tolerated when the purchase succeeds.
  Press(popUp().yesButton);
  // No new SelectItem is needed: the preview of Stock/B survived both the refused commit and the
  // purchase. The saved level stays at A until Save.
  stock.CommitSelection();
  EXPECT_EQ(Levels(stock), "Stock/B Stock/B Stock/A");
  EXPECT_TRUE(stock.dirty());
}

TEST_F(ItemablePartBuilderTest, SaveRevertsAPendingPreviewOnlyWhenDirty) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  stock.SelectItem("Stock/C");
  stock.Save();  // clean: the preview stays
  EXPECT_EQ(Levels(stock), "Stock/C Stock/A Stock/A");
  EXPECT_TRUE(Shown(gun, 2));
  stock.RevertItem();
  // Lifts the lock directly, without the purchase question, so that the commit two lines further
  // down is allowed.
  stock.GetItem("Stock/B")->SetLocked(false);
  stock.SelectItem("Stock/B");
  stock.CommitSelection();
  // Sets up three different levels: C shown, B committed, A saved. Save has to drop C first and
  // then move B to the saved level; saving what is shown would store a locked item that was never
  // committed.
  stock.SelectItem("Stock/C");
  stock.Save();  // dirty: back from the preview, then saved
  EXPECT_EQ(Levels(stock), "Stock/B Stock/B Stock/B");
  EXPECT_TRUE(Shown(gun, 1));
  EXPECT_FALSE(Shown(gun, 2));
  EXPECT_FALSE(stock.dirty());
}

TEST_F(ItemablePartBuilderTest, RevertBringsTheSavedItemBackFromACommitAndAPreview) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  MaterialTypePartBuilder& receiver = Receiver(gun);
  // Brass is for sale, and without this the commit below would throw.
  receiver.GetItem("Brass")->SetLocked(false);
  receiver.SelectItem("Brass");
  receiver.CommitSelection();
  EXPECT_TRUE(receiver.dirty());
  receiver.Revert();
  EXPECT_EQ(Levels(receiver), "Steel Steel Steel");
  EXPECT_EQ(Wears(gun), "Steel");
  // Committed brass, then a preview of steel pending: Revert still lands on the saved steel.
  receiver.SelectItem("Brass");
  receiver.CommitSelection();
  receiver.SelectItem("Steel");
  receiver.Revert();
  EXPECT_EQ(Levels(receiver), "Steel Steel Steel");
  EXPECT_FALSE(receiver.dirty());
  // Clearing the renderer's material by removing the selection.
  receiver.RemoveSelection();
  // Removing the selection clears the shown and the committed level but leaves the saved one, so
  // Steel is still on record as the saved item.
  EXPECT_EQ(Levels(receiver), "none none Steel");
  EXPECT_EQ(gun.child(1).GetComponent<MeshRenderer>()->sharedMaterial, nullptr);
}

TEST_F(ItemablePartBuilderTest, MaterialNamesMatchWithoutInstanceMarksAndSpaces) {
  struct Case {
    const char* shown;
    const char* expected;
  };
  // The "(Instance)" marks and the spaces are taken out before names are compared, so " St
  // eel(Instance) " becomes "Steel", and a doubled mark goes as a whole. "Bronze" matches neither
  // item, which gives an empty selection and not the first item.
  for (const Case& c : {Case{"Steel", "Steel"}, Case{"Steel (Instance)", "Steel"}, Case{" St eel(Instance) ", "Steel"},
                        Case{"Brass (Instance) (Instance)", "Brass"}, Case{"Bronze", "none"}}) {
    SCOPED_TRACE(c.shown);
    SceneObject& gun = PlaceGun("Gun_1_0");
    MaterialTypePartBuilder& receiver = Receiver(gun);
    // A second builder on a renderer wearing a differently spelled material.
    auto& probe = gun.child(1).AddComponent<MaterialTypePartBuilder>();
    auto worn = std::make_shared<Material>(ShaderKind::Lit, c.shown);
    gun.child(1).GetComponent<MeshRenderer>()->SetMaterial(worn);
    // The probe shares the renderer and the item list of the gun's own builder. Both must be set,
    // and the material put on, before Init, because Init reads the worn material to find the
    // starting item.
    probe.meshRenderer = receiver.meshRenderer;
    probe._buildItemMaterialTypes = receiver._buildItemMaterialTypes;
    probe.Init();
    EXPECT_EQ(IdAt(probe, probe.Selected()), c.expected);
    // Removes the gun at once so that the next case can place one with the same name and a fresh
    // material.
    DestroyImmediate(&gun);
  }
  // Marks and spaces also go from the middle of a name, not just from its end.
  EXPECT_EQ(MaterialTypePartBuilder::ComparableName("A (Instance) B"), "AB");
}

// The price of Stock/B is 400, so 1000 coins become 600. The balance is checked again after the
// repeated calls to show that nothing is charged twice.
TEST_F(ItemablePartBuilderTest, BuyingWithEnoughCoinsTakesThePriceOnceAndHoldsInEverySlot) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  ResourceManager::SetCoins(1000);
  int reports = 0;
  bool lastReport = false;
  stock.UnlockItem("Stock/B", [&](bool ok) { ++reports, lastReport = ok; });
  ASSERT_TRUE(popUp().Active());
  // UnlockItem returns with the question still open, and the callback waits for the answer.
  EXPECT_EQ(reports, 0);
  Press(popUp().yesButton);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(lastReport);
  EXPECT_EQ(ResourceManager::Coins(), 600);
  EXPECT_FALSE(stock.GetItem("Stock/B")->Locked());
  // Not locked any more: nothing happens and nobody is called.
  stock.UnlockItem("Stock/B", [&](bool) { ++reports; });
  // Stock/A is free from the start and Stock/Z does not exist; both are treated like the item
  // already bought. A caller therefore cannot count on being called back for each request.
  stock.UnlockItem("Stock/A", [&](bool) { ++reports; });
  stock.UnlockItem("Stock/Z", [&](bool) { ++reports; });
  // Runs two frames so that a question or an offer opened with a delay would show up in the checks
  // below.
  Step(2);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(popUp().Active());
  EXPECT_EQ(ResourceManager::Coins(), 600);
  // Another build slot of the model, and the next run.
  EXPECT_FALSE(Stock(PlaceGun("Gun_1_1")).GetItem("Stock/B")->Locked());
  RestartGame();
  EXPECT_FALSE(Stock(PlaceGun("Gun_1_2")).GetItem("Stock/B")->Locked());
  // The purchase covers one item on all slots of the model; its neighbour Stock/C is still for
  // sale.
  EXPECT_TRUE(Stock(PlaceGun("Gun_1_3")).GetItem("Stock/C")->Locked());
}

TEST_F(ItemablePartBuilderTest, DecliningOffersARewardedVideoThatUnlocksWhenWatched) {
  // The offer is made only if a video is ready in this zone, so it has to be set before the
  // purchase is declined.
  fakes.advertising->ready[AdsManager::ADS_REWARD_ZOON] = true;
  SceneObject& gun = PlaceGun("Gun_1_0");
  GoTypePartBuilder& stock = Stock(gun);
  auto texts = std::make_unique<PopUpTexts>();
  texts->title = "Free [NAME]?";
  texts->message = "Watch a video for [NAME].";
  texts->positiveBtnTitle = "Watch";
  texts->negativeBtnTitle = "Later";
  // The builder is given the address only. The local unique_ptr keeps ownership and has to outlive
  // the popups built from these texts.
  stock.confirmPopUpData = texts.get();
  ResourceManager::SetCoins(5000);
  std::vector<bool> reports;
  stock.UnlockItem("Stock/C", [&](bool ok) { reports.push_back(ok); });
  Press(popUp().noButton);  // no purchase
  EXPECT_FALSE(popUp().Active());
  // The offer opens a frame after the question has closed, which is why the popup is first checked
  // as inactive and then as active.
  Step();
  ASSERT_TRUE(popUp().Active());
  // [NAME] is replaced in both the title and the message by the item's display name, "Match
  // stock", and not by its id "Stock/C".
  EXPECT_EQ(popUp().topHeaderTxt->text, "Free Match stock?");
  EXPECT_EQ(popUp().messageTxt->text, "Watch a video for Match stock.");
  EXPECT_TRUE(reports.empty());
  // The outcome has to be set before the button is pressed, because the result is reported during
  // the press, with no frame in between.
  fakes.advertising->outcome = ShowResult::Finished;
  Press(popUp().yesButton);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FALSE(stock.GetItem("Stock/C")->Locked());
  // An unlock by video costs nothing, even though the balance would have covered the price.
  EXPECT_EQ(ResourceManager::Coins(), 5000);
  EXPECT_EQ(fakes.advertising->shown, std::vector<std::string>{AdsManager::ADS_REWARD_ZOON});
}

TEST_F(ItemablePartBuilderTest, AFailedOrDeclinedVideoLeavesTheItemLocked) {
  struct Case {
    const char* what;
    bool ready;
    bool watch;
    ShowResult outcome;
  };
  for (const Case& c : {Case{"no video ready", false, true, ShowResult::Finished},
                        Case{"offer declined", true, false, ShowResult::Finished},
                        Case{"video failed", true, true, ShowResult::Failed}}) {
    SCOPED_TRACE(c.what);
    fakes.advertising->ready[AdsManager::ADS_REWARD_ZOON] = c.ready;
    fakes.advertising->outcome = c.outcome;
    SceneObject& gun = PlaceGun("Gun_1_0");
    ResourceManager::SetCoins(100);  // not enough: the not-enough panel answers at once
    int reports = 0;
    Stock(gun).UnlockItem("Stock/B", [&](bool) { ++reports; });
    // With 100 coins against a price of 400 the purchase question is skipped and this panel opens
    // instead.
    EXPECT_TRUE(shared->notEnoughToBuyPanel()->sceneObject().activeSelf());
    // Closing the panel counts as declining the purchase, so the video offer follows a frame
    // later, as it does after "no".
    shared->notEnoughToBuyPanel()->CloseButtonClicked();
    Step();
    EXPECT_EQ(popUp().Active(), c.ready);
    // Without a ready video there is no popup to press, so the watch flag has no effect in the
    // first case.
    if (popUp().Active()) Press(c.watch ? popUp().yesButton : popUp().noButton);
    Step();
    // The callback stays silent on a failure or a refusal. Code that waits for a false report
    // would wait forever.
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(Stock(gun).GetItem("Stock/B")->Locked());
    EXPECT_EQ(ResourceManager::Coins(), 100);
    // The popup is shared by all cases, so it is hidden here to keep one case from satisfying the
    // checks of the next.
    popUp().SetActive(false);
    DestroyImmediate(&gun);
  }
}

TEST_F(ItemablePartBuilderTest, DataChecksNameEveryItemThatCannotBeToldApartOrShown) {
  SceneObject& gun = PlaceGun("Gun_1_0");
  // Joins the faults into one text of "field: message" lines, so a single comparison checks their
  // number, order and wording.
  auto faultsOf = [](const DataChecked& checked) {
    std::vector<DataFault> faults;
    checked.CheckData(faults);
    std::string out;
    for (const auto& f : faults) out += f.field + ": " + f.message + "\n";
    return out;
  };
  EXPECT_EQ(faultsOf(Stock(gun)), "");
  EXPECT_EQ(faultsOf(Receiver(gun)), "");
  // Same-named siblings share a path, an item without an object, a negative price.
  SceneObject& twin = SceneObject::Create("B", &gun.child(0).transform());
  auto& stock = gun.child(0).AddComponent<GoTypePartBuilder>();
  // The second variant and the twin are both called B below the same parent, so both get the id
  // "Stock/B". Item 1 therefore has two faults, and its price is reported before its id. The last
  // entry has no object at all.
  stock._buildItemGoTypes = {Variant(gun.child(0).child(1), true, 400), Variant(twin, true, -5), BuildItemGoType{}};
  EXPECT_EQ(faultsOf(stock),
            "_buildItemGoTypes[1].lockDetails._coins: a price cannot be below 0\n"
            "_buildItemGoTypes[1]: has the id 'Stock/B' of item 0: selection and unlocks could not tell them apart\n"
            "_buildItemGoTypes[2]._partGO: the item has nothing to show\n");
  auto& receiver = gun.child(1).AddComponent<MaterialTypePartBuilder>();
  // The copied list holds Steel and Brass. Adding Steel again puts the duplicate at index 2, and
  // the empty entry lands at index 3. The renderer is left unset on purpose, which gives the first
  // fault.
  receiver._buildItemMaterialTypes = Receiver(gun)._buildItemMaterialTypes;
  receiver._buildItemMaterialTypes.push_back(Receiver(gun)._buildItemMaterialTypes[0]);
  receiver._buildItemMaterialTypes.emplace_back();
  EXPECT_EQ(faultsOf(receiver),
            "meshRenderer: the builder needs the renderer whose material it picks\n"
            "_buildItemMaterialTypes[2]: has the id 'Steel' of item 0: selection and unlocks could not tell them apart\n"
            "_buildItemMaterialTypes[3]._material: the item has nothing to show\n");
}

}  // namespace
}  // namespace fs::testing
