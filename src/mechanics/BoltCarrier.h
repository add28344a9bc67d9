// BoltCarrier: works a gun's action. The bolt handle slides between a forward and a rearmost point;
// drawing it past the exit point throws out what is in the chamber and takes the next cartridge off
// the magazine, which the return carries up the feed path into the chamber. An empty feed can hold
// the bolt open. After a shot a self-loading gun cycles the handle by itself.
//
// Handle positions are in the carrier's own space; "normalized" is the distance from the forward
// point over the full travel (0 closed, 1 fully back). The kinds of Ak, carbine, bolt-action and pump
// override parts of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/BulletProviderHolder.h"
#include "mechanics/NotCopied.h"
#include "mechanics/WayPath.h"
#include "motion/Interaction.h"
#include "motion/TransformRoutine.h"
#include "motion/Utils.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/DataChecked.h"

namespace fs {

class LateCall;

class BoltCarrier : public Component, public IInteractable, public DataChecked {
  FS_COMPONENT(BoltCarrier)

 public:
  enum class State : int { NONE = 0, MOVING = 1, BULLET_EJECTING = 2, RETURN_LOCKED = 3 };
  static const char* StateName(State s);

  BoltCarrier() = default;
  BoltCarrier(const BoltCarrier&) = default;
  ~BoltCarrier() override;

  Event<> OnBoltMoveEnd, OnBoltMoveStart;
  Event<float> OnBoltHandleMoved;  // normalized, after every handle position change
  Event<> OnBoltHandleReachedExitPoint;

  // ---- configured ----
  Ref<SceneObject> _boltHandle;  // also the object a drag starts on
  Ref<Transform> _minPoint, _maxPoint;
  std::vector<Ref<Transform>> throwToPoints;
  Vector2 throwMinAndMaxSpeed{1, 2};
  float autoHandleMoveRate = 1;
  Vector3 bulletAngSpeed;
  float minExitNormalized = 0.9f;
  ReturnDetails _returnDetails;
  std::string bulletTemplate;  // the cartridge template's name
  float bullet_scale = 1;
  LoadBulletDetails loadBulletDetails;
  bool _autoLoadBullet = true;
  TransformDirection moveDirection = TransformDirection::BACKWARD;
  Ref<AudioClip> boltPullSound, boltReleaseSound;
  float thrownLifetime = 2;  // seconds a thrown cartridge or case lies before it is removed

  // ---- runtime ----
  float speedFactor() const { return _speedFactor; }
  // Set by the gun; a factor at or below 0 would stop the action for ever: ArgumentException.
  void SetSpeedFactor(float factor);
  Ref<BulletProvider> bulletProvider;  // nullptr during a reload
  // When set, each feed takes from the holder's active source (the builder may have switched
  // magazines since), unless bulletProvider is detached for a reload.
  Ref<BulletProviderHolder> providerHolder;
  bool lockedBullet = false;           // the current cartridge sits in the chamber
  bool returnLocked = false;           // the next return stops at the hold-open point
  bool playSoundOnce = false;          // the pull sound played; the release sound is due

  // ---- IInteractable ----
  virtual SceneObject* touchableGO() const { return _boltHandle.Get(); }
  IInteractionProvider* interactionProvider() const override { return _interactionProvider; }
  void SetInteractionProvider(IInteractionProvider* provider) override;
  bool isInInteraction() const override;
  bool enableInteraction() const override;
  void SetEnableInteraction(bool enable) override;

  // ---- derived ----
  State currentState() const { return _currentState; }
  float normalized() const;
  float length() const;
  Vector3 direction() const;
  Vector3 handlePosition() const;  // in the carrier's space
  Vector3 minPosition() const;
  Vector3 maxPosition() const;
  virtual Vector3 currentMaxPosition() const;
  virtual Vector3 currentMinPosition() const;
  // Throws InvalidOperationException("This Bolt carrier is not lock type") unless it holds open.
  Vector3 lockPosition() const;
  virtual bool loaded() const;
  float pushStartNormalizedOfHandle() const;
  Vector3 handleMoveDirection() const;
  Bullet* currentBullet() const { return _currentBullet.Get(); }
  bool inilized() const { return _inilized; }

  ILinearInteractionDetector* linearInteractionDetector() const { return _detector->get(); }
  void SetLinearInteractionDetector(std::unique_ptr<ILinearInteractionDetector> detector);

  // ---- operations ----
  // The chambered cartridge for a shot (marked fired), or nullptr when not loaded. A self-loading
  // action then cycles by itself.
  Bullet* TakeBulletToShoot();
  void AutoMoveHandleTo(Vector3 localPosition, float speed, std::function<void()> onFinished);
  void ReturnTheHandle(std::function<void()> onFinished);
  // The range modes' throw of a fired case, without handle movement: the cartridge in the action stays.
  void EjectShellOrBulletCorFPS();
  // The drag step: moves the handle by a world displacement.
  virtual void OnDetectLinearMove(Vector3 delta);

  void CheckData(std::vector<DataFault>& faults) const override;

 protected:
  void OnEnable() override;
  virtual void Init();
  virtual void OnDetectorInteractionEnd(IInteractable* interactable);
  virtual void OnDetectorInteractionStart(IInteractable* interactable);

  void SetCurrentState(State state);
  // Clamps to the live travel and moves the handle there, with its cartridge and events.
  void SetHandlePosition(Vector3 requested);
  void SetHandleExactly(Vector3 position);  // no clamp, no events
  // One automatic step; false when the handle made (almost) none of it: held by a live limit, or no speed.
  bool StepHandleToward(Vector3 target, float maxDistance);
  void StopAutomaticMove();
  void CancelPendingReturn();
  // Host of the current automatic handle movement; a new one stops the previous.
  TransformRoutine& NewHandleRoutine();
  bool ejecting() const { return _currentState == State::BULLET_EJECTING; }

  IInteractionProvider* _interactionProvider = nullptr;
  bool _enableInteraction = false;

 private:
  void LoadBulletAndEjectShellOrBullet();
  Routine EjectThenFeed();
  void Feed(bool traced);
  void Throw(Bullet& bullet);
  Bullet* MakeBullet();
  void PlaceCartridge();
  void FedPose(float n, Vector3& position, Quaternion& rotation) const;
  void SetStateField(State state);
  void PlayPitched(const AudioClip* clip) const;

  float _speedFactor = 1;
  bool _inilized = false;
  State _currentState = State::NONE;
  Ref<TransformRoutine> _currentBoltHandlerTransRoutine;
  Ref<LateCall> _pendingReturn;
  Ref<Bullet> _currentBullet;
  NotCopied<std::unique_ptr<ILinearInteractionDetector>> _detector;
};

}  // namespace fs
