/*
 * Plays clips on the component's scene object, keeping one state per clip name with its own time,
 * speed and wrap mode. Awake builds the states, Play enables one and disables the others, and
 * Update advances the enabled ones, posing the object and firing the events in the time span just
 * crossed. Event handlers may stop or destroy the component, so its state is checked again after
 * they run.
 */
#include "platform/animation/Animation.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// The states are not copied; the copy builds its own in Awake.
Animation::Animation(const Animation& o)
    : Component(o), clip(o.clip), clips(o.clips), playAutomatically(o.playAutomatically) {}

void Animation::Awake() {
  // If the default clip is also in the list, the second AddClip finds the same name and adds no
  // duplicate.
  if (const AnimationClip* c = clip.Get()) AddClip(c, c->name());
  for (auto& r : clips)
    if (const AnimationClip* c = r.Get()) AddClip(c, c->name());
}

void Animation::Start() {
  if (playAutomatically && clip.Get()) Play();
}

void Animation::AddClip(const AnimationClip* c, const std::string& name) {
  if (!c) return;
  // A known name keeps its state, including time and enabled, and only changes clip and wrap mode.
  if (AnimationState* s = GetState(name)) {
    s->clip = c;
    s->wrapMode = c->wrapMode;
    return;
  }
  auto s = std::make_unique<AnimationState>();
  s->name = name;
  s->clip = c;
  s->wrapMode = c->wrapMode;
  _states.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(_states, [&](auto& s) { return s->name == name; });
}

AnimationState* Animation::GetState(const std::string& name) {
  for (auto& s : _states)
    if (s->name == name) return s.get();
  return nullptr;
}

bool Animation::Play() {
  const AnimationClip* c = clip.Get();
  return c && Play(c->name());
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (auto& s : _states)
    if (s.get() != target && s->enabled) {
      s->enabled = false;
      s->time = 0;
    }
  // A state already playing runs on without a restart, and Play still returns true.
  if (!target->enabled) {
    target->enabled = true;
    target->clip->SampleAnimation(sceneObject(), target->clip->WrapTime(target->time));
    // The span from -1 to 0 takes in events at time 0; a state set to a later time skips them.
    if (target->time <= 0) target->clip->FireEvents(sceneObject(), -1, 0);
  }
  return true;
}

void Animation::Stop() {
  for (auto& s : _states) {
    s->enabled = false;
    s->time = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
  }
}

bool Animation::isPlaying() const {
  for (auto& s : _states)
    if (s->enabled) return true;
  return false;
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : _states)
    if (s->name == name) return s->enabled;
  return false;
}

void Animation::Sample(const std::string& name) {
  if (AnimationState* s = GetState(name)) s->clip->SampleAnimation(sceneObject(), s->clip->WrapTime(s->time));
}

void Animation::Update() {
  const float dt = Time::deltaTime();
  // Indexed because a handler may call AddClip, and growth of _states would invalidate an
  // iterator.
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i]->enabled) Advance(*_states[i], dt);
}

void Animation::Advance(AnimationState& s, float dt) {
  const AnimationClip& c = *s.clip;
  const float len = c.Length();
  const float before = s.time;
  s.time += dt * s.speed;
  SceneObject& root = sceneObject();
  Ref<Animation> self = this;  // an event may destroy or stop us

  if ((s.wrapMode == WrapMode::Loop || s.wrapMode == WrapMode::PingPong) && len > 0) {
    // Events of every pass the frame crossed, in order.
    float from = before;
    // With len 2, from 1.5 and time 4.5, two passes end here, at 2 and at 4, and the span from 0
    // to 0.5 is left for below. s.time itself is never wrapped, as the passes are counted from it.
    while (self && s.enabled && std::floor(from / len) < std::floor(s.time / len)) {
      float passEnd = (std::floor(from / len) + 1) * len;
      c.FireEvents(root, c.WrapTime(from), len);
      c.FireEvents(root, -1, 0);
      from = passEnd;
    }
    if (self && s.enabled) {
      c.FireEvents(root, Mathf::Repeat(from, len), Mathf::Repeat(s.time, len));
      c.SampleAnimation(root, c.WrapTime(s.time));
    }
    return;
  }

  const float clamped = std::min(s.time, len);
  c.SampleAnimation(root, clamped);
  c.FireEvents(root, before, clamped);
  // self is tested first, since s may be gone along with the component.
  if (!self || !s.enabled) return;
  if (s.time >= len && s.wrapMode == WrapMode::Once) {
    s.enabled = false;  // the pose stays at the end; the time rewinds
    s.time = 0;
  }
}

FS_REGISTER_COMPONENT(Animation) {
  type.Field("clip", &Animation::clip).Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace fs
