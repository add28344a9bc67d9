/*
 * Pins down the conventions that the maths types follow: left-handed axes with Y up, angles in
 * degrees, the order of Euler turns, and the tolerance of vector equality. Further tests cover
 * steps that stop at their target, angles wrapped into a range, colour text and seeded random
 * numbers. The cases are independent of each other; the random generator has shared state, so its
 * test seeds it first.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"

namespace fs {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The rightmost factor of a product acts on the vector first, which is why roll stands last below.
TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Yaw 90 turns forward to the right (left-handed, Y up).
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // Pitch 90 turns forward down.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // Roll first, then pitch, then yaw: compare against the explicit product.
  Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                        Quaternion::AngleAxis(10, Vector3::forward());
  EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

// Negative and over-full turns come back wrapped: -10 reads as 350 and 370 as 10.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 370}, {0, 0, 10}},      {{45, 135, 300}, {45, 135, 300}},
  };
  for (auto& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
}

TEST(Quaternion, LookRotationAndAngles) {
  Quaternion q = Quaternion::LookRotation(Vector3::right(), Vector3::up());
  ExpectNear(q * Vector3::forward(), Vector3::right());
  ExpectNear(q * Vector3::up(), Vector3::up());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  Quaternion half = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), half), 30.0f, 1e-2f);
  EXPECT_TRUE(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f) == Quaternion::Euler(0, 45, 0));
}

TEST(Vector3, AnglesProjectionAndSteps) {
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
  ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The limit of 3 exceeds the distance of 1, so the step ends on the target instead of passing
  // it.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  // Equality means squared distance below 1e-10.
  EXPECT_TRUE((Vector3{1, 0, 0} == Vector3{1.000005f, 0, 0}));
  // 0.0001 squared is 1e-8, above the limit; the 0.000005 before it squares to 2.5e-11, below it.
  EXPECT_FALSE((Vector3{1, 0, 0} == Vector3{1.0001f, 0, 0}));
}

TEST(Mathf, AngleHelpers) {
  // The plain difference is -340; the shorter way round is +20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

TEST(Color, HexRoundTripAndRejects) {
  auto c = Color::FromHex("#FF800040");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->ToHexRGBA(), "FF800040");
  // The hash sign is optional, lower case is accepted, and a missing alpha becomes FF.
  EXPECT_EQ(Color::FromHex("00ff00")->ToHexRGBA(), "00FF00FF");
  EXPECT_FALSE(Color::FromHex("#12345"));
  EXPECT_FALSE(Color::FromHex("zz0000"));
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 10));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<size_t>(i)]);

  bool sawTop = false;
  // Enough draws that missing 4 by chance is practically ruled out.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 5);  // top exclusive
    EXPECT_TRUE(v == 3 || v == 4);
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    sawTop |= v == 4;
  }
  EXPECT_TRUE(sawTop);
  // Equal bounds leave no value below the exclusive top, yet the call returns the bound.
  EXPECT_EQ(Random::Range(7, 7), 7);
}

}  // namespace
}  // namespace fs
