// Soldier: the figure of the soldier scene. It holds a gun at its hand bone (the gun's base point on
// the bone, turned to the bone's attitude), poses with the gun's own idle clip, and saves and
// refreshes its outfit through its configured parts.
#pragma once

#include <memory>
#include <vector>

#include "core/ISceneBehaviour.h"
#include "platform/core/Object.h"
#include "soldier/SolderBuilder.h"

namespace fs {

class Animator;
class AnimatorOverrideController;
class Gun;
class Transform;

class Soldier : public ISceneBehaviour {
  FS_COMPONENT(Soldier)

 public:
  static constexpr const char* IDLE_STATE = "Idle";

  // Configured.
  Ref<SolderBuilder> _builder;
  float _cameraDistance = 0.7f;
  float _height = 1.8f;
  Ref<Animator> _idleAnimation;
  std::vector<Ref<Component>> _savables;      // each implements ISaveable
  std::vector<Ref<Component>> _refreshables;  // each implements IRefreshable
  Ref<Transform> _gunBone;
  Ref<Transform> _rendererTransform;

  Soldier() = default;
  Soldier(const Soldier& other);
  ~Soldier() override;

  SolderBuilder* Builder() const { return _builder.Get(); }
  float CameraDistance() const { return _cameraDistance; }
  float Height() const { return _height; }
  Transform* RendererTransform() const { return _rendererTransform.Get(); }

  Gun* GetGun() const { return _gun.Get(); }
  // Takes the gun into the hand: parented to the bone, its base point on the bone, its base point's
  // attitude the bone's; the idle pose becomes the gun's own. A gun without a base point is held
  // by its origin.
  void SetGun(Gun* gun);

  bool EnableAnim() const;  // the idle pose is running
  // Restarts the idle pose from its first frame, running (true) or frozen there (false).
  void SetEnableAnim(bool enabled);

  void Save();
  void Refresh();

 private:
  Ref<Gun> _gun;
  std::shared_ptr<AnimatorOverrideController> _idleOverride;  // owned here: the animator holds a weak handle
};

}  // namespace fs
