#include "platform/render/MeshLod.h"

#include <meshoptimizer.h>

namespace fs {

std::vector<MeshLod> BuildLods(const Mesh& mesh, std::vector<uint32_t>& indices) {
  indices = mesh.triangles;
  std::vector<MeshLod> lods{{0, static_cast<uint32_t>(indices.size()), 0}};
  if (mesh.vertices.empty() || mesh.triangles.size() < 3 * 48) return lods;  // small meshes stay whole
  const float* positions = &mesh.vertices[0].x;
  const size_t stride = sizeof(Vector3), count = mesh.vertices.size();
  const float scale = meshopt_simplifyScale(positions, count, stride);
  std::vector<uint32_t> source = mesh.triangles, level(source.size());
  while (source.size() >= 3 * 48 && lods.size() < 5) {
    size_t target = source.size() / 2 / 3 * 3;
    float error = 0;
    // Relative error allowed: generous, since the choice per draw keeps it under a pixel.
    size_t made = meshopt_simplify(level.data(), source.data(), source.size(), positions, count, stride, target, 0.2f, 0,
                                   &error);
    if (made == 0 || made > source.size() * 9 / 10) break;  // seams or flat shading stop it: keep what we have
    // Errors add up: each level is simplified from the one before.
    lods.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(made), lods.back().error + error * scale});
    indices.insert(indices.end(), level.begin(), level.begin() + static_cast<std::ptrdiff_t>(made));
    source.assign(level.begin(), level.begin() + static_cast<std::ptrdiff_t>(made));
  }
  return lods;
}

size_t ChooseLod(const std::vector<MeshLod>& lods, float pixelsPerUnit, float maxPixels) {
  size_t chosen = 0;
  for (size_t i = 1; i < lods.size(); ++i)
    if (lods[i].error * pixelsPerUnit <= maxPixels) chosen = i;
  return chosen;
}

}  // namespace fs
