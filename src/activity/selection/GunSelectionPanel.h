// GunSelectionPanel: the selection scene's panel for the gun at the carousel's focus — its name,
// type, magazine and cartridge; the price and buy button while it is locked, the play button once
// it is not; arrow buttons that step the carousel no faster than minTimeBetweenClicks.
#pragma once

#include <optional>

#include "economy/ResourceManager.h"
#include "platform/core/Component.h"

namespace fs {

class Button;
class GunSelectionController;
class Label;
class SceneObject;

class GunSelectionPanel : public Component {
  FS_COMPONENT(GunSelectionPanel)

 public:
  // Configured.
  Ref<GunSelectionController> gunSelectionController;
  Ref<Label> gunNameTxt, gunTypeTxt, magNumberTxt, cartridgeTxt, _coinText;
  Ref<SceneObject> _coinSetGO, _moreCoinsBtn;
  std::vector<Ref<Button>> previousAndNextButtons;  // previous, next
  Ref<Button> _buyBtn, _playBtn;
  float minTimeBetweenClicks = 0.3f;

  GunSelectionPanel() = default;
  GunSelectionPanel(const GunSelectionPanel& o);

  // The shown gun, read afresh from the catalogue (a purchase changes its lock).
  const std::optional<ResourceManager::UpdatedGunDetailsDecorator>& selectedGunDetails() const { return _selectedGunDetails; }

  void OnClickNextButton();
  void OnClickPreviousButton();
  void OnClickBuy();
  void OnClickPlayButton();
  void AskToWatchVideoForMoreCoins();
  void RefreshSelectedGun();
  void SetupForGun();

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowPosition(int position);
  bool ClickAllowed();

  float lastClickedTime = 0;
  std::optional<ResourceManager::UpdatedGunDetailsDecorator> _selectedGunDetails;
};

}  // namespace fs
