// The modelling operations: bevelled extrusion, revolution (lathe), array and mirror.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Errors.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace fs {
namespace MeshFactory {
namespace {
constexpr float kDegToRad = 0.0174532925f;
// Neighbouring faces meeting at less than this angle share smoothed normals; sharper corners stay hard.
const float kCreaseCos = std::cos(35 * kDegToRad);
// Bounds on counts from data, so a slip of the keyboard cannot ask for a billion triangles.
constexpr int kMaxSegments = 256;
constexpr int kMaxArrayCount = 1024;

// Shoelace sum, positive for a counter-clockwise polygon: the unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and halves to 1. CleanPolygon reads the orientation from the sign.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Each d tells on which side of one segment an end of the other lies. For (0,0)-(2,2) against
// (0,2)-(2,0) they are -4, 4, 4 and -4: opposite signs in both pairs, so the segments cross. Ends
// that lie on the other segment give a zero and are left to onSegment.
bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](Vector2 p, Vector2 q, Vector2 r, float cross) {  // r on pq, given collinear
    // Once r is on the line through p and q, lying inside their bounding box is enough to place it
    // between them.
    return std::fabs(cross) < 1e-12f && r.x >= std::min(p.x, q.x) && r.x <= std::max(p.x, q.x) &&
           r.y >= std::min(p.y, q.y) && r.y <= std::max(p.y, q.y);
  };
  return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) || onSegment(a, b, d, d4);
}

// The first pair of edges of a closed polygon that touch other than at a shared corner.
std::optional<std::pair<size_t, size_t>> FirstCrossing(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // The last edge ends where edge 0 starts, so that pair counts as neighbours as well.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return std::pair{i, j};
    }
  return std::nullopt;
}

// The polygon without repeated or collinear points, counter-clockwise; refuses fewer than three
// corners, no area or edges that cross. `what` names the input in the messages.
std::vector<Vector2> CleanPolygon(const std::vector<Vector2>& in, const std::string& what) {
  if (in.size() < 3) throw ArgumentException(what + " needs at least three points");
  std::vector<Vector2> p;
  for (const Vector2& v : in)
    if (p.empty() || Vector2::Distance(p.back(), v) > 1e-6f) p.push_back(v);
  while (p.size() > 1 && Vector2::Distance(p.back(), p.front()) <= 1e-6f) p.pop_back();
  // Removing a point gives its neighbours a new edge, which may make them collinear in turn, so
  // the scan starts over after each removal until one pass removes nothing.
  for (bool removed = true; removed && p.size() >= 3;) {
    removed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      // Dividing by the squared distance from a to c makes the straightness test independent of
      // the polygon's size.
      float scale = std::max(1e-12f, (c - a).sqrMagnitude());
      // For (0,0), (1,0), (2,0) the cross product is 0 and the dot product 1, so the middle point
      // goes. Where the outline doubles back, as in (0,0), (2,0), (1,0), the dot product is
      // negative and the point stays for the checks below.
      if (std::fabs(Cross2(a, b, c)) / scale < 1e-6f && Vector2::Dot(b - a, c - b) > 0) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        break;
      }
    }
  }
  if (p.size() < 3) throw ArgumentException(what + " encloses no area");
  // The edge numbers in the message count from 0 in the cleaned polygon, so they can differ from
  // the caller's where points were dropped.
  if (auto crossing = FirstCrossing(p))
    throw ArgumentException(what + " crosses itself (edges " + std::to_string(crossing->first) + " and " +
                            std::to_string(crossing->second) + ")");
  if (std::fabs(SignedArea(p)) < 1e-12f) throw ArgumentException(what + " encloses no area");
  // EdgeNormal and Triangulate both depend on the counter-clockwise order set here.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

// Turns the edge direction a quarter clockwise: the bottom edge of a square runs along (1, 0) and
// gets (0, -1), away from the inside.
Vector2 EdgeNormal(Vector2 a, Vector2 b) {  // outward for a counter-clockwise polygon
  Vector2 e = b - a;
  return Vector2{e.y, -e.x}.normalized();
}

// The normals at both ends of edge i of a counter-clockwise polygon: smoothed with the neighbour
// across a gentle corner, the edge's own across a sharp one. `hard(i)` forces edge i's corners hard.
template <class Hard>
std::pair<Vector2, Vector2> EndNormals(const std::vector<Vector2>& p, size_t i, Hard hard) {
  const size_t n = p.size();
  size_t prev = (i + n - 1) % n, next = (i + 1) % n;
  Vector2 here = EdgeNormal(p[i], p[next]);
  Vector2 before = EdgeNormal(p[prev], p[i]), after = EdgeNormal(p[next], p[(next + 1) % n]);
  // The two edges at a corner add the same pair of normals, so both arrive at the same smoothed
  // one and no crease shows. A 24-sided circle turns 15 degrees at a corner and is smoothed; a
  // square turns 90 and stays hard.
  auto blend = [&](Vector2 other, size_t otherEdge) {
    if (hard(i) || hard(otherEdge) || Vector2::Dot(here, other) < kCreaseCos) return here;
    return (here + other).normalized();
  };
  return {blend(before, prev), blend(after, next)};
}

// The lower limit on the divisor keeps an outline with no width or height from dividing by zero.
Vector2 BoundsUv(Vector2 p, Vector2 lo, Vector2 hi) {
  return {(p.x - lo.x) / std::max(1e-6f, hi.x - lo.x), (p.y - lo.y) / std::max(1e-6f, hi.y - lo.y)};
}
std::pair<Vector2, Vector2> Bounds(const std::vector<Vector2>& p) {
  Vector2 lo = p[0], hi = p[0];
  for (auto& v : p) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
  return {lo, hi};
}
}  // namespace

// Builds one strip of wall per outline edge, running through the rings of the bevel profile from
// back to front, then two flat caps. Strips share no vertices, so a sharp corner can hold a
// different normal on either side.
std::shared_ptr<Mesh> BevelExtrude(const std::vector<Vector2>& outline, float depth, float bevel, int segments) {
  // Written as a negation so that NaN is refused too.
  if (!(depth > 0)) throw ArgumentException("An extrusion needs a positive depth");
  std::vector<Vector2> poly = CleanPolygon(outline, "An outline");
  const size_t n = poly.size();
  float r = std::clamp(bevel, 0.0f, depth * 0.5f);
  // Without a bevel s is 0, and each ring loop below adds a single ring: just the back and front
  // edges of a straight wall.
  int s = r > 0 ? std::clamp(segments, 1, kMaxSegments) : 0;

  // Each corner moves inward along its mitre as the bevel rounds over (limited at needle corners).
  std::vector<Vector2> inward(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = EdgeNormal(poly[(i + n - 1) % n], poly[i]), b = EdgeNormal(poly[i], poly[(i + 1) % n]);
    Vector2 mitre = (a + b).normalized();
    if (mitre.sqrMagnitude() < 0.5f) mitre = b;
    // Stretches the mitre so that both edges move in by the full inset. At a square corner the dot
    // product is 0.707 and the vector 1.414 long, so an inset of 1 shifts either edge by 1. The
    // floor of 0.25 limits the length to 4.
    float along = std::max(0.25f, Vector2::Dot(mitre, b));
    inward[i] = mitre * (-1 / along);
  }

  if (r > 0) {  // the caps are the outline moved in by the bevel: they must stay the same way round
    std::vector<Vector2> cap(n);
    for (size_t i = 0; i < n; ++i) cap[i] = poly[i] + inward[i] * r;
    if (SignedArea(cap) <= 0 || FirstCrossing(cap))
      throw ArgumentException("A bevel of " + std::to_string(r) + " is too wide for this outline (its caps would turn inside out)");
  }

  // The profile across the thickness, back cap to front cap: inset, z, the normal's side and z parts.
  struct Ring {
    // v is the distance along the profile from the back cap, divided by the whole length later to
    // give the texture coordinate.
    float inset, z, side, front, v;
  };
  std::vector<Ring> rings;
  // h is half the straight part of the wall. A depth of 10 with a bevel of 2 gives h = 3, quarter
  // arcs of about 3.14 and a length of about 12.28.
  float h = depth * 0.5f - r, quarter = r * 1.57079633f, length = 2 * quarter + 2 * h;
  // Runs from the back cap's rim (t at 90 degrees, inset r, normal along -Z) out to the wall (t =
  // 0, no inset, normal sideways). The next loop mirrors it to the front, and the gap between the
  // loops is the straight wall.
  for (int k = s; k >= 0; --k) {
    float t = s ? 1.57079633f * static_cast<float>(k) / static_cast<float>(s) : 0;
    rings.push_back({r * (1 - std::cos(t)), -h - r * std::sin(t), std::cos(t), -std::sin(t), quarter * (1 - t / 1.57079633f)});
  }
  for (int k = 0; k <= s; ++k) {
    float t = s ? 1.57079633f * static_cast<float>(k) / static_cast<float>(s) : 0;
    rings.push_back({r * (1 - std::cos(t)), h + r * std::sin(t), std::cos(t), std::sin(t), quarter + 2 * h + r * t});
  }

  Builder b;
  float perimeter = 0;
  for (size_t i = 0; i < n; ++i) perimeter += Vector2::Distance(poly[i], poly[(i + 1) % n]);
  float run = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    auto [n0, n1] = EndNormals(poly, i, [](size_t) { return false; });
    float u0 = run / perimeter;
    run += Vector2::Distance(poly[i], poly[j]);
    float u1 = run / perimeter;
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    // Ring k puts its start vertex at first + 2k and its end vertex right after; the index
    // arithmetic below relies on this order.
    for (const Ring& g : rings) {
      for (int end = 0; end < 2; ++end) {
        size_t at = end ? j : i;
        Vector2 sideN = end ? n1 : n0;
        Vector2 p = poly[at] + inward[at] * g.inset;
        b.Vertex({p.x, p.y, g.z}, Vector3{sideN.x * g.side, sideN.y * g.side, g.front}.normalized(),
                 {end ? u1 : u0, length > 0 ? g.v / length : 0});
      }
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
      uint32_t a = first + static_cast<uint32_t>(2 * k), c = a + 2;
      auto& nm = b.mesh->normals;
      // The sum of the four corner normals serves as the outward direction for the winding. When
      // the bevel takes half the depth, the two middle rings coincide and FaceQuad leaves that
      // empty quad out.
      b.FaceQuad(a, a + 1, c + 1, c, nm[a] + nm[a + 1] + nm[c] + nm[c + 1]);
    }
  }
  auto [lo, hi] = Bounds(poly);
  // The inset caps keep the outline's points in the same order, so one triangulation serves both;
  // Builder turns the winding to suit each side.
  std::vector<uint32_t> tris = Triangulate(poly);
  for (float side : {-1.0f, 1.0f}) {
    Vector3 normal{0, 0, side};
    uint32_t start = static_cast<uint32_t>(b.mesh->vertices.size());
    for (size_t i = 0; i < n; ++i) {
      // The full inset puts the cap's rim exactly on the outermost ring. The vertices are new ones
      // because the cap needs its own flat normal.
      Vector2 p = poly[i] + inward[i] * r;
      b.Vertex({p.x, p.y, side * depth * 0.5f}, normal, BoundsUv(poly[i], lo, hi));
    }
    for (size_t t = 0; t + 2 < tris.size(); t += 3) b.Face(start + tris[t], start + tris[t + 1], start + tris[t + 2], normal);
  }
  return b.Done("BevelExtrude");
}

std::shared_ptr<Mesh> Revolve(const std::vector<Vector2>& profile, float sweepDegrees, int segments) {
  if (!(sweepDegrees > 0 && sweepDegrees <= 360)) throw ArgumentException("A revolve's sweep must be above 0 and at most 360 degrees");
  for (const Vector2& p : profile)
    if (p.x < 0) throw ArgumentException("A revolve profile must keep to radius 0 or more (it crosses the axis)");
  std::vector<Vector2> poly = CleanPolygon(profile, "A revolve profile");
  const size_t n = poly.size();
  segments = std::clamp(segments, 3, kMaxSegments);
  const bool full = sweepDegrees >= 360;
  const float sweep = sweepDegrees * kDegToRad;
  // Also passed to EndNormals as the hard test, so a face that reaches the axis is not smoothed
  // with the undrawn edge lying along it.
  auto onAxis = [&](size_t e) { return poly[e].x < 1e-7f && poly[(e + 1) % n].x < 1e-7f; };

  Builder b;
  float length = 0;
  // Only drawn edges count, so v runs from 0 to 1 over the visible surface.
  for (size_t e = 0; e < n; ++e)
    if (!onAxis(e)) length += Vector2::Distance(poly[e], poly[(e + 1) % n]);
  float run = 0;
  for (size_t e = 0; e < n; ++e) {
    if (onAxis(e)) continue;
    size_t f = (e + 1) % n;
    auto [n0, n1] = EndNormals(poly, e, onAxis);
    float v0 = run / length;
    run += Vector2::Distance(poly[e], poly[f]);
    float v1 = run / length;
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    // One column more than there are segments: even in a full turn the last column repeats the
    // first position, but with u = 1 instead of 0, so the texture does not run backwards across
    // the seam.
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(u * sweep), sn = std::sin(u * sweep);
      if (full && j == segments) c = 1, sn = 0;  // the seam meets exactly
      for (int end = 0; end < 2; ++end) {
        Vector2 p = end ? poly[f] : poly[e], nn = end ? n1 : n0;
        b.Vertex({p.x * c, p.y, p.x * sn}, Vector3{nn.x * c, nn.y, nn.x * sn}.normalized(), {u, end ? v1 : v0});
      }
    }
    for (int j = 0; j < segments; ++j) {
      uint32_t a = first + static_cast<uint32_t>(2 * j), c = a + 2;
      auto& nm = b.mesh->normals;
      // Where an edge ends on the axis, neighbouring columns meet in one point there; FaceQuad
      // drops the empty half and leaves a single triangle.
      b.FaceQuad(a, a + 1, c + 1, c, nm[a] + nm[a + 1] + nm[c] + nm[c + 1]);
    }
  }
  if (!full) {  // the profile itself closes both ends of a partial sweep
    auto [lo, hi] = Bounds(poly);
    std::vector<uint32_t> tris = Triangulate(poly);
    for (float angle : {0.0f, sweep}) {
      float c = std::cos(angle), sn = std::sin(angle);
      // The sweep turns from +X towards +Z, so the starting end faces back along -Z and the far
      // end faces onward: at 90 degrees its normal is (-1, 0, 0).
      Vector3 normal = angle == 0 ? Vector3{0, 0, -1} : Vector3{-sn, 0, c};
      uint32_t start = static_cast<uint32_t>(b.mesh->vertices.size());
      for (const Vector2& p : poly) b.Vertex({p.x * c, p.y, p.x * sn}, normal, BoundsUv(p, lo, hi));
      for (size_t t = 0; t + 2 < tris.size(); t += 3) b.Face(start + tris[t], start + tris[t + 1], start + tris[t + 2], normal);
    }
  }
  return b.Done("Revolve");
}
}  // namespace MeshFactory

namespace MeshOps {
std::shared_ptr<Mesh> Translate(const Mesh& mesh, Vector3 offset) {
  auto out = std::make_shared<Mesh>();
  out->name = mesh.name;
  out->Append(mesh, offset);
  return out;
}

std::shared_ptr<Mesh> Array(const Mesh& mesh, int count, Vector3 step) {
  if (count < 1 || count > MeshFactory::kMaxArrayCount)
    throw ArgumentException("An array needs a count from 1 to " + std::to_string(MeshFactory::kMaxArrayCount));
  auto out = std::make_shared<Mesh>();
  out->name = mesh.name + " array";
  // Centres the row: four copies sit at -1.5, -0.5, 0.5 and 1.5 steps, and a single copy stays in
  // place.
  float middle = static_cast<float>(count - 1) * 0.5f;
  for (int i = 0; i < count; ++i) out->Append(mesh, step * (static_cast<float>(i) - middle));
  return out;
}

std::shared_ptr<Mesh> MirrorX(const Mesh& mesh) {
  auto out = Translate(mesh, Vector3::zero());
  out->name = mesh.name + " mirrored";
  // Reflected vertices follow the copied ones, so their indices are the source's shifted by this
  // count.
  auto base = static_cast<uint32_t>(out->vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // Absent normals or UVs are filled with zeros, so the reflected half adds equally many entries
    // to the three arrays.
    Vector3 p = mesh.vertices[i], nn = i < mesh.normals.size() ? mesh.normals[i] : Vector3::zero();
    out->vertices.push_back({-p.x, p.y, p.z});
    out->normals.push_back({-nn.x, nn.y, nn.z});
    out->uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vector2{0, 0});
  }
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)  // a reflection turns the winding over
    out->triangles.insert(out->triangles.end(), {base + mesh.triangles[t], base + mesh.triangles[t + 2], base + mesh.triangles[t + 1]});
  // The arrays were filled directly here, so the version has to be raised by hand.
  out->MarkChanged();
  return out;
}
}  // namespace MeshOps
}  // namespace fs
