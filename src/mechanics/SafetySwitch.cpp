/*
 * Turns a selector lever to its next position on a tap and changes the mode when the turn is
 * finished. A drag start on the touchable object goes through OnDragStart to MoveToNextMode, which
 * asks NextMode for the target and hands it to SetMode. The TransformRoutine started there writes
 * safetyMode, records it and runs the caller's callback in its completion, so until then
 * safetyMode still holds the old mode.
 */
#include "mechanics/SafetySwitch.h"

#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

const char* SafetySwitch::ModeName(SafetyMode mode) {
  switch (mode) {
    case SafetyMode::LOCK: return "LOCK";
    case SafetyMode::CONTINUES: return "CONTINUES";
    case SafetyMode::SINGLE: return "SINGLE";
  }
  return "?";
}

// Unsubscribing here keeps a living provider from calling a destroyed lever.
SafetySwitch::~SafetySwitch() { Subscribe(false); }

void SafetySwitch::Subscribe(bool on) {
  // The provider is a raw pointer, so it is followed only while its lifetime token lives. Once it
  // has expired there is nothing left to unsubscribe from.
  if (!_interactionProvider || _providerAlive.expired()) return;
  if (on)
    _interactionProvider->OnDragStart.Add(this, &SafetySwitch::OnDragStart);
  else
    _interactionProvider->OnDragStart.Remove(this, &SafetySwitch::OnDragStart);
}

void SafetySwitch::SetInteractionProvider(IInteractionProvider* provider) {
  // Subscribe acts on the stored provider, so the old one must be left before the pointer is
  // overwritten. The new one is joined only while interaction is enabled.
  if (_enableInteraction) Subscribe(false);
  _interactionProvider = provider;
  _providerAlive = provider ? provider->providerLifetime.watch() : std::weak_ptr<const int>{};
  if (_enableInteraction) Subscribe(true);
}

void SafetySwitch::SetEnableInteraction(bool enable) {
  // A repeated call with the same value must not add the handler again.
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  Subscribe(enable);
}

void SafetySwitch::OnDragStart(SceneObject* touched) {
  // The provider reports drag starts on other objects too; those are dropped here, as are touches
  // while the component is inactive.
  if (!touched || touched != _touchableGO.Get() || !isActiveAndEnabled()) return;
  OnInteractionStart.Invoke(this);
  // The lever goes on its way at the touch; the current listeners hear where it arrives.
  if (OnSafetyModeChanged.HasHandlers())
    MoveToNextMode([this](SafetyMode mode) { OnSafetyModeChanged.Invoke(mode); });
  else
    MoveToNextMode({});
  OnInteractionEnd.Invoke(this);
}

// With clockDirection true, a three-position lever starting at LOCK goes to CONTINUES, then
// SINGLE, then straight back to LOCK. With it false, CONTINUES leads back to LOCK.
SafetySwitch::SafetyMode SafetySwitch::NextMode() const {
  switch (_switchType) {
    case SwitchType::SINGLE_AND_CONTINUES:
      if (safetyMode == SafetyMode::LOCK) return SafetyMode::CONTINUES;
      if (safetyMode == SafetyMode::CONTINUES) return clockDirection ? SafetyMode::SINGLE : SafetyMode::LOCK;
      return SafetyMode::LOCK;
    case SwitchType::SINGLE:
      return safetyMode == SafetyMode::SINGLE ? SafetyMode::LOCK : SafetyMode::SINGLE;
    case SwitchType::CONTINUES:
      if (safetyMode == SafetyMode::LOCK) return SafetyMode::CONTINUES;
      if (safetyMode == SafetyMode::CONTINUES) return SafetyMode::LOCK;
      return SafetyMode::SINGLE;
  }
  return SafetyMode::LOCK;
}

void SafetySwitch::MoveToNextMode(std::function<void(SafetyMode)> onFinished) {
  Utils::PlaySound(saftySwitchSound.Get());
  SafetyMode next = NextMode();
  if (onFinished) {
    // Arriving at LOCK or SINGLE sets the direction for the next pass through CONTINUES; arriving
    // at CONTINUES leaves it as it is.
    SetMode(next, [this, next, onFinished] {
      if (next == SafetyMode::LOCK) clockDirection = true;
      if (next == SafetyMode::SINGLE) clockDirection = false;
      onFinished(next);
    });
  } else {
    SetMode(next, {});
  }
}

void SafetySwitch::SetMode(SafetyMode mode, std::function<void()> onFinished) {
  // Resolved first, so that a missing position throws before a routine is started or the mode
  // touched.
  Quaternion target = GetRotationForMode(mode);
  // World space matches the world rotation that GetRotationForMode returns. At speed 1 the lever
  // turns 100 degrees per second, so a 45 degree step takes 0.45 seconds.
  TransformRoutine::Create(&sceneObject())
      .RotateTransform(transform(), target, [this, mode, onFinished] {
        safetyMode = mode;
        MechanismTrace::Record(*this, "selector", ModeName(mode));
        if (onFinished) onFinished();
      }, {}, speed * 100.0f, Space::World);
}

Quaternion SafetySwitch::GetRotationForMode(SafetyMode mode) const {
  size_t index = 0;
  // The index is not the enum value: SINGLE has the value 2, but on a two-position lever it sits
  // at index 1. Only the three-position lever uses index 2.
  if (mode != SafetyMode::LOCK)
    index = _switchType == SwitchType::SINGLE_AND_CONTINUES && mode == SafetyMode::SINGLE ? 2 : 1;
  if (index >= positionPoints.size() || !positionPoints[index]) throw ArgumentException("This Safety Mode Doesn't exist");
  return positionPoints[index]->rotation();
}

void SafetySwitch::CheckData(std::vector<DataFault>& faults) const {
  size_t need = _switchType == SwitchType::SINGLE_AND_CONTINUES ? 3 : 2;
  if (positionPoints.size() < need)
    faults.push_back({"positionPoints", "the lever needs " + std::to_string(need) + " positions, " + std::to_string(positionPoints.size()) + " are given"});
  // Positions beyond the needed count are not checked, as GetRotationForMode does not reach them
  // for the modes this lever has.
  for (size_t i = 0; i < positionPoints.size() && i < need; ++i)
    if (!positionPoints[i]) faults.push_back({"positionPoints[" + std::to_string(i) + "]", "the position is not set"});
  // Written as a negation so that a NaN speed is reported as well.
  if (!(speed > 0)) faults.push_back({"speed", "the lever's speed must be above 0"});
  if (!_touchableGO) faults.push_back({"_touchableGO", "the object a tap lands on is not set"});
}

FS_REGISTER_COMPONENT(SafetySwitch) {
  using M = SafetySwitch::SafetyMode;
  using T = SafetySwitch::SwitchType;
  type.Enum<M>({{"LOCK", M::LOCK}, {"CONTINUES", M::CONTINUES}, {"SINGLE", M::SINGLE}});
  type.Enum<T>({{"SINGLE_AND_CONTINUES", T::SINGLE_AND_CONTINUES}, {"SINGLE", T::SINGLE}, {"CONTINUES", T::CONTINUES}});
  type.Field("positionPoints", &SafetySwitch::positionPoints)
      .Field("_switchType", &SafetySwitch::_switchType)
      .Field("saftySwitchSound", &SafetySwitch::saftySwitchSound)
      .Field("speed", &SafetySwitch::speed)
      .Field("_touchableGO", &SafetySwitch::_touchableGO)
      .Field("clockDirection", &SafetySwitch::clockDirection)
      .Field("safetyMode", &SafetySwitch::safetyMode);
}

}  // namespace fs
