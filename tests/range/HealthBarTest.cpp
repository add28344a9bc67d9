// The health bar: placed over its target in canvas units at any window size, shown when the health
// changes and faded after a while, and removed after the death fade.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "range/TargetFixture.h"
#include "range/targets/HealthBarScript.h"

namespace fs::testing {
namespace {

using GamePlay::HealthBarScript;

// Each test needs a tagged main camera, a canvas and a layer with the bar manager before it can
// ask for a bar, so SetUp builds them in that order on top of the target fixture. The tests then
// drive a bar through Init, UpdateHealth and OnDead and step frames to let it fade.
class HealthBarTest : public TargetTest {
 protected:
  void SetUp() override {
    TargetTest::SetUp();
    auto& cam = SceneObject::Create("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 1.5f, 0});
    cam.AddComponent<Camera>();
    auto& canvas = SceneObject::Create("Canvas");
    RectTransform::Ensure(canvas);
    canvas.AddComponent<Canvas>();
    auto& layer = SceneObject::Create("HealthBars", &canvas.transform());
    auto& rect = RectTransform::Ensure(layer);
    // Anchors from 0 to 1 with no size delta stretch the layer over the whole canvas, so it
    // follows the canvas at any window size.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    layer.AddComponent<GamePlay::HealthBarManager>();
  }
  HealthBarScript& NewBar() {
    auto* bar = dynamic_cast<HealthBarScript*>(GamePlay::IHealthBarManager::Current()->GetNewHealthBar());
    EXPECT_NE(bar, nullptr);
    return *bar;
  }
  // The bar's pivot (its bottom middle) on the screen.
  static Vector2 ScreenPivot(HealthBarScript& bar) { return bar.GetComponent<RectTransform>()->position(); }
};

TEST_F(HealthBarTest, TheBarSitsOverItsTargetAtAnyWindowSize) {
  const Vector3 target{1.2f, 0, 8};
  for (Vector2 size : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{800, 600}}) {
    SCOPED_TRACE(size.x);
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    HealthBarScript& bar = NewBar();
    bar.Init(target, 1);
    EXPECT_FALSE(bar.sceneObject().activeSelf()) << "a new bar waits for the first change";
    bar.UpdateHealth(target, 0.5f);
    ASSERT_TRUE(bar.sceneObject().activeSelf());
    // The expected point is worked out apart from the bar: the target is raised by the bar's own
    // height and offset, then projected by the camera. Half a pixel of difference is allowed.
    Vector3 expected = Camera::main()->WorldToScreenPoint(target + Vector3::up() * (bar.targetHeight + bar.targetOffset));
    Vector2 at = ScreenPivot(bar);
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
    // The bar goes and a frame passes before the next size, so each pass measures a new bar.
    Destroy(&bar.sceneObject());
    Step(1);
  }
  // The screen size is shared state, so it is put back; otherwise later tests would run at 800 by
  // 600.
  Screen::SetSize(1280, 720);
}

TEST_F(HealthBarTest, ABarFadesAfterItsTimerAndOnlyARealChangeBringsItBack) {
  HealthBarScript& bar = NewBar();
  Step(1);
  auto* image = bar.GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  // The alpha is noted before any fade, so the last part can check that the bar returns to its own
  // value rather than to an assumed 1.
  float alpha = image->color.a;
  bar.Init({0, 0, 8}, 1);
  bar.UpdateHealth({0, 0, 8}, 0.6f);
  // 190 steps run out the timer and start the fade; the 120 steps further down let it finish.
  Step(60 * 3 + 10);
  EXPECT_TRUE(bar.IsHide());
  Step(120);
  EXPECT_LE(image->color.a, 0.02f);

  bar.UpdateHealth({0, 0, 8}, 0.604f);  // within 0.005: keeps fading
  EXPECT_TRUE(bar.IsHide());
  EXPECT_LE(image->color.a, 0.02f);
  bar.UpdateHealth({0, 0, 8}, 0.4f);
  EXPECT_FALSE(bar.IsHide());
  EXPECT_FLOAT_EQ(image->color.a, alpha);
  EXPECT_FLOAT_EQ(bar.MyHealth(), 0.4f);
}

TEST_F(HealthBarTest, ADeadTargetsBarFadesAndGoes) {
  HealthBarScript& shown = NewBar();
  shown.Init({0, 0, 8}, 1);
  shown.UpdateHealth({0, 0, 8}, 0.3f);
  // The Ref is taken while the bar lives, because the plain reference must not be used once the
  // object is destroyed; the Ref then tests false.
  Ref<SceneObject> shownObject(shown.sceneObject());
  shown.OnDead();
  EXPECT_FALSE(shown.sceneObject().transform().Find("Fill")->sceneObject().activeSelf());
  Step(2);
  EXPECT_TRUE(shownObject) << "it fades first";
  Step(240);
  EXPECT_FALSE(shownObject);

  // This bar gets Init but no UpdateHealth, so it is still inactive when its target dies and has
  // no fade to wait for.
  HealthBarScript& hidden = NewBar();
  hidden.Init({0, 0, 8}, 1);
  Ref<SceneObject> hiddenObject(hidden.sceneObject());
  hidden.OnDead();
  Step(1);
  EXPECT_FALSE(hiddenObject) << "a bar never shown goes at once";
}

TEST_F(HealthBarTest, ABarWithNothingToFadeStillGoes) {
  // Built by hand with just a RectTransform and the script, unlike the manager's bars, which carry
  // an Image. Two steps must be enough here, where the shown bar above is given 240.
  auto& bare = SceneObject::Create("Bare", SceneObject::Find("Canvas/HealthBars") ? &SceneObject::Find("Canvas/HealthBars")->transform() : nullptr);
  RectTransform::Ensure(bare);
  auto& bar = bare.AddComponent<HealthBarScript>();
  bar.Init({0, 0, 8}, 1);
  bar.UpdateHealth({0, 0, 8}, 0.5f);
  Ref<SceneObject> object(bare);
  bar.OnDead();
  Step(2);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace fs::testing
