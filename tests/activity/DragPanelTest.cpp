#include "activity/DragPanel.h"
#include "platform/core/TestWorld.h"
#include "platform/input/Input.h"

namespace fs::testing {
namespace {

class DragPanelTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input::Reset();
    world.beforeFrameHooks.push_back(&Input::NewFrame);
    panel = &SceneObject::Create("Look").AddComponent<DragPanel>();
    panel->_bufferCount = 3;
    panel->_smoothWeight = 0.5f;
    panel->_mouseLookSensitivity = {2, 1};
    panel->_sensitivity = 1;
    InputFeed::MouseMoved({100, 100});
    Step();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Input::Reset();
  }
  void Press() {
    InputFeed::MouseButton(0, true);
    PointerEventData e;
    panel->OnPointerDown(e);
  }
  DragPanel* panel = nullptr;
};

TEST_F(DragPanelTest, RecentSamplesWeighMoreAndTheOldestNotAtAll) {
  Press();
  // "Mouse X" is 0.1 per pixel; the sample is 3 times the axis.
  for (float x : {110.f, 130.f, 140.f}) {
    InputFeed::MouseMoved({x, 100});
    Step();
  }
  ASSERT_EQ(panel->bufferList().size(), 3u);  // bounded: the first sample went
  // Samples 3 (oldest, unused), 6 (weight 0.5) and 3 (newest, weight 1); then x2 on the x axis.
  const float expected = (3 * 1 + 6 * 0.5f) / 1.5f * 2;
  EXPECT_NEAR(panel->Delta().x, expected, 1e-4f);
  EXPECT_NEAR(panel->Delta().y, 0, 1e-4f);
}

TEST_F(DragPanelTest, ReleaseEndsTheDragAndASingleSampleIsStill) {
  panel->_bufferCount = 1;
  Press();
  InputFeed::MouseMoved({150, 100});
  Step();
  EXPECT_TRUE(panel->Dragging());
  EXPECT_TRUE(panel->Delta() == Vector2::zero());
  InputFeed::MouseButton(0, false);
  Step(2);  // no pointer-up reaches it here: the touch's absence does, once its end was reported
  EXPECT_FALSE(panel->Dragging());
}

TEST_F(DragPanelTest, SensitivityAddsToTheConfiguredOne) {
  panel->UpdateSensitivity(0);
  EXPECT_TRUE(panel->_mouseLookSensitivity == (Vector2{2, 1}));  // taken before the fixture changed it
  panel->savedMouseLookSense = {2, 1};
  panel->UpdateSensitivity(0.5f);
  EXPECT_TRUE(panel->_mouseLookSensitivity == (Vector2{2.5f, 1.5f}));
}

}  // namespace
}  // namespace fs::testing
