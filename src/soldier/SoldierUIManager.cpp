/*
 * Mode changes make a round trip: a click ends in SetCurrentMode on the level manager, and the
 * static OnModeChanged event brings the new mode back to be recorded and drawn. A click therefore
 * never sets _currentMode itself, and a change started elsewhere is drawn by the same path. The
 * event and the build panel's notices are heard between OnEnable and OnDisable, and Start fetches
 * the mode once in case it was announced earlier. Soldier and camera come from Init, and the Back
 * key is ignored until that has run.
 */
#include "soldier/SoldierUIManager.h"

#include "activity/CameraController.h"
#include "activity/MyCamera.h"
#include "activity/build/BuildPanelScript.h"
#include "mechanics/gun/Gun.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "soldier/SolderBuilder.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierLevelManager.h"
#include "ui/GameButtons.h"
#include "ui/ShowHideable.h"

namespace fs {

// The base and the configured references are copied, while the initialised flag, the mode, the
// soldier and the camera start at their defaults, so a copy needs its own Init. A new configured
// field must be added to this list or copies will lack it.
SoldierUIManager::SoldierUIManager(const SoldierUIManager& other)
    : Build::UIManager(other),
      _inspectorModePanel(other._inspectorModePanel),
      _buildPanel(other._buildPanel),
      _screenShotPanel(other._screenShotPanel),
      _inspectModeBtn(other._inspectModeBtn),
      _buildModeBtn(other._buildModeBtn),
      _screenShotBtn(other._screenShotBtn),
      _selectorAnimator(other._selectorAnimator) {}

SoldierLevelManager* SoldierUIManager::LevelManager() const { return SoldierLevelManager::Instance2(); }

// The first call wins and later ones are ignored, even with other parameters. Without a soldier
// the build panel is still initialised, with a null builder.
void SoldierUIManager::Init(InitParams params) {
  if (_initialized) return;
  _soldier = params.soldier;
  _cameraController = params.cameraController;
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get())) panel->Init(params.soldier ? params.soldier->Builder() : nullptr);
  _initialized = true;
}

// _currentMode starts as None, so the manager's present mode counts as a change and its panel is
// shown. If the event has already delivered that mode, OnModeChanged returns without showing the
// panel again.
void SoldierUIManager::Start() {
  if (SoldierLevelManager* manager = LevelManager()) OnModeChanged(manager->CurrentMode());
}

void SoldierUIManager::OnEnable() {
  Build::LevelManager::OnModeChanged.Add(this, &SoldierUIManager::OnModeChanged);
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get())) {
    panel->OnSubMenuStateChanged.Add(this, &SoldierUIManager::OnSubMenuStateChanged);
    panel->PartBuildSelectionChanged.Add(this, &SoldierUIManager::OnPartBuildSelectionChanged);
  }
}

// Mirrors OnEnable line for line. The mode event is static and does not belong to this object, so
// a listener added there has to be taken off here.
void SoldierUIManager::OnDisable() {
  Build::LevelManager::OnModeChanged.Remove(this, &SoldierUIManager::OnModeChanged);
  if (auto* panel = dynamic_cast<BuildPanelScript*>(_buildPanel.Get())) {
    panel->OnSubMenuStateChanged.Remove(this, &SoldierUIManager::OnSubMenuStateChanged);
    panel->PartBuildSelectionChanged.Remove(this, &SoldierUIManager::OnPartBuildSelectionChanged);
  }
}

// The mode buttons are disabled while a sub menu is open, so the mode cannot be switched by them
// from inside one.
void SoldierUIManager::OnSubMenuStateChanged(ISubMenuContainer*, bool showing) { SetModeButtonInteraction(!showing); }

void SoldierUIManager::OnPartBuildSelectionChanged(IGunPartBuild* partBuild) {
  CameraController* controller = _cameraController.Get();
  Soldier* soldier = _soldier.Get();
  if (!controller) return;
  auto* part = dynamic_cast<ItemablePartBuilder*>(partBuild);
  // Stays null when the selection is null, is not an ItemablePartBuilder, or there is no soldier
  // or builder; the camera then goes back to the whole figure.
  const IPartBuilderUIDetails* details = part && soldier && soldier->Builder() ? &soldier->Builder()->GetUIDetailsForPartBuilder(part) : nullptr;
  if (details && details->targetTransform()) {
    // The centre is set before the base position, since a new centre forgets the old base
    // position. A part without a camera point just gets the new centre.
    controller->SetCenter(details->targetTransform()->position());
    if (Transform* point = details->DefaultCameraPoint()) controller->SetBasePosition(point->position());
  } else if (soldier) {
    // The part closed: the whole figure again (a new centre forgets the part's base position).
    controller->SetCenter(soldier->transform().position() + Vector3{0, soldier->Height() / 2, 0});
    controller->SetRadius(soldier->CameraDistance());
  }
  // Runs last because it reads the base position that the calls above have settled.
  controller->MoveCameraTo(controller->BasePosition(), {});
}

// Null means that the mode has no panel, as for None, or that its panel is not configured; callers
// test for both in one check.
ShowHideable* SoldierUIManager::PanelOf(Mode mode) const {
  switch (mode) {
    case Mode::InspectMode: return _inspectorModePanel.Get();
    case Mode::BuildMode: return _buildPanel.Get();
    case Mode::Other: return _screenShotPanel.Get();
    default: return nullptr;
  }
}

void SoldierUIManager::OnModeChanged(Mode mode) {
  // Stands before the equality test, so the undo steps are dropped on leaving build mode and also
  // when build mode is announced again.
  if (_currentMode == Mode::BuildMode) ClearUndo();
  if (mode == _currentMode) return;
  const Mode last = _currentMode;
  _currentMode = mode;
  ChangeMode(last, mode);
}

void SoldierUIManager::ChangeMode(Mode lastMode, Mode currentMode) {
  if (SelectableButton* b = _inspectModeBtn.Get()) b->ShowSelected(currentMode == Mode::InspectMode);
  if (SelectableButton* b = _buildModeBtn.Get()) b->ShowSelected(currentMode == Mode::BuildMode);
  if (SelectableButton* b = _screenShotBtn.Get()) b->ShowSelected(currentMode == Mode::Other);
  if (Animator* a = _selectorAnimator.Get())
    a->SetInteger("Mode", currentMode == Mode::BuildMode ? 1 : currentMode == Mode::Other ? 2 : 0);
  ShowHideable* next = PanelOf(currentMode);
  ShowHideable* old = PanelOf(lastMode);
  // After a click the old panel is already hidden, so the next one is shown at once. When the mode
  // changed some other way the old panel may still be up, and the next one waits for its hide to
  // finish. The Ref covers a panel that is destroyed in the meantime.
  if (old && old != next && old->Showing()) {
    Ref<ShowHideable> nextRef(next);
    old->Hide(true, [nextRef] {
      if (ShowHideable* n = nextRef.Get()) n->Show(true, {});
    });
  } else if (next) {
    next->Show(true, {});
  }
}

// Runs twice when a panel is up. Going from inspect to build, the first pass hides the inspect
// panel and returns; the hide's callback calls again with the same target, finds nothing showing
// and asks the manager for build mode. A click for the panel of the current mode does nothing.
void SoldierUIManager::OnClickModeBtn(Mode target) {
  if (PanelOf(target) && PanelOf(target) == PanelOf(_currentMode)) return;
  ShowHideable* current = PanelOf(_currentMode);
  if (current && current->Showing()) {
    Ref<SoldierUIManager> self(this);
    current->Hide(true, [self, target] {
      if (SoldierUIManager* m = self.Get()) m->OnClickModeBtn(target);
    });
    return;
  }
  if (SoldierLevelManager* manager = LevelManager()) manager->SetCurrentMode(target);
}

void SoldierUIManager::Update() {
  if (!_initialized || !EventSystem::BackKeyDown()) return;
  // A question, a hint or a panel over the scene (the slots, the photo) answers the key itself.
  if (BackKeyHolder::AnyHolds()) return;
  OnClickBackButton();
}

// Back() returning true means that the press was used up, so the scene is left on a press for
// which it returns false.
void SoldierUIManager::OnClickBackButton() {
  if (Back()) return;
  if (SoldierLevelManager* manager = LevelManager()) manager->ExitToGunBuild();
}

void SoldierUIManager::SetModeButtonInteraction(bool interactable) {
  for (SelectableButton* b : {_inspectModeBtn.Get(), _buildModeBtn.Get(), _screenShotBtn.Get()})
    if (b) b->SetInteractable(interactable);
}

FS_REGISTER_COMPONENT(SoldierUIManager) {
  // The strings are the names under which the fields and operations are registered; renaming a C++
  // member does not change them.
  type.Field("_mainIterationGroup", &SoldierUIManager::mainIterationGroup)
      .Field("_tempInteractionPanel", &SoldierUIManager::_tempInteractionPanel)
      .Field("_inspectorModePanel", &SoldierUIManager::_inspectorModePanel)
      .Field("_buildPanel", &SoldierUIManager::_buildPanel)
      .Field("_screenShotPanel", &SoldierUIManager::_screenShotPanel)
      .Field("_inspectModeBtn", &SoldierUIManager::_inspectModeBtn)
      .Field("_buildModeBtn", &SoldierUIManager::_buildModeBtn)
      .Field("_screenShotBtn", &SoldierUIManager::_screenShotBtn)
      .Field("_selectorAnimator", &SoldierUIManager::_selectorAnimator);
  type.Operation("OnClickInspectBtn", &SoldierUIManager::OnClickInspectBtn)
      .Operation("OnClickBuildBtn", &SoldierUIManager::OnClickBuildBtn)
      .Operation("OnClickScreenShotBtn", &SoldierUIManager::OnClickScreenShotBtn)
      .Operation("OnClickBackButton", &SoldierUIManager::OnClickBackButton);
}

}  // namespace fs
