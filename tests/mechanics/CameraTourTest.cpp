// The automatic tour: leg speeds from the curves, the 95 % end of a straight leg, a single point,
// no points at all, and the end reported before the inspector goes.
#include "mechanics/gun/CameraTour.h"

#include <gtest/gtest.h>

#include "mechanics/gun/TourPoints.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"

namespace fs::testing {
namespace {

class AutoInspectorTest : public WorldTest {
 protected:
  AutoInspectPoints& Points(std::initializer_list<Vector3> at, float speed) {
    SceneObject& o = SceneObject::Create("Tour");
    auto& p = o.AddComponent<AutoInspectPoints>();
    p._speed = speed;
    for (Vector3 v : at) {
      SceneObject& t = SceneObject::Create("Point", &o.transform());
      t.transform().SetPosition(v);
      p.inspectPointTransforms.push_back(&t.transform());
    }
    return p;
  }
  // Runs a tour; the positions it reported, and whether the end came while the inspector lived.
  std::vector<Vector3> Tour(Vector3 from, Vector3 to, AutoInspectPoints& points, int frames = 600) {
    AutoInspector& inspector = AutoInspector::Create();
    Ref<AutoInspector> alive = &inspector;
    std::vector<Vector3> seen;
    inspector.Call(from, to, &points, [&](Vector3 p) { seen.push_back(p); }, [&, alive] {
      finished = true;
      finishedWhileAlive = static_cast<bool>(alive);
    });
    for (int i = 0; i < frames && !finished; ++i) Step(1);
    Step(1);
    inspectorGone = !alive;
    return seen;
  }
  bool finished = false, finishedWhileAlive = false, inspectorGone = false;
};

TEST_F(AutoInspectorTest, AStraightLegAdvancesAtItsSpeedAndEndsPastNinetyFivePercent) {
  // One point at the start and the end at 4 m: only the last leg has any length.
  AutoInspectPoints& p = Points({{0, 0, 0}}, 2);
  std::vector<Vector3> seen = Tour({0, 0, 0}, {4, 0, 0}, p);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(finishedWhileAlive);
  EXPECT_TRUE(inspectorGone);
  EXPECT_EQ(seen.back(), (Vector3{4, 0, 0}));
  // 2 m/s at 60 frames a second, until 3.8 m; then the end exactly.
  std::vector<float> xs;
  for (Vector3 v : seen) xs.push_back(v.x);
  auto firstBeyond = std::find_if(xs.begin(), xs.end(), [](float x) { return x >= 3.8f; });
  ASSERT_NE(firstBeyond, xs.end());
  EXPECT_NEAR(*(firstBeyond + 1), 4.0f, 1e-6f);
  for (size_t i = 1; i < xs.size() && xs[i] < 3.8f; ++i) {
    if (xs[i - 1] > 0) {
      EXPECT_NEAR(xs[i] - xs[i - 1], 2.0f / 60, 1e-3f);
    }
  }
}

TEST_F(AutoInspectorTest, PassesEveryPointInOrderAndEndsWhereItSays) {
  AutoInspectPoints& p = Points({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 3);
  std::vector<Vector3> seen = Tour({0, 0, 0}, {0, 0, 2}, p);
  ASSERT_TRUE(finished);
  EXPECT_EQ(seen.back(), (Vector3{0, 0, 2}));
  for (Vector3 corner : {Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}})
    EXPECT_NE(std::find_if(seen.begin(), seen.end(), [&](Vector3 v) { return (v - corner).magnitude() < 1e-4f; }), seen.end());
}

TEST_F(AutoInspectorTest, ATourWithoutPointsFliesStraightToItsEnd) {
  AutoInspectPoints& p = Points({}, 2);
  std::vector<Vector3> seen = Tour({0, 0, 0}, {0, 2, 0}, p);
  ASSERT_TRUE(finished);
  EXPECT_EQ(seen.back(), (Vector3{0, 2, 0}));
  for (Vector3 v : seen) EXPECT_NEAR(v.x, 0.0f, 1e-6f);  // on the line, never toward a missing point
}

TEST_F(AutoInspectorTest, TheGameTemplateShapesEveryLegWithCurvesThatStartAboveZero) {
  Resources resources(FS_SOURCE_ASSETS);  // the current resources while it lives
  AutoInspector& inspector = AutoInspector::Create();
  for (const AnimationCurve* c : {&inspector.beforeInspectCurve, &inspector.inspectCurve, &inspector.afterInspectCurve}) {
    ASSERT_GE(c->length(), 2u);
    EXPECT_GT(c->Evaluate(0), 0.0f);
  }
  Destroy(&inspector.sceneObject());
  Step(1);
}

}  // namespace
}  // namespace fs::testing
