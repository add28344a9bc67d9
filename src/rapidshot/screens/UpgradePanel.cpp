/*
 * Sells level upgrades through a column of tiles. Awake describes each upgrade as callbacks on the
 * current Resource and builds a tile for it; Refresh runs the callbacks into view models and then
 * decides which tiles can be pressed. A press travels from the button through the tile's Clicked
 * event to OnTileClicked, which tries the upgrade and refreshes every tile. While enabled, the
 * panel also listens for diamond changes.
 */
#include "rapidshot/screens/UpgradePanel.h"

#include "economy/ResourceManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"
#include "rapidshot/Resource.h"
#include "rapidshot/game/Templates.h"

namespace fs {

void UpgradeTileUI::Awake() {
  // The press is passed on with the tile itself as the argument, which lets one panel handler
  // serve all the tiles.
  if (Button* b = _buyBtn.Get())
    b->onClick.AddPersistentListener<UpgradeTileUI>(*this, [](UpgradeTileUI& t) { t.Clicked.Invoke(&t); });
}

void UpgradeTileUI::SetMViewModel(ViewModel model) {
  if (Label* l = _titleTxt.Get()) l->SetText(model.Title);
  // The upgrades are bought with diamonds, so the price says so.
  if (Label* l = _priceTxt.Get()) l->SetText("Diamond " + FormatN0(model.Price));
  if (Label* l = _lvlTxt.Get()) l->SetText("Level " + std::to_string(model.Level));
  // The move comes last because the labels above still read from the model.
  _mViewModel = std::move(model);
}

bool UpgradeTileUI::Active() const {
  // A tile without a buy button counts as inactive.
  Button* b = _buyBtn.Get();
  return b && b->interactable();
}

void UpgradeTileUI::SetActive(bool active) {
  if (Button* b = _buyBtn.Get()) b->SetInteractable(active);
}

namespace {

using Rapidshot::Resource;

// Level is one above the level held, so the tile names what the purchase leads to: at level 3 it
// reads "Level 4". The callbacks ask for the current Resource on each call and so do not go stale.
UpgradePanel::Upgrade BoostUpgrade(const char* title, BoostType type) {
  return {[title] { return std::string(title); },
          [type] { return Resource::Current().GetLevelForBoost(type) + 1; },
          [type] { return Resource::Current().GetPriceToUpgradeBoost(type); },
          [type] { Resource::Current().UnlockNextLevelOfBoost(type); }};
}

}  // namespace

void UpgradePanel::Awake() {
  _upgrades = {
      {[] { return std::string("Gun Reward"); }, [] { return Resource::Current().GetLevelForGun() + 1; },
       [] { return Resource::Current().GetPriceToUpgradeGun(); }, [] { Resource::Current().UnlockNextLevelForGun(); }},
      BoostUpgrade("Fire Rate Reward", BoostType::FireRate),
      BoostUpgrade("Damage Rate Reward", BoostType::Damage),
      {[] { return std::string("Target Reward"); }, [] { return Resource::Current().GetLevelForTarget() + 1; },
       [] { return Resource::Current().GetPriceToUpgradeTarget(); },
       [] { Resource::Current().UnlockNextLevelForTarget(); }},
  };
  // Without a content area the upgrades are still described, but no tiles are built.
  if (!_content) return;
  for (size_t i = 0; i < _upgrades.size(); ++i) {
    SceneObject* placed = Rapidshot::PutUpUnder(_upgradeTileUITemplate, _content->transform());
    UpgradeTileUI* tile = placed ? placed->GetComponent<UpgradeTileUI>() : nullptr;
    if (!tile) continue;
    placed->SetName("Tile" + std::to_string(i));
    tile->Clicked.Add(this, &UpgradePanel::OnTileClicked);
    _tiles.emplace_back(tile);
  }
  Refresh();
}

void UpgradePanel::Refresh() {
  for (size_t i = 0; i < _tiles.size(); ++i) {
    const Upgrade& u = _upgrades[i];
    if (UpgradeTileUI* tile = _tiles[i].Get()) tile->SetMViewModel({u.Title(), u.Price(), u.Level(), i});
  }
  // This must follow the loop, since it compares the diamonds with the prices just stored in the
  // view models.
  RefreshActive();
}

void UpgradePanel::RefreshActive() {
  // An exact match is enough: a price of 50 can be pressed with 50 diamonds but not with 49.
  for (const auto& t : _tiles)
    if (UpgradeTileUI* tile = t.Get()) tile->SetActive(ResourceManager::Diamonds() >= tile->MViewModel().Price);
}

void UpgradePanel::OnTileClicked(UpgradeTileUI* tile) {
  const size_t index = std::any_cast<size_t>(tile->MViewModel().Extra);
  if (index < _upgrades.size()) _upgrades[index].TryUpgrade();
  // All tiles are refreshed, not just the pressed one, because spending on one upgrade can put the
  // others out of reach.
  Refresh();
}

void UpgradePanel::OnEnable() {
  // Paired with the removal in OnDisable, so a closed panel does not react to diamond changes.
  ResourceManager::DiamondChanged.Add(this, &UpgradePanel::OnDiamondChanged);
  // Levels bought elsewhere, or loot collected while the screen was closed, show on opening.
  if (!_tiles.empty()) Refresh();
}

void UpgradePanel::OnDisable() { ResourceManager::DiamondChanged.Remove(this, &UpgradePanel::OnDiamondChanged); }

// Levels and prices are left alone here; only which tiles can be pressed is worked out again, from
// the balance itself and not from the argument.
void UpgradePanel::OnDiamondChanged(int) { RefreshActive(); }

FS_REGISTER_COMPONENT(UpgradeTileUI) {
  type.Field("_buyBtn", &UpgradeTileUI::_buyBtn)
      .Field("_titleTxt", &UpgradeTileUI::_titleTxt)
      .Field("_priceTxt", &UpgradeTileUI::_priceTxt)
      .Field("_lvlTxt", &UpgradeTileUI::_lvlTxt);
}
FS_REGISTER_COMPONENT(UpgradePanel) {
  type.Field("_upgradeTileUITemplate", &UpgradePanel::_upgradeTileUITemplate).Field("_content", &UpgradePanel::_content);
}

}  // namespace fs
