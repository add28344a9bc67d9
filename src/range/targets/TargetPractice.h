// TargetPractice: free practice on a lane without the timed game: initialises the lane's target
// manager, keeps targets coming from the first frame on, and fires a shot through the main camera
// where the left button (the first finger) goes down. Used by the target lane scene.
#pragma once

#include "platform/core/Component.h"
#include "range/targets/TargetManagerScript.h"

namespace fs::GamePlay {

class TargetPractice : public Component {
  FS_COMPONENT(TargetPractice)

 public:
  Ref<TargetManagerScript> targetManager;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fs::GamePlay
