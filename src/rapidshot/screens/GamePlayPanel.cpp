/*
 * Runs the play screen by joining the level conductor's events to the widgets. Start hooks up the
 * boost buttons and subscribes to the conductor's events; when play begins, the player's guns go
 * to SetGuns, which gives each a reload bar and a bullet strip. Gun events then switch the bars on
 * and off, while Update polls reload progress, target health and currency. Thrown rewards become
 * clickable pickups that pay out on a click. OnDestroy takes the subscriptions back, which it does
 * only if Start got as far as making them.
 */
#include "rapidshot/screens/GamePlayPanel.h"

#include "economy/ResourceManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/NumberFormat.h"
#include "rapidshot/game/Templates.h"
#include "rapidshot/screens/UIManager.h"

namespace fs::Rapidshot::Game {
namespace {

constexpr float kReloadBarAboveGun = 90;  // canvas units over the gun's screen point

// Binds one boost button to its boost and to the click handler. A missing button is skipped; if
// the conductor has no such boost, the click is still connected and SetBoost is simply not called.
void Follow(BoostButton* button, LevelManager& conductor, BoostType type, GamePlayPanel& panel,
            void (GamePlayPanel::*handler)(BoostButton*)) {
  if (!button) return;
  if (IBoost* boost = conductor.GetBoost(type)) button->SetBoost(boost);
  button->Clicked.Add(&panel, handler);
}

}  // namespace

void GamePlayPanel::Start() {
  LevelManager* conductor = LevelManager::Instance.Get();
  if (!conductor) {
    Debug::LogError("Rapidshot: the play panel has no conductor");
    return;
  }
  Follow(_fireRateBoostBtn.Get(), *conductor, BoostType::FireRate, *this, &GamePlayPanel::OnBoostClicked);
  Follow(_dmgRateBoostBtn.Get(), *conductor, BoostType::Damage, *this, &GamePlayPanel::OnBoostClicked);
  LevelManager::ThrewRewards.Add(this, &GamePlayPanel::OnThrewRewards);
  // Play may already be under way when this panel starts, and then the event announcing it has
  // gone by, so the guns are fetched at once instead of waiting for it.
  if (conductor->CurrentState() == LevelManager::State::Playing) OnGameStarted();
  LevelManager::GameStarted.Add(this, &GamePlayPanel::OnGameStarted);
  _subscribed = true;
}

void GamePlayPanel::OnDestroy() {
  // Start returns early without a conductor, and in that case nothing was added that would have to
  // be removed.
  if (!_subscribed) return;
  LevelManager::ThrewRewards.Remove(this, &GamePlayPanel::OnThrewRewards);
  LevelManager::GameStarted.Remove(this, &GamePlayPanel::OnGameStarted);
  // The guns are held as Refs and may be destroyed before this panel, so each is looked up again
  // before its event is touched.
  for (auto& [gun, slider] : _gunAndReloadSliderDict)
    if (Rapidshot::Gun* g = gun.Get()) g->ReloadStateChanged.Remove(this, &GamePlayPanel::OnGunReloadStateChanged);
}

void GamePlayPanel::OnGameStarted() {
  LevelManager* conductor = LevelManager::Instance.Get();
  Player* player = conductor ? conductor->GetPlayer() : nullptr;
  if (player) SetGuns(player->Guns());
}

void GamePlayPanel::SetGuns(const std::vector<Rapidshot::Gun*>& guns) {
  // Both checks come before anything is built or subscribed, so a throw leaves the panel as it
  // was. Three guns with two strips throw; two guns with three strips are accepted.
  if (!_guns.empty()) throw InvalidOperationException("The play panel already has its guns");
  if (guns.size() > _bulletPanels.size()) throw InvalidOperationException("The play panel has fewer bullet strips than guns");
  Camera* camera = Camera::main();
  auto* panelRect = sceneObject().GetComponent<RectTransform>();
  for (Rapidshot::Gun* gun : guns) {
    SceneObject* bar = PutUpUnder(_sliderTemplate, transform());
    Slider* slider = bar ? bar->GetComponent<Slider>() : nullptr;
    if (bar && camera && panelRect)
      if (auto* rect = bar->GetComponent<RectTransform>()) {
        // The gun's world position becomes a screen point and then a point in this panel's own
        // space. Centred anchors make anchoredPosition an offset from the panel's middle, and the
        // bar is lifted above that: a local point of (-100, 50) places it at (-100, 140). This is
        // done once, so the bar does not follow a gun that moves later.
        Vector3 screen = camera->WorldToScreenPoint(gun->transform().position());
        rect->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        rect->anchoredPosition = panelRect->ScreenToLocal(Vector2(screen.x, screen.y)) + Vector2(0, kReloadBarAboveGun);
      }
    // Bars start hidden; OnGunReloadStateChanged shows one when its gun begins to reload.
    if (bar) bar->SetActive(false);
    gun->ReloadStateChanged.Add(this, &GamePlayPanel::OnGunReloadStateChanged);
    // The pair is stored even if no slider was made. ReloadSliderFor then returns null for that
    // gun and the reload handler does nothing, but OnDestroy can still find the gun to unsubscribe
    // from it.
    _gunAndReloadSliderDict.emplace_back(gun, slider);
  }
  // Strips are matched to guns by position, and those left over are hidden: with three strips and
  // two guns, strip 2 gets no gun and is switched off.
  for (size_t i = 0; i < _bulletPanels.size(); ++i) {
    BulletPanel* strip = _bulletPanels[i].Get();
    if (!strip) continue;
    if (i < guns.size()) strip->SetGun(guns[i]);
    strip->sceneObject().SetActive(i < guns.size());
  }
  _guns = guns;
}

Slider* GamePlayPanel::ReloadSliderFor(const Rapidshot::Gun* gun) const {
  for (const auto& [g, slider] : _gunAndReloadSliderDict)
    if (g.Get() == gun) return slider.Get();
  return nullptr;
}

void GamePlayPanel::OnGunReloadStateChanged(Rapidshot::Gun* gun, bool reloading) {
  Slider* bar = ReloadSliderFor(gun);
  if (!bar) return;
  bar->sceneObject().SetActive(reloading);
  // The value is set as the bar appears, so it does not show where the last reload ended until the
  // next Update. A gun that reports no progress counts as 0.
  if (reloading) bar->SetValueWithoutNotify(gun->ReloadNormalized().value_or(0));
}

void GamePlayPanel::Update() {
  for (auto& [gun, slider] : _gunAndReloadSliderDict) {
    Rapidshot::Gun* g = gun.Get();
    Slider* bar = slider.Get();
    // An active bar means a reload is running, so hidden bars are left alone.
    if (g && bar && bar->sceneObject().activeSelf()) bar->SetValueWithoutNotify(g->ReloadNormalized().value_or(0));
  }
  LevelManager* conductor = LevelManager::Instance.Get();
  Target* target = conductor ? conductor->GetTarget() : nullptr;
  // The check on the maximum keeps the division from running with zero; the slider then keeps its
  // last value.
  if (target && _targetSlider && target->MaxHealth() > 0)
    _targetSlider->SetValueWithoutNotify(target->CurrentHealth() / target->MaxHealth());
  if (Label* l = _diamondTxt.Get()) l->SetText(FormatN0(ResourceManager::Diamonds()));
  if (Label* l = _coinTxt.Get()) l->SetText(FormatN0(ResourceManager::Coins()));
  if (Label* l = _gunLevelTxt.Get()) l->SetText("Gun Lv " + std::to_string(Resource::Current().GetLevelForGun()));
}

void GamePlayPanel::OnThrewRewards(std::vector<LevelManager::Reward> rewards) {
  RectTransform* content = _rewardContentPanel.Get();
  if (!content) return;
  // The list of free points is built afresh for each throw, and unset points are left out. It
  // guarantees distinct places within one throw only; pickups still lying there from an earlier
  // throw are not considered.
  std::vector<RectTransform*> points;
  for (const auto& p : _rewardSpawnPoints)
    if (p) points.push_back(p.Get());
  for (const auto& [currency, amount] : rewards) {
    // With three points and four rewards, the first three are placed, and the fourth logs the
    // error and ends the throw.
    if (points.empty()) {
      Debug::LogError("Rapidshot: the play panel has fewer reward spawn points than pickups in one throw");
      return;
    }
    const std::string& tmpl = currency == Model::CurrencyType::Coin ? _coinsDropItemTemplate : _diamondDropItemTemplate;
    SceneObject* placed = PutUpUnder(tmpl, content->transform());
    DropItemUI* item = placed ? placed->GetComponent<DropItemUI>() : nullptr;
    // A pickup that could not be made is passed over before a point is drawn, so it uses none up.
    if (!item) continue;
    item->SetValue(amount);
    item->Clicked.Add(this, &GamePlayPanel::OnDropItemClicked);
    size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())));
    if (auto* rect = placed->GetComponent<RectTransform>()) {
      rect->SetAnchors(points[at]->anchorMin, points[at]->anchorMax);
      rect->anchoredPosition = points[at]->anchoredPosition;
    }
    // Removing the drawn point is what keeps two pickups of the same throw apart.
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

void GamePlayPanel::OnDropItemClicked(DropItemUI* item) {
  // A hidden pickup has already been collected, so another click on it must not pay again.
  if (item->Hidden()) return;
  if (item->CurrencyType() == Model::CurrencyType::Coin) ResourceManager::AddCoins(item->Value());
  else Resource::PayDiamonds(item->Value());
  item->Hide();
}

void GamePlayPanel::OnBoostClicked(BoostButton* button) {
  LevelManager* conductor = LevelManager::Instance.Get();
  IBoost* boost = button->GetBoost();
  if (!conductor || !boost || boost->Active()) return;
  // The price is read before the boost is switched on, so the affordability check and the charge
  // use the same number.
  const int price = boost->Price();
  if (ResourceManager::Diamonds() < price) return;
  // Switched on first and charged after: a refused activation must not cost anything.
  conductor->ActivateBoost(boost->BoostType());
  ResourceManager::SetDiamonds(ResourceManager::Diamonds() - price);
}

void GamePlayPanel::OnClickUpgrade() { UIManager::ShowUpgradePanel(); }
void GamePlayPanel::OnClickReward() { UIManager::ShowRewardPanel(); }

void GamePlayPanel::OnClickBack() {
  if (LevelManager* conductor = LevelManager::Instance.Get()) conductor->Leave();
}

FS_REGISTER_COMPONENT(GamePlayPanel) {
  type.Field("_fireRateBoostBtn", &GamePlayPanel::_fireRateBoostBtn)
      .Field("_dmgRateBoostBtn", &GamePlayPanel::_dmgRateBoostBtn)
      .Field("_coinsDropItemTemplate", &GamePlayPanel::_coinsDropItemTemplate)
      .Field("_diamondDropItemTemplate", &GamePlayPanel::_diamondDropItemTemplate)
      .Field("_rewardContentPanel", &GamePlayPanel::_rewardContentPanel)
      .Field("_rewardSpawnPoints", &GamePlayPanel::_rewardSpawnPoints)
      .Field("_sliderTemplate", &GamePlayPanel::_sliderTemplate)
      .Field("_targetSlider", &GamePlayPanel::_targetSlider)
      .Field("_coinTxt", &GamePlayPanel::_coinTxt)
      .Field("_diamondTxt", &GamePlayPanel::_diamondTxt)
      .Field("_gunLevelTxt", &GamePlayPanel::_gunLevelTxt)
      .Field("_bulletPanels", &GamePlayPanel::_bulletPanels);
  type.Operation("OnClickUpgrade", &GamePlayPanel::OnClickUpgrade)
      .Operation("OnClickReward", &GamePlayPanel::OnClickReward)
      .Operation("OnClickBack", &GamePlayPanel::OnClickBack);
}

}  // namespace fs::Rapidshot::Game
