// MechanismRig: the test rig's stand-in for a gun. It hands the parts one drag source, lets the bolt
// feed from the current magazine, has a dropped magazine come back refilled, opens the port cover
// when the bolt moves, and drops the hammer (takes the chambered round) when the trigger passes its
// firing point on a fire mode. It keeps none of a gun's modes, tilt, sounds or effects.
#pragma once

#include <vector>

#include "mechanics/BoltCarrier.h"
#include "mechanics/BulletGate.h"
#include "mechanics/Handle.h"
#include "mechanics/MagazineHolder.h"
#include "mechanics/SafetySwitch.h"
#include "mechanics/TriggerHolder.h"
#include "activity/InputController.h"
#include "platform/core/Component.h"
#include "platform/data/DataChecked.h"

namespace fs {

class MechanismRig final : public Component, public DataChecked {
  FS_COMPONENT(MechanismRig)

 public:
  MechanismRig() = default;
  MechanismRig(const MechanismRig&) = default;
  ~MechanismRig() override;

  Ref<BoltCarrier> boltCarrier;
  Ref<MagazineHolder> magazineHolder;  // or a plain holder through bulletProviderHolder
  Ref<BulletProviderHolder> bulletProviderHolder;
  Ref<TriggerHolder> trigger;
  Ref<SafetySwitch> safetySwitch;
  Ref<BulletGate> bulletGate;
  std::vector<Ref<Handle>> handles;
  Ref<InputController> pointerSource;  // the scene's touch recogniser; tests connect a scripted source instead
  float shootingSpeedFactor = 1;

  // Gives every part `source` and switches touch on; replaces an earlier source.
  void Connect(IInteractionProvider* source);
  IInteractionProvider* source() const { return _source; }
  // One shot if the selector allows it: the bolt carrier gives up its chambered round.
  void Fire();
  int shots() const { return _shots; }

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void Start() override;

 private:
  std::vector<IInteractable*> parts() const;
  BulletProviderHolder* holder() const;
  void OnMagazineLeaved();
  void OnBoltMoveStart();
  void OnBoltMoveEnd();
  void OnTriggerActivated();

  IInteractionProvider* _source = nullptr;
  bool _subscribed = false;
  int _shots = 0;
};

}  // namespace fs
