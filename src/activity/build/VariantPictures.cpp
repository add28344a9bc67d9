/*
 * Makes pictures of variants by drawing a stripped copy of each model, far from the scene, into a
 * named texture. PictureOf returns the name of that texture and keeps it per variant together with
 * a hash of its look, so a drawing is repeated only when the hash changes. Running drawings,
 * texture names and finished entries are tracked separately, and Release drops all three.
 */
#include "activity/build/VariantPictures.h"

#include <algorithm>
#include <functional>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {
// Below everything else in the scene, away from its lights' shadows and its camera.
constexpr Vector3 PICTURE_ORIGIN{0, -600, 0};
// Successive pictures stand side by side in 64 places: the first at x = 20, the 63rd at 1260, the
// 64th at 0, and the 65th at 20 again.
constexpr float PICTURE_SPACING = 20.0f;

// Only transforms and meshes stay: no behaviour, collider or builder of the copy ever acts.
void StripToMeshes(SceneObject& object) {
  // Collected first, because destroying a component while walking the object's own list would
  // change that list under the loop.
  std::vector<Component*> extra;
  for (const auto& c : object.components())
    if (c.get() != &object.transform() && !dynamic_cast<MeshRenderer*>(c.get())) extra.push_back(c.get());
  for (Component* c : extra) DestroyImmediate(c);
  for (const auto& child : object.children()) StripToMeshes(*child);
}
}  // namespace

// Drawings still under way are destroyed before the textures they draw into are removed. With
// _made emptied, a later PictureOf starts afresh under a new name.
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
  // A variant that is not fitted may be inactive, and its copy with it, so the copy is switched on
  // explicitly. Both activations have to follow the stripping.
  copy.SetActive(true);
  stand.SetActive(true);
  return stand;
}

// Returns an empty name when nothing is drawn to a screen. The turn is not part of the look: a
// different turn alone returns the existing picture. An entry whose variant has been destroyed no
// longer matches.
std::string VariantPictures::PictureOf(const SceneObject& variant, Quaternion turn) {
  if (!Screen::drawn()) return "";
  const size_t look = LookOf(variant);
  for (Made& made : _made) {
    if (made.variant.Get() != &variant) continue;
    // Recoloured since: drawn again into the same texture, so the old picture shows until then.
    if (made.look != look) {
      made.look = look;
      Draw(variant, turn, made.texture);
    }
    return made.texture;
  }
  // Counted across all instances, so two strips never share a texture name.
  static int s_textures = 0;
  const std::string texture = "VariantPicture/" + std::to_string(++s_textures);
  Draw(variant, turn, texture);
  _made.push_back({&variant, texture, look});
  _textures.push_back(texture);
  return texture;
}

void VariantPictures::Draw(const SceneObject& variant, Quaternion turn, const std::string& texture) {
  static int s_pictures = 0;
  // Finished pictures are dropped first, so the number given to DrawOnce counts only those still
  // alive: 0 for the first, 2 when two are pending.
  std::erase_if(_drawing, [](const Ref<ModelPicture>& p) { return !p.Get(); });
  const Vector3 at = PICTURE_ORIGIN + Vector3::right() * (PICTURE_SPACING * static_cast<float>(++s_pictures % 64));
  ModelPicture& picture = ModelPicture::Create(DisplayCopy(variant), texture, at, {turn, SIZE, BACKGROUND});
  picture.DrawOnce(static_cast<int>(_drawing.size()));
  _drawing.emplace_back(&picture);
}

// Hashes what the picture depends on: meshes, material values and which children are active.
// Material values are hashed by content, so an equal material in another instance does not by
// itself change the look. Meshes and textures count by address, so editing one in place goes
// unnoticed.
size_t VariantPictures::LookOf(const SceneObject& variant) {
  size_t h = 0;
  // Each step depends on the hash so far, so order counts as well as content. Names are mixed in
  // before their values, which lets two properties that swap values give a different look.
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  auto mixFloat = [&mix](float f) { mix(std::hash<float>{}(f)); };
  auto visit = [&](auto& self, const SceneObject& o) -> void {
    if (&o != &variant) mix(o.activeSelf());  // the copy shows the variant itself whether fitted or not
    if (const MeshRenderer* r = o.GetComponent<MeshRenderer>()) {
      mix(std::hash<const void*>{}(r->mesh.get()));
      if (const Material* m = r->sharedMaterial.get()) {
        mix(static_cast<size_t>(m->shader));
        for (const auto& [name, c] : m->colors()) {
          mix(std::hash<std::string>{}(name));
          for (float f : {c.r, c.g, c.b, c.a}) mixFloat(f);
        }
        for (const auto& [name, f] : m->floats()) {
          mix(std::hash<std::string>{}(name));
          mixFloat(f);
        }
        for (const auto& [name, t] : m->textures()) {
          mix(std::hash<std::string>{}(name));
          mix(std::hash<const void*>{}(t.get()));
        }
        for (const std::string& k : m->shaderKeywords()) mix(std::hash<std::string>{}(k));
      }
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, variant);
  return h;
}

}  // namespace fs
