/*
 * Checks how a path through scene transforms maps a free point to a place on itself, and how a
 * curve maps one number range to another. The path tests build vertices as scene objects, then
 * compare the segment index, the length along it, the corrected point, the normalized position and
 * the direction. The path reads its vertices when asked, so later moves and additions must show in
 * its answers.
 */
#include <vector>

#include "platform/core/TestWorld.h"
#include "motion/CurveValue.h"
#include "motion/TransformPath.h"

namespace fs::testing {
namespace {

class TransformPathTest : public WorldTest {
 protected:
  TransformPath Path(std::initializer_list<Vector3> points) {
    TransformPath path;
    for (Vector3 p : points) {
      // The path refers to these transforms rather than to copies of their positions, so the
      // objects must stay alive while the path is in use.
      Transform& t = SceneObject::Create("vertex").transform();
      t.SetPosition(p);
      path.AddTransform(t);
    }
    return path;
  }
};

struct FindCase {
  const char* name;
  bool bent;  // straight: z 0 → 1 → 2; bent: (0,0,0) → (0,0,2) → (2,0,2)
  Vector3 point;
  int baseIndex;
  // Measured from the start of segment baseIndex. The normalized value adds the lengths of the
  // earlier segments and divides by the total: (2 + 0.5) / 4 = 0.625 for the point beside the
  // second segment.
  float leftLength;
  Vector3 corrected;
  float normalized;
  Vector3 direction;
};

TEST_F(TransformPathTest, FindPointAndCalculateOnStraightAndBentPaths) {
  const float r = 0.70710678f;  // |(−0.5, 0, 0.5)|
  // Points off either end are clamped. Beyond the last vertex the index stays that of the last
  // segment, with its full length as leftLength, so baseIndex + 1 is still a valid vertex.
  const FindCase cases[] = {
      {"straight, beside the first segment", false, {0.3f, 0, 0.4f}, 0, 0.4f, {0, 0, 0.4f}, 0.2f, {0, 0, 1}},
      {"straight, before the first vertex", false, {0, 1, -1}, 0, 0, {0, 0, 0}, 0, {0, 0, 1}},
      {"straight, beyond the last vertex", false, {0, 0, 3.5f}, 1, 1, {0, 0, 2}, 1, {0, 0, 1}},
      {"bent, beside the second segment", true, {0.5f, 0, 2.5f}, 1, 0.5f, {0.5f, 0, 2}, 0.625f, {1, 0, 0}},
      {"bent, beyond the last vertex", true, {3, 0, 2.2f}, 1, 2, {2, 0, 2}, 1, {1, 0, 0}},
      // Nearest start is the middle vertex, but the point lies before it (outside the bend): its
      // distance from the middle vertex is laid back along the first segment.
      {"bent, past the middle vertex outside the bend", true, {-0.5f, 0, 2.5f}, 0, 2 - r, {0, 0, 2 - r},
       (2 - r) / 4, {0, 0, 1}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    TransformPath path = c.bent ? Path({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}}) : Path({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    // Values no case expects, so an output left unwritten fails the test.
    int baseIndex = -1;
    float leftLength = -1;
    Vector3 corrected;
    path.FindPoint(c.point, baseIndex, leftLength, corrected);
    EXPECT_EQ(baseIndex, c.baseIndex);
    EXPECT_NEAR(leftLength, c.leftLength, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(corrected, c.corrected), 0, 1e-5f);

    Vector3 direction, correctedPosition;
    float normalized = -1;
    Quaternion angle;
    path.Calculate(c.point, direction, normalized, angle, correctedPosition);
    EXPECT_NEAR(normalized, c.normalized, 1e-5f);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(path.GetDirection(c.point), c.direction);
    EXPECT_NEAR(Vector3::Distance(correctedPosition, c.corrected), 0, 1e-5f);
  }
}

TEST_F(TransformPathTest, RotationBlendsAlongTheSegmentAndPositionsAreLive) {
  TransformPath path = Path({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}});
  std::vector<Transform*> vertices;
  // Two segments give two start points, so the last vertex is not in this list and vertices[1] is
  // the bend.
  for (TransformPath::Segment s : path.GetAllSegments()) vertices.push_back(s.StartPoint);
  ASSERT_EQ(vertices.size(), 2u);
  vertices[1]->SetRotation(Quaternion::Euler(0, 90, 0));

  Vector3 direction, corrected;
  float normalized;
  Quaternion angle;
  path.Calculate({0.1f, 0, 0.99f}, direction, normalized, angle, corrected);
  // 0.99 of 2 units is 0.495 of the way, close to 44.6° between 0° and 90°, hence the tolerance of
  // one degree.
  EXPECT_LT(Quaternion::Angle(angle, Quaternion::Euler(0, 45, 0)), 1.0f);  // about halfway along the first segment
  EXPECT_FLOAT_EQ(path.TotalLength(), 4.0f);

  vertices[1]->SetPosition({0, 0, 4});  // the path follows its vertex
  // The segments are now 4 and |(2, 0, -2)| = 2.83 long, about 6.83 together, so z = 1.5 lies at
  // about 0.22.
  EXPECT_NEAR(path.TotalLength(), 4 + std::sqrt(8.0f), 1e-5f);
  path.Calculate({0, 0, 1.5f}, direction, normalized, angle, corrected);
  EXPECT_NEAR(normalized, 1.5f / path.TotalLength(), 1e-5f);
}

TEST_F(TransformPathTest, SegmentsAreReadWhenProducedAndAnEmptyPathIsAnError) {
  TransformPath path = Path({{0, 0, 0}});
  // One vertex makes no segment. The same range object is walked again after the second vertex is
  // added and must then yield one, so it may not cache its contents.
  auto segments = path.GetAllSegments();
  EXPECT_EQ(segments.begin(), segments.end());
  Transform& added = SceneObject::Create("late").transform();
  path.AddTransform(added);
  int count = 0;
  for (TransformPath::Segment s : segments) {
    EXPECT_EQ(s.EndPoint, &added);
    ++count;
  }
  EXPECT_EQ(count, 1);

  TransformPath empty;
  Vector3 direction, corrected;
  float normalized;
  Quaternion angle;
  try {
    empty.Calculate({1, 2, 3}, direction, normalized, angle, corrected);
    ADD_FAILURE() << "no error for an empty path";
  } catch (const InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Path Not Found");
  }
}

TEST(CurveValueTest, BelowInsideAndAboveTheInputRange) {
  // Ease-in-out from 0.2 to 0.8: curve(0) = 0.2, curve(0.5) = 0.5, curve(1) = 0.8.
  CurveValue value{AnimationCurve({{0, 0.2f, 0, 0}, {1, 0.8f, 0, 0}}), {10, 20}, {100, 300}};
  struct Case {
    float x, expected;
  };
  const Case cases[] = {
      {-5, 100 + 0.2f * 200}, {10, 100 + 0.2f * 200}, {15, 100 + 0.5f * 200},
      {12.5f, 100 + (0.2f + 0.6f * 0.15625f) * 200},  // smoothstep(0.25) = 0.15625
      {20, 100 + 0.8f * 200}, {1e6f, 100 + 0.8f * 200},
  };
  for (const Case& c : cases) EXPECT_NEAR(value.GetValue(c.x), c.expected, 1e-3f) << "x = " << c.x;
}


}  // namespace
}  // namespace fs::testing
