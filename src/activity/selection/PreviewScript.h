// PreviewScript: a slideshow of gun pictures. Every minTimeBetweenClicks seconds the next picture
// fades in over the current one, which fades out; after the last it starts again at the first.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace fs {

class Graphic;
class SceneObject;

class PreviewScript : public Component {
  FS_COMPONENT(PreviewScript)

 public:
  static constexpr float FADE_SECONDS = 1.0f;

  // Configured: the pictures, each an object with an image.
  std::vector<Ref<SceneObject>> guns;
  float minTimeBetweenClicks = 2.0f;

  int currentGun() const { return _currentGun; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Advance();
  void FadeIn(SceneObject& picture);
  void FadeOut(SceneObject& picture);

  int _currentGun = 0;
  float lastClickedTime = 0;
};

}  // namespace fs
