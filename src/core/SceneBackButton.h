// SceneBackButton: the way back out of a scene — its button and the Back key load the configured
// scene behind the loading panel.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace fs {

class SceneBackButton : public Component {
  FS_COMPONENT(SceneBackButton)

 public:
  std::string sceneName = "Main";
  bool onBackKey = true;

  void Load();

 protected:
  void Update() override;
};

}  // namespace fs
