// HealthBarScript: a target's bar on the screen-space canvas, placed over the target through the
// main camera in canvas units (so it sits on the target at any window size). It appears when the
// health changes, fades out after a while, and on death fades once more and removes itself.
// HealthBarManager hands out bars made from a template under its own rectangle.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "range/targets/HealthBar.h"

namespace fs::GamePlay {

class HealthBarScript : public Component, public IHealthBar {
  FS_COMPONENT(HealthBarScript)

 public:
  float targetHeight = 2;    // above the target's position, in world units
  float targetOffset = 0.3f;
  Ref<Slider> slider;
  std::vector<Ref<Image>> graphicsImages;     // faded together
  std::vector<Ref<Image>> disablAtDeadImages;  // hidden on death
  float animlerbRate = 3;
  float hideTimer = 3;  // seconds shown before fading

  void Init(Vector3 position, float health) override;
  void UpdateHealth(Vector3 position, float health) override;
  void OnDead() override;

  bool IsHide() const { return _isHide; }
  float MyHealth() const { return _myHealth; }
  // The canvas point (root canvas units, from its lower-left corner) the bar is placed at for a
  // target at `position`.
  Vector2 CanvasPointOf(Vector3 position) const;

 protected:
  void Update() override;

 private:
  void PlaceAt(Vector3 position);
  void ShowFully();
  Routine Fade(bool destroyAfter);

  Ref<RectTransform> _mRectTransform;
  Ref<RectTransform> _mRootTransform;
  float _myHealth = 1;
  bool _isHide = false;
  float _elaspedTime = 0;
  std::vector<std::pair<Ref<Image>, Color>> _imageToColorDict;
  RoutineHandle _fade;
};

class HealthBarManager : public Component, public IHealthBarManager {
  FS_COMPONENT(HealthBarManager)

 public:
  std::string healthBarTemplate = "Range/Targets/HealthBar";

  IHealthBar* GetNewHealthBar() override;

 protected:
  void OnEnable() override { IHealthBarManager::SetCurrent(this); }
  void OnDisable() override { IHealthBarManager::ClearCurrent(this); }
};

}  // namespace fs::GamePlay
