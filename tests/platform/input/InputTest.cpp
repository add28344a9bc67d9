/*
 * Feeds made-up device events into the input layer and checks what a game would read back. Each
 * test sends events through InputFeed, calls Input::NewFrame to turn them into that frame's
 * touches, button edges, keys and axes, and then reads Input. That state is static, so the fixture
 * resets it before and after each test to keep held buttons out of the next one.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/input/Input.h"

namespace fs {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  // Keeps touch order, so one comparison checks the number of touches as well as their phases.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (auto& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};

TEST_F(InputTest, LeftButtonIsTheFirstFinger) {
  InputFeed::MouseMoved({100, 100});
  InputFeed::MouseButton(0, true);
  Input::NewFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  InputFeed::MouseMoved({110, 95});
  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From (100, 100) to (110, 95) is (10, -5); the axis below reads a tenth of the x movement.
  EXPECT_TRUE(Input::GetTouch(0).deltaPosition == (Vector2{10, -5}));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::NewFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  InputFeed::MouseButton(0, false);
  Input::NewFrame();
  // A lifted finger stays listed for one frame as Ended, then drops out on the next.
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::NewFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ClickWithinOneFrameStillBeginsAndEnds) {
  InputFeed::MouseButton(0, true);
  InputFeed::MouseButton(0, false);
  Input::NewFrame();
  // A touch holds one phase per frame, so Ended waits for the next frame while both button edges
  // show at once.
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::NewFrame();
  EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
}

TEST_F(InputTest, WheelMakesATwoFingerPinchThatWidensAndEnds) {
  InputFeed::MouseMoved({640, 360});
  InputFeed::MouseWheel(1);
  Input::NewFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  float start = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  InputFeed::MouseWheel(2);
  Input::NewFrame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Moved}));
  float wider = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  EXPECT_GT(wider, start);
  // With no more wheel events the pinch must lift its own fingers within three frames.
  for (int i = 0; i < 3; ++i) Input::NewFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAndArrowAxes) {
  InputFeed::Key(KeyCode::Escape, true);
  InputFeed::Key(KeyCode::LeftArrow, true);
  Input::NewFrame();
  EXPECT_TRUE(Input::backPressed());
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // Escape is still held, but backPressed is true only in the frame it went down.
  Input::NewFrame();
  EXPECT_FALSE(Input::backPressed());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  InputFeed::Key(KeyCode::Escape, false);
  Input::NewFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FLOAT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST_F(InputTest, RealFingersTakePrecedence) {
  InputFeed::Finger(7, {10, 10}, true);
  InputFeed::Finger(8, {50, 10}, true);
  Input::NewFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  InputFeed::FingerUp(7);
  InputFeed::Finger(8, {60, 10}, true);
  Input::NewFrame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Moved}));
  Input::NewFrame();
  EXPECT_EQ(Input::touchCount(), 1);
  // Only finger 8 is left, so index 3 is out of range.
  EXPECT_THROW(Input::GetTouch(3), ArgumentException);
}

}  // namespace
}  // namespace fs
