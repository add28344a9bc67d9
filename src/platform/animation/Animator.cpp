/*
 * Runs a controller asset as a state machine on one object. Awake copies the controller's
 * parameters into run-time values and enters the default state; each Update then advances the
 * state's time, fires clip events, poses the object and takes at most one transition. Parameters
 * and states are looked up by the hash of their name. Controller and ClipOf are the two places
 * where an override controller is applied, so the other methods should go through them rather than
 * read the asset references directly.
 */
#include "platform/animation/Animator.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// Bytes are taken as unsigned so that characters above 127 hash alike whether or not char is
// signed, and the product wraps modulo 2^32. The result may be negative: "a" hashes to 0xE40C292C,
// which is -468965076 as an int.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// Parameters, current state and _built keep their initial values, so the copy builds its own in
// Awake.
Animator::Animator(const Animator& o)
    : Component(o), controller(o.controller), overrideController(o.overrideController), speed(o.speed) {}

// Once an override controller is set, its base controller is the answer even if that is null;
// there is no fall back to `controller`.
const AnimatorController* Animator::Controller() const {
  if (const AnimatorOverrideController* o = overrideController.Get()) return o->runtimeAnimatorController.Get();
  return controller.Get();
}

// Clips are matched by identity, and the first entry with a live replacement wins. An entry
// without a replacement leaves the original in use, and a replacement is not itself looked up
// again.
const AnimationClip* Animator::ClipOf(const AnimatorStateData& s) const {
  const AnimationClip* c = s.motion.Get();
  if (const AnimatorOverrideController* o = overrideController.Get())
    for (const ClipOverride& ov : o->overrides)
      if (ov.original.Get() == c && ov.replacement.Get()) return ov.replacement.Get();
  return c;
}

// Also called by Update when the controller changes, so it must clear everything that belonged to
// the old one. Parameter values set earlier are lost and return to their defaults.
void Animator::Awake() {
  const AnimatorController* c = Controller();
  _built = c;
  _params.clear();
  _state = -1;
  if (!c) return;
  for (const AnimatorParameter& p : c->parameters)
    _params.push_back({StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  // State 0 is used when no state bears the default name.
  int first = 0;
  for (size_t i = 0; i < c->states.size(); ++i)
    if (c->states[i].name == c->defaultState) first = static_cast<int>(i);
  if (!c->states.empty()) Enter(first, 0);
}

// The pointer is good only until Awake rebuilds the list, so use it at once and do not store it.
Animator::Param* Animator::FindParam(int hash) {
  for (auto& p : _params)
    if (p.hash == hash) return &p;
  return nullptr;
}
const Animator::Param* Animator::FindParam(int hash) const {
  for (auto& p : _params)
    if (p.hash == hash) return &p;
  return nullptr;
}

// A parameter the controller does not have is reported once per call, as the engine would warn.
void Animator::SetBool(int hash, bool v) {
  // Parameters exist only after Awake has built them; a value set earlier finds none and ends in
  // the warning.
  if (Param* p = FindParam(hash)) p->b = v;
  else Debug::LogWarning("Animator on '" + name() + "' has no such bool parameter");
}
bool Animator::GetBool(int hash) const {
  const Param* p = FindParam(hash);
  return p && p->b;
}
void Animator::SetInteger(int hash, int v) {
  if (Param* p = FindParam(hash)) p->i = v;
  else Debug::LogWarning("Animator on '" + name() + "' has no such int parameter");
}
int Animator::GetInteger(int hash) const {
  const Param* p = FindParam(hash);
  return p ? p->i : 0;
}
void Animator::SetFloat(int hash, float v) {
  if (Param* p = FindParam(hash)) p->f = v;
  else Debug::LogWarning("Animator on '" + name() + "' has no such float parameter");
}
float Animator::GetFloat(int hash) const {
  const Param* p = FindParam(hash);
  return p ? p->f : 0;
}
void Animator::SetTrigger(int hash) {
  // A trigger is stored in the same field as a bool and stays set over any number of frames, until
  // a transition consumes it or ResetTrigger clears it.
  if (Param* p = FindParam(hash)) p->b = true;
  else Debug::LogWarning("Animator on '" + name() + "' has no such trigger");
}
void Animator::ResetTrigger(int hash) {
  if (Param* p = FindParam(hash)) p->b = false;
}

// The layer argument is ignored. Without a valid state the default info is returned, with a length
// and normalised time of 0.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  const AnimatorController* c = Controller();
  // The upper bound matters after a controller swap: until the next Update rebuilds, _state is
  // still an index into the old controller's states.
  if (!c || _state < 0 || _state >= static_cast<int>(c->states.size())) return info;
  const AnimatorStateData& s = c->states[static_cast<size_t>(_state)];
  const AnimationClip* clip = ClipOf(s);
  info.shortNameHash = StringToHash(s.name);
  info.length = clip ? clip->Length() : 0;
  // The state's own speed, without the component's `speed` factor.
  info.speed = s.speed;
  // Not wrapped: 5 seconds into a 2 second clip gives 2.5.
  info.normalizedTime = info.length > 0 ? _time / info.length : 0;
  return info;
}

// Call this after Awake, since a rebuild enters the default state again. Playing the current state
// restarts it at the given time.
void Animator::Play(int stateHash, float normalizedTime) {
  const AnimatorController* c = Controller();
  if (!c) return;
  for (size_t i = 0; i < c->states.size(); ++i)
    if (StringToHash(c->states[i].name) == stateHash) return Enter(static_cast<int>(i), normalizedTime);
  Debug::LogWarning("Animator on '" + name() + "' has no such state");
}

// The index must be valid for the current controller; callers take it from a search of its states.
// Time is kept in seconds, so 0.5 of a 4 second clip is stored as 2. Posing here shows the new
// state in the same frame instead of one frame later.
void Animator::Enter(int stateIndex, float normalizedTime) {
  _state = stateIndex;
  const AnimationClip* clip = ClipOf(Controller()->states[static_cast<size_t>(stateIndex)]);
  _time = clip ? normalizedTime * clip->Length() : 0;
  Sample();
}

// All conditions must hold, and an empty list passes. A missing parameter fails the transition,
// even under IfNot. Comparisons are made in float, with bools and triggers counting as 1 or 0,
// while If and IfNot read the flag directly.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = FindParam(StringToHash(c.parameter));
    if (!p) return false;
    float value = p->type == AnimatorParameterType::Float ? p->f
                  : p->type == AnimatorParameterType::Int ? static_cast<float>(p->i)
                                                          : (p->b ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p->b; break;
      case AnimatorConditionMode::IfNot: ok = !p->b; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Kept apart from ConditionsHold so that a trigger survives when its conditions hold but the
// transition is not taken. Plain bools are left as they are.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (Param* p = FindParam(StringToHash(c.parameter)); p && p->type == AnimatorParameterType::Trigger) p->b = false;
}

// _time itself is left unwrapped, because exit times count whole loops; only the sampled time is
// wrapped.
void Animator::Sample() {
  const AnimatorController* c = Controller();
  if (!c || _state < 0) return;
  if (const AnimationClip* clip = ClipOf(c->states[static_cast<size_t>(_state)]))
    clip->SampleAnimation(sceneObject(), clip->WrapTime(_time));
}

void Animator::Update() {
  const AnimatorController* c = Controller();
  if (c != _built) Awake();  // the controller was swapped at run time
  if (!c || _state < 0) return;
  const AnimatorStateData& s = c->states[static_cast<size_t>(_state)];
  const AnimationClip* clip = ClipOf(s);
  float before = _time;
  // Both speeds multiply: a 0.02 second frame at component speed 2 and state speed 0.5 advances
  // 0.02 seconds.
  _time += Time::deltaTime() * speed * s.speed;
  if (clip) {
    float len = clip->Length();
    if (clip->wrapMode == WrapMode::Loop && len > 0)
      clip->FireEvents(sceneObject(), Mathf::Repeat(before, len), Mathf::Repeat(_time, len));
    else
      clip->FireEvents(sceneObject(), before, std::min(_time, len));
  }
  Sample();

  // Transitions: from any state first, then from this one; the first that may go, goes.
  float normalized = GetCurrentAnimatorStateInfo().normalizedTime;
  // Pass 0 takes the "Any State" transitions and pass 1 those of the current state, each in asset
  // order, so list order is priority within a pass.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : c->transitions) {
      bool fromHere = pass == 0 ? t.from == "Any State" : t.from == s.name;
      // With an exit time of 1 and a 2 second clip, the transition is held back until _time
      // reaches 2.
      if (!fromHere || (t.hasExitTime && normalized < t.exitTime) || !ConditionsHold(t)) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
      // A target name that matches no state does nothing, and the search goes on with the next
      // transition.
      for (size_t i = 0; i < c->states.size(); ++i)
        if (c->states[i].name == t.to) {
          // Leaves only the state search, so later transitions are still tried and the trigger
          // stays set. A transition that names the current state as both ends does restart it.
          if (pass == 0 && static_cast<int>(i) == _state) break;  // "any state" into itself does not restart
          ConsumeTriggers(t);
          Enter(static_cast<int>(i), 0);
          // Stops here because `s` and `normalized` describe the state just left. Further
          // transitions wait for the next Update.
          return;
        }
    }
}

FS_REGISTER_RECORD(AnimatorParameter) {
  type.Enum<AnimatorParameterType>({{"Float", AnimatorParameterType::Float},
                                    {"Int", AnimatorParameterType::Int},
                                    {"Bool", AnimatorParameterType::Bool},
                                    {"Trigger", AnimatorParameterType::Trigger}});
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}
FS_REGISTER_RECORD(AnimatorCondition) {
  type.Enum<AnimatorConditionMode>({{"If", AnimatorConditionMode::If},
                                    {"IfNot", AnimatorConditionMode::IfNot},
                                    {"Greater", AnimatorConditionMode::Greater},
                                    {"Less", AnimatorConditionMode::Less},
                                    {"Equals", AnimatorConditionMode::Equals},
                                    {"NotEqual", AnimatorConditionMode::NotEqual}});
  type.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}
FS_REGISTER_RECORD(AnimatorTransition) {
  type.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("conditions", &AnimatorTransition::conditions);
}
FS_REGISTER_RECORD(AnimatorStateData) {
  type.Field("name", &AnimatorStateData::name).Field("motion", &AnimatorStateData::motion).Field("speed", &AnimatorStateData::speed);
}
FS_REGISTER_ASSET(AnimatorController) {
  type.Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("transitions", &AnimatorController::transitions);
}
FS_REGISTER_RECORD(ClipOverride) {
  type.Field("original", &ClipOverride::original).Field("replacement", &ClipOverride::replacement);
}
FS_REGISTER_ASSET(AnimatorOverrideController) {
  type.Field("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
      .Field("overrides", &AnimatorOverrideController::overrides);
}
FS_REGISTER_COMPONENT(Animator) {
  type.Field("controller", &Animator::controller)
      .Field("overrideController", &Animator::overrideController)
      .Field("speed", &Animator::speed);
  // Bound to the uniquely named variant because SetTrigger is overloaded. A clip event with
  // function "SetTrigger" and a string parameter can thereby set a trigger on its own object.
  type.Operation("SetTrigger", &Animator::SetTriggerNamed);
}

}  // namespace fs
