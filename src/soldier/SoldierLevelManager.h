// SoldierLevelManager: the soldier scene's conductor. It builds the gun build the player came with
// ("Gun_" + id + "_" + slot, so its saved look returns), dresses the soldier of the chosen slot
// ("Solider_" + id + "_" + slot) and hands it the gun, then opens in inspect mode. Build mode edits
// the outfit; the other mode poses the figure for a screenshot with the camera parked.
#pragma once

#include <string>
#include <vector>

#include "activity/LevelManager.h"
#include "core/GameManager.h"
#include "platform/core/Vector.h"

namespace fs {

class CameraController;
class SceneObject;
class Gun;
class Soldier;
class Transform;

class SoldierLevelManager : public Build::LevelManager {
  FS_COMPONENT(SoldierLevelManager)

 public:
  static SoldierLevelManager* Instance2() { return s_instance2.Get(); }

  // Configured.
  std::vector<Ref<Component>> _initializablesList;  // each implements IInitializable<>
  Ref<Soldier> _soldier;  // the one the camera is first set up on; replaced by the one made at start-up
  Ref<Transform> _soliderSpawnPoint;
  Vector3 _screenShotModeCameraPoint{0, 1.4f, 2.6f};

  SoldierLevelManager() = default;
  SoldierLevelManager(const SoldierLevelManager& other);

  Soldier* GetSoldier() const { return _soldier.Get(); }
  Gun* GetGun() const { return _gun.Get(); }
  const BuildSolderDetails& LoadedSoliderDetails() const { return _details; }
  const std::string& SoliderId() const { return _details.solderId; }
  AutoInspectPoints* GetAutoInspectPoints() const override { return nullptr; }  // no tour here

  // When the scene opens without a load record: the selected gun in its last loaded slot, and the
  // catalogue's soldier in its last loaded slot.
  static BuildSolderDetails DetailsWhenOpenedAlone();
  // The catalogue soldier's template ("Soldier/Soldier" when it names none), or nullptr, logged.
  static const SceneObject* SoldierTemplate(const char* who);

  void ExitToGunBuild();
  // The scene's soldier becomes slot `slot`'s: renamed, so his saver writes under that slot's name.
  void MoveSoldierToSlot(int slot);

 protected:
  void Awake() override;
  Routine InitCor(std::function<void()> onFinished) override;
  void SetupAndCamera() override;
  void OnModeChangedLoc(Mode lastMode, Mode currentMode) override;

 private:
  CameraController* cameraController() const;
  void CreateSoldier();

  static inline Ref<SoldierLevelManager> s_instance2;
  BuildSolderDetails _details;
  Ref<Gun> _gun;
};

}  // namespace fs
