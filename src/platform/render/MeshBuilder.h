// The pieces the procedural shapes are assembled with (shared by Mesh.cpp and MeshOperations.cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace fs::MeshFactory {

struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back(t);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
  }
  // Adds a triangle, turning it so that it faces `outward` with clockwise winding.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    auto& v = mesh->vertices;
    Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  // As Triangle, but leaves out a triangle without area (where a lathe profile meets the axis).
  void Face(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    auto& v = mesh->vertices;
    if (Vector3::Cross(v[b] - v[a], v[c] - v[a]).sqrMagnitude() < 1e-20f) return;
    Triangle(a, b, c, outward);
  }
  void FaceQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
    Face(a, b, c, outward);
    Face(a, c, d, outward);
  }
  std::shared_ptr<Mesh> Done(const char* name) {
    mesh->name = name;
    mesh->MarkChanged();
    return mesh;
  }
};

// Twice the signed area of the triangle abc (positive when counter-clockwise).
float Cross2(Vector2 a, Vector2 b, Vector2 c);
// Ear clipping of a counter-clockwise simple polygon: three indices per triangle.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly);

}  // namespace fs::MeshFactory
