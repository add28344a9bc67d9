// Gun: the component at the root of every gun. It owns the mechanism parts, keeps the gun's mode,
// lets only the part in use be touched, and fires: when the trigger passes its firing point it takes
// the chambered round, plays the recoil clip, flash, smoke and shot sound, and on automatic fires
// again once the bolt has cycled. It tilts the gun while the bolt is drawn and runs the reload.
// GunWithMagazine and GunWithoutMagazine add the two kinds of feed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/BuilderContracts.h"
#include "core/ISceneBehaviour.h"
#include "mechanics/BoltCarrier.h"
#include "mechanics/BulletGate.h"
#include "mechanics/BulletProviderHolder.h"
#include "mechanics/Handle.h"
#include "mechanics/NotCopied.h"
#include "mechanics/SafetySwitch.h"
#include "mechanics/TriggerHolder.h"
#include "mechanics/gun/TourPoints.h"
#include "mechanics/gun/GunBuilder.h"
#include "mechanics/gun/GunFpsData.h"
#include "motion/InteractableGroup.h"
#include "motion/PullWithPushSmoother.h"
#include "persistence/IRefreshable.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataChecked.h"
#include "platform/particles/ParticleSystem.h"

namespace fs {

class AutoInspectPoints;
class ITaskCompleted;
class InputController;
class TransformRoutine;
class LateCall;

class Gun : public ISceneBehaviour, public IRefreshable, public ISaveable, public DataChecked, public IGunDetailsOwner {
  FS_COMPONENT(Gun)

 public:
  enum class Mode : int { NONE = 0, READING_FOR_SHOOTING = 1, SAFETY_SWITCHING = 2, SHOOTING = 3, RELOADING = 4, LOADING = 5, OTHER = 6 };
  enum class NonSafetyType : int { SINGLE = 0, CONTINUES = 1 };
  static const char* ModeName(Mode mode);

  struct BoltCarrierDetails {
    Ref<BoltCarrier> boltCarrier;
    Vector2 rotateStartAndEndNormalizedForPull{0.05f, 0.6f};
    Vector2 rotateStartAndEndNormalizedForPush{0.9f, 0.3f};
    Vector3 startRotation, endRotation;  // world Euler angles: at rest, fully tilted
    PullWithPushSmoother MakePullWithPushSmoother() const;
  };
  struct AimDetails {
    Ref<AnimationClip> aimEnter, aimExit;
  };
  struct ReloadDetails {
    Ref<AnimationClip> reloadClip;
  };
  struct SafetySwitchDetails {
    NonSafetyType nonSafetyType = NonSafetyType::SINGLE;
    Ref<SafetySwitch> safetySwitch;
    bool hasSafetySwitch() const { return static_cast<bool>(safetySwitch); }
  };
  struct ShootDetails {
    Vector2 gunRisingInterval{0, 0.05f};  // seconds inside the recoil clip: the kick up
    Vector2 gunLoweringInterval{0.05f, 0.2f};  // and the settling back
  };

  Gun() = default;
  Gun(const Gun&) = default;
  ~Gun() override;

  Event<> OnReloadStart, OnReloadFinished;
  Event<Mode> OnModeChanged;

  // ---- configured ----
  float _defaultCameraDistance = 1;
  Ref<AutoInspectPoints> _autoInspectPoints;
  AimDetails _aimDetails;
  Ref<TriggerHolder> _triggerHolder;
  Ref<BulletProviderHolder> _bulletProviderHolder;
  ReloadDetails _reloadDetails;
  SafetySwitchDetails _safetySwitchDetails;
  Ref<Animation> mAnimation;
  Ref<AnimationClip> shootAnimClip;
  ShootDetails _shootDetails;
  float shootingSpeedFactor = 1;
  Ref<AudioSource> shootSound, triggerInBackSound, triggerRealseSound, silencerShoot;
  std::vector<Ref<ParticleSystem>> MuzzleFlashParitcle;
  Ref<ParticleSystem> SmokeSystemParticle;
  Ref<GunBuilder> _gunBuilder;
  std::vector<Ref<Component>> _refreshables, _savables;  // each implements IRefreshable / ISaveable
  BoltCarrierDetails _boltCarrierDetails;
  std::vector<Ref<Handle>> _handle;
  Ref<BulletGate> _bulletGate;  // optional: the port cover, opened when the bolt moves
  Ref<Transform> _basePoint;
  Ref<AnimationClip> _idleClipSoldier;
  float _normalFireRate = 0.1f;
  Ref<GunFpsDataProvider> _fpsDataProvider;  // none: the defaults of GunFpsData
  bool _hasGunCamera = true;
  Ref<Component> _rapidshotGun;  // the tap mode's gun component (Rapidshot.Gun) on this object, if it plays there
  Ref<InputController> inputController;  // the touch recogniser; the newest one when unset
  bool initOnStart = false;           // a scene without a manager to set the gun up (the rig)
  bool startWithInteraction = false;  // touch on from the start, where no scene manager turns it on

  // ---- class-wide ----
  static bool IsSilencer() { return s_isSilencer; }
  static void SetIsSilencer(bool on) { s_isSilencer = on; }
  // The activity scene's smoke switch, kept as a value so that it outlives the scene that set it.
  static bool SmokeFx() { return s_smokeFx; }
  static void SetSmokeFx(bool on) { s_smokeFx = on; }
  void SwitchSmoke(bool on) { s_smokeFx = on; }  // the same, for scene data and scenarios

  // ---- read-only views ----
  float NormalFireRate() const { return _normalFireRate; }
  GunFpsData SelectedGunFpsData() const { return _fpsDataProvider ? _fpsDataProvider->SelectedGunFpsData() : GunFpsData{}; }
  Transform* BasePoint() const { return _basePoint.Get(); }
  const AnimationClip* SoldierIdleClip() const { return _idleClipSoldier.Get(); }
  AutoInspectPoints* autoInspectPoints() const { return _autoInspectPoints.Get(); }
  const AimDetails& MAimDetails() const { return _aimDetails; }
  const ShootDetails& MShootDetails() const { return _shootDetails; }
  TriggerHolder* MTriggerHolder() const { return _triggerHolder.Get(); }
  float DefaultCameraDistance() const { return _defaultCameraDistance; }
  const SafetySwitchDetails& MSafetySwitchDetails() const { return _safetySwitchDetails; }
  const ReloadDetails& MReloadDetails() const { return _reloadDetails; }
  BulletProviderHolder* BulletProvideHolder() const { return _bulletProviderHolder.Get(); }
  GunBuilder* Builder() const { return _gunBuilder.Get(); }
  BoltCarrier* boltCarrier() const { return _boltCarrierDetails.boltCarrier.Get(); }
  const BoltCarrierDetails& MBoltCarrierDetails() const { return _boltCarrierDetails; }
  std::vector<IRefreshable*> Refreshables() const;
  std::vector<ISaveable*> Saveables() const;
  Transform* FirePoint() const;
  Component* Rapidshot() const { return _rapidshotGun.Get(); }
  // The catalogue gun this model was placed for (InstantiateCatalogueGun); nullptr for none.
  std::shared_ptr<IItem> GunDetails() const override;
  void SetGunId(std::string gunId) { _gunId = std::move(gunId); }
  const InteractableGroup& interactableGroup() const { return intractableGroup; }
  const PullWithPushSmoother* pullWithPushSmoother() const { return _pullWithPushSmoother->get(); }
  // The drag source the parts go back to after a scripted operation.
  IInteractionProvider* touchSource() const;
  // Tests and benchmarks work the gun with their own source in place of the touch recogniser.
  void SetTouchSource(IInteractionProvider* source);

  // ---- modes ----
  virtual Mode CurrentMode() const { return _currentMode; }
  virtual void SetCurrentMode(Mode mode);
  bool Interaction() const { return _interaction; }
  void SetInteraction(bool on);
  bool CanShoot() const;
  virtual bool CanReload() const { return _currentMode == Mode::NONE; }
  virtual bool CanLoad() const;
  virtual bool CanSwitch() const { return _currentMode == Mode::NONE && _safetySwitchDetails.hasSafetySwitch(); }

  // ---- operations ----
  void Refresh() override;
  void Save() override;
  void ChangeViewPerspectiveForMuzzle();
  void PlayMuzzleFlashAtShootIfCan();
  void PlaySoundAtShootIfCan();
  void ReadyToReload();
  virtual void ShootTheBullet(std::function<void()> onFinished);
  // The buttons' operations: a scripted finger works the part as a touch would.
  void FireManually(ITaskCompleted* task);
  void FireOnce() { FireManually(nullptr); }  // a pull let go as soon as it fired: a plain button
  virtual void LoadManually();
  void SwitchFireModeManually();
  virtual void ReloadManually() {}
  // Shots fired, flashes and recoils played so far (the trace has the order).
  int shots() const { return _shots; }
  // No deferred shot completion left waiting.
  bool shotCompletionPending() const { return static_cast<bool>(_shotCompletion); }
  bool tiltRunning() const { return static_cast<bool>(_tiltHost); }
  float TiltAngle() const;  // degrees from the rest attitude

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  Routine InitMe() override;
  // The arbitrated parts, in order: trigger, bolt carrier, handles, selector; kinds append theirs.
  virtual void AddParts();
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnActivated();
  virtual void OnDeactivated();
  virtual void OnInteractionStart(IInteractable* interactable);
  virtual void OnInteractionEnd(IInteractable* interactable);
  virtual void ReloadAnimation();
  virtual void ReloadFinished();
  virtual void OnCurrentModeChanged(Mode lastMode, Mode currentMode);
  virtual void TriggredToShoot();
  // The parts' drag sources, once initialised (InitMe): all go to `source`.
  virtual void ConnectParts(IInteractionProvider* source);
  void Trace(const std::string& event, const std::string& value) const;
  // A scripted operation that makes no progress for this long ends its drag and gives touch back.
  static constexpr float kManualGiveUpSeconds = 3;

  // Each manual operation's scripted finger, kept until its part's sequence ends.
  struct ManualOperation;
  NotCopied<std::vector<std::shared_ptr<ManualOperation>>> _manual;
  friend struct ManualOperations;

  InteractableGroup intractableGroup;
  bool _interaction = false;
  Mode _currentMode = Mode::NONE;
  bool _initializedParts = false;

 private:
  std::string _gunId;
  void OnTriggerActivated();
  void OnTriggerDeActivated();
  void OnTriggerReturned();
  void OnLoadingBoltMoveEnd();
  void AutomaticFire();
  void PlayRecoil();
  void PlayAt(AudioSource* source, const char* what);
  // Tilt while the bolt is drawn.
  float TiltFraction() const;
  void OnBoltHandleMoved(float normalized);
  void OnBoltMoveStart();
  void OnBoltMoveEnd();
  TransformRoutine& NewTiltHost();
  void StopTilt();
  void OnSmootherChanged(PullWithPushSmoother* smoother);

  static inline bool s_isSilencer = false;
  static inline bool s_smokeFx = false;

  bool _activated = false;
  bool _deactivatedSubscribed = false;
  IInteractionProvider* _touchOverride = nullptr;
  std::weak_ptr<const int> _touchOverrideAlive;
  NotCopied<std::unique_ptr<PullWithPushSmoother>> _pullWithPushSmoother;
  Ref<TransformRoutine> _tiltHost;  // one per gun: a new tilt stops the previous
  EventToken _smootherToken;
  Ref<LateCall> _shotCompletion;
  int _shots = 0;
};

}  // namespace fs
