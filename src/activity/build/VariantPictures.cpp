#include "activity/build/VariantPictures.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {
// Below everything else in the scene, away from its lights' shadows and its camera.
constexpr Vector3 PICTURE_ORIGIN{0, -600, 0};
constexpr float PICTURE_SPACING = 20.0f;

// Only transforms and meshes stay: no behaviour, collider or builder of the copy ever acts.
void StripToMeshes(SceneObject& object) {
  std::vector<Component*> extra;
  for (const auto& c : object.components())
    if (c.get() != &object.transform() && !dynamic_cast<MeshRenderer*>(c.get())) extra.push_back(c.get());
  for (Component* c : extra) DestroyImmediate(c);
  for (const auto& child : object.children()) StripToMeshes(*child);
}
}  // namespace

void VariantPictures::Release() {
  for (const Ref<ModelPicture>& p : _drawing)
    if (ModelPicture* picture = p.Get()) Destroy(&picture->sceneObject());
  for (const std::string& texture : _textures) TextureLibrary::Remove(texture);
  _drawing.clear();
  _textures.clear();
  _made.clear();
}

SceneObject& VariantPictures::DisplayCopy(const SceneObject& variant) {
  const Transform& root = variant.transform().root();
  SceneObject& stand = SceneObject::Create("Picture " + variant.name());
  // Copied into an inactive stand: none of the copy's components wakes before it is stripped.
  stand.SetActive(false);
  stand.transform().SetPositionAndRotation(root.position(), root.rotation());
  SceneObject& copy = Instantiate(variant, &stand.transform(), true);
  copy.SetName(variant.name());
  StripToMeshes(copy);
  copy.SetActive(true);
  stand.SetActive(true);
  return stand;
}

std::string VariantPictures::PictureOf(const SceneObject& variant, Quaternion turn) {
  if (!Screen::drawn()) return "";
  for (const auto& [made, texture] : _made)
    if (made.Get() == &variant) return texture;
  static int s_pictures = 0;
  const std::string texture = "VariantPicture/" + std::to_string(++s_pictures);
  std::erase_if(_drawing, [](const Ref<ModelPicture>& p) { return !p.Get(); });
  const Vector3 at = PICTURE_ORIGIN + Vector3::right() * (PICTURE_SPACING * static_cast<float>(s_pictures % 64));
  ModelPicture& picture = ModelPicture::Create(DisplayCopy(variant), texture, at, {turn, SIZE, BACKGROUND});
  picture.DrawOnce(static_cast<int>(_drawing.size()));
  _drawing.emplace_back(&picture);
  _made.emplace_back(&variant, texture);
  _textures.push_back(texture);
  return texture;
}

}  // namespace fs
