// LevelManagerSim: the gun scene's conductor. On creation it places the loaded gun, named
// "Gun_" + id + "_" + slot, on its stage point; before the first frame it initialises the gun and the
// interface, re-applies a handed-over mode and camera pose, and otherwise opens in build mode. The
// mode decides whether touch works the gun's parts (simulation only) or orbits the camera.
#pragma once

#include <optional>
#include <string>

#include "activity/LevelManager.h"
#include "activity/MyCamera.h"
#include "core/GameManager.h"
#include "mechanics/gun/Gun.h"

namespace fs {

class Animator;
class CameraController;
class Slider;
class Toggle;
class Transform;

class LevelManagerSim : public Build::LevelManager {
  FS_COMPONENT(LevelManagerSim)

 public:
  static LevelManagerSim* Instance() { return dynamic_cast<LevelManagerSim*>(Build::LevelManager::Instance()); }

  // Configured.
  std::vector<Ref<Component>> _initializablesList;  // each implements IInitializable<>
  Ref<MyCamera> _camera;
  Ref<Transform> startGunPoint;
  Ref<Slider> timeScaleSlider;
  Ref<Toggle> smokeFxToggle;
  Ref<Animator> buttonAnimator;

  LevelManagerSim() = default;
  LevelManagerSim(const LevelManagerSim& other);

  Gun* gun() const { return _gun.Get(); }
  const std::string& gunId() const { return _loadedGunDetails.gunId; }
  // The slot the live gun belongs to: the one the scene opened with until a save moves it.
  int gunSlot() const { return _loadedGunDetails.loadIndex; }
  // Saving into another slot: the live gun takes that slot's name, and later saves and the exits go
  // to it.
  void MoveGunToSlot(int slot);
  AutoInspectPoints* GetAutoInspectPoints() const override;

  // The stored simulation speed; anything but a finite positive number reads as 1, so a damaged
  // value cannot freeze every game-time wait.
  static float StoredTimeScale();
  // The physics and particle step that suits a speed; none at 0.3 and below (left as it is).
  static std::optional<float> FixedStepForTimeScale(float scale);

  void ExitToShootingRange();
  void ExitToRapidshot();
  void ExitToShootinCamera();
  void ExitToSelectionScene();
  void ExitToSoliderBuild();

  void OnModeChangeClicked(Mode mode) { SetCurrentMode(mode); }
  void SetTimeScale();      // the slider's callback
  void SetSmokeEffects();   // the toggle's callback
  void SetButtonPosAnimator(int number);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  Routine InitCor(std::function<void()> onFinished) override;
  void SetupAndCamera() override;
  void OnModeChangedLoc(Mode lastMode, Mode currentMode) override;

 private:
  CameraController* cameraController() const;
  void CreateGun();
  void ExitWithAnalytics(std::function<void()> nextSceneLoader);
  void OnReloadStart();
  void OnReloadFinished();

  Ref<Gun> _gun;
  BuildLoadGunDetails _loadedGunDetails;
};

}  // namespace fs
