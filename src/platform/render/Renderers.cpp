/*
 * Turns what data configures on a renderer into the objects it draws with. On waking, a shape
 * becomes a mesh, a material asset a material and a sprite name a sprite, each only where code has
 * not already set one. The registrations give the type registry those configuring fields by name;
 * mesh, sharedMaterial and sprite are not among them.
 */
#include "platform/render/Renderers.h"

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Icons.h"
#include "platform/render/MeshCache.h"

namespace fs {

void MeshRenderer::Awake() {
  if (!mesh) try {
      mesh = MeshCache::Get(shape);
    } catch (const ArgumentException& e) {  // bad shape data: drawn as nothing, never a crash
      Debug::LogError("MeshRenderer on '" + name() + "': " + e.what());
    }
  if (!sharedMaterial)
    if (MaterialAsset* m = materialAsset.Get()) sharedMaterial = m->material();
}

Material& MeshRenderer::material() {
  if (!_ownsInstance) {
    // Pointing at a copy leaves other renderers on the old material. The flag makes later calls
    // return this same copy, until SetMaterial clears it.
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    _ownsInstance = true;
  }
  return *sharedMaterial;
}

FS_REGISTER_COMPONENT(MeshRenderer) {
  type.Field("shape", &MeshRenderer::shape)
      .Field("materialAsset", &MeshRenderer::materialAsset)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("seeThrough", &MeshRenderer::seeThrough);
}

void SpriteRenderer::Awake() {
  if (!sprite && !spriteName.empty())
    if (const Sprite* s = SpriteLibrary::Find(spriteName)) sprite = std::make_shared<const Sprite>(*s);
}

FS_REGISTER_COMPONENT(SpriteRenderer) {
  type.Field("spriteName", &SpriteRenderer::spriteName)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

FS_REGISTER_COMPONENT(Light) {
  type.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowCullingMask", &Light::shadowCullingMask);
}

}  // namespace fs
