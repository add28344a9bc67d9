// VariantPictures: the pictures of one strip's part variants, for tiles without an icon. Each
// variant is pictured once, when its strip first shows, from a display-only copy of it alone posed
// as it sits in its model; pictures begun together take turns to draw, so opening a strip does not
// stall. Released, the pictures and their textures go. Headless nothing is drawn, so nothing is
// pictured.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ModelPicture.h"

namespace fs {

class VariantPictures {
 public:
  static constexpr Vector2 SIZE{300, 112};  // twice the tile's picture, for a sharp picture
  static constexpr Color BACKGROUND{0.30f, 0.34f, 0.40f, 1};  // lighter than the tile, so dark parts stand out

  VariantPictures() = default;
  VariantPictures(const VariantPictures&) {}  // a copied strip pictures its own variants
  VariantPictures& operator=(const VariantPictures&) = delete;

  // Frees the textures (and any copy still drawing); the next ask pictures afresh.
  void Release();

  // The texture picturing `variant` turned by `turn`, begun the first time it is asked for and
  // begun again when the variant's look (its meshes, materials, shown parts) has changed since;
  // "" when nothing is drawn.
  std::string PictureOf(const SceneObject& variant, Quaternion turn);
  const std::vector<std::string>& textures() const { return _textures; }

  // A copy of `variant` that only shows it: its meshes alone, on whatever the variant's own state,
  // under a stand posed as the variant's model root, so the copy sits as it does in the model.
  static SceneObject& DisplayCopy(const SceneObject& variant);
  // What the picture of `variant` depends on, as one number.
  static size_t LookOf(const SceneObject& variant);

 private:
  struct Made {
    Ref<SceneObject> variant;
    std::string texture;
    size_t look;
  };
  void Draw(const SceneObject& variant, Quaternion turn, const std::string& texture);

  std::vector<Made> _made;
  std::vector<std::string> _textures;
  std::vector<Ref<ModelPicture>> _drawing;
};

}  // namespace fs
