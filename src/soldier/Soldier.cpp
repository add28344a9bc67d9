/*
 * Attaches a gun to the soldier's hand bone, gives the animator that gun's idle clip, and starts
 * or freezes the pose. SetGun does the first two together: it parents the gun, aligns its base
 * point with the bone, then builds an animator override that this component owns. Save and Refresh
 * pass the call on to the configured components in list order.
 */
#include "soldier/Soldier.h"

#include "mechanics/gun/Gun.h"
#include "persistence/IRefreshable.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "soldier/SolderBuilder.h"

namespace fs {

// The held gun and the idle override are not copied, so a copy starts with an empty hand and needs
// its own SetGun call.
Soldier::Soldier(const Soldier& other)
    : ISceneBehaviour(other),
      _builder(other._builder),
      _cameraDistance(other._cameraDistance),
      _height(other._height),
      _idleAnimation(other._idleAnimation),
      _savables(other._savables),
      _refreshables(other._refreshables),
      _gunBone(other._gunBone),
      _rendererTransform(other._rendererTransform) {}

Soldier::~Soldier() {
  // The animator may outlive this component for a frame: it must not keep a handle to the override.
  if (Animator* a = _idleAnimation.Get(); a && _idleOverride && a->overrideController.Get() == _idleOverride.get())
    a->overrideController.Reset();
}

void Soldier::SetGun(Gun* gun) {
  _gun = gun;
  if (!gun) return;
  Transform* bone = _gunBone.Get();
  Transform& g = gun->transform();
  if (!bone) {
    Debug::LogError("Soldier '" + sceneObject().name() + "' has no gun bone: the gun is left where it is");
    return;
  }
  // The local pose is reset right after parenting, so the gun's origin sits on the bone whatever
  // pose it had before. For a gun without a base point this is the final placement.
  g.SetParent(bone, false);
  g.SetLocalScale(Vector3::one());
  g.SetLocalRotation(Quaternion::identity());
  g.SetLocalPosition(Vector3::zero());
  // A base point that is the gun's own transform is skipped, because the reset above has already
  // put it on the bone.
  if (Transform* base = gun->BasePoint(); base && base != &g) {
    // Turn first, by composition, so the base point's attitude becomes the bone's; then move the
    // gun so its (turned) base point lands on the bone.
    g.SetRotation(bone->rotation() * Quaternion::Inverse(base->rotation()) * g.rotation());
    // The base point's position is read after the turn, since turning the gun swings that point
    // around. With the bone at height 1.0 and the turned base point at 1.2, the gun moves down by
    // 0.2.
    g.SetPosition(g.position() + (bone->position() - base->position()));
  }
  if (Animator* animator = _idleAnimation.Get()) {
    const AnimationClip* idle = gun->SoldierIdleClip();
    const AnimatorController* controller = animator->controller.Get();
    if (idle && controller) {
      _idleOverride = std::make_shared<AnimatorOverrideController>();
      _idleOverride->runtimeAnimatorController = Ref<AnimatorController>(controller);
      // Each state that has a motion is mapped to the gun's clip, so the pose is the same
      // whichever of them plays. Three states, one of them without a motion, give two overrides.
      for (const AnimatorStateData& state : controller->states)
        if (state.motion.Get()) _idleOverride->overrides.push_back({state.motion, Ref<AnimationClip>(idle)});
      animator->overrideController = Ref<AnimatorOverrideController>(_idleOverride.get());
    }
  }
}

bool Soldier::EnableAnim() const {
  // Whether the pose runs: what the setter changes (the animator itself stays enabled).
  const Animator* a = _idleAnimation.Get();
  return a && a->enabled() && a->speed > 0;
}

void Soldier::SetEnableAnim(bool enabled) {
  Animator* a = _idleAnimation.Get();
  if (!a) return;
  // The restart comes before the speed change, so freezing holds the start of the idle and not the
  // moment it had reached.
  a->Play(IDLE_STATE, 0);
  a->speed = enabled ? 1.0f : 0.0f;
}

void Soldier::Save() {
  // A component that is gone or does not implement the interface gives a null cast and is skipped;
  // Refresh treats its list the same way.
  for (const Ref<Component>& c : _savables)
    if (auto* s = dynamic_cast<ISaveable*>(c.Get())) s->Save();
}

void Soldier::Refresh() {
  for (const Ref<Component>& c : _refreshables)
    if (auto* r = dynamic_cast<IRefreshable*>(c.Get())) r->Refresh();
}

FS_REGISTER_COMPONENT(Soldier) {
  type.Field("_earlierInitializables", &Soldier::_earlierInitializables)
      .Field("_laterInitializables", &Soldier::_laterInitializables)
      .Field("_builder", &Soldier::_builder)
      .Field("_cameraDistance", &Soldier::_cameraDistance)
      .Field("_height", &Soldier::_height)
      .Field("_idleAnimation", &Soldier::_idleAnimation)
      .Field("_savables", &Soldier::_savables)
      .Field("_refreshables", &Soldier::_refreshables)
      .Field("_gunBone", &Soldier::_gunBone)
      .Field("_rendererTransform", &Soldier::_rendererTransform);
}

}  // namespace fs
