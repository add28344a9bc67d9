// What gets drawn: mesh renderers, sprite renderers and the scene's directional light (which casts
// the one shadow map).
// Enabled renderers in active objects register themselves, so a frame's draw list costs nothing to find.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"

namespace fs {

class MeshRenderer : public Component {
  FS_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  // A copy shares the mesh and material; an instance material is made again when the copy asks.
  MeshRenderer(const MeshRenderer& o)
      : Component(o),
        mesh(o.mesh),
        sharedMaterial(o.sharedMaterial),
        shape(o.shape),
        materialAsset(o.materialAsset),
        castShadows(o.castShadows),
        receiveShadows(o.receiveShadows),
        seeThrough(o.seeThrough) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  // As data configures it: a procedural shape and a material asset, used when mesh / material are unset.
  MeshShape shape;
  Ref<MaterialAsset> materialAsset;
  bool castShadows = true;
  bool receiveShadows = true;
  // Drawn as a faint outline that shows the parts inside (an x-ray of a receiver or a magazine).
  bool seeThrough = false;

  // This renderer's own copy of its material, made on first use (changes affect only this renderer).
  Material& material();
  void SetMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    _ownsInstance = false;
  }

  static const std::vector<MeshRenderer*>& all() { return s_all; }

 protected:
  void Awake() override;
  void OnEnable() override { s_all.push_back(this); }
  void OnDisable() override { std::erase(s_all, this); }

 private:
  bool _ownsInstance = false;
  static inline std::vector<MeshRenderer*> s_all;
};

class SpriteRenderer : public Component {
  FS_COMPONENT(SpriteRenderer)

 public:
  std::shared_ptr<const Sprite> sprite;
  std::string spriteName;  // as data configures it: a sprite-library name, used when sprite is unset
  Color color = Color::white();
  bool flipX = false, flipY = false;

  static const std::vector<SpriteRenderer*>& all() { return s_all; }

 protected:
  void Awake() override;
  void OnEnable() override { s_all.push_back(this); }
  void OnDisable() override { std::erase(s_all, this); }

 private:
  static inline std::vector<SpriteRenderer*> s_all;
};

// The directional light; its forward is the direction the light travels.
class Light : public Component {
  FS_COMPONENT(Light)

 public:
  Color color = Color::white();
  float intensity = 1.0f;
  bool shadows = true;
  uint32_t shadowCullingMask = 0xFFFFFFFFu;  // bit i: objects on layer i cast shadows

  static Light* main() { return s_all.empty() ? nullptr : s_all.front(); }

 protected:
  void OnEnable() override { s_all.push_back(this); }
  void OnDisable() override { std::erase(s_all, this); }

 private:
  static inline std::vector<Light*> s_all;
};

}  // namespace fs
