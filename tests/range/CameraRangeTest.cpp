// The camera picture behind the camera range's gun: which camera is chosen, that one feed is opened
// and released, and that the permission decides when.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/TestWorld.h"
#include "platform/render/Texture.h"
#include "platform/services/Permissions.h"
#include "platform/services/Services.h"
#include "range/camera/CameraTextureImage.h"

namespace fs::testing {
namespace {

// A camera service that films nothing. A test sets the device list and whether opening fails, then
// reads which names were asked for and how many feeds are still held.
struct FakeCamera : ICamera {
  std::vector<WebCamDevice> list;
  std::vector<std::string> opened;  // device names, in order
  int live = 0;                     // feeds not yet released
  bool failOpen = false;

  struct Feed : ICameraFeed {
    // Not owned. The feed's destructor writes to it, so the fake camera must outlive its feeds.
    FakeCamera* owner;
    std::string name;
    bool playing = false;
    std::shared_ptr<Texture2D> picture = std::make_shared<Texture2D>(4, 2);
    Feed(FakeCamera* o, std::string n) : owner(o), name(std::move(n)) { ++owner->live; }
    ~Feed() override { --owner->live; }
    const std::string& deviceName() const override { return name; }
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    int width() const override { return 4; }
    int height() const override { return 2; }
    // A quarter turn makes the picture's upright width and height trade places, which the covering
    // test depends on.
    int videoRotationAngle() const override { return 90; }
    bool videoVerticallyMirrored() const override { return false; }
    std::shared_ptr<Texture2D> texture() override { return picture; }
    bool didUpdateThisFrame() const override { return playing; }
  };

  std::vector<WebCamDevice> devices() override { return list; }
  std::unique_ptr<ICameraFeed> Open(const std::string& name, int, int) override {
    // Recorded before the failure check, so an attempt that yields no feed is counted as well.
    opened.push_back(name);
    if (failOpen) return nullptr;
    return std::make_unique<Feed>(this, name);
  }
};

class CameraRangeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    camera = std::make_shared<FakeCamera>();
    permissions = std::make_shared<DesktopPermissions>();
    Services::SetCamera(camera);
    Services::SetPermissions(permissions);
  }
  void TearDown() override {
    // The world goes down before the services are reset, so that objects ending with it can still
    // reach the camera they were given.
    WorldTest::TearDown();
    Services::Reset();
  }
  GamePlay::CameraTextureImage& Make() {
    // Builds the view with its camera, the quad for the picture and the two notices, wires them
    // while the view is inactive, then wakes it and runs one frame. The scene owns the returned
    // component, so the reference is good only until its object is destroyed.
    auto& view = SceneObject::Create("View");
    view.SetActive(false);  // configured before it wakes, as a scene's objects are
    auto& cam = view.AddComponent<Camera>();
    auto& quad = SceneObject::Create("Picture", &view.transform());
    quad.SetActive(false);
    // Left active on purpose of the checks: a test that finds it off shows that the component
    // switched it off.
    auto& refusal = SceneObject::Create("Refusal");
    auto& none = SceneObject::Create("NoCamera");
    none.SetActive(false);
    auto& image = view.AddComponent<GamePlay::CameraTextureImage>();
    image._background = &quad.AddComponent<MeshRenderer>();
    image._viewCamera = &cam;
    image._refusal = &refusal;
    image._noCamera = &none;
    view.SetActive(true);
    Step();
    return image;
  }
  std::shared_ptr<FakeCamera> camera;
  std::shared_ptr<DesktopPermissions> permissions;
};

TEST_F(CameraRangeTest, OneCameraIsOpenedTheFirstFacingTheUserElseTheFirst) {
  struct Case {
    std::vector<WebCamDevice> devices;
    std::vector<std::string> opened;
  };
  // The front camera stands second in the first list, so picking it shows that facing the user
  // outweighs the order. The last case has no device at all and expects the notice instead of a
  // picture.
  for (const Case& c : {Case{{{"rear 1", false}, {"front", true}, {"rear 2", false}}, {"front"}},
                        Case{{{"rear 1", false}, {"rear 2", false}}, {"rear 1"}}, Case{{}, {}}}) {
    camera->list = c.devices;
    // One fake serves all the cases, so the names from the case before must go.
    camera->opened.clear();
    auto& image = Make();
    Step(10);
    EXPECT_EQ(camera->opened, c.opened) << c.devices.size() << " devices";
    EXPECT_EQ(camera->live, static_cast<int>(c.opened.size()));
    EXPECT_EQ(image.CamAvailable(), !c.opened.empty());
    EXPECT_EQ(image._background->sceneObject().activeSelf(), !c.opened.empty());
    EXPECT_EQ(image._noCamera->activeSelf(), c.opened.empty());
    EXPECT_FALSE(image._refusal->activeSelf());
    Destroy(&image.sceneObject());
    // Destruction is given a frame to take effect before the feeds are counted.
    Step();
    EXPECT_EQ(camera->live, 0) << "released on leaving";
  }
}

TEST_F(CameraRangeTest, AFeedThatWillNotOpenIsTriedOnceNotEveryFrame) {
  camera->list = {{"front", true}};
  camera->failOpen = true;
  auto& image = Make();
  Step(30);
  // 31 frames have run, one in Make and 30 here, with a single attempt.
  EXPECT_EQ(camera->opened.size(), 1u);
  EXPECT_FALSE(image.CamAvailable());
  // A feed that fails to open is shown to the player like a missing camera.
  EXPECT_TRUE(image._noCamera->activeSelf());
}

TEST_F(CameraRangeTest, WithoutThePermissionNothingOpensAndGrantingStartsThePictureNextFrame) {
  camera->list = {{"front", true}};
  // Must come before Make, which already runs the component's first frame.
  permissions->SetAnswer(Permission::Camera, PermissionAnswer::Denied);
  auto& image = Make();
  Step(5);
  EXPECT_TRUE(camera->opened.empty());
  EXPECT_TRUE(image._refusal->activeSelf());
  EXPECT_FALSE(image.CamAvailable());
  permissions->SetAnswer(Permission::Camera, PermissionAnswer::Allowed);
  // Asks again now that the answer has changed; the picture is looked for one frame later.
  image.AskPermission();
  Step();
  EXPECT_EQ(camera->opened, std::vector<std::string>{"front"});
  EXPECT_TRUE(image.CamAvailable());
  EXPECT_FALSE(image._refusal->activeSelf());
}

TEST_F(CameraRangeTest, ThePictureCoversTheViewUprightAndTurnsWithTheCamera) {
  camera->list = {{"front", true}};
  auto& image = Make();
  Step();
  ASSERT_TRUE(image.CamAvailable());
  const Transform& quad = image._background->transform();
  // A 4 x 2 picture turned a quarter: upright it is 1:2, so the quad's unturned width is its height.
  const Vector3 scale = quad.localScale();
  EXPECT_NEAR(scale.x / scale.y, 2.0f, 1e-4f);
  // 270 is -90: the quad turns back by the 90 degrees that the feed reports.
  EXPECT_NEAR(quad.localEulerAngles().z, 270, 1e-3f);
  EXPECT_NEAR(quad.localPosition().z, image._distance, 1e-4f);
  const Camera& cam = *image._viewCamera;
  // The height seen at distance d under a vertical field of view f is 2 * d * tan(f / 2); for 60
  // degrees at distance 1 that is about 1.155.
  const float viewH = 2 * image._distance * std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180);
  // After the quarter turn the quad's x runs along the view's height and its y along the width, so
  // the two are compared crosswise. The tolerance lets the axis that fits exactly pass despite
  // float rounding.
  EXPECT_GE(scale.x + 1e-3f, viewH) << "the upright height covers the view";
  EXPECT_GE(scale.y + 1e-3f, viewH * cam.aspect()) << "the upright width covers the view";
  ASSERT_NE(image._background->sharedMaterial, nullptr);
  EXPECT_NE(image._background->sharedMaterial->mainTexture(), nullptr) << "the feed's picture is on the quad";
}

}  // namespace
}  // namespace fs::testing
