/*
 * Drags and automatic moves both go through SetHandlePosition, which clamps the handle to its
 * current limits, carries the cartridge along and starts the eject-and-feed cycle behind the exit
 * point. The state ties these steps together: during BULLET_EJECTING the handle cannot close, and
 * a pending return waits until Feed puts the state back to MOVING. A current bullet with
 * lockedBullet false is on the feed path; with lockedBullet true it is in the chamber. Drags
 * arrive through the detector that Init creates and SetLinearInteractionDetector connects.
 */
#include "mechanics/BoltCarrier.h"
#include "mechanics/BoltCarrierFields.h"

#include <cmath>

#include "core/LateCall.h"
#include "mechanics/MechanicsUtils.h"
#include "mechanics/MechanismTrace.h"
#include "motion/InteractionDetector.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

const char* BoltCarrier::StateName(State s) {
  switch (s) {
    case State::NONE: return "NONE";
    case State::MOVING: return "MOVING";
    case State::BULLET_EJECTING: return "BULLET_EJECTING";
    case State::RETURN_LOCKED: return "RETURN_LOCKED";
  }
  return "?";
}

BoltCarrier::~BoltCarrier() = default;

void BoltCarrier::SetSpeedFactor(float factor) {
  // Written as a negation so that NaN is refused too. The factor multiplies handle steps and
  // divides the wait in EjectThenFeed, so zero would give no step and an endless wait.
  if (!(factor > 0) || !std::isfinite(factor)) throw ArgumentException("speedFactor must be above 0");
  _speedFactor = factor;
}

// ---- interaction ----

void BoltCarrier::OnEnable() { Init(); }

void BoltCarrier::Init() {
  // OnEnable calls this at each enable; the flag keeps the first detector and its subscriptions.
  if (_inilized) return;
  playSoundOnce = false;
  auto detector = std::make_unique<LinerInteractionDetector>(moveDirection, touchableGO(), _interactionProvider);
  // A provider or enable flag set before this point was only stored in the fields, so both are
  // handed to the new detector here.
  detector->SetEnableInteraction(_enableInteraction);
  SetLinearInteractionDetector(std::move(detector));
  _inilized = true;
}

// Handlers come off the old detector before the assignment destroys it, and go onto the new one
// afterwards. Passing nullptr just disconnects the carrier.
void BoltCarrier::SetLinearInteractionDetector(std::unique_ptr<ILinearInteractionDetector> detector) {
  if (detector.get() == _detector->get()) return;
  if (auto* old = _detector->get()) {
    old->OnInteractionStart.Remove(this, &BoltCarrier::OnDetectorInteractionStart);
    old->OnInteractionEnd.Remove(this, &BoltCarrier::OnDetectorInteractionEnd);
    old->OnDetectLinearMove.Remove(this, &BoltCarrier::OnDetectLinearMove);
  }
  *_detector = std::move(detector);
  if (auto* d = _detector->get()) {
    d->OnInteractionStart.Add(this, &BoltCarrier::OnDetectorInteractionStart);
    d->OnInteractionEnd.Add(this, &BoltCarrier::OnDetectorInteractionEnd);
    d->OnDetectLinearMove.Add(this, &BoltCarrier::OnDetectLinearMove);
  }
}

void BoltCarrier::SetInteractionProvider(IInteractionProvider* provider) {
  _interactionProvider = provider;
  if (auto* d = linearInteractionDetector()) d->SetInteractionProvider(provider);
}

bool BoltCarrier::isInInteraction() const {
  auto* d = linearInteractionDetector();
  return d && d->isInInteraction();
}

// The carrier's own flag is enough; otherwise the detector's answer counts, and without a detector
// the result is false.
bool BoltCarrier::enableInteraction() const {
  if (_enableInteraction) return true;
  auto* d = linearInteractionDetector();
  return d && d->enableInteraction();
}

void BoltCarrier::SetEnableInteraction(bool enable) {
  if (enable == _enableInteraction) return;
  _enableInteraction = enable;
  if (auto* d = linearInteractionDetector()) d->SetEnableInteraction(enable);
}

// ---- derived values ----

Vector3 BoltCarrier::handlePosition() const { return transform().InverseTransformPoint(_boltHandle->transform().position()); }
// The end points are converted into the carrier's space at each call, so the travel stays right
// while the gun moves or turns.
Vector3 BoltCarrier::minPosition() const { return transform().InverseTransformPoint(_minPoint->position()); }
Vector3 BoltCarrier::maxPosition() const { return transform().InverseTransformPoint(_maxPoint->position()); }
float BoltCarrier::length() const { return Vector3::Distance(maxPosition(), minPosition()); }
Vector3 BoltCarrier::direction() const { return (maxPosition() - minPosition()).normalized(); }

// A distance has no sign, so this relies on the handle staying on the travel. It divides by
// length(), which is why CheckData reports end points that coincide.
float BoltCarrier::normalized() const { return Vector3::Distance(handlePosition(), minPosition()) / length(); }

Vector3 BoltCarrier::currentMaxPosition() const { return maxPosition(); }

Vector3 BoltCarrier::currentMinPosition() const {
  // Holds the handle just forward of the exit point until the feed is done. With minExitNormalized
  // 0.9 the limit is 0.8995 of the travel.
  if (ejecting()) return minPosition() + direction() * length() * (minExitNormalized - 0.0005f);
  // While held open the handle cannot go forward of the lock point; Feed clears the flag when the
  // handle is drawn past the exit point again.
  if (returnLocked) return lockPosition();
  return minPosition();
}

// The fraction counts from the forward point: 0.8 holds the handle at 80 percent of the way back.
Vector3 BoltCarrier::lockPosition() const {
  if (!_returnDetails.lockedIfNoBullet) throw InvalidOperationException("This Bolt carrier is not lock type");
  return minPosition() + (maxPosition() - minPosition()) * _returnDetails.lockedNormalizedOfHandle;
}

// State NONE means the handle has finished its return, so nothing can be fired while it is
// dragged, cycling or held open. A fired case in the chamber does not count as loaded.
bool BoltCarrier::loaded() const {
  Bullet* b = currentBullet();
  return _currentState == State::NONE && lockedBullet && b && !b->shooted();
}

// The final push starts when the travel left equals the gap between the feed path's end and the
// chamber: a gap of 0.03 on a travel of 0.1 gives 0.3.
float BoltCarrier::pushStartNormalizedOfHandle() const {
  const auto& d = loadBulletDetails;
  return Vector3::Distance(d.innerBulletPoint->position(), d.wayPath.enterPoint()->position()) / length();
}

Vector3 BoltCarrier::handleMoveDirection() const {
  auto* d = linearInteractionDetector();
  return d ? d->detectDirection() : Vector3{};
}

// ---- state ----

void BoltCarrier::SetStateField(State state) {
  if (state == _currentState) return;
  _currentState = state;
  MechanismTrace::Record(*this, "state", StateName(state), normalized());
}

// Ejecting is part of one longer movement, so going between MOVING and BULLET_EJECTING raises no
// event. Start fires on leaving NONE or RETURN_LOCKED for MOVING, end on leaving MOVING for either
// of them.
void BoltCarrier::SetCurrentState(State state) {
  State old = _currentState;
  SetStateField(state);
  if (old == State::MOVING && state != State::MOVING && state != State::BULLET_EJECTING) OnBoltMoveEnd.Invoke();
  if (state == State::MOVING && (old == State::NONE || old == State::RETURN_LOCKED)) OnBoltMoveStart.Invoke();
}

// ---- handle ----

void BoltCarrier::SetHandleExactly(Vector3 position) { _boltHandle->transform().SetPosition(transform().TransformPoint(position)); }

// Without a clamped position nothing moves and no event fires. Otherwise the order matters: the
// cartridge follows the new handle position first, then the exit test may replace it, and
// listeners hear of the move last.
void BoltCarrier::SetHandlePosition(Vector3 requested) {
  auto clamped = Utils::VecClamp(requested, currentMinPosition(), currentMaxPosition(), 1.0f);
  if (!clamped) return;
  SetHandleExactly(*clamped);
  if (currentBullet()) PlaceCartridge();
  if (!ejecting() && normalized() > minExitNormalized) {
    // An unchambered current bullet has already been fed, so further steps behind the exit point
    // take no second round. With no bullet at all, each such step tries the feed again.
    if (lockedBullet || !currentBullet()) LoadBulletAndEjectShellOrBullet();
    OnBoltHandleReachedExitPoint.Invoke();
  }
  OnBoltHandleMoved.Invoke(normalized());
}

void BoltCarrier::PlayPitched(const AudioClip* clip) const { Utils::PlaySound(clip, Time::timeScale()); }

void BoltCarrier::OnDetectLinearMove(Vector3 delta) {
  // The delta is a world displacement, so it is added to the world position before the sum is
  // converted to the carrier's space.
  SetHandlePosition(transform().InverseTransformPoint(_boltHandle->transform().position() + delta));
  Vector3 at = handlePosition();
  // The flag pairs the two sounds: the release sound needs an earlier pull to the rear, and
  // resting at either end does not repeat a sound.
  if (at == minPosition() && playSoundOnce) {
    PlayPitched(boltReleaseSound.Get());
    playSoundOnce = false;
  }
  if (at == currentMaxPosition() && !playSoundOnce) {
    PlayPitched(boltPullSound.Get());
    playSoundOnce = true;
  }
}

void BoltCarrier::StopAutomaticMove() {
  if (TransformRoutine* r = _currentBoltHandlerTransRoutine.Get()) r->StopRoutineManually();
  _currentBoltHandlerTransRoutine = nullptr;
}

void BoltCarrier::CancelPendingReturn() {
  // When the late call is marked as having its own scene object, that whole object goes; otherwise
  // just the component.
  if (LateCall* pending = _pendingReturn.Get()) Destroy(pending->isMineSceneObject ? static_cast<Object*>(&pending->sceneObject()) : pending);
  _pendingReturn = nullptr;
}

TransformRoutine& BoltCarrier::NewHandleRoutine() {
  // Two routines moving the same handle would work against each other, so the previous one is
  // stopped first.
  StopAutomaticMove();
  TransformRoutine& r = TransformRoutine::Create(&sceneObject());
  _currentBoltHandlerTransRoutine = &r;
  return r;
}

void BoltCarrier::OnDetectorInteractionStart(IInteractable*) {
  // An ejection under way keeps its state: it ends by feeding, and a second feed would lose a round.
  if (!ejecting()) SetCurrentState(State::MOVING);
  // The hand takes over: a running automatic move or a waiting return would otherwise pull the
  // handle away during the drag.
  StopAutomaticMove();
  CancelPendingReturn();
  OnInteractionStart.Invoke(this);
}

void BoltCarrier::OnDetectorInteractionEnd(IInteractable*) {
  if (OnInteractionEnd.HasHandlers()) {
    // Cleared because the release sound for this pull is played below, when the handle is let go
    // away from the forward point.
    playSoundOnce = false;
    OnInteractionEnd.Invoke(this);
    if (!(handlePosition() == minPosition())) PlayPitched(boltReleaseSound.Get());
  }
  if (_currentState != State::NONE) ReturnTheHandle({});
}

// The return is queued, not started: if the handle is let go during an ejection, the late call
// waits until Feed sets MOVING. A newer call replaces one still waiting.
void BoltCarrier::ReturnTheHandle(std::function<void()> onFinished) {
  CancelPendingReturn();
  LateCall& call = LateCall::Create(&sceneObject());
  _pendingReturn = &call;
  call.Call([this] { return _currentState == State::MOVING; },
            [this, onFinished = std::move(onFinished)] {
              _pendingReturn = nullptr;
              // Chosen when the move starts, not when it was requested, because the feed in
              // between decides whether the action is held open.
              Vector3 target = returnLocked ? lockPosition() : minPosition();
              AutoMoveHandleTo(target, 1.0f, [this, onFinished] {
                SetCurrentState(returnLocked ? State::RETURN_LOCKED : State::NONE);
                if (onFinished) onFinished();
              });
            });
}

// Compares the movement made with the movement asked for, since SetHandlePosition may clamp it. If
// 0.01 was asked for, 0.0001 or less counts as a stall.
bool BoltCarrier::StepHandleToward(Vector3 target, float maxDistance) {
  Vector3 before = handlePosition();
  Vector3 next = TransformRoutine::MoveTowards(before, target, maxDistance);
  SetHandlePosition(next);
  if (Time::deltaTime() <= 0) return true;  // a paused clock is no stall
  return Vector3::Distance(handlePosition(), before) > Vector3::Distance(next, before) * 0.01f;
}

// The target is in the carrier's space. The state becomes MOVING at once, even from
// BULLET_EJECTING, so ReturnTheHandle calls this only after the ejection has ended.
void BoltCarrier::AutoMoveHandleTo(Vector3 target, float speed, std::function<void()> onFinished) {
  StopAutomaticMove();
  SetCurrentState(State::MOVING);
  TransformRoutine& r = NewHandleRoutine();
  // A move that makes no progress (held by a live limit, or no speed) ends where it is.
  auto stalled = std::make_shared<bool>(false);
  r.CallRoutineForEveryFrame(
      [this, target, stalled] {
        // The tolerance grows with the speed factor, as the steps do: at factor 1 the move ends
        // within about 0.00045 units of the target.
        return *stalled || (handlePosition() - target).sqrMagnitude() < _speedFactor * 2e-7f * _speedFactor;
      },
      [this, target, speed, stalled] {
        *stalled = !StepHandleToward(target, Time::deltaTime() * autoHandleMoveRate * speed * _speedFactor);
      },
      [this, target, onFinished = std::move(onFinished)] {
        // Cleared before onFinished runs, so a new move started there does not try to stop this
        // finished routine.
        _currentBoltHandlerTransRoutine = nullptr;
        // Closes the small gap left by the tolerance, still within the current limits.
        SetHandlePosition(target);
        if (onFinished) onFinished();
      });
}

// ---- shot ----

Bullet* BoltCarrier::TakeBulletToShoot() {
  if (!loaded()) return nullptr;
  Bullet* bullet = currentBullet();
  // Marked before the action cycles, so loaded() turns false at once and the ejection records a
  // case, not a round.
  bullet->SetShooted(true);
  MechanismTrace::Record(*this, "fire", "", normalized());
  // Without self-loading the case stays in the chamber until the handle is drawn past the exit
  // point.
  if (!_autoLoadBullet) return bullet;
  SetCurrentState(State::MOVING);
  TransformRoutine& r = NewHandleRoutine();
  auto stalled = std::make_shared<bool>(false);
  r.CallRoutineForEveryFrame(
      [this, stalled] { return *stalled || _speedFactor * 1e-7f > (handlePosition() - currentMaxPosition()).sqrMagnitude(); },
      [this, stalled] { *stalled = !StepHandleToward(maxPosition(), autoHandleMoveRate * Time::deltaTime() * _speedFactor); },
      [this] {
        _currentBoltHandlerTransRoutine = nullptr;
        SetHandlePosition(maxPosition());
        // On the way back the handle passed the exit point and may still be ejecting;
        // ReturnTheHandle waits for that to end.
        ReturnTheHandle({});
      });
  return bullet;
}

// ---- eject and feed ----

void BoltCarrier::LoadBulletAndEjectShellOrBullet() {
  if (lockedBullet && currentBullet()) {
    // Set before the routine starts, so the next handle step already sees the ejection and does
    // not begin another.
    SetStateField(State::BULLET_EJECTING);
    StartRoutine(EjectThenFeed());
  } else {
    // Nothing to throw: the feed runs at once; the state comes straight back, so it is not traced.
    _currentState = State::BULLET_EJECTING;
    Feed(false);
  }
}

Routine BoltCarrier::EjectThenFeed() {
  if (!lockedBullet || !currentBullet()) throw InvalidOperationException("Current Should Be loaded to Eject shell");
  SetStateField(State::BULLET_EJECTING);
  Bullet& bullet = *currentBullet();
  MechanismTrace::Record(*this, "extract", "", normalized());
  // The action lets go of the cartridge before it is thrown; otherwise PlaceCartridge would keep
  // moving it with the handle.
  _currentBullet = nullptr;
  lockedBullet = false;
  Throw(bullet);
  // The pause shortens with the speed factor: 0.3 s at 1, 0.15 s at 2. The handle is held behind
  // the exit point meanwhile.
  co_await WaitSeconds{0.3f / _speedFactor};
  Feed(true);
}

void BoltCarrier::Throw(Bullet& bullet) {
  MechanismTrace::Record(*this, "eject", bullet.shooted() ? "case" : "round", normalized());
  Transform& t = bullet.transform();
  // Detached from the carrier, so the thrown cartridge no longer follows the gun's movement.
  t.SetParent(nullptr, true);
  Vector3 direction;
  if (!throwToPoints.empty()) {
    // One of the points is picked at random for each throw, and the speed below is drawn between x
    // and y in the same way.
    const Ref<Transform>& to = throwToPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(throwToPoints.size())))];
    if (to) direction = (to->position() - t.position()).normalized();
  }
  float speed = Random::Range(throwMinAndMaxSpeed.x, throwMinAndMaxSpeed.y);
  // In the action a cartridge is carried, not simulated: it joins physics here.
  bullet.Throw(direction * speed * _speedFactor, bulletAngSpeed);
  Destroy(&bullet.sceneObject(), thrownLifetime);
}

// The copy becomes a child of the carrier, placed at the start of the feed path. Returns nullptr
// after logging when the template cannot be found.
Bullet* BoltCarrier::MakeBullet() {
  const SceneObject* original = Resources::HasCurrent() ? Resources::Current().Template(bulletTemplate) : nullptr;
  if (!original) {
    Debug::LogError("BoltCarrier '" + sceneObject().path() + "': no cartridge template '" + bulletTemplate + "'");
    return nullptr;
  }
  const Transform& start = *loadBulletDetails.wayPath.startPoint;
  SceneObject& made = Instantiate(*original, start.position(), start.rotation(), &transform());
  made.transform().SetLocalScale(Vector3::one() * bullet_scale);
  Bullet* bullet = made.GetComponent<Bullet>();
  // A template without a Bullet component still works: one is added, with no head to hide.
  if (!bullet) bullet = &made.AddComponent<Bullet>();
  return bullet;
}

void BoltCarrier::Feed(bool traced) {
  returnLocked = false;
  // A cartridge already on the feed path stays the one being fed.
  if (!currentBullet()) {
    // An empty bulletProvider means a reload is under way, so the holder's source is not allowed
    // to replace it.
    if (BulletProviderHolder* h = providerHolder.Get(); h && bulletProvider) bulletProvider = h->bulletProvider();
    BulletProvider* provider = bulletProvider.Get();
    if (provider && provider->TakeBullet()) {
      _currentBullet = MakeBullet();
      MechanismTrace::Record(*this, "feed", std::to_string(provider->currentBullets()) + " left", normalized());
    } else {
      // Nothing was fed: the next return stops at the lock point if this action holds open,
      // otherwise it closes on an empty chamber.
      returnLocked = _returnDetails.lockedIfNoBullet;
    }
  }
  // No event, as it comes from ejecting; traced unless the state only blinked within this step.
  if (_currentState == State::BULLET_EJECTING) {
    if (traced)
      SetStateField(State::MOVING);
    else
      _currentState = State::MOVING;
  }
  if (currentBullet()) PlaceCartridge();
}

// The case is a new copy that never becomes the current bullet, so neither the chamber nor the
// magazine changes.
void BoltCarrier::EjectShellOrBulletCorFPS() {
  Bullet* bullet = MakeBullet();
  if (!bullet) return;
  bullet->SetShooted(true);
  Throw(*bullet);
}

// ---- cartridge placement ----

void BoltCarrier::PlaceCartridge() {
  Bullet* bullet = currentBullet();
  if (!bullet) return;
  const auto& d = loadBulletDetails;
  // A chambered cartridge moves back with the handle by the same offset, until that exceeds the
  // distance from the inner to the outer point; beyond it, the cartridge is left where it was.
  if (lockedBullet) {
    Vector3 offset = handlePosition() - minPosition();
    Vector3 inner = transform().InverseTransformPoint(d.innerBulletPoint->position());
    Vector3 outer = transform().InverseTransformPoint(d.outerBulletPoint->position());
    if (offset.magnitude() <= (outer - inner).magnitude()) bullet->transform().SetLocalPosition(inner + offset);
    return;
  }
  float n = Mathf::Clamp01(normalized());
  Vector3 position;
  Quaternion rotation;
  FedPose(n, position, rotation);
  bullet->transform().SetPositionAndRotation(position, rotation);
  // Near the closed position the cartridge becomes chambered. From then on it follows the handle
  // directly, and the next pass of the exit point throws it out.
  if (n < d.maxLockNormalized) {
    lockedBullet = true;
    MechanismTrace::Record(*this, "chamber", bullet->shooted() ? "case" : "round", n);
  }
}

// Gives the pose of an unchambered cartridge as the handle closes: waiting at the start point,
// rising along the path, then pushed into the chamber.
void BoltCarrier::FedPose(float n, Vector3& position, Quaternion& rotation) const {
  const auto& d = loadBulletDetails;
  float x = d.loadStartAndEndNormalizedOfHandle.x, y = d.loadStartAndEndNormalizedOfHandle.y;
  if (n > x) {
    position = d.wayPath.startPoint->position();
    rotation = d.wayPath.startPoint->rotation();
    return;
  }
  if (n >= y) {
    // Progress runs from 0 at x to 1 at y: with x 0.8, y 0.3 and n 0.55 it is 1 - 0.25 / 0.5 =
    // 0.5.
    d.wayPath.CalculateValues(1 - (n - y) / (x - y), position, rotation);
    return;
  }
  const Transform& enter = *d.wayPath.enterPoint();
  float p = pushStartNormalizedOfHandle();
  rotation = enter.rotation();
  position = enter.position();
  // The push covers exactly the travel made since p. With p 0.3 and length 0.1, n 0.1 moves it by
  // 0.02; at n 0 it reaches the inner point.
  if (n < p) position = TransformRoutine::MoveTowards(position, d.innerBulletPoint->position(), (p - n) * length());
}

// ---- data ----

void BoltCarrier::CheckData(std::vector<DataFault>& faults) const {
  if (!_boltHandle) faults.push_back({"_boltHandle", "the bolt handle is not set"});
  if (!_minPoint) faults.push_back({"_minPoint", "the forward point is not set"});
  if (!_maxPoint) faults.push_back({"_maxPoint", "the rearmost point is not set"});
  if (_minPoint && _maxPoint && _minPoint->position() == _maxPoint->position())
    faults.push_back({"_maxPoint", "the rearmost point is the forward point: the travel has no length"});
  if (!(autoHandleMoveRate > 0)) faults.push_back({"autoHandleMoveRate", "the speed of automatic movement must be above 0"});
  // The ends are excluded because the exit test is a strict "greater than": at 1 the handle could
  // never pass it.
  if (!(minExitNormalized > 0 && minExitNormalized < 1)) faults.push_back({"minExitNormalized", "the exit point must lie inside the travel (0...1)"});
  if (throwMinAndMaxSpeed.x > throwMinAndMaxSpeed.y) faults.push_back({"throwMinAndMaxSpeed", "the least throw speed is above the greatest"});
  if (throwToPoints.empty()) faults.push_back({"throwToPoints", "no point to throw cartridges toward"});
  for (size_t i = 0; i < throwToPoints.size(); ++i)
    if (!throwToPoints[i]) faults.push_back({"throwToPoints[" + std::to_string(i) + "]", "the point is not set"});
  if (bulletTemplate.empty()) faults.push_back({"bulletTemplate", "no cartridge template is named"});
  if (!(bullet_scale > 0)) faults.push_back({"bullet_scale", "the cartridge scale must be above 0"});
  if (_returnDetails.lockedIfNoBullet &&
      !(_returnDetails.lockedNormalizedOfHandle >= 0 && _returnDetails.lockedNormalizedOfHandle <= 1))
    faults.push_back({"_returnDetails.lockedNormalizedOfHandle", "the hold-open point must lie on the travel (0...1)"});
  const auto& d = loadBulletDetails;
  if (!d.innerBulletPoint) faults.push_back({"loadBulletDetails.innerBulletPoint", "the chamber point is not set"});
  if (!d.outerBulletPoint) faults.push_back({"loadBulletDetails.outerBulletPoint", "the extraction point is not set"});
  // FedPose divides by x - y, so equal values are refused as well as reversed ones.
  if (!(d.loadStartAndEndNormalizedOfHandle.x > d.loadStartAndEndNormalizedOfHandle.y))
    faults.push_back({"loadBulletDetails.loadStartAndEndNormalizedOfHandle",
                      "the rise must start (x) behind where it ends (y): x > y"});
  d.wayPath.Check("loadBulletDetails.wayPath", faults);
}


}  // namespace fs

namespace fs {
// Runtime values such as lockedBullet and returnLocked are not among the described fields.
FS_REGISTER_COMPONENT(BoltCarrier) { DescribeBoltCarrierFields(type); }
}  // namespace fs
