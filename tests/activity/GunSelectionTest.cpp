// The selection carousel's placement, snapping and scaling, on plain models in front of an
// orthographic camera (its visible width at any depth is 2 * 5 * 16 / 9).
#include <cmath>
#include <vector>

#include "activity/selection/GunSelectionController.h"
#include "activity/slots/SlotPreview.h"
#include "persistence/StoreTest.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

namespace fs::testing {
namespace {

// Drives a GunSelectionController and checks where its strip stops, which model counts as selected
// and how large each model is drawn. SetUp gives each test its own camera, strip and carousel; a
// test then turns the strip before it adds models, because their spacing depends on the strip's
// direction. MoveContentTransform puts the strip somewhere at once, as a drag does, while DragEnd
// and SetPosition with true start a glide that needs Step to advance. Expected stops come from
// GetTargetPositionForGun, the strip position that brings a given model onto the focus.
constexpr float kVisibleWidth = 2 * 5.0f * 1280 / 720;

// The carousel object is the fixed focus and the strip is a separate root object that moves past
// it. displaySize and extraZoomFactor keep their defaults here, so a test that needs fitting or
// zoom sets them before it adds models.
class GunSelectionTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // These pixels and the orthographic size of 5 are the inputs of kVisibleWidth: 10 * 1280 / 720
    // is about 17.78 units. Change one of them and the constant has to follow.
    Screen::SetSize(1280, 720);
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.transform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    strip = &SceneObject::Create("Content").transform();
    SceneObject& focus = SceneObject::Create("Carousel");
    controller = &focus.AddComponent<GunSelectionController>();
    controller->contentTransform = strip;
    // The frame counts in the tests must be long enough for a glide at this factor, so a change
    // here means looking again at each Step(120) and Step(240).
    controller->setPositionLerpFactor = 4;
  }
  // The strip's forward axis turned `degrees` from the world right axis, in the screen's plane.
  void TurnStrip(float degrees) { strip->SetRotation(Quaternion::Euler({0, 90, 0}) * Quaternion::Euler({degrees, 0, 0})); }
  // The models are bare objects without a mesh, which is enough for tests of placement and
  // selection.
  void AddModels(int n) {
    for (int i = 0; i < n; ++i) controller->AddModel(SceneObject::Create("Model").transform());
  }
  // How far the strip is from model `from`'s place to model `to`'s, 0...1.
  float ShareOfWay(int from, int to) const {
    // The share is a ratio of plain distances, so it has no sign: a strip that strayed behind
    // `from` would also read above 0. The two indices must differ, or the divisor is zero.
    const Vector3 a = controller->GetTargetPositionForGun(*controller->models()[from].Get());
    const Vector3 b = controller->GetTargetPositionForGun(*controller->models()[to].Get());
    return Vector3::Distance(a, strip->position()) / Vector3::Distance(a, b);
  }

  Transform* strip = nullptr;
  GunSelectionController* controller = nullptr;
};

TEST_F(GunSelectionTest, ModelsAreSpacedOneVisibleWidthPlusOneAlongTheScreen) {
  // A tilted strip crosses the view on a longer line. At 60 degrees the width is divided by cos 60
  // = 0.5, giving 35.56, and the extra unit is added after that: 36.56, against 18.78 for a level
  // strip.
  const struct {
    float degrees, spacing;
  } cases[] = {{0, kVisibleWidth + 1}, {60, 2 * kVisibleWidth + 1}};
  for (const auto& c : cases) {
    TurnStrip(c.degrees);
    EXPECT_NEAR(controller->distance(), c.spacing, 1e-3) << c.degrees << " degrees";
  }
  TurnStrip(0);
  AddModels(3);
  // The strip's forward axis is world right here, so the same 37.56 units appear as local z and as
  // world x.
  EXPECT_NEAR(controller->models()[2].Get()->localPosition().z, 2 * (kVisibleWidth + 1), 1e-3);
  EXPECT_NEAR(controller->models()[2].Get()->position().x, 2 * (kVisibleWidth + 1), 1e-3);
}

TEST_F(GunSelectionTest, AReleaseSnapsToTheNearestModelAndExactlyHalfwayToTheLowerOne) {
  TurnStrip(0);
  AddModels(3);
  controller->SetPosition(0, false);
  const Vector3 first = controller->GetTargetPositionForGun(*controller->models()[0].Get());
  const Vector3 second = controller->GetTargetPositionForGun(*controller->models()[1].Get());
  // Shares count in spacings from the first model's stop: 1.4 lies between the second and third
  // models and is nearer the second, hence index 1.
  const struct {
    float share;
    int snapsTo;
  } cases[] = {{0.5f, 0}, {0.49f, 0}, {0.51f, 1}, {1.4f, 1}, {1.6f, 2}};
  for (const auto& c : cases) {
    // Each case starts again from the first model, so the previous snap cannot influence the next
    // one.
    controller->SetPosition(0, false);
    // The unclamped form is needed because 1.4 and 1.6 lie beyond the second model; a clamped one
    // would stop both at 1.
    controller->MoveContentTransform(Vector3::LerpUnclamped(first, second, c.share));
    EXPECT_EQ(controller->GetNearestPosition(), c.snapsTo) << c.share;
    controller->DragEnd();
    EXPECT_TRUE(controller->autoPositioning());
    Step(120);
    EXPECT_FALSE(controller->autoPositioning()) << c.share;
    EXPECT_EQ(controller->currentSelectedPosition(), c.snapsTo) << c.share;
    // The stop is compared with a tolerance because the glide closes in on its target, while the
    // selected index above has to match exactly.
    const Vector3 target = controller->GetTargetPositionForGun(*controller->models()[c.snapsTo].Get());
    EXPECT_LT(Vector3::Distance(strip->position(), target), 0.05f) << c.share;
  }
}

TEST_F(GunSelectionTest, TheSelectionChangesWhenTheSnapPassesThreeQuartersOfItsWay) {
  TurnStrip(0);
  AddModels(2);
  controller->SetPosition(0, false);
  std::vector<int> raised;
  float shareWhenRaised = -1, shareBefore = 0;
  // The share is read inside the handler, so it is the strip's position at the moment of the event
  // and not at the end of the frame.
  controller->OnSelectedPositionChanged.Add([&](int p) {
    raised.push_back(p);
    shareWhenRaised = ShareOfWay(0, 1);
  });
  bool finished = false;
  controller->SetPosition(1, true, [&] { finished = true; });
  // shareBefore is refreshed ahead of each Step, so when the loop ends it holds the last position
  // without an event. Together with shareWhenRaised it brackets SELECT_AT within one frame. The
  // limit of 240 frames ends the loop if the event never comes.
  for (int frame = 0; frame < 240 && raised.empty(); ++frame) {
    shareBefore = ShareOfWay(0, 1);
    Step();
  }
  ASSERT_EQ(raised, std::vector<int>{1});
  EXPECT_LE(shareBefore, GunSelectionController::SELECT_AT);
  EXPECT_GT(shareWhenRaised, GunSelectionController::SELECT_AT);
  EXPECT_LT(shareWhenRaised, 1.0f);  // before the strip stops
  EXPECT_FALSE(finished);
  // The glide now runs to its end, which must call the completion callback without raising the
  // event again.
  Step(240);
  EXPECT_TRUE(finished);
  EXPECT_EQ(raised, std::vector<int>{1});  // once
  EXPECT_NEAR(ShareOfWay(0, 1), 1.0f, 1e-4);
}

TEST_F(GunSelectionTest, ModelsNearTheFocusAreScaledByTheirDistanceFromIt) {
  TurnStrip(0);
  controller->extraZoomFactor = 0.1f;
  AddModels(1);
  Transform& model = *controller->models()[0].Get();
  const Vector3 home = controller->GetTargetPositionForGun(model);
  // The scale is 1 minus the signed offset times the factor: at -2 it is 1 + 0.2 = 1.2, at 2 it is
  // 0.8. -6.9 is just inside the seven unit limit and gives 1.69.
  const struct {
    float offsetAlongStrip, scale;
  } cases[] = {{-2, 1.2f}, {2, 0.8f}, {0, 1.0f}, {-6.9f, 1.69f}};
  for (const auto& c : cases) {
    controller->MoveContentTransform(home + Vector3::right() * c.offsetAlongStrip);
    EXPECT_NEAR(model.localScale().x, c.scale, 1e-4) << c.offsetAlongStrip;
  }
  // Seven units or more away it keeps the scale it had.
  controller->MoveContentTransform(home + Vector3::right() * 2.0f);
  controller->MoveContentTransform(home + Vector3::right() * 7.0f);
  EXPECT_NEAR(model.localScale().x, 0.8f, 1e-4);
  // At home a working zoom would set the scale to 1. It stays at 0.8, so a factor of zero leaves
  // the scale alone and does not reset it.
  controller->extraZoomFactor = 0;
  controller->MoveContentTransform(home);
  EXPECT_NEAR(model.localScale().x, 0.8f, 1e-4);
}

TEST_F(GunSelectionTest, EachModelIsFittedToTheDisplaySizeAndTheZoomMultipliesThatFit) {
  TurnStrip(0);
  controller->displaySize = {0.8f, 0.3f};
  controller->extraZoomFactor = 0.1f;
  // Length along the model's own forward (the strip turns it across the screen), height, depth.
  const struct {
    const char* name;
    Vector3 size;
    // The fit is the smaller of length and height ratios, so neither side exceeds the display
    // size. For the pistol 0.8 / 0.19 = 4.21 loses to 0.3 / 0.14 = 2.14; for the rifle 0.3 / 0.24
    // = 1.25 loses to 0.8 / 0.9 = 0.89. Depth plays no part.
    float fit;
  } models[] = {
      {"pistol", {0.03f, 0.14f, 0.19f}, 0.3f / 0.14f},   // its height decides
      {"rifle", {0.06f, 0.24f, 0.9f}, 0.8f / 0.9f},      // its length decides
      {"nothing shown", {0, 0, 0}, 0.3f / 1.0f},         // a unit box: the height decides
  };
  for (const auto& m : models) {
    SceneObject& model = SceneObject::Create(m.name);
    // The last entry gets no mesh at all, which leads to the unit box fallback.
    if (m.size.x > 0) {
      SceneObject& body = SceneObject::Create("Body", &model.transform());
      body.transform().SetLocalPosition({0, 0.05f, 0.1f});  // off the model's root: only the extent counts
      body.AddComponent<MeshRenderer>().mesh = MeshFactory::Box(m.size);
    }
    // The body has to be in place first, since the fit is checked right after adding and comes
    // from what the model shows.
    controller->AddModel(model.transform());
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(controller->displayScale(i), models[i].fit, 1e-4) << models[i].name;
    EXPECT_NEAR(controller->models()[i].Get()->localScale().x, models[i].fit, 1e-4) << models[i].name;
  }
  // On screen the pistol and the rifle now show at their fitted sizes.
  const auto [pistolLo, pistolHi] = SlotPreview::ShownBounds(controller->models()[0].Get()->sceneObject());
  EXPECT_NEAR(pistolHi.y - pistolLo.y, 0.3f, 1e-4);
  const auto [rifleLo, rifleHi] = SlotPreview::ShownBounds(controller->models()[1].Get()->sceneObject());
  EXPECT_NEAR(rifleHi.x - rifleLo.x, 0.8f, 1e-4);
  // What each shows is centred on its place, one spacing apart on the strip's line; the strip stops
  // with that middle on the focus.
  const Vector3 places[] = {{0, 0, 0}, {controller->distance(), 0, 0}};
  // These bounds were taken while the strip was still at its starting place; the move below would
  // shift them.
  const std::pair<Vector3, Vector3> shown[] = {{pistolLo, pistolHi}, {rifleLo, rifleHi}};
  for (int i = 0; i < 2; ++i)
    EXPECT_LT(Vector3::Distance((shown[i].first + shown[i].second) * 0.5f, places[i]), 1e-4f) << models[i].name;
  controller->SetPosition(1, false);
  const auto [stopLo, stopHi] = SlotPreview::ShownBounds(controller->models()[1].Get()->sceneObject());
  EXPECT_LT(Vector3::Distance((stopLo + stopHi) * 0.5f, controller->transform().position()), 1e-4f);
  controller->SetPosition(0, false);
  // Exactly halfway between two differently centred models is still the lower one.
  const Vector3 halfway = Vector3::Lerp(controller->GetTargetPositionForGun(*controller->models()[0].Get()),
                                        controller->GetTargetPositionForGun(*controller->models()[1].Get()), 0.5f);
  controller->MoveContentTransform(halfway);
  EXPECT_EQ(controller->GetNearestPosition(), 0);
  // Two units before the focus the zoom multiplies the fit, it does not replace it.
  Transform& pistol = *controller->models()[0].Get();
  controller->MoveContentTransform(controller->GetTargetPositionForGun(pistol) + Vector3::right() * -2.0f);
  // 2.14 * 1.2 = 2.57 is expected; a zoom that replaced the fit would give 1.2.
  EXPECT_NEAR(pistol.localScale().x, models[0].fit * 1.2f, 1e-4);
  controller->MoveContentTransform(controller->GetTargetPositionForGun(pistol));
  EXPECT_NEAR(pistol.localScale().x, models[0].fit, 1e-4);
}

TEST_F(GunSelectionTest, WithoutADisplaySizeModelsKeepTheirRealSize) {
  TurnStrip(0);
  SceneObject& model = SceneObject::Create("Model");
  model.AddComponent<MeshRenderer>().mesh = MeshFactory::Box({0.03f, 0.14f, 0.19f});
  controller->AddModel(model.transform());
  // With a fit to any size the scale would hardly be exactly 1, so this shows that fitting is
  // skipped.
  EXPECT_FLOAT_EQ(controller->displayScale(0), 1.0f);
  EXPECT_FLOAT_EQ(model.transform().localScale().x, 1.0f);
}

TEST_F(GunSelectionTest, SteppingStopsAtBothEnds) {
  TurnStrip(0);
  AddModels(2);
  controller->SetPosition(0, false);
  controller->MoveToPreviousPosition();
  // No glide may even start at the first model, which is stricter than ending on the same index.
  EXPECT_FALSE(controller->autoPositioning());
  controller->MoveToNextPosition();
  Step(240);
  EXPECT_EQ(controller->currentSelectedPosition(), 1);
  controller->MoveToNextPosition();
  EXPECT_FALSE(controller->autoPositioning());
  controller->MoveToPreviousPosition();
  EXPECT_TRUE(controller->autoPositioning());
}

TEST_F(GunSelectionTest, TheArrowKeysStepTheCarousel) {
  TurnStrip(0);
  Input::Reset();
  // Input::NewFrame has to run ahead of each stepped frame, so that key changes are seen frame by
  // frame.
  world.beforeFrameHooks.push_back(&Input::NewFrame);
  controller->Populate({});  // an empty catalogue: initialised, nothing placed
  AddModels(3);
  controller->SetPosition(0, false);
  // The third press comes at the last model and must leave the selection at 2 without wrapping
  // round.
  const struct {
    KeyCode key;
    int selected;
  } presses[] = {{KeyCode::RightArrow, 1}, {KeyCode::RightArrow, 2}, {KeyCode::RightArrow, 2}, {KeyCode::LeftArrow, 1}};
  for (const auto& p : presses) {
    InputFeed::Key(p.key, true);
    // The key is held for a single frame, then 120 frames let the glide finish before the next
    // press.
    Step();
    InputFeed::Key(p.key, false);
    Step(120);
    EXPECT_EQ(controller->currentSelectedPosition(), p.selected);
  }
}

}  // namespace
}  // namespace fs::testing
