// State-machine animation: a controller asset with parameters (bool, int, float, trigger, addressed
// by name hash), states playing clips at a speed, and transitions with conditions and exit times.
// An override controller swaps clips of a controller for others. Transitions switch at once (no
// cross-fade); a trigger is consumed by the transition it fires.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/data/DataAsset.h"

namespace fs {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "Any State"
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of `from` after which it may leave
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateData {
  std::string name;
  Ref<AnimationClip> motion;
  float speed = 1;
};

class AnimatorController : public DataAsset {
  FS_DATA_ASSET(AnimatorController)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::string defaultState;  // the first state when empty
  std::vector<AnimatorTransition> transitions;
};

struct ClipOverride {
  Ref<AnimationClip> original;
  Ref<AnimationClip> replacement;
};

class AnimatorOverrideController : public DataAsset {
  FS_DATA_ASSET(AnimatorOverrideController)

 public:
  Ref<AnimatorController> runtimeAnimatorController;
  std::vector<ClipOverride> overrides;
};

struct AnimatorStateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0;  // whole number of loops plus the fraction of the current one
  float length = 0;
  float speed = 1;
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
  FS_COMPONENT(Animator)

 public:
  Animator() = default;
  Animator(const Animator& o);  // configured fields only

  Ref<AnimatorController> controller;           // either this
  Ref<AnimatorOverrideController> overrideController;  // or this, which wins when set
  float speed = 1;

  static int StringToHash(std::string_view name);  // FNV-1a, stable across runs and platforms

  void SetBool(int hash, bool v);
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
  bool GetBool(int hash) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetInteger(int hash, int v);
  void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
  int GetInteger(int hash) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  void SetFloat(int hash, float v);
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  float GetFloat(int hash) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTriggerNamed(std::string name) { SetTrigger(StringToHash(name)); }  // for events and callbacks
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // Jumps to a state (by name hash) at a normalised time.
  void Play(int stateHash, float normalizedTime = 0);
  void Play(std::string_view state, float normalizedTime = 0) { Play(StringToHash(state), normalizedTime); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Param {
    int hash;
    AnimatorParameterType type;
    float f;
    int i;
    bool b;
  };
  const AnimatorController* Controller() const;
  const AnimationClip* ClipOf(const AnimatorStateData& s) const;
  Param* FindParam(int hash);
  const Param* FindParam(int hash) const;
  void Enter(int stateIndex, float normalizedTime);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void Sample();

  std::vector<Param> _params;
  int _state = -1;
  float _time = 0;  // seconds in the current state
  const AnimatorController* _built = nullptr;
};

}  // namespace fs
