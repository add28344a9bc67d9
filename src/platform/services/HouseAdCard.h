// HouseAdCard: the desktop's stand-in for a video advertisement. A full-screen card over every
// canvas counts down and ends with finished; a skippable one offers "Skip" after a few seconds.
// Destroyed before its end (a scene or world going away) it reports failed, so the caller always
// hears exactly once.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Advertising.h"
#include "platform/ui/BackKeyHolder.h"

namespace fs {

class Button;
class Label;

class HouseAdCard : public Component {
  FS_COMPONENT(HouseAdCard)
 public:
  float duration = 5.0f;
  float skipAfter = -1.0f;  // negative: no skip button
  Ref<Label> countdownLabel;
  Ref<SceneObject> skipButton;
  std::function<void(ShowResult)> onEnd;

  // Builds the card in the persistent scene; the card object is returned.
  static HouseAdCard& Create(const std::string& placementId, float duration, float skipAfter,
                             std::function<void(ShowResult)> onEnd);

  float elapsed() const { return _elapsed; }
  bool skipOffered() const;
  bool ended() const { return _ended; }
  void Skip();  // what the skip button does

 protected:
  void Update() override;
  void OnDestroy() override;
  // Over everything while it plays: the Back key reaches nothing under it.
  void OnEnable() override { BackKeyHolder::Questions().Shown(); }
  void OnDisable() override { BackKeyHolder::Questions().Hidden(); }

 private:
  void End(ShowResult result);
  void ShowCountdown();
  float _elapsed = 0;
  bool _ended = false;
};

}  // namespace fs
