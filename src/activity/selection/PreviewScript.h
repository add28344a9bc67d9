// PreviewScript: a slideshow of gun pictures. Every minTimeBetweenClicks seconds the next picture
// fades in over the current one, which fades out; after the last it starts again at the first.
// Where frames are drawn it takes a picture of every catalogue gun in its last loaded slot's look
// (each drawn once into its own render texture) and shows those instead of the configured ones.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"

namespace fs {

class Graphic;
class SceneObject;

class PreviewScript : public Component {
  FS_COMPONENT(PreviewScript)

 public:
  static constexpr float FADE_SECONDS = 1.0f;
  // Where the guns wait to be pictured: far below the stage, apart from the slot previews' row.
  static constexpr Vector3 PICTURE_ORIGIN{0, -300, 0};
  static constexpr float PICTURE_SPACING = 20.0f;
  // Frames a picture's camera stays on: the first draws it, the second is a margin.
  static constexpr int PICTURE_FRAMES = 2;

  // Configured: the pictures, each an object with an image (the guns' own replace them once taken).
  std::vector<Ref<SceneObject>> guns;
  float minTimeBetweenClicks = 2.0f;
  Vector2 pictureSize{256, 256};  // pixels of each gun's render texture

  static std::string PictureTextureName(const std::string& gunId) { return "rt/selection/" + gunId; }

  int currentGun() const { return _currentGun; }
  // Takes the catalogue guns' pictures and shows them from the first; false (nothing changed)
  // without a catalogue gun.
  bool UseGunPictures();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowFromStart();
  void Advance();
  void FadeIn(SceneObject& picture);
  void FadeOut(SceneObject& picture);

  int _currentGun = 0;
  float lastClickedTime = 0;
};

}  // namespace fs
