// ModelPicture: a picture of one display-only model. It holds the model on the pictures' own layer
// and a camera that draws only that model, framed on its shown meshes, into a named render texture;
// a RawImage of that name shows it. A live picture keeps drawing; one drawn once releases the model
// and camera after a few frames, and the texture keeps the picture.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace fs {

class Camera;

class ModelPicture : public Component {
  FS_COMPONENT(ModelPicture)

 public:
  // The pictures' own layer: their cameras draw nothing else, the scene's camera never draws it.
  static constexpr int PREVIEW_LAYER = 5;
  static constexpr int PREVIEW_LAYER_MASK = 1 << PREVIEW_LAYER;
  static constexpr float FIELD_OF_VIEW = 36;
  // Frames a picture drawn once is drawn for before its camera goes.
  static constexpr int DRAW_ONCE_FRAMES = 2;
  static constexpr Color BACKGROUND{0.11f, 0.13f, 0.16f, 1};

  struct Look {
    Quaternion turn = Quaternion::identity();  // the model's turn in front of the camera
    Vector2 size{256, 128};                    // the texture's pixels
    Color background = BACKGROUND;
  };

  // A picture of `model` drawn into the texture `textureName`, from a holder at `position`.
  static ModelPicture& Create(SceneObject& model, const std::string& textureName, Vector3 position, const Look& look) {
    return CreateAs<ModelPicture>(model, textureName, position, look);
  }

  // The world box of what the model shows (its shown meshes); a unit box at its root when it shows none.
  static std::pair<Vector3, Vector3> ShownBounds(SceneObject& model);

  SceneObject* model() const { return _model.Get(); }
  Camera* camera() const;
  const std::string& textureName() const { return _textureName; }

  // Draws after `waitFrames` frames (pictures made together take turns), then releases the holder.
  void DrawOnce(int waitFrames);
  bool Active() const;
  void SetActive(bool active);
  void Frame();  // the camera on what the model shows

 protected:
  template <class P>
  static P& CreateAs(SceneObject& model, const std::string& textureName, Vector3 position, const Look& look) {
    SceneObject& holder = SceneObject::Create("Preview " + model.name());
    // Set up inactive: the camera must know its texture before it first enables, or it draws to the screen.
    holder.SetActive(false);
    holder.transform().SetPosition(position);
    P& picture = holder.template AddComponent<P>();
    picture.Setup(model, textureName, look);
    holder.SetActive(true);
    return picture;
  }

  void Update() override;

 private:
  void Setup(SceneObject& model, const std::string& textureName, const Look& look);

  Ref<SceneObject> _model;
  Ref<Camera> _camera;
  std::string _textureName;
  int _waitFrames = 0;
  int _framesLeft = 0;  // > 0: drawn once, for this many more frames
};

}  // namespace fs
