/*
 * Shows a target's health on the canvas and creates such bars from a template. Init must come
 * first, since it caches the rectangle and the images' colours that placing and fading rely on.
 * UpdateHealth then moves the bar and, on a health change, restores the colours and restarts the
 * timer that Update checks. A single routine handle is shared by the timed fade and the death
 * fade, so starting one stops the other.
 */
#include "range/targets/HealthBarScript.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace fs::GamePlay {

void HealthBarScript::Init(Vector3 position, float health) {
  _mRectTransform = &RectTransform::Ensure(sceneObject());
  Canvas* canvas = _mRectTransform->rootCanvas();
  _mRootTransform = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
  if (slider) slider->SetValueWithoutNotify(health);
  PlaceAt(position);
  sceneObject().SetActive(false);
  // The bar starts hidden and counts as full, so the first UpdateHealth with a visibly lower value
  // shows it with a fresh timer.
  _myHealth = 1;
  _imageToColorDict.clear();
  // The colours are kept because fading overwrites the images' own; ShowFully restores them from
  // here.
  for (auto& image : graphicsImages)
    if (image) _imageToColorDict.emplace_back(image, image->color);
}

void HealthBarScript::UpdateHealth(Vector3 position, float health) {
  // Compares with the health at the last showing, not the last frame, so slow losses add up: from
  // 1, 0.997 changes nothing, but 0.994 shows the bar again.
  if (std::abs(health - _myHealth) > 0.005f) {
    _myHealth = health;
    ShowFully();
  }
  if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
  if (slider) slider->SetValueWithoutNotify(Mathf::Clamp01(health));
  PlaceAt(position);
}

void HealthBarScript::OnDead() {
  // A bar that is not active has nothing on screen to fade, so it goes at once.
  if (!sceneObject().activeInHierarchy()) {
    Destroy(&sceneObject());
    return;
  }
  for (auto& image : disablAtDeadImages)
    if (image) image->sceneObject().SetActive(false);
  StopRoutine(_fade);
  _fade = StartRoutine(Fade(true));
}

Vector2 HealthBarScript::CanvasPointOf(Vector3 position) const {
  Camera* camera = Camera::main();
  Canvas* canvas = _mRectTransform ? _mRectTransform->rootCanvas() : nullptr;
  if (!camera || !canvas) return {};
  // Viewport coordinates run from 0 to 1 across the view, so (0.5, 0.75) on a 1920 by 1080 canvas
  // gives (960, 810).
  Vector3 viewport = camera->WorldToViewportPoint(position + Vector3::up() * (targetHeight + targetOffset));
  Vector2 size = canvas->size();
  return {viewport.x * size.x, viewport.y * size.y};
}

void HealthBarScript::Update() {
  _elaspedTime += Time::deltaTime();
  // Fade sets _isHide, which keeps later frames from restarting it until ShowFully clears the
  // flag.
  if (!_isHide && _elaspedTime > hideTimer) {
    StopRoutine(_fade);
    _fade = StartRoutine(Fade(false));
  }
}

// The anchored position is measured from the anchor point in the parent's rectangle, so the canvas
// point is taken relative to that point (both in canvas units).
void HealthBarScript::PlaceAt(Vector3 position) {
  RectTransform* rect = _mRectTransform.Get();
  if (!rect || !Camera::main()) return;
  Vector2 anchorPoint;
  if (RectTransform* parent = rect->parentRect()) {
    Rect area = parent->canvasRect();
    // With stretched anchors the reference point lies between them at the pivot's share: anchors
    // 0.2 and 0.6 with pivot 0.5 give 0.4. In a parent starting at x 100 and 1000 wide that is x
    // 500, so a canvas point at x 960 becomes an anchored x of 460.
    Vector2 span = rect->anchorMax - rect->anchorMin;
    Vector2 anchor{rect->anchorMin.x + span.x * rect->pivot.x, rect->anchorMin.y + span.y * rect->pivot.y};
    anchorPoint = area.min() + Vector2{anchor.x * area.width, anchor.y * area.height};
  }
  rect->anchoredPosition = CanvasPointOf(position) - anchorPoint;
}

void HealthBarScript::ShowFully() {
  // A fade left running would lower the restored alpha again on its next step.
  StopRoutine(_fade);
  _fade = {};
  _isHide = false;
  _elaspedTime = 0;
  for (auto& [image, colour] : _imageToColorDict)
    if (image) image->color = colour;
}

// Each image fades to its own colour at alpha 0; the first one says when the fade is done.
Routine HealthBarScript::Fade(bool destroyAfter) {
  _isHide = true;
  while (true) {
    Image* first = _imageToColorDict.empty() ? nullptr : _imageToColorDict.front().first.Get();
    if (!first || first->color.a <= 0.01f) break;
    // Covers a share of the remaining gap per frame: rate 3 at 0.02 s gives 0.06, so alpha goes 1,
    // 0.94, 0.884. It nears 0 without reaching it, hence the 0.01 cut-off above. The clamp stops a
    // long frame from overshooting.
    float t = Mathf::Clamp01(animlerbRate * Time::deltaTime());
    for (auto& [image, colour] : _imageToColorDict) {
      if (!image) continue;
      Color goal = colour;
      goal.a = 0;
      image->color = Color::Lerp(image->color, goal, t);
    }
    co_await NextFrame{};
  }
  // Also reached straight away when there is no image to fade, so a dead target's bar is still
  // removed. After a timed fade the object stays active but transparent, ready for ShowFully.
  if (destroyAfter) Destroy(&sceneObject());
}

IHealthBar* HealthBarManager::GetNewHealthBar() {
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(healthBarTemplate) : nullptr;
  if (!tmpl) {
    Debug::LogError("The health bar template '" + healthBarTemplate + "' does not exist");
    return nullptr;
  }
  SceneObject& bar = Instantiate(*tmpl, &transform());
  auto* script = bar.GetComponent<HealthBarScript>();
  if (!script) {
    Debug::LogError("The health bar template '" + healthBarTemplate + "' has no HealthBarScript");
    Destroy(&bar);
  }
  return script;
}

FS_REGISTER_COMPONENT(HealthBarScript) {
  type.Field("targetHeight", &HealthBarScript::targetHeight)
      .Field("targetOffset", &HealthBarScript::targetOffset)
      .Field("slider", &HealthBarScript::slider)
      .Field("graphicsImages", &HealthBarScript::graphicsImages)
      .Field("disablAtDeadImages", &HealthBarScript::disablAtDeadImages)
      .Field("animlerbRate", &HealthBarScript::animlerbRate)
      .Field("hideTimer", &HealthBarScript::hideTimer);
}
FS_REGISTER_COMPONENT(HealthBarManager) { type.Field("healthBarTemplate", &HealthBarManager::healthBarTemplate); }

}  // namespace fs::GamePlay
