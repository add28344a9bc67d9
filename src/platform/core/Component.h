// Component: behaviour attached to a scene object.
//
// Lifecycle calls, in the order the frame loop makes them:
//   Awake        once, when the component first lives in an active object of a loaded scene (at
//                creation for an active object, else at its first activation)
//   OnEnable     after Awake, and whenever the component becomes enabled in an active object
//   Start        once, before the first FixedUpdate/Update after it was first enabled (never for a
//                component already queued for destruction at that frame's end)
//   FixedUpdate  every physics step (zero or more per frame, before Update)
//   Update       every frame
//   (routines waiting a frame, seconds or a condition resume here)
//   LateUpdate   every frame, after all Updates
//   (routines waiting for the end of the frame resume here; deferred destruction happens here)
//   OnDisable    when disabled, deactivated or destroyed while enabled
//   OnDestroy    once, when destroyed (only if Awake ran)
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit   app lifecycle, sent to active components
//
// Per-frame calls are opt-in: a type that does not override Update, LateUpdate or FixedUpdate is
// dropped from that list after the first call and costs nothing afterwards.
// A component hosts timed routines; they stop, without resuming, when its object is deactivated or
// the component is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace fs {

class SceneObject;
class Transform;
class Routine;
class World;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual const char* TypeName() const = 0;
  // A copy carrying this component's configured state; used when an object tree is instantiated.
  virtual std::unique_ptr<Component> Clone() const = 0;

  template <class T>
  T* GetComponent() const;

  // Starts a routine at once: it runs until its first wait inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), _enabled(other._enabled) {}
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { _skipFixedUpdate = true; }
  virtual void Update() { _skipUpdate = true; }
  virtual void LateUpdate() { _skipLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class World;
  friend class TreeCloner;

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;  // OnEnable ran and OnDisable has not: receives per-frame calls
  bool _destroyed = false;
  bool _skipUpdate = false, _skipLateUpdate = false, _skipFixedUpdate = false;
  int32_t _updateSlot = -1, _lateSlot = -1, _fixedSlot = -1;
  int _routineCount = 0;
};

// Gives a concrete component its type name and its copy for instantiation. Put it first in the class.
#define FS_COMPONENT(Type)                                                                         \
 public:                                                                                           \
  static constexpr const char* StaticTypeName() { return #Type; }                                  \
  const char* TypeName() const override { return #Type; }                                          \
  std::unique_ptr<::fs::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                   \
 private:

}  // namespace fs
