// InspectorModePanelScript: the inspect mode's panel. The aim button takes the camera home and plays
// the gun's aim-entry clip (and, pressed again, its exit clip); while aiming the tour button and the
// mode buttons are locked. The tour button sends the camera round the gun's tour points with a
// cancel button in place of the main controls.
#pragma once

#include <functional>

#include "ui/ShowHideable.h"

namespace fs {

class AutoInspector;
class Button;
class LevelManagerSim;
class MyCamera;

class InspectorModePanelScript : public Component, public IShowHideable {
  FS_COMPONENT(InspectorModePanelScript)

 public:
  enum class Mode : int { Normal = 0, Aiming = 1 };

  Ref<Button> autoInspectBtn;  // configured

  InspectorModePanelScript() = default;
  InspectorModePanelScript(const InspectorModePanelScript& other) : Component(other), autoInspectBtn(other.autoInspectBtn) {}

  // Showing or hiding in the state it is in already does nothing, not even onFinished.
  bool Showing() const override;
  void Show(bool animate, std::function<void()> onFinished) override;
  void Hide(bool animate, std::function<void()> onFinished) override;

  bool IsAnimating() const { return _isAnimating; }
  Mode CurrentMode() const { return _currentMode; }
  void SetCurrentMode(Mode mode);  // the tour button works only in Normal
  bool touring() const { return static_cast<bool>(_autoInspector); }
  LevelManagerSim* LevelManager() const;
  MyCamera* Camera() const;

  void OnClickAimButton();
  void OnClickAutoInspectButton();

 private:
  void EnterAim();
  void LeaveAim();
  void StartTour();
  void CancelTour();

  Ref<AutoInspector> _autoInspector;
  bool _isAnimating = false;
  Mode _currentMode = Mode::Normal;
};

}  // namespace fs
