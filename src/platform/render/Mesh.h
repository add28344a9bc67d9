// Triangle meshes and the procedural shapes every model of the game is built from.
// Shapes are centred on the origin, sized in scene units, with outward normals and 0...1 UVs;
// triangles wind clockwise seen from outside (the left-handed convention).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace fs {

class Mesh : public Object {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;  // three indices per triangle

  // Bumped by every change, so a backend re-uploads only what changed.
  uint64_t version() const { return _version; }
  void MarkChanged() { ++_version; }
  void RecalculateNormals();  // smooth normals from the triangles
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;
  // Appends another mesh moved by `offset` (to weld simple shapes into one).
  void Append(const Mesh& other, Vector3 offset = Vector3::zero());

 private:
  uint64_t _version = 1;
};

namespace MeshFactory {
std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 2);
// Along Y, from -height/2 to +height/2.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
// A hollow cylinder along Y (a barrel, a magazine tube).
std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 12);
// Along Y; total height includes both caps.
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int rings = 6);
// In the XZ plane facing +Y.
std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1);
// In the XY plane facing -Z (towards a default camera).
std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
// A 2D outline in the XY plane (simple polygon, either orientation) extruded along Z by `depth`, flat-edged.
std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float depth);

// The modelling operations hard-surface parts are made of (MeshOperations.cpp). Bad input (too few
// points, a self-crossing outline, a profile across the axis) throws ArgumentException.

// Extrude with the front and back edges rounded over `bevel` (clamped to half the depth) in
// `segments` steps; the outline may be concave but must be simple (either orientation). Corners
// sharper than 35 degrees keep a hard edge, gentler ones are smoothed.
std::shared_ptr<Mesh> BevelExtrude(const std::vector<Vector2>& outline, float depth, float bevel, int segments = 3);
// A closed profile in the (radius, y) half-plane turned about Y through `sweepDegrees` (a lathe).
// Points with radius 0 lie on the axis and edges along the axis are left out, so a profile that
// starts and ends on the axis makes a solid and one that does not makes a hollow (a bore).
// A partial sweep is closed by the profile at both ends.
std::shared_ptr<Mesh> Revolve(const std::vector<Vector2>& profile, float sweepDegrees = 360, int segments = 24);
}  // namespace MeshFactory

namespace MeshOps {
// `count` copies of the mesh, `step` apart, centred on where the mesh was (rail slots, serrations).
std::shared_ptr<Mesh> Array(const Mesh& mesh, int count, Vector3 step);
// The mesh and its reflection across the X = 0 plane (the other side of a symmetric part).
std::shared_ptr<Mesh> MirrorX(const Mesh& mesh);
// The mesh moved by `offset`.
std::shared_ptr<Mesh> Translate(const Mesh& mesh, Vector3 offset);
}  // namespace MeshOps

}  // namespace fs
