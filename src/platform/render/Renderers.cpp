#include "platform/render/Renderers.h"

namespace fs {

Material& MeshRenderer::material() {
  if (!_ownsInstance) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    _ownsInstance = true;
  }
  return *sharedMaterial;
}

}  // namespace fs
