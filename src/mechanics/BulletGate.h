// BulletGate: a port cover toggled by a tap (the carbine's dust cover); the gun may also open it.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "motion/Interaction.h"
#include "platform/core/Component.h"

namespace fs {

class BulletGate final : public Component, public IInteractable {
  FS_COMPONENT(BulletGate)

 public:
  BulletGate() = default;
  BulletGate(const BulletGate&) = default;
  ~BulletGate() override;

  Ref<Transform> gateHandle;
  std::array<Vector3, 2> openAndCloseEulerAngle{};  // local Euler angles: [0] open, [1] closed
  Ref<SceneObject> touchableGO;

  bool open() const { return _open.value_or(false); }
  void SetOpen(bool open);

  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override { return _touched; }
  bool enableInteraction() const override { return _enableInteraction; }
  void SetEnableInteraction(bool enable) override;

 protected:
  void Awake() override;

 private:
  void Subscribe(bool on);
  void OnDragStart(SceneObject* touched);
  void OnDragEnd(Vector2 velocity);

  std::optional<bool> _open;
  IInteractionProvider* _interactionProvider = nullptr;
  std::weak_ptr<const int> _providerAlive;
  bool _enableInteraction = false;
  bool _touched = false;
};

}  // namespace fs
