// One mesh per distinct procedural shape: every renderer whose shape has the same parameters gets
// the same mesh, so identical parts (rail slots, cartridges, screws) are drawn in one instanced call.
// Shared meshes must not be edited in place; code that reshapes a mesh makes its own.
#pragma once

#include <memory>

#include "platform/render/MaterialAsset.h"

namespace fs {

class MeshCache {
 public:
  // The shape's mesh, built on first use and kept while anything holds it; nullptr for None.
  // Throws ArgumentException as MeshShape::Build does.
  static std::shared_ptr<Mesh> Get(const MeshShape& shape);
  static size_t LiveCount();  // distinct shapes whose mesh is still held
};

}  // namespace fs
