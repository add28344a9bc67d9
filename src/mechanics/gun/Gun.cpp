/*
 * Runs a gun as a state machine over its parts. Touching a part picks the mode, the mode decides
 * which trigger and bolt reports are heard, and the end of the part's movement or touch brings
 * NONE back. A trigger pull leads from READING_FOR_SHOOTING to SHOOTING, where a round is taken
 * from the bolt carrier and recoil, flash and sound play; a LateCall then polls until the action
 * is ready, which also chains automatic fire. While one part is in use intractableGroup keeps the
 * others from being touched. InitMe wires the parts, and activation subscribes to their events.
 */
#include "mechanics/gun/Gun.h"

#include <algorithm>
#include <cmath>

#include "activity/InputController.h"
#include "core/LateCall.h"
#include "economy/ResourceManager.h"
#include "mechanics/MechanismTrace.h"
#include "motion/TransformRoutine.h"
#include "platform/core/Errors.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

namespace fs {

const char* Gun::ModeName(Mode mode) {
  switch (mode) {
    case Mode::NONE: return "NONE";
    case Mode::READING_FOR_SHOOTING: return "READING_FOR_SHOOTING";
    case Mode::SAFETY_SWITCHING: return "SAFETY_SWITCHING";
    case Mode::SHOOTING: return "SHOOTING";
    case Mode::RELOADING: return "RELOADING";
    case Mode::LOADING: return "LOADING";
    case Mode::OTHER: return "OTHER";
  }
  return "?";
}

PullWithPushSmoother Gun::BoltCarrierDetails::MakePullWithPushSmoother() const {
  return PullWithPushSmoother(rotateStartAndEndNormalizedForPull, rotateStartAndEndNormalizedForPush, Vector2{0, 1});
}

// Unsubscribes first, so that parts outliving the gun hold no handler that points to it.
Gun::~Gun() {
  OnDeactivated();
  StopTilt();
}

void Gun::Trace(const std::string& event, const std::string& value) const { MechanismTrace::Record(*this, event, value); }

// ---- set-up ----

Routine Gun::InitMe() {
  // Class-wide, so a gun without a silencer must not inherit the last one's.
  s_isSilencer = false;
  // The flag can turn touch on but not off: a SetInteraction(true) made before set-up survives.
  if (startWithInteraction) _interaction = true;
  if (GunBuilder* b = _gunBuilder.Get()) b->gun = this;
  if (BoltCarrier* c = boltCarrier()) {
    c->providerHolder = _bulletProviderHolder;
    if (BulletProviderHolder* h = BulletProvideHolder()) c->bulletProvider = h->bulletProvider();
    c->SetSpeedFactor(shootingSpeedFactor);
  }
  // The clip is added under its name if the animation does not hold it yet, so a repeated set-up
  // adds it once.
  if (Animation* a = mAnimation.Get(); a && shootAnimClip && !a->GetState(shootAnimClip->name()))
    a->AddClip(shootAnimClip.Get(), shootAnimClip->name());
  // Cleared first, so that setting up again does not list a part twice.
  intractableGroup.Clear();
  AddParts();
  ConnectParts(touchSource());
  *_pullWithPushSmoother = std::make_unique<PullWithPushSmoother>(_boltCarrierDetails.MakePullWithPushSmoother());
  // From here on SetTouchSource reconnects the parts at once; before this it just stores the
  // source for the ConnectParts call above.
  _initializedParts = true;
  co_await NextFrame{};
  // The parts have enabled themselves meanwhile; the gun's touch rule holds from here.
  if (_currentMode == Mode::NONE) intractableGroup.SetInteractable(_interaction);
}

// Subclasses extend this list; AmericanRiffle, for one, adds its port cover. A part left out of
// the group is neither held nor released along with the others.
void Gun::AddParts() {
  intractableGroup.Add(_triggerHolder.Get());
  intractableGroup.Add(boltCarrier());
  for (auto& h : _handle) intractableGroup.Add(h.Get());
  intractableGroup.Add(_safetySwitchDetails.safetySwitch.Get());
}

void Gun::ConnectParts(IInteractionProvider* source) {
  for (IInteractable* p : intractableGroup.members()) p->SetInteractionProvider(source);
  // The port cover is not one of the arbitrated parts: a tap on it never holds the others.
  if (BulletGate* g = _bulletGate.Get()) {
    g->SetInteractionProvider(source);
    g->SetEnableInteraction(_interaction);
  }
}

// The override wins while its owner lives, then the configured controller, then the global one.
// The weak token is tested because _touchOverride is a raw pointer and cannot tell that its owner
// is gone.
IInteractionProvider* Gun::touchSource() const {
  if (_touchOverride && !_touchOverrideAlive.expired()) return _touchOverride;
  if (InputController* c = inputController.Get()) return c;
  return InputController::instance();
}

void Gun::SetTouchSource(IInteractionProvider* source) {
  _touchOverride = source;
  // A null source gives an expired token, so touchSource goes back to the controllers.
  _touchOverrideAlive = source ? source->providerLifetime.watch() : std::weak_ptr<const int>{};
  if (_initializedParts) ConnectParts(touchSource());
}

// Guns from InstantiateCatalogueGun have initOnStart off and wait for their scene to call Init.
void Gun::Start() {
  if (initOnStart && !Initialized()) Init();
}

// ---- activation ----

void Gun::OnEnable() { OnActivated(); }
void Gun::OnDisable() { OnDeactivated(); }

void Gun::OnActivated() {
  if (_activated) return;  // one subscription of each handler, however often activated
  _activated = true;
  intractableGroup.OnInteractionStart.Add(this, &Gun::OnInteractionStart);
  intractableGroup.OnInteractionEnd.Add(this, &Gun::OnInteractionEnd);
  SetCurrentMode(Mode::NONE);
  if (BoltCarrier* c = boltCarrier()) {
    c->OnBoltHandleMoved.Add(this, &Gun::OnBoltHandleMoved);
    c->OnBoltMoveStart.Add(this, &Gun::OnBoltMoveStart);
    c->OnBoltMoveEnd.Add(this, &Gun::OnBoltMoveEnd);
  }
}

// Takes back the mode-dependent handlers as well as the permanent ones, since the gun may be
// switched off in the middle of a pull or a load. The mode is then reset directly, without
// OnCurrentModeChanged, so listeners of OnModeChanged hear nothing.
void Gun::OnDeactivated() {
  if (!_activated) return;
  _activated = false;
  intractableGroup.OnInteractionStart.Remove(this, &Gun::OnInteractionStart);
  intractableGroup.OnInteractionEnd.Remove(this, &Gun::OnInteractionEnd);
  if (BoltCarrier* c = boltCarrier()) {
    c->OnBoltHandleMoved.Remove(this, &Gun::OnBoltHandleMoved);
    c->OnBoltMoveStart.Remove(this, &Gun::OnBoltMoveStart);
    c->OnBoltMoveEnd.Remove(this, &Gun::OnBoltMoveEnd);
    c->OnBoltMoveEnd.Remove(this, &Gun::OnLoadingBoltMoveEnd);
  }
  if (TriggerHolder* t = _triggerHolder.Get()) {
    t->OnTriggerActivated.Remove(this, &Gun::OnTriggerActivated);
    t->OnTriggerReturned.Remove(this, &Gun::OnTriggerReturned);
    if (_deactivatedSubscribed) t->OnTriggerDeActivated.Remove(this, &Gun::OnTriggerDeActivated);
  }
  _deactivatedSubscribed = false;
  // The next activation starts from NONE with fresh subscriptions.
  _currentMode = Mode::NONE;
}

// ---- modes ----

void Gun::SetCurrentMode(Mode mode) {
  // Setting the same mode again does nothing, which keeps OnCurrentModeChanged from adding its
  // handlers twice.
  if (mode == _currentMode) return;
  Mode last = _currentMode;
  // Stored before the change is announced, so listeners that ask the gun already see the new mode.
  _currentMode = mode;
  OnCurrentModeChanged(last, mode);
}

void Gun::SetInteraction(bool on) {
  _interaction = on;
  // Only the rest mode hands touch out: mid-sequence it would let a second sequence start.
  if (_currentMode == Mode::NONE) intractableGroup.SetInteractable(on);
}

// Ties subscriptions to modes. A full pull runs NONE, READING_FOR_SHOOTING (both trigger handlers
// added), SHOOTING (removed), READING_FOR_SHOOTING on release (added again), and NONE once the
// blade is back at rest. So the return to rest is not heard while SHOOTING lasts; the release has
// to come first.
void Gun::OnCurrentModeChanged(Mode lastMode, Mode currentMode) {
  BoltCarrier* c = boltCarrier();
  TriggerHolder* t = _triggerHolder.Get();
  // Gives back the touch that OnInteractionStart took from the other parts, unless the gun's touch
  // is off as a whole.
  if (currentMode == Mode::NONE) intractableGroup.SetInteractable(_interaction);
  if (currentMode == Mode::LOADING && c) c->OnBoltMoveEnd.Add(this, &Gun::OnLoadingBoltMoveEnd);
  if (currentMode == Mode::READING_FOR_SHOOTING && t) {
    t->OnTriggerReturned.Add(this, &Gun::OnTriggerReturned);
    t->OnTriggerActivated.Add(this, &Gun::OnTriggerActivated);
  }
  if (lastMode == Mode::LOADING && c) c->OnBoltMoveEnd.Remove(this, &Gun::OnLoadingBoltMoveEnd);
  if (lastMode == Mode::READING_FOR_SHOOTING && t) {
    t->OnTriggerReturned.Remove(this, &Gun::OnTriggerReturned);
    t->OnTriggerActivated.Remove(this, &Gun::OnTriggerActivated);
  }
  Trace("mode", ModeName(currentMode));
  OnModeChanged.Invoke(currentMode);
}

// Ends LOADING when the bolt has stopped, not when the finger leaves the handle.
void Gun::OnLoadingBoltMoveEnd() {
  if (BoltCarrier* c = boltCarrier()) c->OnBoltMoveEnd.Remove(this, &Gun::OnLoadingBoltMoveEnd);
  SetCurrentMode(Mode::NONE);
}

// True at rest only: once the trigger is touched the mode has left NONE. A gun without a safety
// switch counts as unlocked.
bool Gun::CanShoot() const {
  BoltCarrier* c = boltCarrier();
  SafetySwitch* s = _safetySwitchDetails.safetySwitch.Get();
  return c && c->loaded() && _currentMode == Mode::NONE && (!s || s->safetyMode != SafetySwitch::SafetyMode::LOCK);
}

// Unlike CanShoot this asks for no loaded round. AmericanRiffle overrides it to ignore the
// selector.
bool Gun::CanLoad() const {
  SafetySwitch* s = _safetySwitchDetails.safetySwitch.Get();
  return _currentMode == Mode::NONE && (!s || s->safetyMode != SafetySwitch::SafetyMode::LOCK);
}

// ---- touch arbitration ----

void Gun::OnInteractionStart(IInteractable* interactable) {
  // Every part but the touched one goes dead here, until the mode returns to NONE.
  intractableGroup.SetInteractable(false, {interactable});
  if (interactable == _triggerHolder.Get()) {
    SetCurrentMode(Mode::READING_FOR_SHOOTING);
  } else if (interactable == boltCarrier()) {
    SetCurrentMode(Mode::LOADING);
  } else if (interactable && interactable == _safetySwitchDetails.safetySwitch.Get()) {
    SetCurrentMode(Mode::SAFETY_SWITCHING);
  } else {
    for (auto& h : _handle)
      if (h.Get() && interactable == h.Get()) SetCurrentMode(Mode::OTHER);
  }
}

// The trigger and the bolt carrier are absent on purpose: they keep moving after the finger has
// left, so OnTriggerReturned and OnLoadingBoltMoveEnd end their modes instead.
void Gun::OnInteractionEnd(IInteractable* interactable) {
  if (interactable && interactable == _safetySwitchDetails.safetySwitch.Get()) {
    SetCurrentMode(Mode::NONE);
    return;
  }
  for (auto& h : _handle)
    if (h.Get() && interactable == h.Get()) SetCurrentMode(Mode::NONE);
}

// ---- trigger and firing ----

void Gun::OnTriggerActivated() {
  // This handler must outlast READING_FOR_SHOOTING, which TriggredToShoot leaves at once, so it is
  // not tied to a mode; the flag keeps it to one subscription.
  if (TriggerHolder* t = _triggerHolder.Get(); t && !_deactivatedSubscribed) {
    t->OnTriggerDeActivated.Add(this, &Gun::OnTriggerDeActivated);
    _deactivatedSubscribed = true;
  }
  TriggredToShoot();
  PlayAt(triggerInBackSound.Get(), "trigger back");
}

void Gun::TriggredToShoot() {
  // Set before the lock is looked at, so a locked trigger passes through the same modes and
  // OnTriggerDeActivated can bring it back. AutomaticFire's continuation also relies on it.
  SetCurrentMode(Mode::SHOOTING);
  bool automatic = false;
  if (SafetySwitch* s = _safetySwitchDetails.safetySwitch.Get()) {
    if (s->safetyMode == SafetySwitch::SafetyMode::LOCK) return;  // the trigger moves, nothing fires
    automatic = s->safetyMode == SafetySwitch::SafetyMode::CONTINUES;
  } else {
    // Without a switch the configured type decides between single and automatic fire.
    automatic = _safetySwitchDetails.nonSafetyType == NonSafetyType::CONTINUES;
  }
  if (automatic)
    AutomaticFire();
  else
    ShootTheBullet({});
}

// Each shot's completion fires the next one. Releasing the trigger changes the mode, so the shot
// under way finishes and the chain ends there.
void Gun::AutomaticFire() {
  BoltCarrier* c = boltCarrier();
  if (!c || !c->loaded()) return;  // empty or not cycled: the chain stops by itself
  ShootTheBullet([this] {
    if (_currentMode == Mode::SHOOTING) AutomaticFire();
  });
}

// Going back to READING_FOR_SHOOTING rather than NONE lets the finger pull again without letting
// the trigger return to rest.
void Gun::OnTriggerDeActivated() {
  if (TriggerHolder* t = _triggerHolder.Get(); t && _deactivatedSubscribed) t->OnTriggerDeActivated.Remove(this, &Gun::OnTriggerDeActivated);
  _deactivatedSubscribed = false;
  SetCurrentMode(Mode::READING_FOR_SHOOTING);
  PlayAt(triggerRealseSound.Get(), "trigger release");
}

void Gun::OnTriggerReturned() { SetCurrentMode(Mode::NONE); }

// Without a round nothing is counted or played and onFinished runs at once. Otherwise it runs
// later, from the LateCall, when the shot is complete.
void Gun::ShootTheBullet(std::function<void()> onFinished) {
  BoltCarrier* c = boltCarrier();
  if (!c || !c->TakeBulletToShoot()) {
    if (onFinished) onFinished();
    return;
  }
  ++_shots;
  PlayRecoil();
  // Done once the kick is over and the action is ready again, or has come to rest (held open on an
  // empty magazine counts: it will not load again by itself).
  Ref<Animation> anim = mAnimation;
  std::string clip = shootAnimClip ? shootAnimClip->name() : std::string();
  float risingEnd = _shootDetails.gunRisingInterval.y;
  Ref<BoltCarrier> carrier = c;
  // The condition is polled over later frames, so it holds Refs and copies rather than bare
  // pointers; an animation or carrier that has gone counts as finished instead of blocking the
  // shot.
  auto done = [anim, clip, risingEnd, carrier] {
    AnimationState* s = anim && !clip.empty() ? anim->GetState(clip) : nullptr;
    // The rise alone has to be over, not the whole clip. With a rise ending at 0.05, the kick
    // counts as done at 0.06 while the gun is still lowering, and PlayRecoil deals with the
    // overlap.
    bool kicked = !s || !anim->IsPlaying(clip) || s->time > risingEnd;
    BoltCarrier* b = carrier.Get();
    bool cycled = !b || b->loaded() || b->currentState() == BoltCarrier::State::NONE ||
                  b->currentState() == BoltCarrier::State::RETURN_LOCKED;
    return kicked && cycled;
  };
  LateCall& call = LateCall::Create(&sceneObject());
  // Refers to the pending completion and is cleared when that runs, before onFinished, which may
  // start the next shot and set it anew.
  _shotCompletion = &call;
  call.Call(done, [this, onFinished] {
    _shotCompletion = nullptr;
    if (onFinished) onFinished();
  });
  PlaySoundAtShootIfCan();
}

// The flash and smoke do not depend on the animation: a gun without a recoil clip still shows
// them.
void Gun::PlayRecoil() {
  Animation* a = mAnimation.Get();
  if (!a || !shootAnimClip) {
    PlayMuzzleFlashAtShootIfCan();
    return;
  }
  const std::string& name = shootAnimClip->name();
  bool restarted = false;
  if (AnimationState* s = a->GetState(name); s && a->IsPlaying(name) && s->time > _shootDetails.gunLoweringInterval.x) {
    // Settling from the last shot: go on from the same pose on the way up, not from the start.
    float t = s->time;
    // For a lowering interval of 0.1 to 0.3 and a rise of 0 to 0.05, t = 0.2 is half settled, so
    // the clip resumes at 0.025, halfway up. Nearly settled guns resume near the start of the
    // rise.
    float settled = Mathf::InverseLerp(_shootDetails.gunLoweringInterval.x, _shootDetails.gunLoweringInterval.y, t);
    a->Stop(name);
    s->time = Mathf::Lerp(_shootDetails.gunRisingInterval.x, _shootDetails.gunRisingInterval.y, 1 - settled);
    restarted = true;
  }
  PlayMuzzleFlashAtShootIfCan();
  a->Play(name);
  Trace("recoil", restarted ? "restart" : "play");
}

void Gun::PlayMuzzleFlashAtShootIfCan() {
  if (ParticleSystem* smoke = SmokeSystemParticle.Get(); smoke && s_smokeFx) {
    smoke->Play();
    Trace("effect", "smoke");
  }
  // A silencer hides the flash but not the smoke, which is why the smoke comes first.
  if (s_isSilencer) return;
  bool any = false;
  for (auto& f : MuzzleFlashParitcle)
    if (ParticleSystem* p = f.Get()) {
      p->Play();
      any = true;
    }
  if (any) Trace("effect", "flash");
}

void Gun::PlaySoundAtShootIfCan() {
  if (s_isSilencer)
    PlayAt(silencerShoot.Get(), "silenced shot");
  else
    PlayAt(shootSound.Get(), "shot");
}

void Gun::PlayAt(AudioSource* source, const char* what) {
  if (!source) return;
  // Pitch follows the time scale, so slow motion at 0.5 plays the sound at half pitch; above 3 it
  // is held at 3.
  source->pitch = std::clamp(Time::timeScale(), 0.0f, 3.0f);
  source->PlayOneShot(source->clip.Get());
  Trace("sound", what);
}

void Gun::ChangeViewPerspectiveForMuzzle() {
  // Billboard particles turn to face the camera, so the flash keeps its look when the view
  // changes.
  for (auto& f : MuzzleFlashParitcle)
    if (ParticleSystem* p = f.Get()) p->renderer.renderMode = ParticleRenderMode::Billboard;
}

// The first muzzle flash marks the muzzle. If that entry is unset the result is nullptr, even when
// later ones are set.
Transform* Gun::FirePoint() const {
  if (MuzzleFlashParitcle.empty() || !MuzzleFlashParitcle.front()) return nullptr;
  return &MuzzleFlashParitcle.front()->transform();
}

// ---- reload ----

void Gun::ReadyToReload() {
  // With its provider taken away the carrier has no feed during the reload; ReloadFinished
  // connects it again.
  if (BoltCarrier* c = boltCarrier()) c->bulletProvider = nullptr;
  OnReloadStart.Invoke();
}

// The clip is added for this one play and removed when it ends. With no animation or clip the
// reload finishes immediately, so the mode and the feed are still restored.
void Gun::ReloadAnimation() {
  Animation* a = mAnimation.Get();
  const AnimationClip* clip = _reloadDetails.reloadClip.Get();
  if (!a || !clip) {
    ReloadFinished();
    return;
  }
  std::string name = clip->name();
  a->AddClip(clip, name);
  a->Play(name);
  Trace("reload", "clip");
  Ref<Animation> anim = a;
  // An animation destroyed during the reload also ends the wait; its clip removal is then skipped.
  LateCall::Create(&sceneObject()).Call([anim, name] { return !anim || !anim->IsPlaying(name); }, [this, anim, name] {
    if (Animation* p = anim.Get()) p->RemoveClip(name);
    ReloadFinished();
  });
}

void Gun::ReloadFinished() {
  // The feed is connected before the mode changes and the event fires, so listeners find a gun
  // that can feed again.
  if (BoltCarrier* c = boltCarrier(); c && BulletProvideHolder()) c->bulletProvider = BulletProvideHolder()->bulletProvider();
  SetCurrentMode(Mode::NONE);
  Trace("reload", "finished");
  OnReloadFinished.Invoke();
}

// ---- lists ----

std::vector<IRefreshable*> Gun::Refreshables() const {
  std::vector<IRefreshable*> out;
  // Unset entries and components that are not IRefreshable give a null cast and are left out.
  // Saveables does the same for ISaveable.
  for (auto& c : _refreshables)
    if (auto* r = dynamic_cast<IRefreshable*>(c.Get())) out.push_back(r);
  return out;
}

std::vector<ISaveable*> Gun::Saveables() const {
  std::vector<ISaveable*> out;
  for (auto& c : _savables)
    if (auto* s = dynamic_cast<ISaveable*>(c.Get())) out.push_back(s);
  return out;
}

void Gun::Refresh() {
  for (IRefreshable* r : Refreshables()) r->Refresh();
}

void Gun::Save() {
  for (ISaveable* s : Saveables()) s->Save();
}

void Gun::CheckData(std::vector<DataFault>& faults) const {
  if (!(shootingSpeedFactor > 0)) faults.push_back({"shootingSpeedFactor", "the action's speed factor must be above 0"});
  if (!_boltCarrierDetails.boltCarrier) faults.push_back({"_boltCarrierDetails.boltCarrier", "the gun has no bolt carrier"});
  if (!_triggerHolder) faults.push_back({"_triggerHolder", "the gun has no trigger"});
  auto ordered = [&](Vector2 v, const char* field) {
    // Equal ends pass, so (0, 0) is accepted while (0.2, 0.1) is a fault; the negation also
    // catches NaN.
    if (!(v.x >= 0 && v.y >= v.x)) faults.push_back({field, "the interval must start at or after 0 and end at or after its start"});
  };
  ordered(_shootDetails.gunRisingInterval, "_shootDetails.gunRisingInterval");
  ordered(_shootDetails.gunLoweringInterval, "_shootDetails.gunLoweringInterval");
}

// Gives nullptr for an empty id, an id the catalogue does not know and a catalogue not set up, so
// callers must test the result. Each successful call builds a new decorator.
std::shared_ptr<IItem> Gun::GunDetails() const {
  if (_gunId.empty()) return nullptr;
  try {
    if (auto details = ResourceManager::GetGunForId(_gunId))
      return std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(*details);
  } catch (const InvalidOperationException&) {
    // A scene opened on its own, before the catalogue was set up.
  }
  return nullptr;
}

}  // namespace fs
