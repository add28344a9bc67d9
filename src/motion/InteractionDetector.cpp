/*
 * Turns drags reported by an interaction provider into world-space motion for a detector's
 * listeners. The base class hears a drag start on its touchable object, adds the drag and drag-end
 * handlers for that one interaction, and passes the deltas to the derived class's OnDragHandler.
 * That handler gets two world points from WorldDrag and reduces their difference to a move along a
 * direction or to an angle. A new detector hears no drags until SetEnableInteraction(true) is
 * called. The pointer source is one global, shared by the detectors that read the platform
 * pointer.
 */
#include "motion/InteractionDetector.h"

#include <utility>

namespace fs {

namespace {
std::function<Vector2()> g_pointerSource;
constexpr float kNegligibleDragSqr = 0.00001f;
}  // namespace

Vector2 PlatformPointerPosition() { return g_pointerSource ? g_pointerSource() : Vector2::zero(); }

void SetPlatformPointerSource(std::function<Vector2()> source) { g_pointerSource = std::move(source); }

// ---- InteractionDetector ----

InteractionDetector::InteractionDetector(SceneObject* touchableGO, IInteractionProvider* interactionProvider)
    : MainCamera(Camera::main()), _touchableGO(touchableGO) {
  SetInteractionProvider(interactionProvider);
}

InteractionDetector::~InteractionDetector() {
  if (IInteractionProvider* p = interactionProvider()) {
    p->OnDragStart.Remove(this, &InteractionDetector::OnDragStartHandler);
    if (_isInInteraction) {
      p->OnDragEnd.Remove(this, &InteractionDetector::OnDragEndHandler);
      p->OnDrag.Remove(this, &InteractionDetector::OnDragEvent);
    }
  }
}

Transform* InteractionDetector::targetTransform() const {
  if (!_targetTransform)
    if (SceneObject* go = _touchableGO.Get()) _targetTransform = &go->transform();
  return _targetTransform.Get();
}

Camera* InteractionDetector::camera() {
  if (!MainCamera) MainCamera = Camera::main();
  return MainCamera.Get();
}

IInteractionProvider* InteractionDetector::interactionProvider() const {
  // The raw pointer is handed out only while the provider's lifetime token exists. A null provider
  // stores an empty weak_ptr, which counts as expired, so both cases give null.
  return _providerAlive.expired() ? nullptr : _interactionProvider;
}

void InteractionDetector::SubscribeDragStart(bool subscribe) {
  IInteractionProvider* p = interactionProvider();
  if (!p) return;
  if (subscribe)
    p->OnDragStart.Add(this, &InteractionDetector::OnDragStartHandler);
  else
    p->OnDragStart.Remove(this, &InteractionDetector::OnDragStartHandler);
}

void InteractionDetector::SetEnableInteraction(bool enable) {
  // Returning on an unchanged value keeps the drag-start handler from being added twice.
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  SubscribeDragStart(enable);
}

void InteractionDetector::SetInteractionProvider(IInteractionProvider* provider) {
  // The drag handlers sit on the current source, and a swap now would leave them there with
  // nothing to remove them.
  if (_isInInteraction) return;
  // Removing a handler that was never added is harmless, so the old source is always left.
  SubscribeDragStart(false);
  _interactionProvider = provider;
  _providerAlive = provider ? provider->providerLifetime.watch() : std::weak_ptr<const int>();
  if (provider && _enableInteraction) SubscribeDragStart(true);
}

void InteractionDetector::OnDragStartHandler(SceneObject* touched) {
  // A destroyed touchable object also reads as null, so a null touch must be refused before the
  // comparison. The flag keeps a second start from adding the drag handlers twice.
  if (!touched || touched != _touchableGO.Get() || _isInInteraction) return;
  IInteractionProvider* p = interactionProvider();
  if (!p) return;
  _isInInteraction = true;
  p->OnDragEnd.Add(this, &InteractionDetector::OnDragEndHandler);
  p->OnDrag.Add(this, &InteractionDetector::OnDragEvent);
  OnInteractionStart.Invoke(this);
}

void InteractionDetector::OnDragEndHandler(Vector2 /*velocity*/) {
  if (!_isInInteraction) return;
  // The state is cleared before listeners run, so one of them can already set a new provider,
  // which is refused during an interaction.
  LeaveDrag();
  OnInteractionEnd.Invoke(this);
}

void InteractionDetector::LeaveDrag() {
  _isInInteraction = false;
  if (IInteractionProvider* p = interactionProvider()) {
    p->OnDragEnd.Remove(this, &InteractionDetector::OnDragEndHandler);
    p->OnDrag.Remove(this, &InteractionDetector::OnDragEvent);
  }
}

Vector3 InteractionDetector::WorldUnder(const Camera& camera, Vector2 screen, float depth) {
  return camera.ScreenToWorldPoint({screen.x, screen.y, depth});
}

bool InteractionDetector::WorldDrag(const Camera& camera, const Transform& target, Vector2 pointer, Vector2 delta,
                                    Vector3& previous, Vector3& current) {
  if (delta.sqrMagnitude() < kNegligibleDragSqr) return false;
  // Both points use one depth, so their difference comes from the pointer's movement alone. With
  // the pointer at (110, 50) and a delta of (10, 0), previous lies under (100, 50).
  float depth = Vector3::Distance(camera.transform().position(), target.position());
  current = WorldUnder(camera, pointer, depth);
  previous = WorldUnder(camera, pointer - delta, depth);
  return true;
}

// ---- LinerInteractionDetector ----

LinerInteractionDetector::LinerInteractionDetector(TransformDirection direction_, SceneObject* touchableGO,
                                                   IInteractionProvider* interactionProvider)
    : InteractionDetector(touchableGO, interactionProvider), direction(direction_) {}

Vector3 LinerInteractionDetector::detectDirection() const {
  Transform* target = targetTransform();
  return target ? Utils::GetWorldDirection(direction, *target) : Vector3::zero();
}

void LinerInteractionDetector::OnDragHandler(Vector2 delta) {
  Transform* target = targetTransform();
  Camera* view = camera();
  Vector3 previous, current;
  if (!target || !view || !WorldDrag(*view, *target, PlatformPointerPosition(), delta, previous, current)) return;
  Vector3 d = Utils::GetWorldDirection(direction, *target);
  // Keeps only the part of the motion along d. For d = (1, 0, 0) and a motion of (0.3, 0.4, 0),
  // listeners get (0.3, 0, 0).
  OnDetectLinearMove.Invoke(d * Vector3::Dot(d, current - previous));
}

// ---- MultiLinerInteractionDetector ----

MultiLinerInteractionDetector::MultiLinerInteractionDetector(SceneObject* touchableGO,
                                                             IInteractionProvider* interactionProvider,
                                                             DirectionProviderDelegate directionProvider)
    : InteractionDetector(touchableGO, interactionProvider), DirectionProvider(std::move(directionProvider)) {}

void MultiLinerInteractionDetector::OnDragHandler(Vector2 delta) {
  Transform* target = targetTransform();
  Camera* view = Camera::main();  // this kind follows a change of the main camera
  Vector3 previous, current;
  if (!target || !view || !DirectionProvider ||
      !WorldDrag(*view, *target, PlatformPointerPosition(), delta, previous, current))
    return;
  // The delegate may return a vector of any length, and d enters the result twice: unnormalized, a
  // length of 2 would make the move four times as large.
  Vector3 d = DirectionProvider().normalized();
  OnDetectMove.Invoke(d * Vector3::Dot(d, current - previous));
}

// ---- AngularInteractionDetector ----

AngularInteractionDetector::DefaultMousePointerProvider AngularInteractionDetector::DEFAULT_MOUSE_POINTER_PROVIDER;

AngularInteractionDetector::AngularInteractionDetector(Transform* pivotTrans_, TransformDirection direction_,
                                                       SceneObject* touchableGO,
                                                       IInteractionProvider* interactionProvider,
                                                       IMousePointerProvider* mousePointerProvider_)
    : InteractionDetector(touchableGO, interactionProvider),
      pivotTrans(pivotTrans_),
      direction(direction_),
      mousePointerProvider(mousePointerProvider_) {
  // The drag handler takes its pivot from targetTransform, so a null or destroyed pivot gives way
  // to the touchable object's transform.
  SetTargetTransform(pivotTrans_);
}

Vector3 AngularInteractionDetector::detectDirection() const {
  Transform* target = targetTransform();
  return target ? Utils::GetWorldDirection(direction, *target) : Vector3::zero();
}

void AngularInteractionDetector::OnDragHandler(Vector2 delta) {
  Transform* pivot = targetTransform();
  Camera* view = camera();
  Vector3 previous, current;
  if (!pivot || !view || !mousePointerProvider ||
      !WorldDrag(*view, *pivot, mousePointerProvider->mousePosition(), delta, previous, current))
    return;
  Vector3 vPrev = previous - pivot->position(), vCur = current - pivot->position();
  Vector3 axis = Utils::GetWorldDirection(direction, *pivot);
  // Projecting onto the plane across the axis drops motion along the axis, which must not count as
  // rotation.
  float angle = Vector3::Angle(Vector3::ProjectOnPlane(vPrev, axis), Vector3::ProjectOnPlane(vCur, axis));
  // Vector3::Angle has no sign, so the cross product supplies it. With axis (0, 0, 1), a sweep
  // from (1, 0, 0) to (0, 1, 0) has the cross product (0, 0, 1) and reports +90; the reverse sweep
  // reports -90.
  float sign = Vector3::Dot(Vector3::Cross(vPrev, vCur), axis) > 0.0f ? 1.0f : -1.0f;
  OnDetectRotate.Invoke(sign * angle);
}

}  // namespace fs
