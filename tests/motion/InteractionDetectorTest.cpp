/*
 * Feeds scripted drags to the interaction detectors and checks the motion or angle they report. A
 * scripted provider raises start, drag and end events, and the detectors under test listen to it
 * and turn the drag into world motion through the main camera. The fixture places that camera 10
 * units in front of a part at the origin, so expected values can be written in pixels and scaled
 * to world units. The order is enable, begin on the detector's own part, drag, end. Several tests
 * also remove a provider, a camera or a detector in the middle of a drag.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/TestWorld.h"
#include "motion/InteractionDetector.h"
#include "platform/core/Screen.h"

namespace fs::testing {
namespace {

// A drag source that also plays the pointer: each drag moves the pointer and reports the delta.
class ScriptedProvider : public IInteractionProvider, public IMousePointerProvider {
 public:
  Vector2 pointer{400, 300};
  Vector2 mousePosition() const override { return pointer; }
  void Begin(SceneObject* on, Vector2 at) {
    pointer = at;
    OnDragStart.Invoke(on);
  }
  void DragTo(Vector2 to) {
    // The delta is taken before the pointer is overwritten, and the pointer is moved before the
    // event is raised, so a handler that asks for mousePosition already sees the new place.
    Vector2 delta = to - pointer;
    pointer = to;
    OnDrag.Invoke(delta);
  }
  void End() { OnDragEnd.Invoke({0, 0}); }
};

class DetectorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::SetSize(800, 600);
    SceneObject& camObject = SceneObject::Create("Main Camera");
    camObject.SetTag(Camera::MAIN_CAMERA_TAG);
    camObject.transform().SetPosition({0, 0, -10});
    camera = &camObject.AddComponent<Camera>();
    // The function captures the fixture, so TearDown clears the source before the fixture is gone.
    SetPlatformPointerSource([this] { return provider.pointer; });
  }
  void TearDown() override {
    SetPlatformPointerSource({});
    WorldTest::TearDown();
  }
  // World units per pixel at the part's depth (10) for a 60° view over 600 pixels.
  static float PixelSize() { return 10.0f * std::tan(30.0f * Mathf::Deg2Rad) / 300.0f; }

  ScriptedProvider provider;
  Camera* camera = nullptr;
  // The two references are bound while the fixture is constructed, after its WorldTest base and
  // before SetUp, so both objects exist ahead of the camera.
  SceneObject& part = SceneObject::Create("part");
  SceneObject& elsewhere = SceneObject::Create("elsewhere");
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(DetectorTest, EnableAndDisableRules) {
  LinerInteractionDetector detector(TransformDirection::RIGHT, &part, &provider);
  int starts = 0, ends = 0, moves = 0;
  detector.OnInteractionStart.Add([&](IInteractable* who) {
    EXPECT_EQ(who, static_cast<IInteractable*>(&detector));
    ++starts;
  });
  detector.OnInteractionEnd.Add([&](IInteractable*) { ++ends; });
  detector.OnDetectLinearMove.Add([&](Vector3) { ++moves; });

  provider.Begin(&part, {400, 300});  // not enabled yet
  provider.DragTo({420, 300});
  provider.End();
  EXPECT_FALSE(detector.isInInteraction());
  // None of the counters can go below zero, so a zero sum shows that each of them is zero.
  EXPECT_EQ(starts + ends + moves, 0);

  detector.SetEnableInteraction(true);
  provider.Begin(&elsewhere, {400, 300});  // another object
  EXPECT_FALSE(detector.isInInteraction());
  // The end of a drag on a foreign object must stay silent too; otherwise the check for a single
  // end further down would count two.
  provider.End();

  provider.Begin(&part, {400, 300});
  EXPECT_TRUE(detector.isInInteraction());
  provider.Begin(&part, {400, 300});  // already in interaction
  EXPECT_EQ(starts, 1);

  // The enable flag is consulted when a drag starts, not while it runs, so one move and one end
  // still arrive after this call.
  detector.SetEnableInteraction(false);  // the running drag continues to its end
  provider.DragTo({420, 300});
  EXPECT_EQ(moves, 1);
  provider.End();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(detector.isInInteraction());

  provider.Begin(&part, {400, 300});  // disabled: ignored
  provider.DragTo({440, 300});
  provider.End();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(DetectorTest, ProviderSwapIsRefusedDuringAnInteraction) {
  ScriptedProvider scripted;
  LinerInteractionDetector detector(TransformDirection::RIGHT, &part, &provider);
  detector.SetEnableInteraction(true);
  int moves = 0;
  detector.OnDetectLinearMove.Add([&](Vector3) { ++moves; });

  provider.Begin(&part, {400, 300});
  // The swap is refused without an error; the caller can only tell by reading the provider back.
  detector.SetInteractionProvider(&scripted);
  EXPECT_EQ(detector.interactionProvider(), &provider);
  provider.DragTo({420, 300});
  EXPECT_EQ(moves, 1);
  provider.End();
  EXPECT_FALSE(detector.isInInteraction());

  // With no interaction running the same call succeeds and moves the subscriptions from the old
  // source to the new one.
  detector.SetInteractionProvider(&scripted);
  EXPECT_EQ(detector.interactionProvider(), &scripted);
  provider.Begin(&part, {400, 300});  // the old source no longer reaches it
  EXPECT_FALSE(detector.isInInteraction());
  provider.End();
  scripted.Begin(&part, {400, 300});
  EXPECT_TRUE(detector.isInInteraction());
  // This drag goes straight up while the axis points right, so its projection is zero. It still
  // counts as a move, because a report depends on the pointer delta and not on the projected
  // length.
  scripted.DragTo({400, 340});
  scripted.End();
  EXPECT_EQ(moves, 2);

  detector.Dispose();
  EXPECT_EQ(detector.interactionProvider(), nullptr);
  EXPECT_FALSE(scripted.OnDragStart.HasHandlers());
}

TEST_F(DetectorTest, LinearMoveIsThePointersWorldMotionProjectedOnTheAxis) {
  struct Case {
    const char* name;
    TransformDirection direction;
    Vector3 partEuler;
    Vector2 from, to;
    Vector3 expected;  // in pixels of world motion at the part's depth
  };
  // A drag of 100 pixels along x has length 100c on the axis (c, s), which gives (100c², 100cs),
  // or about (75, 43.3) pixels.
  const float c = std::cos(30.0f * Mathf::Deg2Rad), s = std::sin(30.0f * Mathf::Deg2Rad);
  // Projection ignores the sign of the axis, so RIGHT and LEFT expect the same vector. A drag
  // stays at constant depth, so nothing of it falls on FORWARD.
  const Case cases[] = {
      {"along the axis", TransformDirection::RIGHT, {0, 0, 0}, {400, 300}, {450, 300}, {50, 0, 0}},
      {"against the axis", TransformDirection::LEFT, {0, 0, 0}, {400, 300}, {450, 300}, {50, 0, 0}},
      {"perpendicular", TransformDirection::RIGHT, {0, 0, 0}, {400, 300}, {400, 380}, {0, 0, 0}},
      {"diagonal onto up", TransformDirection::UP, {0, 0, 0}, {300, 200}, {340, 260}, {0, 60, 0}},
      {"onto a tilted axis", TransformDirection::RIGHT, {0, 0, 30}, {400, 300}, {500, 300},
       {100 * c * c, 100 * c * s, 0}},
      {"along the view axis", TransformDirection::FORWARD, {0, 0, 0}, {400, 300}, {450, 330}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    part.transform().SetEulerAngles(k.partEuler);
    // Each case has its own detector, destroyed at the end of the loop body, so no earlier
    // detector still listens to the shared provider.
    LinerInteractionDetector detector(k.direction, &part, &provider);
    detector.SetEnableInteraction(true);
    std::vector<Vector3> moves;
    detector.OnDetectLinearMove.Add([&](Vector3 d) { moves.push_back(d); });
    provider.Begin(&part, k.from);
    provider.DragTo(k.to);
    provider.DragTo(k.to);  // a negligible delta reports nothing
    provider.End();
    ASSERT_EQ(moves.size(), 1u);
    ExpectNear(moves[0], k.expected * PixelSize());
    ExpectNear(detector.detectDirection(), Utils::GetWorldDirection(k.direction, part.transform()));
  }
}

TEST_F(DetectorTest, MultiLinearAsksTheDelegateAtEachDrag) {
  Vector3 axis = Vector3::up();
  // The delegate captures axis by reference, so the assignment between the drags changes the
  // answer. Both deltas are (30, 40) pixels: the first keeps only the 40 along up, the second only
  // the 30 along right.
  MultiLinerInteractionDetector detector(&part, &provider, [&] { return axis; });
  detector.SetEnableInteraction(true);
  std::vector<Vector3> moves;
  detector.OnDetectMove.Add([&](Vector3 d) { moves.push_back(d); });
  provider.Begin(&part, {400, 300});
  provider.DragTo({430, 340});
  axis = Vector3::right();
  provider.DragTo({460, 380});
  provider.End();
  ASSERT_EQ(moves.size(), 2u);
  ExpectNear(moves[0], Vector3{0, 40, 0} * PixelSize());
  ExpectNear(moves[1], Vector3{30, 0, 0} * PixelSize());
}

TEST_F(DetectorTest, AngularSignFollowsTheAxisAndARadialDragGivesZero) {
  struct Case {
    const char* name;
    TransformDirection direction;
    Vector2 from, to;
    float expected;
  };
  // The pivot projects to pixel (400, 300). From (500, 300) to (500, 400) the offset turns from 0°
  // to 45°. In the last case the offsets (150, 150) and (50, 50) both lie at 45°, so the
  // difference is 0, and it is still reported.
  const Case cases[] = {
      // Seen from the camera, +Z points away: a sweep from right of the pivot to above it.
      {"sweep about forward", TransformDirection::FORWARD, {500, 300}, {500, 400}, 45},
      {"same sweep about backward", TransformDirection::BACKWARD, {500, 300}, {500, 400}, -45},
      {"sweep back", TransformDirection::FORWARD, {400, 400}, {500, 400}, -45},
      {"toward the pivot", TransformDirection::FORWARD, {550, 450}, {450, 350}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedProvider drags;  // its own pointer, not the platform one
    // The platform pointer is parked in a corner, so a detector that read it instead of the
    // provider passed in would miss the expected angles.
    provider.pointer = {0, 0};
    AngularInteractionDetector detector(&part.transform(), k.direction, &part, &drags, &drags);
    detector.SetEnableInteraction(true);
    std::vector<float> angles;
    detector.OnDetectRotate.Add([&](float a) { angles.push_back(a); });
    drags.Begin(&part, k.from);
    drags.DragTo(k.to);
    drags.End();
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_NEAR(angles[0], k.expected, 0.05f);
  }
}

TEST_F(DetectorTest, NoCrashWhenTheSourceOrTheCameraGoes) {
  auto source = std::make_unique<ScriptedProvider>();
  auto detector = std::make_unique<LinerInteractionDetector>(TransformDirection::RIGHT, &part, source.get());
  detector->SetEnableInteraction(true);
  int moves = 0;
  detector->OnDetectLinearMove.Add([&](Vector3) { ++moves; });
  source->Begin(&part, {400, 300});
  // The camera must go at once, because the next drag comes in the same frame. The fixture's
  // camera pointer must not be used after this.
  DestroyImmediate(camera);
  source->DragTo({450, 300});  // no camera: no motion
  EXPECT_EQ(moves, 0);
  SceneObject& next = SceneObject::Create("Next Camera");
  next.SetTag(Camera::MAIN_CAMERA_TAG);
  // The new camera keeps its default pose, so only the number of moves is checked and not their
  // size.
  next.AddComponent<Camera>();
  source->DragTo({500, 300});  // the new main camera stands in for the destroyed one
  EXPECT_EQ(moves, 1);
  // The drag has not ended here. The detector must drop its pointer to the source, and the disable
  // and destruction that follow have to work without a provider.
  source.reset();  // the source dies first, as a scene unload may do
  EXPECT_EQ(detector->interactionProvider(), nullptr);
  detector->SetEnableInteraction(false);
  detector.reset();

  ScriptedProvider lasting;
  {
    LinerInteractionDetector shortLived(TransformDirection::RIGHT, &part, &lasting);
    shortLived.SetEnableInteraction(true);
    lasting.Begin(&part, {400, 300});
  }  // destroyed mid-drag: it leaves every event
  EXPECT_FALSE(lasting.OnDragStart.HasHandlers());
  EXPECT_FALSE(lasting.OnDrag.HasHandlers());
  EXPECT_FALSE(lasting.OnDragEnd.HasHandlers());
}

TEST(WorldDirectionTest, NamesTheTransformsAxes) {
  // There is no fixture here, so the test makes its own world before it creates an object.
  World world;
  Transform& t = SceneObject::Create("t").transform();
  t.SetEulerAngles({0, 90, 0});  // forward is world +X, right is world −Z
  const std::pair<TransformDirection, Vector3> cases[] = {
      {TransformDirection::UP, {0, 1, 0}},     {TransformDirection::DOWN, {0, -1, 0}},
      {TransformDirection::LEFT, {0, 0, 1}},   {TransformDirection::RIGHT, {0, 0, -1}},
      {TransformDirection::FORWARD, {1, 0, 0}}, {TransformDirection::BACKWARD, {-1, 0, 0}},
  };
  for (auto [direction, expected] : cases) ExpectNear(Utils::GetWorldDirection(direction, t), expected, 1e-6f);
  try {
    // A value outside the named directions must throw rather than return some default vector. The
    // text is compared exactly, double space included.
    Utils::GetWorldDirection(static_cast<TransformDirection>(6), t);
    ADD_FAILURE() << "no error for an unknown direction";
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Direction Provided is doesn't  exist");
  }
}

}  // namespace
}  // namespace fs::testing
