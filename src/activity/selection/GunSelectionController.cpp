/*
 * Shows the catalogue's guns as a carousel on a strip that slides past this object's position, the
 * focus. Once the catalogue is ready, each gun is created, fitted to the display size, centred and
 * given a place along the strip; the remembered gun is then brought to the focus. Dragging moves
 * the strip freely and release snaps it to the nearest gun, while arrow keys step by one. All
 * movement goes through MoveContentTransform, which also rescales the guns near the focus. Input
 * is ignored until the guns are in place.
 */
#include "activity/selection/GunSelectionController.h"

#include <algorithm>
#include <cmath>

#include "activity/slots/SlotPreview.h"
#include "mechanics/gun/CatalogueGun.h"
#include "core/SceneLoader.h"
#include "economy/BuildUtils.h"
#include "mechanics/gun/Gun.h"
#include "motion/TransformRoutine.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace fs {

// Copies the configured fields only; a copy builds its own models and selection after its own
// Start.
GunSelectionController::GunSelectionController(const GunSelectionController& o)
    : Component(o),
      contentTransform(o.contentTransform),
      extraZoomFactor(o.extraZoomFactor),
      setPositionLerpFactor(o.setPositionLerpFactor),
      displaySize(o.displaySize) {}

namespace {
Routine WaitForCatalogue(Ref<GunSelectionController> self) {
  while (!ResourceManager::Inilized()) co_await NextFrame{};
  // The controller may be gone after the wait, so the Ref is checked before use.
  if (GunSelectionController* c = self.Get()) c->Populate(ResourceManager::gunsDetails());
}
}  // namespace

void GunSelectionController::Start() { StartRoutine(WaitForCatalogue(Ref<GunSelectionController>(this))); }

void GunSelectionController::Populate(GunDetailsList details) {
  gunsDetails = std::move(details);
  for (const auto& gun : gunsDetails) {
    const std::string name = BuildUtils::GetGunName(gun.Id(), BuildUtils::LoadedGunSlot(gun));
    Gun* model = InstantiateCatalogueGun(gun.Id(), name, nullptr, "GunSelectionController", true);
    // A gun whose model could not be created gets no place on the strip.
    if (!model) continue;
    model->Init();
    AddModel(model->transform());
  }
  // A remembered gun the catalogue no longer has starts the carousel at its first gun.
  const std::string selected = PrefManagerSim::GetSelectedGun();
  int start = 0;
  // The loop does not stop at a match, so with equal ids the last one is taken.
  for (size_t i = 0; i < gunsDetails.size(); ++i)
    if (gunsDetails[i].Id() == selected) start = static_cast<int>(i);
  if (!gunsTransformList.empty()) SetPosition(start, false);
  // Set last, because Update returns early until this is true.
  _inilized = true;
}

// Appends a model one distance() after the previous one: with a distance of 11 the third model is
// placed at 22. The spacing is read from the camera at the time of the call.
void GunSelectionController::AddModel(Transform& model) {
  const float place = distance() * static_cast<float>(gunsTransformList.size());
  model.SetParent(contentTransform.Get(), false);
  model.SetLocalPositionAndRotation({0, 0, place}, Quaternion::identity());
  // Back to unit scale before measuring, so the bounds give the gun's own size under this parent.
  model.SetLocalScale(Vector3::one());
  float scale = 1;
  if (displaySize.x > 0 && displaySize.y > 0) {
    const auto [lo, hi] = SlotPreview::ShownBounds(model.sceneObject());
    const Vector3 size = hi - lo;
    const float length = std::max(size.x, size.z);
    // The tighter of the two limits wins, so the gun fits both ways without distortion. A display
    // size of 4 by 2 and a gun 8 long and 1 high give min(0.5, 2) = 0.5.
    if (length > 0 && size.y > 0) scale = std::min(displaySize.x / length, displaySize.y / size.y);
    model.SetLocalScale({scale, scale, scale});
    // A gun grown around its root would hang off its place (a pistol's grip into the panel below,
    // a rifle's barrel off to one side): what it shows is centred on its place on the strip.
    const auto [fittedLo, fittedHi] = SlotPreview::ShownBounds(model.sceneObject());
    // Measured again because scaling moves the bounds' centre relative to the root. A centre at 3
    // with the root at 1 gives an offset of 2, which is turned into the strip's local space and
    // subtracted.
    Vector3 off = (fittedLo + fittedHi) * 0.5f - model.position();
    if (Transform* content = contentTransform.Get()) off = content->InverseTransformVector(off);
    model.SetLocalPosition(model.localPosition() - off);
  }
  // These three lists share one index and must grow together. The place is stored apart because
  // centring has already shifted the model's local position away from it.
  gunsTransformList.emplace_back(&model);
  displayScales.push_back(scale);
  places.push_back(place);
}

// Gives the place recorded when the model was added, not its centred position. A model not in the
// list falls back to its local z.
float GunSelectionController::PlaceAlongStrip(const Transform& model) const {
  for (size_t i = 0; i < gunsTransformList.size(); ++i)
    if (gunsTransformList[i].Get() == &model) return places[i];
  return model.localPosition().z;
}

// An index outside the list reads as scale 1.
float GunSelectionController::displayScale(int index) const {
  return index >= 0 && index < static_cast<int>(displayScales.size()) ? displayScales[static_cast<size_t>(index)] : 1.0f;
}

Vector3 GunSelectionController::StripForward() const {
  Transform* content = contentTransform.Get();
  return content ? content->forward() : Vector3::forward();
}

std::pair<Vector3, Vector3> GunSelectionController::GetWorldRect(float z) const {
  Camera* camera = Camera::main();
  if (!camera) return {Vector3::zero(), Vector3::zero()};
  // The depth is taken along world z, so the rectangle suits a camera that looks along that axis.
  const float depth = std::abs(camera->transform().position().z - z);
  return {camera->ScreenToWorldPoint({0, 0, depth}),
          camera->ScreenToWorldPoint({static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), depth})};
}

// Spacing between neighbours: the visible width at z = 0, stretched for the strip's slant, plus a
// gap of 1. A width of 10 and a strip at 60 degrees to the right axis (cosine 0.5) give 10 / 0.5 +
// 1 = 21. Without a main camera the width is 0 and the result is 1.
float GunSelectionController::distance() const {
  auto [bottomLeft, topRight] = GetWorldRect(0);
  const float width = topRight.x - bottomLeft.x;
  const float cosine = Vector3::Dot(Vector3::right(), StripForward().normalized());
  // A strip across the screen's depth would space its models infinitely far apart.
  if (std::abs(cosine) < 1e-3f) return width + 1;
  return width / cosine + 1;
}

Vector3 GunSelectionController::PlaceOnStrip(const Transform& model) const {
  const Vector3 along{0, 0, PlaceAlongStrip(model)};
  const Transform* content = contentTransform.Get();
  return content ? content->TransformPoint(along) : along;
}

// Finds where the strip's origin must stand for the model's place to fall on the focus. For a
// model at place 20, the origin goes 20 units back along the strip's forward.
Vector3 GunSelectionController::GetTargetPositionForGun(const Transform& model) const {
  return transform().position() - StripForward() * PlaceAlongStrip(model);
}

void GunSelectionController::MoveContentTransform(Vector3 position) {
  Transform* content = contentTransform.Get();
  if (!content) return;
  content->SetPosition(position);
  // With no zoom factor the models keep the scale they were fitted with.
  if (extraZoomFactor <= 0) return;
  const Vector3 focus = transform().position();
  const Vector3 forward = StripForward();
  for (size_t i = 0; i < gunsTransformList.size(); ++i) {
    Transform* model = gunsTransformList[i].Get();
    if (!model) continue;
    const Vector3 offset = PlaceOnStrip(*model) - focus;
    // Squared lengths are compared to avoid a root; models this far from the focus are not
    // rescaled.
    if (offset.sqrMagnitude() >= MAX_CONSIDERABLE_WIDTH * MAX_CONSIDERABLE_WIDTH) continue;
    // Models behind the focus along the strip grow and those ahead shrink. With a factor of 0.1, a
    // model 2 units behind gets 1.2 times its fitted scale and one 2 units ahead 0.8 times.
    const float side = Vector3::Dot(offset, forward) <= 0 ? 1.0f : -1.0f;
    const float scale = displayScales[i] * (1 + side * offset.magnitude() * extraZoomFactor);
    model->SetLocalScale({scale, scale, scale});
  }
}

void GunSelectionController::SetCurrentSelectedPosition(int value) {
  if (value == _currentSelectedPosition) return;
  // Stored before the event, so listeners that read the selection see the new value. Choosing the
  // same index again raises nothing.
  _currentSelectedPosition = value;
  OnSelectedPositionChanged.Invoke(value);
}

// Ends a running snap and forgets it, so that it cannot keep moving the strip against a drag or a
// newer snap.
void GunSelectionController::StopSnapping() {
  if (TransformRoutine* routine = transformRoutine.Get()) routine->StopRoutineManually();
  transformRoutine = nullptr;
  _autoPositioning = false;
}

// Brings a gun to the focus, at once or over time. An invalid index, a missing model or a missing
// strip returns without calling onFinished.
void GunSelectionController::SetPosition(int index, bool animate, std::function<void()> onFinished) {
  if (index < 0 || index >= totalCount() || !gunsTransformList[static_cast<size_t>(index)].Get()) return;
  Transform* content = contentTransform.Get();
  if (!content) return;
  const Vector3 start = content->position();
  const Vector3 target = GetTargetPositionForGun(*gunsTransformList[static_cast<size_t>(index)].Get());
  if (!animate) {
    StopSnapping();
    MoveContentTransform(target);
    SetCurrentSelectedPosition(index);
    if (onFinished) onFinished();
    return;
  }
  // Must come before the flag is set, since StopSnapping clears it.
  StopSnapping();
  _autoPositioning = true;
  TransformRoutine& routine = TransformRoutine::Create(&sceneObject());
  transformRoutine = &routine;
  Ref<GunSelectionController> self(this);
  routine.LerpNormalized(
      [self, start, target, index](float t) {
        GunSelectionController* c = self.Get();
        if (!c) return;
        c->MoveContentTransform(Vector3::Lerp(start, target, t));
        // The selection changes during the movement, once t passes SELECT_AT, rather than at its
        // end.
        if (t > SELECT_AT) c->SetCurrentSelectedPosition(index);
      },
      [self, onFinished = std::move(onFinished)] {
        if (GunSelectionController* c = self.Get()) {
          c->_autoPositioning = false;
          c->transformRoutine = nullptr;
        }
        // Called even if the controller is gone by then.
        if (onFinished) onFinished();
      },
      setPositionLerpFactor, 0, 1.01f);
}

void GunSelectionController::MoveToNextPosition() {
  // Steps stop at the ends; the carousel does not wrap round.
  if (_currentSelectedPosition < totalCount() - 1) SetPosition(_currentSelectedPosition + 1, true);
}

void GunSelectionController::MoveToPreviousPosition() {
  if (_currentSelectedPosition > 0) SetPosition(_currentSelectedPosition - 1, true);
}

// Compares squared distances from the focus to each model's place, not to its centred position. A
// tie keeps the earlier index, and an empty list gives 0.
int GunSelectionController::GetNearestPosition() const {
  const Vector3 focus = transform().position();
  int nearest = 0;
  float best = 0;
  for (size_t i = 0; i < gunsTransformList.size(); ++i) {
    const Transform* model = gunsTransformList[i].Get();
    if (!model) continue;
    const float d = (PlaceOnStrip(*model) - focus).sqrMagnitude();
    if (i == 0 || d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void GunSelectionController::OnDrag(Vector2 delta) {
  Transform* content = contentTransform.Get();
  if (!content) return;
  // A drag across the full screen width moves the strip by two places: 250 pixels on a 1000-pixel
  // screen move it by half of distance().
  MoveContentTransform(content->position() + StripForward() * (delta.x * 2 * distance() / static_cast<float>(Screen::width())));
}

void GunSelectionController::DragEnd() {
  _autoPositioning = true;
  _dragging = false;
  SetPosition(GetNearestPosition(), true);
}

void GunSelectionController::Update() {
  if (!_inilized) return;
  const Vector2 pointer = static_cast<Vector2>(Input::mousePosition());
  // A press on the interface does not start a drag. Any other press stops a running snap, and
  // starting from the current pointer keeps the strip from jumping.
  if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverUi()) {
    StopSnapping();
    _dragging = true;
    lastPosition = pointer;
  } else if (_dragging && Input::GetMouseButton(0)) {
    OnDrag(pointer - lastPosition);
    lastPosition = pointer;
  }
  // Tested apart from the branches above, so a press and release within one frame still ends the
  // drag. The last pointer movement is applied before the nearest gun is chosen.
  if (_dragging && !Input::GetMouseButton(0)) {
    OnDrag(pointer - lastPosition);
    DragEnd();
  }
  if (Input::GetKeyDown(KeyCode::RightArrow)) MoveToNextPosition();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveToPreviousPosition();
}

// A snap cut short here leaves the strip where it is.
void GunSelectionController::OnDisable() { StopSnapping(); }

void GunSelectionController::GoToMainScene() { SceneLoader::LoadScene("Main", "Loading"); }
void GunSelectionController::GoToSoldierScene() { SceneLoader::LoadScene("Soldier Activity", "Loading"); }

struct GunSelectionControllerRegistration {
  static constexpr auto selected = &GunSelectionController::_currentSelectedPosition;
};

FS_REGISTER_COMPONENT(GunSelectionController) {
  // Read by scenarios; the selection moves through the carousel.
  type.Field("_currentSelectedPosition", GunSelectionControllerRegistration::selected);
  type.Field("contentTransform", &GunSelectionController::contentTransform)
      .Field("extraZoomFactor", &GunSelectionController::extraZoomFactor)
      .Field("setPositionLerpFactor", &GunSelectionController::setPositionLerpFactor)
      .Field("displaySize", &GunSelectionController::displaySize);
  type.Operation("MoveToNextPosition", &GunSelectionController::MoveToNextPosition)
      .Operation("MoveToPreviousPosition", &GunSelectionController::MoveToPreviousPosition)
      .Operation("GoToMainScene", &GunSelectionController::GoToMainScene)
      .Operation("GoToSoldierScene", &GunSelectionController::GoToSoldierScene);
}

}  // namespace fs
