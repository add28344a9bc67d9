// SafetySwitch: the safety / fire selector lever. A tap turns it to the next position (safe,
// automatic, single) with a click; its mode changes when the lever arrives.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "motion/Interaction.h"
#include "motion/TransformRoutine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/DataChecked.h"

namespace fs {

class SafetySwitch final : public Component, public IInteractable, public DataChecked {
  FS_COMPONENT(SafetySwitch)

 public:
  enum class SafetyMode : int { LOCK = 0, CONTINUES = 1, SINGLE = 2 };
  enum class SwitchType : int { SINGLE_AND_CONTINUES = 0, SINGLE = 1, CONTINUES = 2 };
  static const char* ModeName(SafetyMode mode);

  SafetySwitch() = default;
  SafetySwitch(const SafetySwitch&) = default;
  ~SafetySwitch() override;

  Event<SafetyMode> OnSafetyModeChanged;

  // ---- configured ----
  std::vector<Ref<Transform>> positionPoints;  // lever attitude: [0] safe, [1] automatic (or the only fire position), [2] single
  SwitchType _switchType = SwitchType::SINGLE_AND_CONTINUES;
  Ref<AudioClip> saftySwitchSound;
  float speed = 1;  // the lever turns at speed × 100 degrees per second
  Ref<SceneObject> _touchableGO;
  bool clockDirection = true;  // at CONTINUES of a three-position lever: on to SINGLE (true) or back to LOCK

  SafetyMode safetyMode = SafetyMode::LOCK;

  // ---- IInteractable ----
  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override { return false; }  // a tap: it starts and ends at once
  bool enableInteraction() const override { return _enableInteraction; }
  void SetEnableInteraction(bool enable) override;

  void SetMode(SafetyMode mode, std::function<void()> onFinished);
  void MoveToNextMode(std::function<void(SafetyMode)> onFinished);
  // Throws ArgumentException("This Safety Mode Doesn't exist") for a position without a transform.
  Quaternion GetRotationForMode(SafetyMode mode) const;
  SafetyMode NextMode() const;

  void CheckData(std::vector<DataFault>& faults) const override;

 private:
  void Subscribe(bool on);
  void OnDragStart(SceneObject* touched);

  IInteractionProvider* _interactionProvider = nullptr;
  std::weak_ptr<const int> _providerAlive;
  bool _enableInteraction = false;
};

}  // namespace fs
