/*
 * Looks a shape up by its key in a table of weak pointers and builds a mesh when no live one is
 * found.
 */
#include "platform/render/MeshCache.h"

#include <string>
#include <unordered_map>

namespace fs {
namespace {
// Weak, so a mesh goes when its last renderer does; swept as the table grows.
std::unordered_map<std::string, std::weak_ptr<Mesh>>& Table() {
  static std::unordered_map<std::string, std::weak_ptr<Mesh>> table;
  return table;
}
size_t sweepAt = 256;
}  // namespace

std::shared_ptr<Mesh> MeshCache::Get(const MeshShape& shape) {
  if (shape.kind == MeshShapeKind::None) return nullptr;
  auto& table = Table();
  std::string key = shape.Key();
  if (auto it = table.find(key); it != table.end())
    if (auto mesh = it->second.lock()) return mesh;
  std::shared_ptr<Mesh> mesh = shape.Build();
  // Replaces an expired entry too; a Build that throws never gets here.
  table[key] = mesh;
  if (table.size() >= sweepAt) {
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
    // With 300 survivors the next sweep waits for 600 entries; with 40 it stays at 256.
    sweepAt = std::max<size_t>(256, table.size() * 2);
  }
  return mesh;
}

size_t MeshCache::LiveCount() {
  size_t n = 0;
  for (auto& [key, mesh] : Table()) n += mesh.expired() ? 0 : 1;
  return n;
}

}  // namespace fs
