// The modelling operations: closed, outward-facing meshes of the size asked for, with usable UVs,
// and clear refusals of shapes that cannot be made.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Errors.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Mesh.h"

namespace fs {
namespace {

constexpr float kPi = 3.14159265f;

// Positions welded to a grid, so seams and the shared edges of separate strips count as one.
std::tuple<long, long, long> Weld(Vector3 p) {
  return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// Closed and consistently wound: every directed edge is met by its reverse exactly once.
void ExpectClosed(const Mesh& m) {
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
    for (int k = 0; k < 3; ++k) {
      auto a = Weld(m.vertices[m.triangles[t + static_cast<size_t>(k)]]);
      auto b = Weld(m.vertices[m.triangles[t + static_cast<size_t>((k + 1) % 3)]]);
      if (a != b) ++edges[{a, b}];
    }
  int open = 0;
  for (auto& [e, n] : edges) {
    auto back = edges.find({e.second, e.first});
    if (n != 1 || back == edges.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << m.name << ": edges without one matching reverse";
}

// Signed volume from the clockwise-outward winding: positive when the faces look outward.
float Volume(const Mesh& m) {
  double v = 0;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    v += Vector3::Dot(a, Vector3::Cross(b, c));
  }
  return static_cast<float>(v / 6);
}

// Unit normals that agree with the faces they shade, and UVs in 0..1.
void ExpectNormalsAndUvs(const Mesh& m) {
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.uv.size(), m.vertices.size());
  for (auto& n : m.normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f) << m.name;
  for (auto& t : m.uv) {
    EXPECT_TRUE(t.x >= -1e-5f && t.x <= 1 + 1e-5f && t.y >= -1e-5f && t.y <= 1 + 1e-5f) << m.name << " uv " << t.x << "," << t.y;
  }
  int against = 0;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    uint32_t i = m.triangles[t], j = m.triangles[t + 1], k = m.triangles[t + 2];
    Vector3 face = Vector3::Cross(m.vertices[j] - m.vertices[i], m.vertices[k] - m.vertices[i]);
    if (face.sqrMagnitude() < 1e-16f) continue;
    if (Vector3::Dot(face, m.normals[i] + m.normals[j] + m.normals[k]) <= 0) ++against;
  }
  EXPECT_EQ(against, 0) << m.name << ": triangles facing against their normals";
}

void ExpectBounds(const Mesh& m, Vector3 lo, Vector3 hi, float tolerance = 1e-4f) {
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(m.boundsMin()[a], lo[a], tolerance) << m.name << " min axis " << a;
    EXPECT_NEAR(m.boundsMax()[a], hi[a], tolerance) << m.name << " max axis " << a;
  }
}

// A concave receiver-like side profile, counter-clockwise: a deep notch in the top.
const std::vector<Vector2> kNotched = {{0, 0}, {0.3f, 0}, {0.3f, 0.06f}, {0.2f, 0.06f}, {0.18f, 0.03f}, {0.1f, 0.03f}, {0.08f, 0.06f}, {0, 0.06f}};
// A barrel with a crowned muzzle and a bore: off the axis at both ends, so hollow.
const std::vector<Vector2> kBarrel = {{0.004f, -0.2f}, {0.012f, -0.2f}, {0.012f, 0.19f}, {0.010f, 0.2f}, {0.004f, 0.2f}};
// A solid round-nosed screw head: starts and ends on the axis.
const std::vector<Vector2> kScrew = {{0, -0.01f}, {0.006f, -0.01f}, {0.006f, 0.002f}, {0.004f, 0.005f}, {0, 0.006f}};

TEST(MeshOperations, EveryOperationMakesAClosedOutwardMeshWithUsableUvs) {
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
  } cases[] = {
      {"bevelled concave outline", MeshFactory::BevelExtrude(kNotched, 0.03f, 0.004f, 3)},
      {"bevel of nothing", MeshFactory::BevelExtrude(kNotched, 0.03f, 0, 3)},
      {"bevel as deep as the part", MeshFactory::BevelExtrude(kNotched, 0.01f, 0.02f, 2)},
      {"hollow barrel", MeshFactory::Revolve(kBarrel, 360, 24)},
      {"solid screw", MeshFactory::Revolve(kScrew, 360, 16)},
      {"half a hollow barrel", MeshFactory::Revolve(kBarrel, 180, 12)},
      {"quarter of a screw", MeshFactory::Revolve(kScrew, 90, 8)},
      {"array of bevelled slots", MeshOps::Array(*MeshFactory::BevelExtrude(kNotched, 0.01f, 0.002f), 4, {0, 0, 0.05f})},
      {"mirrored screw", MeshOps::MirrorX(*MeshOps::Translate(*MeshFactory::Revolve(kScrew), {0.03f, 0, 0}))},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectClosed(*c.mesh);
    ExpectNormalsAndUvs(*c.mesh);
    EXPECT_GT(Volume(*c.mesh), 0);
  }
}

TEST(MeshOperations, ShapesHaveTheSizeAndVolumeAskedFor) {
  auto slab = MeshFactory::BevelExtrude(kNotched, 0.03f, 0.004f, 3);
  ExpectBounds(*slab, {0, 0, -0.015f}, {0.3f, 0.06f, 0.015f});
  // The notch is a trapezoid 0.12 wide at the top, 0.08 at its floor, 0.03 deep; the rounding takes a little more.
  float flat = 0.3f * 0.06f - 0.5f * (0.12f + 0.08f) * 0.03f;
  EXPECT_LT(Volume(*slab), flat * 0.03f);
  EXPECT_GT(Volume(*slab), flat * 0.03f * 0.9f);
  EXPECT_NEAR(Volume(*MeshFactory::BevelExtrude(kNotched, 0.03f, 0, 3)), flat * 0.03f, 1e-8f);

  auto barrel = MeshFactory::Revolve(kBarrel, 360, 64);
  ExpectBounds(*barrel, {-0.012f, -0.2f, -0.012f}, {0.012f, 0.2f, 0.012f});
  float bore = kPi * (0.012f * 0.012f - 0.004f * 0.004f) * 0.4f;  // less the crown's small chamfer
  EXPECT_NEAR(Volume(*barrel), bore, bore * 0.02f);
  float minRadius = 1;
  for (auto& v : barrel->vertices) minRadius = std::min(minRadius, Vector2{v.x, v.z}.magnitude());
  EXPECT_NEAR(minRadius, 0.004f, 1e-5f);

  auto half = MeshFactory::Revolve(kBarrel, 180, 32);
  EXPECT_NEAR(half->boundsMin().z, 0, 1e-5f);  // the sweep turns from +X through +Z
  EXPECT_NEAR(Volume(*half), Volume(*barrel) / 2, bore * 0.02f);

  auto row = MeshOps::Array(*MeshFactory::Box({0.01f, 0.02f, 0.01f}), 5, {0, 0, 0.02f});
  ExpectBounds(*row, {-0.005f, -0.01f, -0.045f}, {0.005f, 0.01f, 0.045f});  // centred on the original
  EXPECT_EQ(row->triangles.size(), MeshFactory::Box()->triangles.size() * 5);

  auto pair = MeshOps::MirrorX(*MeshOps::Translate(*MeshFactory::Box({0.01f, 0.01f, 0.01f}), {0.02f, 0, 0}));
  ExpectBounds(*pair, {-0.025f, -0.005f, -0.005f}, {0.025f, 0.005f, 0.005f});
}

TEST(MeshOperations, SmoothCurvesAndHardCorners) {
  // A round outline shades smoothly: the side normal at a corner of many is the mean of its edges'.
  std::vector<Vector2> round;
  for (int i = 0; i < 32; ++i) round.push_back({std::cos(2 * kPi * i / 32), std::sin(2 * kPi * i / 32)});
  auto disc = MeshFactory::BevelExtrude(round, 0.5f, 0, 1);
  for (size_t i = 0; i < disc->vertices.size(); ++i)
    if (std::fabs(disc->normals[i].z) < 1e-4f) {
      Vector3 radial = Vector3{disc->vertices[i].x, disc->vertices[i].y, 0}.normalized();
      EXPECT_GT(Vector3::Dot(disc->normals[i], radial), 0.9999f);
    }
  // A square keeps its corners: side normals are exactly the faces' own.
  auto block = MeshFactory::BevelExtrude({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 0, 1);
  for (auto& n : block->normals) EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1, 1e-5f);
}

TEST(MeshOperations, ShapesThatCannotBeMadeAreRefusedWithAReason) {
  auto refuses = [](auto make, const std::string& reason) {
    try {
      make();
      ADD_FAILURE() << "accepted; expected: " << reason;
    } catch (const ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  };
  refuses([] { MeshFactory::BevelExtrude({{0, 0}, {1, 0}}, 0.1f, 0.01f); }, "at least three points");
  refuses([] { MeshFactory::BevelExtrude({{0, 0}, {2, 0}, {2, 1}, {1, -1}, {0, 1}}, 0.1f, 0.01f); }, "crosses itself");
  refuses([] { MeshFactory::BevelExtrude({{0, 0}, {1, 0}, {2, 0}}, 0.1f, 0.01f); }, "no area");
  refuses([] { MeshFactory::BevelExtrude({{0, 0}, {1, 0}, {1, 1}}, 0, 0.01f); }, "positive depth");
  // a rounding wider than a 1 cm strip would turn its caps inside out
  refuses([] { MeshFactory::BevelExtrude({{0, 0}, {0.2f, 0}, {0.2f, 0.01f}, {0, 0.01f}}, 0.04f, 0.008f); }, "too wide");
  refuses([] { MeshFactory::Revolve({{0, 0}, {0.01f, 0}, {-0.01f, 0.02f}}); }, "crosses the axis");
  refuses([] { MeshFactory::Revolve(kScrew, 0); }, "sweep");
  refuses([] { MeshFactory::Revolve(kScrew, 400); }, "sweep");
  refuses([] { MeshFactory::Revolve({{0, 0}, {0, 1}, {0, 2}}); }, "no area");
  refuses([] { MeshOps::Array(*MeshFactory::Box(), 0, {1, 0, 0}); }, "count");
  refuses([] { MeshOps::Array(*MeshFactory::Box(), 100000, {1, 0, 0}); }, "count");
  // Step counts from data are bounded rather than honoured into millions of triangles.
  EXPECT_EQ(MeshFactory::Revolve(kScrew, 360, 1000000)->triangles.size(), MeshFactory::Revolve(kScrew, 360, 256)->triangles.size());
  EXPECT_EQ(MeshFactory::BevelExtrude(kNotched, 0.03f, 0.004f, 1000000)->triangles.size(),
            MeshFactory::BevelExtrude(kNotched, 0.03f, 0.004f, 256)->triangles.size());
  // A repeated closing point is the same outline, not a fault.
  auto closedTwice = kNotched;
  closedTwice.push_back(kNotched.front());
  EXPECT_EQ(MeshFactory::BevelExtrude(closedTwice, 0.03f, 0.004f)->triangles.size(),
            MeshFactory::BevelExtrude(kNotched, 0.03f, 0.004f)->triangles.size());
}

TEST(MeshShape, DataKindsBuildTheOperationsAndKeysTellShapesApart) {
  MeshShape slots;
  slots.kind = MeshShapeKind::Extrude;
  slots.outline = {{0, 0}, {0.01f, 0}, {0.01f, 0.004f}, {0, 0.004f}};
  slots.depth = 0.02f;
  slots.bevel = 0.001f;
  slots.offset = {0.02f, 0, 0};
  slots.array = {6, {0, 0, 0.015f}};
  slots.mirrorX = true;
  auto mesh = slots.Build();
  ExpectClosed(*mesh);
  ExpectBounds(*mesh, {-0.03f, 0, -0.0475f}, {0.03f, 0.004f, 0.0475f});

  MeshShape same = slots, other = slots;
  other.array.count = 5;
  EXPECT_EQ(same.Key(), slots.Key());
  EXPECT_NE(other.Key(), slots.Key());
  other = slots;
  other.outline[2].y = 0.005f;
  EXPECT_NE(other.Key(), slots.Key());

  MeshShape lathe;
  lathe.kind = MeshShapeKind::Revolve;
  lathe.profile = kScrew;
  lathe.segments = 12;
  EXPECT_GT(Volume(*lathe.Build()), 0);
  lathe.profile.resize(2);
  EXPECT_THROW(lathe.Build(), ArgumentException);
}

}  // namespace
}  // namespace fs
