#include "activity/selection/PreviewScript.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace fs {
namespace {

Routine Fade(Ref<Graphic> image, Ref<SceneObject> picture, float from, float to, bool deactivateAtEnd) {
  for (float elapsed = 0;; elapsed += Time::deltaTime()) {
    Graphic* g = image.Get();
    if (!g) co_return;
    const float t = Mathf::Clamp01(elapsed / PreviewScript::FADE_SECONDS);
    g->color = Color{1, 1, 1, Mathf::Lerp(from, to, t)};
    if (t >= 1) break;
    co_await NextFrame{};
  }
  if (deactivateAtEnd)
    if (SceneObject* p = picture.Get()) p->SetActive(false);
}

}  // namespace

void PreviewScript::Start() {
  // Any picture may open the show, whatever their number.
  _currentGun = guns.empty() ? 0 : Random::Range(0, static_cast<int>(guns.size()));
  for (size_t i = 0; i < guns.size(); ++i)
    if (SceneObject* picture = guns[i].Get()) picture->SetActive(static_cast<int>(i) == _currentGun);
}

void PreviewScript::Update() {
  lastClickedTime += Time::deltaTime();
  if (lastClickedTime <= minTimeBetweenClicks) return;
  lastClickedTime = 0;
  Advance();
}

void PreviewScript::Advance() {
  if (guns.size() < 2) return;
  const int last = static_cast<int>(guns.size()) - 1;
  SceneObject* leaving = guns[static_cast<size_t>(_currentGun)].Get();
  _currentGun = _currentGun < last ? _currentGun + 1 : 0;
  if (SceneObject* coming = guns[static_cast<size_t>(_currentGun)].Get()) FadeIn(*coming);
  if (leaving) FadeOut(*leaving);
}

void PreviewScript::FadeIn(SceneObject& picture) {
  picture.SetActive(true);
  if (Graphic* g = picture.GetComponent<Graphic>()) StartRoutine(Fade(Ref<Graphic>(g), Ref<SceneObject>(&picture), 0, 1, false));
}

void PreviewScript::FadeOut(SceneObject& picture) {
  if (Graphic* g = picture.GetComponent<Graphic>()) StartRoutine(Fade(Ref<Graphic>(g), Ref<SceneObject>(&picture), 1, 0, true));
  else picture.SetActive(false);
}

FS_REGISTER_COMPONENT(PreviewScript) {
  type.Field("guns", &PreviewScript::guns).Field("minTimeBetweenClicks", &PreviewScript::minTimeBetweenClicks);
}

}  // namespace fs
