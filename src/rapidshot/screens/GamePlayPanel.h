// Rapidshot::Game::GamePlayPanel: the play screen over the target: coin and diamond counts, the
// target's health bar, a bullet strip and a reload bar per gun, the two boost buttons, the pickups a
// destroyed target throws (each throw at distinct spawn points), and the buttons to the other screens.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "rapidshot/game/DropItemUI.h"
#include "rapidshot/game/LevelManager.h"
#include "rapidshot/screens/BoostButton.h"
#include "rapidshot/screens/BulletPanel.h"

namespace fs::Rapidshot::Game {

class GamePlayPanel : public Component {
  FS_RAPIDSHOT_COMPONENT(GamePlayPanel)

 public:
  Ref<BoostButton> _fireRateBoostBtn, _dmgRateBoostBtn;
  std::string _coinsDropItemTemplate, _diamondDropItemTemplate;
  Ref<RectTransform> _rewardContentPanel;
  std::vector<Ref<RectTransform>> _rewardSpawnPoints;  // at least two
  std::string _sliderTemplate;  // a gun's reload bar
  Ref<Slider> _targetSlider;
  Ref<Label> _coinTxt, _diamondTxt, _gunLevelTxt;
  std::vector<Ref<BulletPanel>> _bulletPanels;

  const std::vector<Rapidshot::Gun*>& Guns() const { return _guns; }
  // Once, and no more guns than bullet strips (InvalidOperationException).
  void SetGuns(const std::vector<Rapidshot::Gun*>& guns);
  Slider* ReloadSliderFor(const Rapidshot::Gun* gun) const;

  void OnClickUpgrade();
  void OnClickReward();
  void OnClickBack();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGameStarted();
  void OnGunReloadStateChanged(Rapidshot::Gun* gun, bool reloading);
  void OnThrewRewards(std::vector<LevelManager::Reward> rewards);
  void OnDropItemClicked(DropItemUI* item);
  void OnBoostClicked(BoostButton* button);

  std::vector<std::pair<Ref<Rapidshot::Gun>, Ref<Slider>>> _gunAndReloadSliderDict;
  std::vector<Rapidshot::Gun*> _guns;
  bool _subscribed = false;
};

}  // namespace fs::Rapidshot::Game
