#include <cmath>

#include "UiTest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {
namespace {

// A 400 x 300 viewport in the middle of the screen (x 440...840, y 210...510) and a vertical content
// 400 wide, its top at the viewport's top.
class ScrollViewTest : public UiTest {
 protected:
  void Make(float contentHeight, ScrollView::MovementType movement = ScrollView::MovementType::Elastic) {
    auto& view = Box("scroll", {0, 0}, {400, 300});
    view.sceneObject().AddComponent<Image>();
    view.sceneObject().AddComponent<RectMask>();
    auto& c = Box(view.sceneObject(), "content", {0, 0}, {0, contentHeight});
    c.SetAnchors({0, 1}, {1, 1});
    c.pivot = {0.5f, 1};
    content = &c;
    scroll = &view.sceneObject().AddComponent<ScrollView>();
    scroll->content = &c;
    scroll->horizontal = false;
    scroll->movementType = movement;
  }
  float y() const { return content->anchoredPosition.y; }

  RectTransform* content = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsAxesOnly) {
  Make(1000);
  // The drag starts where the pointer passed the threshold (y 370), then follows it.
  Drag({640, 360}, {700, 460}, 10, false);
  EXPECT_TRUE(scroll->dragging());
  EXPECT_NEAR(y(), 90, 1e-3f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
  input.Release();
  Step();
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollViewTest, FlingKeepsMovingAndDeceleratesByTheRatePerSecond) {
  Make(5000);
  Drag({640, 250}, {640, 450}, 10);  // 20 px a frame at 60 frames a second
  float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 600);
  float y0 = y();
  float last = v0, lastY = y0;
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_LT(scroll->velocity().y, last);
    EXPECT_GT(y(), lastY);  // still coasting upward
    last = scroll->velocity().y;
    lastY = y();
  }
  // Half a second later the velocity is v0 * 0.135^0.5.
  EXPECT_NEAR(scroll->velocity().y, v0 * std::sqrt(0.135f), v0 * 0.01f);
  // The content eventually stops.
  Step(600);
  EXPECT_EQ(scroll->velocity().y, 0);
  float rest = y();
  Step(10);
  EXPECT_EQ(y(), rest);
}

TEST_F(ScrollViewTest, ElasticPullPastTheEdgeRubberBandsAndSpringsBack) {
  Make(1000);
  Drag({640, 400}, {640, 250}, 10, false);  // pull down 140 px past the top after the threshold
  float pulled = y();
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -140);  // resisted: less than the pointer moved
  input.Release();
  Step();
  float prev = y();
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_GE(y(), prev - 1e-4f);  // heads back without overshooting
    EXPECT_LE(y(), 1e-3f);
    prev = y();
  }
  EXPECT_NEAR(y(), 0, 0.5f);
  Step(60);
  EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollViewTest, ClampedNeverPassesTheEdgeAndUnrestrictedDoesNotSpringBack) {
  Make(1000, ScrollView::MovementType::Clamped);
  Drag({640, 400}, {640, 250}, 10);
  EXPECT_NEAR(y(), 0, 1e-3f);
  Drag({640, 250}, {640, 550}, 10);
  Step(120);
  EXPECT_LE(y(), 700 + 1e-3f);

  scroll->movementType = ScrollView::MovementType::Unrestricted;
  scroll->SetVelocity({});
  content->anchoredPosition = {0, 0};
  Drag({640, 400}, {640, 250}, 10);
  float out = y();
  EXPECT_LT(out, -100);
  scroll->inertia = false;
  Step(60);
  EXPECT_EQ(y(), out);
}

TEST_F(ScrollViewTest, NormalisedPositionAndValueChanged) {
  Make(1000);
  Step();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top
  std::vector<Vector2> notices;
  scroll->onValueChanged.AddListener([&](Vector2 p) { notices.push_back(p); });
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 700, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 525, 1e-3f);
  Step();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NEAR(notices[0].y, 0.25f, 1e-5f);
  Step();
  EXPECT_EQ(notices.size(), 1u);  // nothing moved

  // Content smaller than the view counts as filling it.
  content->sizeDelta.y = 100;
  content->anchoredPosition.y = 0;
  Step(30);
  EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollViewTest, ButtonsInTheContentClickOnATapButNotOnADrag) {
  Make(1000);
  auto& b = Box(content->sceneObject(), "button", {0, -100}, {200, 80}, {0.5f, 1});
  b.sceneObject().AddComponent<Image>();
  int clicks = 0;
  b.sceneObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Vector2 at = b.screenRect().center();
  Click(at);
  EXPECT_EQ(clicks, 1);
  Drag(at, at + Vector2{0, 60}, 6);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(y(), 40);
}

TEST_F(ScrollViewTest, MaskClipsHitsToTheViewport) {
  Make(1000);
  auto& below = Box(content->sceneObject(), "below", {0, -500}, {200, 80}, {0.5f, 1});
  auto& img = below.sceneObject().AddComponent<Image>();
  Vector2 at = below.screenRect().center();  // under the viewport's lower edge
  ASSERT_LT(at.y, 210);
  EXPECT_NE(EventSystem::Raycast(at), &img);
  scroll->GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast(at), &img);
}

TEST_F(ScrollViewTest, HorizontalStripScrollsSidewaysAndSpringsBackAtItsEnd) {
  auto& view = Box("strip", {0, 0}, {400, 100});
  view.sceneObject().AddComponent<Image>();
  auto& c = Box(view.sceneObject(), "content", {0, 0}, {1000, 0});
  c.SetAnchors({0, 0}, {0, 1});
  c.pivot = {0, 0.5f};
  auto& s = view.sceneObject().AddComponent<ScrollView>();
  s.content = &c;
  s.vertical = false;
  Step();
  EXPECT_FLOAT_EQ(s.horizontalNormalizedPosition(), 0);
  s.inertia = false;
  Drag({800, 360}, {500, 340}, 10);  // left and a little down: only x follows, from the threshold on
  EXPECT_NEAR(c.anchoredPosition.x, -270, 1e-3f);
  EXPECT_FLOAT_EQ(c.anchoredPosition.y, 0);
  EXPECT_NEAR(s.horizontalNormalizedPosition(), 270.0f / 600, 1e-4f);
  Drag({500, 340}, {100, 340}, 10, false);  // 30 past the far end (-600): resisted
  float past = c.anchoredPosition.x;
  EXPECT_LT(past, -600);
  EXPECT_GT(past, -630);
  input.Release();
  Step(90);
  EXPECT_NEAR(c.anchoredPosition.x, -600, 0.5f);
  EXPECT_NEAR(s.horizontalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollViewTest, VelocitySetByCodeCoastsAndStopMovementHalts) {
  Make(5000);
  content->anchoredPosition.y = 1000;
  Step();
  scroll->SetVelocity({0, 600});
  Step();
  EXPECT_NEAR(y(), 1000 + 600 * std::pow(0.135f, kFrame) * kFrame, 1e-2f);
  scroll->StopMovement();
  float at = y();
  Step(5);
  EXPECT_EQ(y(), at);
  // A disabled scroll view does not move on its own.
  scroll->SetVelocity({0, 600});
  scroll->SetEnabled(false);
  Step(5);
  EXPECT_EQ(y(), at);
}

TEST_F(ScrollViewTest, WheelScrollsAndClampedStaysInside) {
  Make(1000, ScrollView::MovementType::Clamped);
  scroll->scrollSensitivity = 50;
  input.MoveTo({640, 360});
  input.Scroll({0, -2});  // wheel down: content up
  Step();
  EXPECT_NEAR(y(), 100, 1e-3f);
  input.Scroll({0, 10});
  Step();
  EXPECT_NEAR(y(), 0, 1e-3f);
}

TEST_F(ScrollViewTest, SmoothDampReachesItsTargetWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 120; ++i) {
    x = SmoothDamp(x, 100, v, 0.1f, INFINITY, 1.0f / 60);
    EXPECT_LE(x, 100.0f);
  }
  EXPECT_NEAR(x, 100, 0.01f);
}

}  // namespace
}  // namespace fs::testing
