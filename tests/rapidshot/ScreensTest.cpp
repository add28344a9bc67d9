// The tap mode's screens: boost buttons that charge only a boost that switched on, pickups that pay
// once at distinct points, bullet strips, the upgrade tiles and the one-time level rewards.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "persistence/Keys.h"
#include "persistence/PrefManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NumberFormat.h"
#include "rapidshot/SceneFixture.h"
#include "rapidshot/screens/GamePlayPanel.h"
#include "rapidshot/screens/RewardPanel.h"
#include "rapidshot/screens/UpgradePanel.h"

namespace fs::testing {
namespace {

using Game::LevelManager;

// Builds the screens in code from bare objects and the shipped item templates, then drives them by
// clicks, events and frame steps. The play panel needs a running conductor, from which its buttons
// and strips get their boosts and guns; the upgrade and reward panels work on the resource and the
// stored levels alone. Results are read back from the wallet, the preferences and the labels.
// Panels are kept inactive until their fields are filled, because switching them on is what starts
// them.
class ScreensTest : public RapidshotSceneTest {
 protected:
  static RectTransform& Rect(SceneObject& parent, const char* name, Vector2 at) {
    auto& o = SceneObject::Create(name);
    o.transform().SetParent(&parent.transform(), false);
    auto& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = at;
    return r;
  }
  static Game::BoostButton& MakeBoostButton(SceneObject& parent, const char* name) {
    RectTransform& r = Rect(parent, name, Vector2(0, 0));
    r.sceneObject().AddComponent<Button>();
    auto& button = r.sceneObject().AddComponent<Game::BoostButton>();
    auto& timer = Rect(r.sceneObject(), "Timer", Vector2(0, 0)).sceneObject().AddComponent<Label>();
    button._timerTxt = &timer;
    button._priceTxt = &Rect(r.sceneObject(), "Price", Vector2(0, 0)).sceneObject().AddComponent<Label>();
    return button;
  }

  // The play panel over a running conductor: both boost buttons, one bullet strip, four spawn points.
  Game::GamePlayPanel& StartPanel() {
    // The conductor has to be running before the panel is switched on: no test hands over the
    // boosts or the gun, so the panel takes them from it.
    conductor = &StartConductor();
    auto& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = SceneObject::Create("Panel");
    o.SetActive(false);
    o.transform().SetParent(&canvas.transform(), false);
    o.AddComponent<RectTransform>();
    auto& panel = o.AddComponent<Game::GamePlayPanel>();
    panel._fireRateBoostBtn = &MakeBoostButton(o, "FireRate");
    panel._dmgRateBoostBtn = &MakeBoostButton(o, "Damage");
    panel._coinsDropItemTemplate = "Rapidshot/CoinPickup";
    panel._diamondDropItemTemplate = "Rapidshot/DiamondPickup";
    panel._sliderTemplate = "Rapidshot/ReloadBar";
    loot = &Rect(o, "Loot", Vector2(0, 0));
    panel._rewardContentPanel = loot;
    // The points lie at (0, 0), (100, 50), (200, 100) and (300, 150), so two pickups at equal
    // positions must share a point.
    for (int i = 0; i < 4; ++i)
      panel._rewardSpawnPoints.emplace_back(&Rect(loot->sceneObject(), "Point", Vector2(100.0f * i, 50.0f * i)));
    auto& strip = Rect(o, "Strip", Vector2(0, 0)).sceneObject().AddComponent<Game::BulletPanel>();
    strip._bulletTemplate = "Rapidshot/Bullet";
    panel._bulletPanels.emplace_back(&strip);
    o.SetActive(true);
    Step();
    return panel;
  }

  // Lists the pickups still on offer. A taken or expired one counts as gone once it is hidden,
  // whether or not its object is still in the tree. StartPanel must have run, since it sets loot.
  std::vector<Game::DropItemUI*> Pickups() const {
    std::vector<Game::DropItemUI*> items;
    for (Game::DropItemUI* i : loot->sceneObject().GetComponentsInChildren<Game::DropItemUI>())
      if (!i->Hidden()) items.push_back(i);
    return items;
  }

  LevelManager* conductor = nullptr;
  RectTransform* loot = nullptr;
};

TEST_F(ScreensTest, ABoostIsChargedOnceOnlyWhenItSwitchesOn) {
  Game::GamePlayPanel& panel = StartPanel();
  Game::BoostButton& button = *panel._dmgRateBoostBtn.Get();
  Game::IBoost* boost = conductor->GetBoost(BoostType::Damage);
  ASSERT_EQ(button.GetBoost(), boost);
  const int price = boost->Price();
  ASSERT_GT(price, 0);
  // With one diamond too few the click must neither switch the boost on nor touch the balance.
  ResourceManager::SetDiamonds(price - 1);
  button.OnClick();
  EXPECT_FALSE(boost->Active());
  EXPECT_EQ(ResourceManager::Diamonds(), price - 1);
  ResourceManager::SetDiamonds(price);
  button.OnClick();
  EXPECT_TRUE(boost->Active());
  EXPECT_EQ(ResourceManager::Diamonds(), 0);
  EXPECT_FALSE(button.Interactable());
  EXPECT_TRUE(button._timerTxt->sceneObject().activeSelf());
  // Once on, a further click costs nothing, even with the diamonds for it.
  ResourceManager::SetDiamonds(price);
  button.OnClick();
  EXPECT_EQ(ResourceManager::Diamonds(), price);
  // Of the four clicks' worth of attempts, refused ones leave no trace: the count rises only for
  // the click that switched the boost on.
  EXPECT_EQ(Resource::CurrentDamageRateUsedCount(), 1);
  // Steps run at 60 to the second, with two spare to get past the end; a time of 10 gives 602
  // steps.
  Step(static_cast<int>(boost->Time() * 60) + 2);
  EXPECT_FALSE(boost->Active());
  EXPECT_TRUE(button.Interactable());
  EXPECT_FALSE(button._timerTxt->sceneObject().activeSelf());
}

TEST_F(ScreensTest, ABoostButtonTakesOneBoostOnly) {
  Game::GamePlayPanel& panel = StartPanel();
  Game::BoostButton& button = *panel._fireRateBoostBtn.Get();
  // Setting a boost is repeatable only with the one already held; another boost, or null, is
  // refused rather than swapped in.
  EXPECT_NO_THROW(button.SetBoost(conductor->GetBoost(BoostType::FireRate)));  // the same one again
  EXPECT_THROW(button.SetBoost(conductor->GetBoost(BoostType::Damage)), InvalidOperationException);
  EXPECT_THROW(button.SetBoost(nullptr), InvalidOperationException);
}

TEST_F(ScreensTest, BoostPricesAreShownWithThousandsSeparators) {
  // The curves are changed before the panel starts, so the buttons meet the new price from the
  // outset. Being flat, they give 12500 at whatever level is stored.
  for (auto& p : resource->_boostProviders)
    p._activationPriceValue = Ramp(12500, 12500);
  Game::GamePlayPanel& panel = StartPanel();
  Step();
  EXPECT_EQ(panel._fireRateBoostBtn->_priceTxt->text, "12,500");
}

TEST_F(ScreensTest, OneThrowPlacesItsPickupsAtDistinctPointsAndEachPaysOnce) {
  Game::GamePlayPanel& panel = StartPanel();
  const int coins = ResourceManager::Coins();
  ResourceManager::SetDiamonds(4);
  // Repeating the throw also shows that expired and collected pickups free their places: each
  // round must again find exactly two.
  for (int round = 0; round < 5; ++round) {
    // Raising the event directly stands in for a destroyed target, so the amounts are known
    // exactly.
    LevelManager::ThrewRewards.Invoke({{CurrencyType::Coin, 12500}, {CurrencyType::Diamond, 3}});
    std::vector<Game::DropItemUI*> items = Pickups();
    ASSERT_EQ(items.size(), 2u);
    // Equal positions collapse in the set, so a size of 2 means two different points.
    std::set<std::pair<float, float>> at;
    for (Game::DropItemUI* i : items) {
      Vector2 p = i->GetComponent<RectTransform>()->anchoredPosition;
      at.insert({p.x, p.y});
    }
    EXPECT_EQ(at.size(), 2u) << "two pickups of one throw share a point";
    // The order of the pickups is not assumed, so the diamond is picked out by its currency.
    Game::DropItemUI* diamond = items[0]->CurrencyType() == CurrencyType::Diamond ? items[0] : items[1];
    Game::DropItemUI* coin = diamond == items[0] ? items[1] : items[0];
    EXPECT_EQ(coin->_valTxt->text, "12,500");
    PointerEventData click;
    diamond->OnPointerClick(click);
    diamond->OnPointerClick(click);  // a second tap in the same frame
    // Each round adds 3 once despite the double tap: 7 after the first round, 19 after the fifth.
    EXPECT_EQ(ResourceManager::Diamonds(), 4 + 3 * (round + 1));
    Step(static_cast<int>(coin->ActiveTime() * 60) + 2);  // the coin is left alone and times out
    EXPECT_TRUE(Pickups().empty());
  }
  // Five coin pickups have timed out unclicked, and an expired pickup must pay nothing.
  EXPECT_EQ(ResourceManager::Coins(), coins);
  (void)panel;
}

TEST_F(ScreensTest, TheStripShowsTheGunsRoundsAndGunsAreGivenOnce) {
  Game::GamePlayPanel& panel = StartPanel();
  Rapidshot::Gun* gun = conductor->GetPlayer()->FirstGun();
  ASSERT_NE(gun, nullptr);
  Game::BulletPanel& strip = *panel._bulletPanels[0].Get();
  EXPECT_EQ(strip.GetGun(), gun);
  EXPECT_EQ(strip.ImageCount(), static_cast<size_t>(gun->MaxBullet()));
  // Shoot returns an optional that is empty when no shot was fired, so the round count below is
  // compared only after a real shot.
  ASSERT_TRUE(gun->Shoot().has_value());
  Step();
  EXPECT_EQ(strip.CurrentBullets(), gun->MaxBullet() - 1);
  strip.SetMaxBullets(3);
  EXPECT_EQ(strip.ImageCount(), 3u);
  // The panel received its gun when it started, so a second hand-over is refused even for the same
  // gun.
  EXPECT_THROW(panel.SetGuns({gun}), InvalidOperationException);
}

TEST_F(ScreensTest, AGunsReloadBarShowsOnlyWhileItReloads) {
  Game::GamePlayPanel& panel = StartPanel();
  Rapidshot::Gun* gun = conductor->GetPlayer()->FirstGun();
  ASSERT_NE(gun, nullptr);
  Slider* bar = panel.ReloadSliderFor(gun);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->sceneObject().activeSelf());
  // The seven steps leave time between shots, since a shot fired too early would fail the
  // assertion. The reload then begins by itself on the last round, with no call asking for it.
  while (gun->CurrentBullet() > 0) {
    ASSERT_TRUE(gun->Shoot().has_value());
    Step(7);
  }
  ASSERT_TRUE(gun->Reloading());
  EXPECT_TRUE(bar->sceneObject().activeSelf());
  const float early = bar->value();
  Step(30);
  EXPECT_GT(bar->value(), early);
  // ReloadNormalized is an optional read without a check here, so the gun must still be reloading
  // after the 30 steps above.
  EXPECT_NEAR(bar->value(), *gun->ReloadNormalized(), 1e-4);
  // A whole reload time is stepped on top of the 30 steps already spent, so the reload is
  // certainly over.
  Step(static_cast<int>(gun->ReloadTime() * 60));
  EXPECT_FALSE(gun->Reloading());
  EXPECT_FALSE(bar->sceneObject().activeSelf());
}

TEST_F(ScreensTest, TooManyGunsForTheStripsAreRefused) {
  auto& o = SceneObject::Create("Lone");
  // This panel has no bullet strips at all, so a single gun is already one too many.
  auto& panel = o.AddComponent<Game::GamePlayPanel>();
  Rapidshot::Gun& gun = MakeGun(Vector3(0, 0, 0));
  EXPECT_THROW(panel.SetGuns({&gun}), InvalidOperationException);
  // The refusal must come before the guns are stored, or the panel would keep a gun it cannot
  // show.
  EXPECT_TRUE(panel.Guns().empty());
}

// Adds the upgrade screen, which needs no conductor: its tiles read levels and prices from the
// resource and follow the diamond balance.
class UpgradeScreenTest : public ScreensTest {
 protected:
  UpgradePanel& OpenUpgrades() {
    auto& o = SceneObject::Create("Upgrades");
    o.SetActive(false);
    o.AddComponent<RectTransform>();
    auto& panel = o.AddComponent<UpgradePanel>();
    panel._upgradeTileUITemplate = "Rapidshot/UpgradeTile";
    panel._content = &Rect(o, "Content", Vector2(0, 0));
    o.SetActive(true);
    return panel;
  }
};

TEST_F(UpgradeScreenTest, TilesFollowTheDiamondsAndABuyShowsTheNextLevel) {
  const int price = resource->GetPriceToUpgradeGun();
  ResourceManager::SetDiamonds(price - 1);
  UpgradePanel& panel = OpenUpgrades();
  ASSERT_EQ(panel.Tiles().size(), 4u);
  const std::vector<std::string> titles = {"Gun Reward", "Fire Rate Reward", "Damage Rate Reward", "Target Reward"};
  // The order matters beyond the titles, because the gun tile is fetched by its index below.
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(panel.Tiles()[i]->MViewModel().Title, titles[i]);
  UpgradeTileUI& gunTile = *panel.Tiles()[0].Get();
  EXPECT_FALSE(gunTile.Active());
  // A tile names the level on sale, not the one owned, so a gun at level 1 shows level 2.
  EXPECT_EQ(gunTile._lvlTxt->text, "Level 2");
  ResourceManager::SetDiamonds(price);  // a pickup collected while the screen is open
  EXPECT_TRUE(gunTile.Active());
  // Raising Clicked by hand skips the pointer and any check the tile makes on it, so the panel
  // itself has to refuse a purchase that cannot be paid.
  gunTile.Clicked.Invoke(&gunTile);
  EXPECT_EQ(resource->GetLevelForGun(), 2);
  EXPECT_EQ(ResourceManager::Diamonds(), 0);
  EXPECT_EQ(gunTile._lvlTxt->text, "Level 3");
  // The purchase moves the tile on at once: the price goes from 30 for level 2 to 41 for level 3,
  // with no frame step in between.
  EXPECT_EQ(gunTile.MViewModel().Price, resource->GetPriceToUpgradeGun());
  EXPECT_EQ(gunTile._priceTxt->text, "Diamond " + FormatN0(resource->GetPriceToUpgradeGun()));
  EXPECT_FALSE(gunTile.Active());
  gunTile.Clicked.Invoke(&gunTile);  // too few diamonds now: nothing changes
  EXPECT_EQ(resource->GetLevelForGun(), 2);
  panel.sceneObject().SetActive(false);
  ResourceManager::SetDiamonds(1000000);
  EXPECT_FALSE(gunTile.Active()) << "a closed screen does not follow the diamonds";
  // Opening the screen again must read the balance afresh, as the change made while it was closed
  // was not followed.
  panel.sceneObject().SetActive(true);
  EXPECT_TRUE(gunTile.Active());
}

TEST_F(ScreensTest, AClaimPaysEachLevelOnceAndWritesTheClaimFirst) {
  std::vector<int> asked;
  // Serves as both price list and witness: it records which levels were asked for and checks the
  // stored claim level at that moment. With the claim written first, an interruption can lose a
  // reward but cannot pay it twice.
  auto rewardFor = [&asked](int level) {
    asked.push_back(level);
    // The claim level is already raised when the reward is paid.
    EXPECT_EQ(Game::RewardPanel::ClaimLevel("gun_level"), level);
    return level * 10;
  };
  struct Case {
    int reached, paid, claimLevelAfter;
  };
  // Each claim advances one level at most. Reaching 3 from claim level 1 takes two calls, paying
  // 20 and then 30; a third pays nothing, and so does a reached level below the claimed one.
  const std::vector<Case> cases = {{1, 0, 1}, {3, 20, 2}, {3, 30, 3}, {3, 0, 3}, {2, 0, 3}};
  ResourceManager::SetDiamonds(0);
  int total = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Game::RewardPanel::Claim("gun_level", c.reached, rewardFor), c.paid) << "reached " << c.reached;
    total += c.paid;
    EXPECT_EQ(Game::RewardPanel::ClaimLevel("gun_level"), c.claimLevelAfter);
  }
  EXPECT_EQ(ResourceManager::Diamonds(), total);
  // Calls that pay nothing must not ask for a reward either, so only levels 2 and 3 appear.
  EXPECT_EQ(asked, (std::vector<int>{2, 3}));
  Game::RewardPanel::SetClaimLevel("gun_level", 1);  // never lowered
  EXPECT_EQ(PrefManager::GetInt(PrefKeys::RewardLevel("gun_level"), 0), 3);
}

TEST_F(ScreensTest, TheClaimScreenOffersTheNextLevelAndShowsLevelsBoughtWhileClosed) {
  auto& o = SceneObject::Create("Rewards");
  o.SetActive(false);
  o.AddComponent<RectTransform>();
  auto& panel = o.AddComponent<Game::RewardPanel>();
  panel._rewardTileUITemplate = "Rapidshot/RewardTile";
  panel._content = &Rect(o, "Content", Vector2(0, 0));
  // The gun is put at level 3 with nothing claimed yet, so two rewards wait and the tile starts
  // with the lower one.
  PrefManager::SetInt(PrefKeys::TapLevelGun.name, 3);
  o.SetActive(true);
  ASSERT_EQ(panel.Tiles().size(), 4u);
  // The tiles stand in a different order here than on the upgrade screen: the target comes second,
  // before the boosts.
  RewardTileUI& gun = *panel.Tiles()[0].Get();
  RewardTileUI& target = *panel.Tiles()[1].Get();
  EXPECT_EQ(gun.MViewModel().Title, "Gun Level 2");
  EXPECT_EQ(panel.Tiles()[2]->MViewModel().Title, "FireRate Level 2");
  EXPECT_EQ(panel.Tiles()[3]->MViewModel().Title, "DamageRate Level 2");
  EXPECT_TRUE(gun.Active());
  // The target is still at level 1, so its tile already shows but cannot be claimed.
  EXPECT_FALSE(target.Active());
  ResourceManager::SetDiamonds(0);
  gun.Clicked.Invoke(gun);
  EXPECT_EQ(ResourceManager::Diamonds(), resource->GetRewardForGunLevel(2));
  // Level 3 is reached as well, so the same tile moves on to it after the claim.
  EXPECT_EQ(gun.MViewModel().Title, "Gun Level 3");
  EXPECT_EQ(gun.MViewModel().Price, resource->GetRewardForGunLevel(3));
  o.SetActive(false);
  // Writing the preference directly raises no purchase event, so the tile can only learn of the
  // level when the screen is opened again.
  PrefManager::SetInt(PrefKeys::TapLevelTarget.name, 2);
  o.SetActive(true);
  EXPECT_TRUE(target.Active());
}

}  // namespace
}  // namespace fs::testing
