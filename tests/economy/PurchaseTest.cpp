/*
 * Runs purchases through the shared UI and checks the coin label that follows the balance.
 * ItemPurchaseHandler compares balance and price first: with enough coins it opens the
 * confirmation pop-up and answers through a callback once a button is pressed, otherwise it shows
 * the not-enough panel and answers false at once. Coins and lock change together or not at all.
 * The manager has to run before the rifle is looked up, and the tests share one rifle, one UI and
 * one answer through the fixture.
 */
#include "EconomyTest.h"
#include "economy/CoinsText.h"
#include "economy/EconomyTemplates.h"
#include "economy/ItemPurchaseHandler.h"
#include "economy/SharedUIManager.h"
#include "persistence/PrefManagerSim.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {
namespace {

class PurchaseTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    StartManager();
    shared = &CreateSharedUI();
    // Looking up the gun throws without a running manager, so this has to follow StartManager().
    rifle = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(GunFor("2"));  // 800 coins
  }
  ConfirmationPopUp& popUp() { return *shared->ConfirmantionPopUp(); }
  static void Press(const Ref<SceneObject>& button) { button->GetComponent<Button>()->Press(); }
  // Buys the rifle; the answer is nullopt until the callback runs.
  std::optional<bool>& Buy() {
    // An earlier answer is cleared, so a test can tell "not answered yet" from a result left by a
    // previous purchase.
    answer.reset();
    // The handler is gone when Buy() returns, while the answer may come later from a button. The
    // pending question must not rely on the handler still existing.
    ItemPurchaseHandler handler;
    handler.BuyTheItem(rifle, [this](bool bought) { answer = bought; });
    return answer;
  }

  SharedUIManager* shared = nullptr;
  std::shared_ptr<ResourceManager::UpdatedGunDetailsDecorator> rifle;
  std::optional<bool> answer;
};

TEST_F(PurchaseTest, YesWithTheExactPriceBuysTheItem) {
  ResourceManager::SetCoins(800);
  Buy();
  // This tests that the optional is empty. An answer of false would also be a value and would fail
  // here.
  EXPECT_FALSE(answer);
  ASSERT_TRUE(popUp().Active());
  EXPECT_EQ(popUp().topHeaderTxt->text, "Locked?");
  EXPECT_EQ(popUp().messageTxt->text,
            "Do you want to Buy  <color=#00ff00ff>Rifle</color> for  <color=#ffff00ff>800</color> coins?");
  // The press runs the whole chain before it returns, so the results can be checked without
  // stepping a frame.
  Press(popUp().yesButton);
  EXPECT_EQ(answer, true);
  EXPECT_FALSE(popUp().Active());
  EXPECT_EQ(ResourceManager::Coins(), 0);
  EXPECT_FALSE(rifle->Locked());
}

TEST_F(PurchaseTest, NoLeavesCoinsAndLock) {
  ResourceManager::SetCoins(5000);
  Buy();
  Press(popUp().noButton);
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(popUp().Active());
  EXPECT_EQ(ResourceManager::Coins(), 5000);
  EXPECT_TRUE(rifle->Locked());
}

TEST_F(PurchaseTest, OneCoinShortOpensTheNotEnoughPanelAndAnswersAtOnce) {
  // One coin below the price of 800 is the nearest balance that must be refused.
  ResourceManager::SetCoins(799);
  auto* panel = shared->notEnoughToBuyPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->sceneObject().activeSelf());
  Buy();
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(popUp().Active());
  EXPECT_TRUE(panel->sceneObject().activeSelf());
  // The panel remembers the refused item itself, the same shared object and not a copy.
  EXPECT_EQ(panel->Item(), rifle);
  EXPECT_EQ(ResourceManager::Coins(), 799);
  // One frame passes to show that no update hides the panel by itself.
  Step();
  EXPECT_TRUE(panel->sceneObject().activeSelf());  // stays until closed
  panel->sceneObject().transform().Find("Window/CloseButton")->sceneObject().GetComponent<Button>()->Press();
  EXPECT_FALSE(panel->sceneObject().activeSelf());
}

TEST_F(PurchaseTest, BalanceSpentWhileAskingIsReportedAsNotBought) {
  ResourceManager::SetCoins(800);
  Buy();
  // The balance drops from 800 to 799 after the question was asked. The price is checked again on
  // "yes", so the item stays locked and the answer is false.
  ResourceManager::AddCoins(-1);
  Press(popUp().yesButton);
  EXPECT_EQ(answer, false);
  EXPECT_TRUE(rifle->Locked());
}

TEST_F(PurchaseTest, WithoutAConfirmationPanelTheItemIsBoughtAtOnce) {
  ResourceManager::SetCoins(900);
  ItemPurchaseHandler handler;
  // With no panel set there is nobody to ask, so the handler buys directly: 900 - 800 leaves 100.
  handler.BuyItemConfirmationPanel = nullptr;
  handler.BuyTheItem(rifle, [this](bool b) { answer = b; });
  EXPECT_EQ(answer, true);
  EXPECT_EQ(ResourceManager::Coins(), 100);
  EXPECT_THROW(handler.BuyTheItem(rifle, {}), InvalidOperationException);  // no longer locked
}

TEST_F(PurchaseTest, AGoneConfirmationPopUpRefusesInsteadOfHanging) {
  ResourceManager::SetCoins(900);
  // The pop-up is destroyed while the handler can still be asked to use it. The callback must
  // still run, or the caller would wait forever.
  DestroyImmediate(&popUp().sceneObject());
  Buy();
  EXPECT_EQ(answer, false);
  EXPECT_EQ(ResourceManager::Coins(), 900);
}

TEST_F(PurchaseTest, SharedUiIsOneAndItsConfirmationItemCannotBeRead) {
  EXPECT_EQ(&CreateSharedUI(), shared);
  EXPECT_THROW(shared->BuyItemConfirmation()->Item(), NotImplementedException);
  SceneObject& copy = SceneObject::Create("Copy");
  // A second manager of the shared UI removes itself by the next frame, and the first stays the
  // instance.
  copy.AddComponent<SharedUIManager>();
  Ref<SceneObject> copyRef = copy;
  Step();
  EXPECT_FALSE(copyRef.Get());
  EXPECT_EQ(SharedUIManager::instance(), shared);
}

class CoinsTextTest : public EconomyTest {
 protected:
  CoinsText& MakeLabel(float changeTime) {
    auto& o = SceneObject::Create("Coins");
    // The label is wired while inactive, because CoinsText reads the balance and subscribes when
    // it becomes active.
    o.SetActive(false);
    auto& label = o.AddComponent<Label>();
    auto& text = o.AddComponent<CoinsText>();
    text._text = &label;
    text._coinChangeTime = changeTime;
    o.SetActive(true);
    return text;
  }
};

TEST_F(CoinsTextTest, SmallChangesJumpLargeOnesCountOverTheChangeTime) {
  StartManager();
  ResourceManager::SetCoins(1000);
  auto& text = MakeLabel(1.0f);
  EXPECT_EQ(text._text->text, "1,000");
  // A change of one coin is shown after a single frame instead of being counted over the full
  // second.
  ResourceManager::AddCoins(1);
  Step();
  EXPECT_EQ(text._coins, 1001);
  EXPECT_EQ(text._text->text, "1,001");

  ResourceManager::AddCoins(500);
  // Thirty of sixty frames cover half of the 500 coins: 1001 + 250 = 1251. The tolerance allows
  // for a frame or so of difference.
  Step(30);  // half a second
  EXPECT_NEAR(text._coins, 1251, 10);
  // That makes 59 frames, just short of the change time, so the count may not have arrived yet.
  // Two more frames take it past one second.
  Step(29);
  EXPECT_LT(text._coins, 1501);
  Step(2);
  EXPECT_EQ(text._coins, 1501);
  EXPECT_EQ(text._text->text, "1,501");

  // Counting down works the same way: 1501 - 1500 = 1 after 61 frames.
  ResourceManager::AddCoins(-1500);
  Step(61);
  EXPECT_EQ(text._text->text, "1");
}

TEST_F(CoinsTextTest, ReactivatedLabelShowsTheBalanceAndListensOnce) {
  StartManager();
  auto& text = MakeLabel(1.0f);
  text.sceneObject().SetActive(false);
  // The balance changes while the label is inactive, so activation has to read it afresh.
  ResourceManager::SetCoins(42);
  text.sceneObject().SetActive(true);
  EXPECT_EQ(text._text->text, "42");
  // Subscribing again without removing the old handler would give 2 here, and each change would be
  // handled twice.
  EXPECT_EQ(ResourceManager::CoinsChanged.HandlerCount(), 1u);
}

}  // namespace
}  // namespace fs::testing
