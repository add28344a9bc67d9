// The clip player: clips added under names, played, stopped and scrubbed. Playing advances in scaled
// time, poses the object every frame and calls the clip's events as their times pass. Play keeps
// the state's time (set it first to start elsewhere); Stop rewinds it. A "once" clip stops and
// rewinds at its end, leaving the object in its last pose; "clamp forever" holds the last pose and
// keeps playing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace fs {

struct AnimationState {
  std::string name;
  const AnimationClip* clip = nullptr;
  float time = 0;   // play time in seconds (wrapped for looping clips when sampled)
  float speed = 1;
  WrapMode wrapMode = WrapMode::Once;
  bool enabled = false;  // playing

  float length() const { return clip ? clip->Length() : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }
  void SetNormalizedTime(float n) { time = n * length(); }
};

class Animation : public Component {
  FS_COMPONENT(Animation)

 public:
  Animation() = default;
  Animation(const Animation& o);  // a copy has the configured clips, none of the runtime states

  Ref<AnimationClip> clip;                 // the default clip
  std::vector<Ref<AnimationClip>> clips;   // added under their own names on creation
  bool playAutomatically = true;

  void AddClip(const AnimationClip* clip, const std::string& name);
  void RemoveClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(_states.size()); }
  AnimationState* GetState(const std::string& name);  // nullptr when no clip of that name
  AnimationState* operator[](const std::string& name) { return GetState(name); }

  bool Play();  // the default clip
  // Plays the named clip and stops the others; false when there is no such clip.
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Poses the object as the named clip is at its current time, without playing it.
  void Sample(const std::string& name);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Advance(AnimationState& s, float dt);
  std::vector<std::unique_ptr<AnimationState>> _states;
};

}  // namespace fs
