// Levels of detail: coarser index lists of the same vertices (meshoptimizer's simplifier), each
// with the geometric error it brings, and the choice of the coarsest one whose error stays under a
// pixel where the object is drawn. Software GL shades every vertex on one thread, so far and small
// parts draw with a fraction of their triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace fs {

struct MeshLod {
  uint32_t firstIndex = 0, indexCount = 0;
  float error = 0;  // the largest deviation from the full mesh, in the mesh's own units
};

// Level 0 is the full mesh; each further level has about half the triangles of the one before,
// while the simplifier finds such a level. `indices` receives every level's indices in order.
std::vector<MeshLod> BuildLods(const Mesh& mesh, std::vector<uint32_t>& indices);
// The coarsest level whose error covers at most `maxPixels` when one mesh unit spans
// `pixelsPerUnit` pixels on screen.
size_t ChooseLod(const std::vector<MeshLod>& lods, float pixelsPerUnit, float maxPixels);

}  // namespace fs
