/*
 * Makes procedural meshes and the basic operations on them: normals, bounds and appending. Each
 * shape writes vertices with explicit normals and UVs into a Builder, mostly through Grid for
 * curved or subdivided surfaces and Disc for flat caps, and gets its named mesh from Done. Faces
 * are passed along with the direction they should look, taken from those normals, so a shape's
 * normals also decide which side is its outside. Where surfaces meet at a hard edge they have
 * separate vertices. Triangulate cuts a flat outline into triangles.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/render/MeshBuilder.h"

namespace fs {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    Vector3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]], c = vertices[triangles[t + 2]];
    // Left unnormalised on purpose: its length is twice the triangle's area, so large triangles
    // weigh more in a shared vertex's normal. Legs of 2 and 2 add a vector of length 4, legs of 1
    // and 1 a vector of length 1.
    Vector3 n = Vector3::Cross(b - a, c - a);  // clockwise winding: outward in a left-handed world
    for (int k = 0; k < 3; ++k) normals[triangles[t + static_cast<size_t>(k)]] += n;
  }
  // Vertices shared between triangles come out smooth; an edge stays sharp where its faces have
  // their own vertices.
  for (auto& n : normals) n = n.normalized();
  MarkChanged();
}

Vector3 Mesh::boundsMin() const {
  if (vertices.empty()) return Vector3::zero();
  // Starts from a real vertex, not from zero, or a mesh lying wholly at x = 5 to 7 would report a
  // minimum of 0.
  Vector3 m = vertices[0];
  for (auto& v : vertices) m = Vector3::Min(m, v);
  return m;
}
Vector3 Mesh::boundsMax() const {
  if (vertices.empty()) return Vector3::zero();
  Vector3 m = vertices[0];
  for (auto& v : vertices) m = Vector3::Max(m, v);
  return m;
}

void Mesh::Append(const Mesh& other, Vector3 offset) {
  // Taken before any vertex is added, since it shifts the other mesh's indices: with 24 vertices
  // already here, its index 3 becomes 27.
  auto base = static_cast<uint32_t>(vertices.size());
  for (auto& v : other.vertices) vertices.push_back(v + offset);
  // Copied unchanged, as a move does not turn normals. Both meshes need one normal and one UV per
  // vertex, or the arrays fall out of step with the positions.
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uv.insert(uv.end(), other.uv.begin(), other.uv.end());
  for (auto i : other.triangles) triangles.push_back(base + i);
  MarkChanged();
}

namespace MeshFactory {
namespace {
constexpr float kTau = 6.28318530718f;

// A grid of vertices over (u, v) in 0..1 mapped by `pos`, with normals from `nrm`; quads face `outward(p)`.
template <class Pos, class Nrm>
void Grid(Builder& b, int nu, int nv, Pos pos, Nrm nrm, bool flip = false) {
  // Indices count from here, so several grids and discs can go into one builder.
  uint32_t start = static_cast<uint32_t>(b.mesh->vertices.size());
  // Both ends are included, giving (nu + 1) * (nv + 1) vertices. On a closed shape the first and
  // last columns share positions but have u = 0 and u = 1, so the texture does not run backwards
  // across the seam.
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(nu), v = static_cast<float>(j) / static_cast<float>(nv);
      b.Vertex(pos(u, v), nrm(u, v), {u, v});
    }
  // Rows are nu + 1 vertices long: with nu = 24, at(0, 1) is start + 25.
  auto at = [&](int i, int j) { return start + static_cast<uint32_t>(j * (nu + 1) + i); };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      uint32_t a = at(i, j), bb = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      // The normals of two opposite corners are added to get the cell's facing. If they cancel
      // out, a third corner's normal decides.
      Vector3 out = (b.mesh->normals[a] + b.mesh->normals[c]) * (flip ? -1.0f : 1.0f);
      if (out.sqrMagnitude() == 0) out = b.mesh->normals[bb];
      b.Quad(a, bb, c, d, out);
    }
}

// A flat ring, or a full disc when innerRadius is 0. Vertices go in pairs, outer then inner, so
// segment 1 uses start + 2 and + 3 with start + 4 and + 5 of the next pair. UVs map the disc into
// the unit square: with radii 0.5 and 0.4, the inner vertex at angle 0 has u = 0.5 + 0.5 * 0.8 =
// 0.9.
void Disc(Builder& b, float radius, float y, int segments, Vector3 normal, float innerRadius = 0) {
  uint32_t start = static_cast<uint32_t>(b.mesh->vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    b.Vertex({c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    b.Vertex({c * innerRadius, y, s * innerRadius}, normal,
             {0.5f + 0.5f * c * innerRadius / radius, 0.5f + 0.5f * s * innerRadius / radius});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t o0 = start + static_cast<uint32_t>(2 * i), i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    // In a full disc the inner vertices all lie at the centre, so a quad would have one side of no
    // length; a single triangle covers the segment.
    if (innerRadius > 0)
      b.Quad(o0, o1, i1, i0, normal);
    else
      b.Triangle(o0, o1, i0, normal);
  }
}
}  // namespace

std::shared_ptr<Mesh> Box(Vector3 s) {
  Builder b;
  Vector3 h = s * 0.5f;
  struct Face {
    Vector3 n, u, v;
  } faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
               {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  // Four vertices per face, 24 in all, keep the edges sharp. For size (2, 1, 1) the +X face has
  // its centre at (1, 0, 0) and its first corner at (1, -0.5, -0.5).
  for (auto& f : faces) {
    Vector3 c = Vector3::Scale(f.n, h), du = Vector3::Scale(f.u, h), dv = Vector3::Scale(f.v, h);
    uint32_t a = b.Vertex(c - du - dv, f.n, {0, 0}), bb = b.Vertex(c + du - dv, f.n, {1, 0}),
             cc = b.Vertex(c + du + dv, f.n, {1, 1}), d = b.Vertex(c - du + dv, f.n, {0, 1});
    b.Quad(a, bb, cc, d, f.n);
  }
  return b.Done("Box");
}

std::shared_ptr<Mesh> RoundedBox(Vector3 s, float radius, int segments) {
  // A radius above half the shortest side would turn the inner box inside out.
  radius = std::clamp(radius, 0.0f, std::min({s.x, s.y, s.z}) * 0.5f);
  // With no radius the inner box would fill the whole box and the offset from it would be zero,
  // leaving no direction to normalise.
  if (radius <= 0) return Box(s);
  // Each face of a subdivided cube, pushed onto the rounded shape: a point is clamped to the inner box
  // and moved out by the radius along the offset.
  Builder b;
  Vector3 inner = s * 0.5f - Vector3::one() * radius;
  segments = std::max(1, segments);
  // `segments` cells for the rounding at each end plus one for the flat middle: 4 segments give 9
  // cells a side.
  const int n = segments * 2 + 1;
  struct Face {
    Vector3 n, u, v;
  } faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
               {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  Vector3 h = s * 0.5f;
  for (auto& f : faces) {
    auto onCube = [&](float u, float v) {
      return Vector3::Scale(f.n, h) + Vector3::Scale(f.u, h) * (2 * u - 1) + Vector3::Scale(f.v, h) * (2 * v - 1);
    };
    // For a cube of side 2 with radius 0.5, the inner box reaches 0.5. The face centre (1, 0, 0)
    // stays where it is, while the corner (1, 1, 1) is drawn in to about 0.79 on each axis.
    auto shape = [&](float u, float v) {
      Vector3 p = onCube(u, v);
      Vector3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y), std::clamp(p.z, -inner.z, inner.z)};
      Vector3 d = (p - c).normalized();
      return c + d * radius;
    };
    auto normal = [&](float u, float v) {
      Vector3 p = onCube(u, v);
      Vector3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y), std::clamp(p.z, -inner.z, inner.z)};
      return (p - c).normalized();
    };
    // Grid lines cluster in the rounded bands along the edges; the flat middle is one cell.
    auto band = [&](float t, float half) {
      float r = radius / (2 * half);  // the band's share of the face
      // Recovers the grid line's index from its even position t = k / n; rounding absorbs the
      // float error.
      int k = static_cast<int>(std::lround(t * static_cast<float>(n)));
      if (k <= segments) return r * static_cast<float>(k) / static_cast<float>(segments);
      return 1 - r * static_cast<float>(n - k) / static_cast<float>(segments);
    };
    // Half the face's extent along its own axes; fabs is needed because some of those axes point
    // the negative way.
    float hu = std::fabs(Vector3::Dot(f.u, h)), hv = std::fabs(Vector3::Dot(f.v, h));
    // Marks where this face's vertices begin, so the UV pass below leaves the earlier faces,
    // already remapped, alone.
    size_t first = b.mesh->vertices.size();
    Grid(b, n, n, [&](float u, float v) { return shape(band(u, hu), band(v, hv)); },
         [&](float u, float v) { return normal(band(u, hu), band(v, hv)); });
    // UVs follow the surface, as the positions do, so textures keep their scale across the face.
    for (size_t i = first; i < b.mesh->uv.size(); ++i) b.mesh->uv[i] = {band(b.mesh->uv[i].x, hu), band(b.mesh->uv[i].y, hv)};
  }
  return b.Done("RoundedBox");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b;
  float h = height * 0.5f;
  Grid(b, segments, 1,
       [&](float u, float v) { return Vector3{std::cos(u * kTau) * radius, -h + v * height, std::sin(u * kTau) * radius}; },
       [&](float u, float) { return Vector3{std::cos(u * kTau), 0, std::sin(u * kTau)}; });
  // The caps have their own rim vertices with vertical normals, which keeps the rim sharp against
  // the wall.
  Disc(b, radius, h, segments, Vector3::up());
  Disc(b, radius, -h, segments, Vector3::down());
  return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Tube(float outer, float inner, float height, int segments) {
  // Written as a negated range so that a NaN radius is refused as well.
  if (!(inner >= 0 && inner < outer)) throw ArgumentException("A tube's inner radius must be below its outer radius");
  Builder b;
  float h = height * 0.5f;
  Grid(b, segments, 1,
       [&](float u, float v) { return Vector3{std::cos(u * kTau) * outer, -h + v * height, std::sin(u * kTau) * outer}; },
       [&](float u, float) { return Vector3{std::cos(u * kTau), 0, std::sin(u * kTau)}; });
  // The inner wall's normals point at the axis, which also makes its quads face into the bore.
  Grid(b, segments, 1,
       [&](float u, float v) { return Vector3{std::cos(u * kTau) * inner, -h + v * height, std::sin(u * kTau) * inner}; },
       [&](float u, float) { return Vector3{-std::cos(u * kTau), 0, -std::sin(u * kTau)}; });
  Disc(b, outer, h, segments, Vector3::up(), inner);
  Disc(b, outer, -h, segments, Vector3::down(), inner);
  return b.Done("Tube");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  Builder b;
  auto dir = [&](float u, float v) {
    // v runs from pole to pole: 0 is -90 degrees, 0.5 the equator and 1 is +90 degrees. On a unit
    // sphere the direction is both position and normal.
    float theta = u * kTau, phi = (v - 0.5f) * kTau * 0.5f;
    return Vector3{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
  };
  Grid(b, segments, rings, [&](float u, float v) { return dir(u, v) * radius; }, dir);
  return b.Done("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
  Builder b;
  // `height` includes the caps: height 2 with radius 0.5 gives a body from -0.5 to 0.5 and tips at
  // -1 and 1. When the height is below twice the radius the body shrinks to nothing and a sphere
  // remains.
  float half = std::max(0.0f, height * 0.5f - radius);
  auto dir = [&](float u, float v) {
    float theta = u * kTau, phi = (v - 0.5f) * kTau * 0.5f;
    return Vector3{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
  };
  // Lower cap, body, upper cap: v of the caps spans half the sphere each.
  Grid(b, segments, rings, [&](float u, float v) { return dir(u, v * 0.5f) * radius - Vector3{0, half, 0}; },
       [&](float u, float v) { return dir(u, v * 0.5f); });
  Grid(b, segments, 1,
       [&](float u, float v) { return Vector3{std::cos(u * kTau) * radius, -half + v * 2 * half, std::sin(u * kTau) * radius}; },
       [&](float u, float) { return Vector3{std::cos(u * kTau), 0, std::sin(u * kTau)}; });
  Grid(b, segments, rings, [&](float u, float v) { return dir(u, 0.5f + v * 0.5f) * radius + Vector3{0, half, 0}; },
       [&](float u, float v) { return dir(u, 0.5f + v * 0.5f); });
  return b.Done("Capsule");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
  Builder b;
  int n = std::max(1, subdivisions);
  Grid(b, n, n, [&](float u, float v) { return Vector3{(u - 0.5f) * width, 0, (v - 0.5f) * depth}; },
       [](float, float) { return Vector3::up(); });
  return b.Done("Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  Builder b;
  // Faces -Z, towards a viewer who looks along +Z.
  Vector3 n = Vector3::back();
  uint32_t a = b.Vertex({-width / 2, -height / 2, 0}, n, {0, 0}), bb = b.Vertex({width / 2, -height / 2, 0}, n, {1, 0}),
           c = b.Vertex({width / 2, height / 2, 0}, n, {1, 1}), d = b.Vertex({-width / 2, height / 2, 0}, n, {0, 1});
  b.Quad(a, bb, c, d, n);
  return b.Done("Quad");
}

// Twice the signed area of the triangle: positive when a, b, c turn counterclockwise with y up.
// (0,0), (1,0), (0,1) gives 1.
float Cross2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

namespace {
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Needs a counterclockwise triangle. Points on an edge count as inside, so an ear that touches
  // another corner is not cut.
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}
}  // namespace
// Ear clipping: repeatedly cuts off a convex corner that holds no other point. The outline must be
// counterclockwise, and the result indexes into it. A square gives (3, 0, 1) and then (1, 2, 3); a
// simple polygon of n points gives n - 2 triangles.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly) {
  std::vector<uint32_t> idx(poly.size()), out;
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      // Zero is skipped too, as a corner on a straight line would give a triangle without area.
      if (Cross2(poly[a], poly[b], poly[c]) <= 0) continue;  // reflex corner
      bool inside = false;
      for (uint32_t k : idx)
        if (k != a && k != b && k != c && InTriangle(poly[k], poly[a], poly[b], poly[c])) {
          inside = true;
          break;
        }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // No ear was found, as can happen with a crossing outline; the triangles cut so far are
    // returned, fewer than n - 2.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// The flat-edged case of the bevelled extrusion (which checks the outline).
std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float depth) {
  // A bevel of 0 with 0 steps leaves the front and back edges square.
  auto mesh = BevelExtrude(outline, depth, 0, 0);
  mesh->name = "Extrude";
  return mesh;
}

}  // namespace MeshFactory
}  // namespace fs
