// Keyframed curves: Hermite segments between keys, ends held.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/AnimationCurve.h"

namespace fs {
namespace {

TEST(CurveTest, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({{1, 4, 0, 0}}).Evaluate(-5), 4.0f);
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);  // tangents equal the slope: a straight line
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(9), 4.0f);
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});  // flat tangents: smoothstep 3s^2 - 2s^3
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // tangents scale with the segment length: y = t^2 on [0, 2] has slopes 0 and 4
  AnimationCurve square({{0, 0, 0, 0}, {2, 4, 4, 0}});
  EXPECT_NEAR(square.Evaluate(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(square.Evaluate(0.5f), 0.25f, 1e-6f);
  AnimationCurve steps({{2, 1, 0, 0}, {0, 0, 0, 0}});  // sorted on construction
  steps.AddKey({1, 5, 0, 0});
  steps.AddKey({1, 3, 0, 0});  // same time replaces
  ASSERT_EQ(steps.length(), 3u);
  EXPECT_FLOAT_EQ(steps.Evaluate(1), 3.0f);
  // An infinite tangent is a step: the left value holds until the next key.
  AnimationCurve stair({{0, 1, 0, INFINITY}, {1, 2, INFINITY, 0}});
  EXPECT_FLOAT_EQ(stair.Evaluate(0.9f), 1.0f);
  EXPECT_FLOAT_EQ(stair.Evaluate(1.0f), 2.0f);
}

}  // namespace
}  // namespace fs
