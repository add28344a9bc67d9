/*
 * Feeds made-up fingers to an InputController and checks which gesture it sees and which events it
 * raises. A finger set through InputFeed takes effect at the next Step, so each test alternates
 * between placing fingers and stepping. GestureLog turns the events into strings, so one
 * comparison covers their kind, order and number. The state moves between NONE, DRAG and ZOOM, and
 * interface elements under a finger take precedence over the scene.
 */
#include <string>
#include <vector>

#include "UiTest.h"
#include "activity/InputController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace fs::testing {
namespace {

using State = InputController::State;

// Records every gesture event, instance and static, in the order raised.
class GestureLog {
 public:
  // Drag distances are cut to whole pixels, so a log entry can be compared as text. Zoom rates are
  // fractions and go to their own list, where a tolerance can be used.
  explicit GestureLog(InputController& c) {
    c.OnDragStart.Add([this](SceneObject* o) { log.push_back("start:" + Name(o)); });
    c.OnDrag.Add([this](Vector2 d) { log.push_back("drag:" + std::to_string(int(d.x)) + "," + std::to_string(int(d.y))); });
    c.OnDragEnd.Add([this](Vector2) { log.push_back("end"); });
    c.OnZoomStart.Add([this] { log.push_back("zoomStart"); });
    c.OnZoomEnd.Add([this] { log.push_back("zoomEnd"); });
    c.OnZoom.Add([this](float r) { rates.push_back(r); });
    _tokens.push_back(InputController::_OnDragStart.Add([this](SceneObject*) { log.push_back("static start"); }));
    _tokens.push_back(InputController::_OnDragEnd.Add([this](Vector2) { log.push_back("static end"); }));
  }
  // The static events outlive this log and their handlers point into it, so they must be removed
  // here. The indices follow the order in which the constructor stored the tokens.
  ~GestureLog() {
    InputController::_OnDragStart.Remove(_tokens[0]);
    InputController::_OnDragEnd.Remove(_tokens[1]);
  }
  std::vector<std::string> log;
  std::vector<float> rates;

 private:
  static std::string Name(SceneObject* o) { return o ? o->name() : "none"; }
  std::vector<EventToken> _tokens;
};

// Input state is static, so it is reset before and after each test to keep fingers from leaking
// into the next one.
class InputControllerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Input::Reset();
    world.beforeFrameHooks.push_back(&Input::NewFrame);
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.transform().SetPosition({0, 0, -5});
    camera = &cam.AddComponent<Camera>();
    // The collider is what lets a touch find the bolt, which stays at the world origin.
    bolt.AddComponent<BoxCollider>();
    controller = &SceneObject::Create("Input").AddComponent<InputController>();
  }
  void TearDown() override {
    UiTest::TearDown();
    Input::Reset();
  }
  Vector2 ScreenOf(Vector3 p) {
    Vector3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  void Finger(int id, Vector2 at) { InputFeed::Finger(id, at, true); }

  Camera* camera = nullptr;
  // As a member initializer this creates the bolt while the fixture is constructed, before SetUp
  // runs.
  SceneObject& bolt = SceneObject::Create("Bolt");
  InputController* controller = nullptr;
};

TEST_F(InputControllerTest, OneFingerDragsFromTheObjectUnderIt) {
  GestureLog events(*controller);
  EXPECT_EQ(InputController::instance(), controller);
  Vector2 at = ScreenOf({0, 0, 0});
  Finger(0, at);
  Step();
  EXPECT_EQ(controller->currentState(), State::DRAG);
  Finger(0, at + Vector2{12, -3});
  Step();
  // The velocity is in pixels per second: 12 pixels in one frame at 60 frames a second is 720.
  EXPECT_NEAR(controller->draggingVelocity.x, 12 * 60.0f, 1.0f);
  Step();  // held still: no drag event, no speed
  EXPECT_TRUE(controller->draggingVelocity == Vector2::zero());
  InputFeed::FingerUp(0);
  Step();
  EXPECT_EQ(InputController::GetCurrentState(), State::NONE);
  // For both start and end the instance event comes before the static one. The single drag entry
  // shows that the frame without movement raised nothing.
  EXPECT_EQ(events.log, (std::vector<std::string>{"start:Bolt", "static start", "drag:12,-3", "end", "static end"}));

  events.log.clear();
  Finger(0, ScreenOf({3, 2, 0}));  // empty space
  Step();
  InputFeed::FingerUp(0);
  Step();
  // A drag over nothing still starts, with a null object.
  EXPECT_EQ(events.log, (std::vector<std::string>{"start:none", "static start", "end", "static end"}));
}

TEST_F(InputControllerTest, PinchReportsItsSpreadAndOutlivesALostFinger) {
  GestureLog events(*controller);
  Finger(0, {500, 300});
  Finger(1, {600, 300});
  Step();
  EXPECT_EQ(controller->currentState(), State::ZOOM);
  Finger(1, {610, 300});  // 10 % wider in one frame
  Step();
  ASSERT_EQ(events.rates.size(), 1u);
  // The rate is the relative change of the finger distance: from 100 to 110 pixels is 0.1. The
  // frame that began the pinch reported no rate.
  EXPECT_NEAR(events.rates[0], 0.1f, 1e-5f);
  InputFeed::FingerUp(1);
  Step();
  Step();  // the remaining finger has not just begun: still a pinch
  EXPECT_EQ(controller->currentState(), State::ZOOM);
  InputFeed::FingerUp(0);
  Step(2);  // the lifted finger is reported once more as ended
  EXPECT_EQ(controller->currentState(), State::NONE);
  // No drag entries appear, so the finger left over from the pinch never turned into a drag.
  EXPECT_EQ(events.log, (std::vector<std::string>{"zoomStart", "zoomEnd"}));
}

TEST_F(InputControllerTest, TheInterfaceTakesTouchesAndEndsGestures) {
  GestureLog events(*controller);
  // The panel's centre is 540 left of the screen's middle at 640, so it covers x from 0 to 200.
  // The touches at 100 and 150 hit it and the one at 1000 does not.
  Box("panel", {-540, 0}, {200, 720}).sceneObject().AddComponent<Image>();  // the left 200 px
  Finger(0, {100, 360});
  Step(3);
  EXPECT_EQ(controller->currentState(), State::NONE);
  InputFeed::FingerUp(0);
  Step();

  Finger(0, {1000, 360});
  Step();
  EXPECT_EQ(controller->currentState(), State::DRAG);
  Finger(0, {150, 360});  // slides onto the panel
  Step();
  EXPECT_EQ(controller->currentState(), State::NONE);
  // The first touch left no trace, and the slide onto the panel ended the drag without reporting
  // its movement.
  EXPECT_EQ(events.log, (std::vector<std::string>{"start:none", "static start", "end", "static end"}));
  InputFeed::FingerUp(0);
  Step();
}

TEST_F(InputControllerTest, ThreeFingersChangeNothing) {
  Finger(0, {500, 300});
  Finger(1, {600, 300});
  Step();
  Finger(2, {700, 300});
  // Finger 1 moves in the same frame as the third finger lands, and the state must still hold.
  Finger(1, {650, 300});
  Step();
  EXPECT_EQ(controller->currentState(), State::ZOOM);
}

}  // namespace
}  // namespace fs::testing
