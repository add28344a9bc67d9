/*
 * Runs a looping slideshow by cross-fading one picture object into the next on a timer. Start
 * shows the configured pictures at once and, where frames are drawn, waits for the catalogue
 * before UseGunPictures swaps in one rendered picture per gun. Update drives Advance, which moves
 * _currentGun and starts two independent Fade routines, one for the coming and one for the leaving
 * picture. The interval should stay longer than FADE_SECONDS: with two pictures, a fade-out still
 * running would otherwise switch off the picture that is fading in again.
 */
#include "activity/selection/PreviewScript.h"

#include "activity/slots/SlotPreview.h"
#include "economy/BuildUtils.h"
#include "economy/ResourceManager.h"
#include "mechanics/gun/CatalogueGun.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace fs {
namespace {

// Runs one pass per frame, the first at elapsed 0, so the starting alpha is set before any wait.
// With a one second fade, 0.25 s gives alpha 0.25 on the way in and 0.75 on the way out.
Routine Fade(Ref<Graphic> image, Ref<SceneObject> picture, float from, float to, bool deactivateAtEnd) {
  for (float elapsed = 0;; elapsed += Time::deltaTime()) {
    Graphic* g = image.Get();
    if (!g) co_return;
    const float t = Mathf::Clamp01(elapsed / PreviewScript::FADE_SECONDS);
    g->color = Color{1, 1, 1, Mathf::Lerp(from, to, t)};
    // The clamp makes t exactly 1 on the last pass, so the final alpha has been written before the
    // loop ends.
    if (t >= 1) break;
    co_await NextFrame{};
  }
  if (deactivateAtEnd)
    if (SceneObject* p = picture.Get()) p->SetActive(false);
}

Routine TakeGunPictures(Ref<PreviewScript> self) {
  while (!ResourceManager::Inilized()) co_await NextFrame{};
  if (PreviewScript* show = self.Get()) show->UseGunPictures();
}

// A picture in the place of the configured first one (or filling the slideshow without one).
SceneObject& MakePicture(SceneObject& slideshow, const std::string& name, const SceneObject* model) {
  SceneObject& picture = SceneObject::Create(name, &slideshow.transform());
  RectTransform& rect = RectTransform::Ensure(picture);
  const RectTransform* like = model ? model->GetComponent<RectTransform>() : nullptr;
  rect.anchorMin = like ? like->anchorMin : Vector2{0, 0};
  rect.anchorMax = like ? like->anchorMax : Vector2{1, 1};
  rect.anchoredPosition = like ? like->anchoredPosition : Vector2{0, 0};
  rect.sizeDelta = like ? like->sizeDelta : Vector2{0, 0};
  return picture;
}

}  // namespace

void PreviewScript::Start() {
  ShowFromStart();
  // Headless nothing is drawn: the configured pictures stay.
  if (Screen::drawn()) StartRoutine(TakeGunPictures(Ref<PreviewScript>(this)));
}

bool PreviewScript::UseGunPictures() {
  // The first configured picture gives the new ones their layout, so it has to be read before the
  // list is replaced.
  const SceneObject* model = guns.empty() ? nullptr : guns.front().Get();
  // Gathered apart from the shown list, so that the running show stays as it is when no gun yields
  // a picture.
  std::vector<Ref<SceneObject>> pictures;
  for (const auto& gun : ResourceManager::gunsDetails()) {
    const std::string name = BuildUtils::GetGunName(gun.Id(), BuildUtils::LoadedGunSlot(gun));
    Gun* copy = InstantiateCatalogueGun(gun.Id(), name, nullptr, "PreviewScript", true);
    if (!copy) continue;
    copy->Init();
    // Spaced by pictures made, not by catalogue index, so a skipped gun leaves no gap: the third
    // picture's gun stands at x = 40, y = -300.
    const Vector3 at = PICTURE_ORIGIN + Vector3::right() * (PICTURE_SPACING * static_cast<float>(pictures.size()));
    SlotPreview& preview = SlotPreview::Create(copy->sceneObject(), PictureTextureName(gun.Id()), at, pictureSize);
    // Drawn once: the texture keeps the picture after its camera goes off.
    StartRoutine([](Ref<SlotPreview> p) -> Routine {
      // The preview comes as a parameter, not as a capture: a coroutine keeps its parameters in
      // its own frame, while captures would vanish with the temporary lambda at the first wait.
      for (int frame = 0; frame < PICTURE_FRAMES; ++frame) co_await NextFrame{};
      if (SlotPreview* done = p.Get()) done->SetActive(false);
    }(Ref<SlotPreview>(&preview)));
    SceneObject& picture = MakePicture(sceneObject(), "GunPicture" + gun.Id(), model);
    RawImage& image = picture.AddComponent<RawImage>();
    image.texture = PictureTextureName(gun.Id());
    image.raycastTarget = false;
    pictures.emplace_back(&picture);
  }
  if (pictures.empty()) return false;
  // The old pictures are only hidden, not destroyed.
  for (const Ref<SceneObject>& old : guns)
    if (SceneObject* o = old.Get()) o->SetActive(false);
  guns = std::move(pictures);
  // Gives the opening picture its full interval.
  lastClickedTime = 0;
  ShowFromStart();
  return true;
}

void PreviewScript::ShowFromStart() {
  // Any picture may open the show, whatever their number.
  _currentGun = guns.empty() ? 0 : Random::Range(0, static_cast<int>(guns.size()));
  for (size_t i = 0; i < guns.size(); ++i)
    if (SceneObject* picture = guns[i].Get()) {
      picture->SetActive(static_cast<int>(i) == _currentGun);
      // Full alpha is restored because an earlier fade may have left the picture transparent.
      if (Graphic* g = picture->GetComponent<Graphic>()) g->color = Color{1, 1, 1, 1};
    }
}

void PreviewScript::Update() {
  lastClickedTime += Time::deltaTime();
  if (lastClickedTime <= minTimeBetweenClicks) return;
  // Time beyond the interval is dropped, not carried over, so a long frame causes one step and no
  // burst of them.
  lastClickedTime = 0;
  Advance();
}

void PreviewScript::Advance() {
  // A single picture would be both coming and leaving, and its fade-out would end by hiding it.
  if (guns.size() < 2) return;
  const int last = static_cast<int>(guns.size()) - 1;
  SceneObject* leaving = guns[static_cast<size_t>(_currentGun)].Get();
  // Three pictures run 0, 1, 2, 0. The leaving picture was fetched above, before the index moves.
  _currentGun = _currentGun < last ? _currentGun + 1 : 0;
  if (SceneObject* coming = guns[static_cast<size_t>(_currentGun)].Get()) FadeIn(*coming);
  if (leaving) FadeOut(*leaving);
}

void PreviewScript::FadeIn(SceneObject& picture) {
  picture.SetActive(true);
  if (Graphic* g = picture.GetComponent<Graphic>()) StartRoutine(Fade(Ref<Graphic>(g), Ref<SceneObject>(&picture), 0, 1, false));
}

void PreviewScript::FadeOut(SceneObject& picture) {
  // The picture stays active until its fade ends; without a graphic there is nothing to fade, so
  // it goes at once.
  if (Graphic* g = picture.GetComponent<Graphic>()) StartRoutine(Fade(Ref<Graphic>(g), Ref<SceneObject>(&picture), 1, 0, true));
  else picture.SetActive(false);
}

FS_REGISTER_COMPONENT(PreviewScript) {
  type.Field("guns", &PreviewScript::guns)
      .Field("minTimeBetweenClicks", &PreviewScript::minTimeBetweenClicks)
      .Field("pictureSize", &PreviewScript::pictureSize);
  type.Operation("UseGunPictures", &PreviewScript::UseGunPictures);
}

}  // namespace fs
