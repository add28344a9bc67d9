/*
 * Switches the upgrade and claim screens that lie over the play panel. The two static calls find
 * the manager through Instance and hide one screen before showing the other, so they do not leave
 * both open; without a manager they do nothing, and an unset panel is skipped.
 */
#include "rapidshot/screens/UIManager.h"

#include "platform/data/TypeRegistry.h"

namespace fs::Rapidshot::Game {
namespace {

void Show(Component* panel, bool show) {
  if (panel) panel->sceneObject().SetActive(show);
}

}  // namespace

void UIManager::ShowUpgradePanel() {
  UIManager* m = Instance.Get();
  if (!m) return;
  Show(m->_rewardPanel.Get(), false);
  Show(m->_upgradePanel.Get(), true);
}

void UIManager::ShowRewardPanel() {
  UIManager* m = Instance.Get();
  if (!m) return;
  Show(m->_upgradePanel.Get(), false);
  Show(m->_rewardPanel.Get(), true);
}

void UIManager::HidePanels() {
  Show(_upgradePanel.Get(), false);
  Show(_rewardPanel.Get(), false);
}

bool UIManager::PanelShowing() const {
  for (Component* panel : {static_cast<Component*>(_upgradePanel.Get()), static_cast<Component*>(_rewardPanel.Get())})
    if (panel && panel->sceneObject().activeSelf()) return true;
  return false;
}

void UIManager::OnDestroy() {
  // Instance is cleared only if it still points here, so destroying an old manager does not
  // disconnect a newer one.
  if (Instance.Get() == this) Instance = nullptr;
}

FS_REGISTER_COMPONENT(UIManager) {
  type.Field("_gamePlayPanel", &UIManager::_gamePlayPanel)
      .Field("_upgradePanel", &UIManager::_upgradePanel)
      .Field("_rewardPanel", &UIManager::_rewardPanel);
  type.Operation("HidePanels", &UIManager::HidePanels);
}

}  // namespace fs::Rapidshot::Game
