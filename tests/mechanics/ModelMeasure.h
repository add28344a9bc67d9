// Measuring a built model: where its drawn meshes reach, and finding its parts by path.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/render/Renderers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fs::testing {

struct Box3 {
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 hi = -lo;
  Vector3 size() const { return hi - lo; }
};

// The world-space bounds of every mesh drawn under `root` (each mesh's box corners, transformed).
inline Box3 DrawnBounds(const SceneObject& root) {
  Box3 b;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh) continue;
    Vector3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
    for (int c = 0; c < 8; ++c) {
      Vector3 p = r->transform().TransformPoint({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
      b.lo = Vector3::Min(b.lo, p);
      b.hi = Vector3::Max(b.hi, p);
    }
  }
  return b;
}

inline const SceneObject& Child(const SceneObject& root, const char* path) {
  Transform* t = root.transform().Find(path);
  if (!t) throw std::runtime_error(std::string("no ") + path);
  return t->sceneObject();
}

}  // namespace fs::testing
