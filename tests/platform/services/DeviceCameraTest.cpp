/*
 * Checks DesktopCamera's generated pictures without needing real hardware. The fixture points the
 * device prefix into a temporary folder, so the machine's own cameras are not found and the
 * generated front and rear devices are listed instead. Feeds are opened by name, then played and
 * stopped while the world steps, and raw pixels are compared to see whether the picture moved. The
 * last test calls DrawTestPicture directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/core/TestWorld.h"
#include "platform/render/Texture.h"
#include "platform/services/DeviceCamera.h"

namespace fs {
namespace {

class DeviceCameraTest : public testing::WorldTest {
 protected:
  // Has to stay declared before `camera`: members are initialised in order of declaration, and the
  // camera's settings read dir.path.
  testing::TempFolder dir;
  // A prefix under which nothing is a camera: this machine's view of the world, made sure.
  DesktopCamera camera{DesktopCameraSettings{(dir.path / "video").string(), true, false}};
};

TEST_F(DeviceCameraTest, WithoutACameraTheGeneratedPicturesAreListed) {
  // Matches the "video" prefix, so it is a candidate that must be passed over; otherwise the list
  // would not hold just the two generated devices.
  std::ofstream(dir.path / "video0") << "not a device";  // exists, but no V4L2 behind it
  auto devices = camera.devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].name, DesktopCamera::kGeneratedFront);
  EXPECT_TRUE(devices[0].isFrontFacing);
  EXPECT_EQ(devices[1].name, DesktopCamera::kGeneratedRear);
  EXPECT_FALSE(devices[1].isFrontFacing);
  EXPECT_EQ(camera.Open("Nope", 64, 64), nullptr);
}

TEST_F(DeviceCameraTest, GeneratedFeedMovesWhilePlayingAndHoldsWhenStopped) {
  auto feed = camera.Open(DesktopCamera::kGeneratedFront, 320, 240);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->width(), 320);
  EXPECT_EQ(feed->height(), 240);
  EXPECT_EQ(feed->videoRotationAngle(), 0);
  EXPECT_FALSE(feed->videoVerticallyMirrored());
  EXPECT_FALSE(feed->isPlaying());
  EXPECT_EQ(feed->texture()->name, "Generated test picture");

  feed->Play();
  Step();
  // `auto` takes a copy, so these pixels stay as they are while the feed draws on into its
  // texture.
  auto pixels1 = feed->texture()->rawRGBA();
  EXPECT_TRUE(feed->didUpdateThisFrame());
  Step(30);
  auto pixels2 = feed->texture()->rawRGBA();
  EXPECT_NE(pixels1, pixels2);

  feed->Stop();
  Step(30);
  EXPECT_EQ(feed->texture()->rawRGBA(), pixels2);
  EXPECT_FALSE(feed->didUpdateThisFrame());
}

TEST_F(DeviceCameraTest, RequestedSizesAreKeptSane) {
  auto fallback = camera.Open(DesktopCamera::kGeneratedRear, 0, 0);
  EXPECT_EQ(fallback->width(), 640);
  EXPECT_EQ(fallback->height(), 480);
  // Each side is limited on its own, 100000 down to 3840 and 3 up to 16, so the proportions asked
  // for are not kept.
  auto huge = camera.Open(DesktopCamera::kGeneratedRear, 100000, 3);
  EXPECT_EQ(huge->width(), 3840);
  EXPECT_EQ(huge->height(), 16);
}

TEST(TestPicture, CarriesItsLabelOnABlackStripAcrossTheTop) {
  Texture2D p(640, 480);
  DrawTestPicture(p, 0.0);
  // Strip: black at its corners; the label's white glyph pixels inside it.
  EXPECT_EQ(p.GetPixel(0, 479), Color::black());
  EXPECT_EQ(p.GetPixel(639, 479), Color::black());
  int white = 0, stripRows = 0;
  // Row 479 is the top, as y grows upwards. The loop walks down the left edge to the first pixel
  // that is not black, which gives the strip's height; with 40 rows, the next loop scans y from
  // 440 to 479.
  for (int y = 479; y >= 0 && p.GetPixel(0, y) == Color::black(); --y) ++stripRows;
  for (int y = 480 - stripRows; y < 480; ++y)
    for (int x = 0; x < 640; ++x) white += p.GetPixel(x, y) == Color::white();
  EXPECT_GT(stripRows, 8);
  EXPECT_GT(white, 200);
  // Below the strip: colour bars, not black.
  EXPECT_NE(p.GetPixel(320, 100), Color::black());

  Texture2D later(640, 480);
  // The second argument alone differs, so the picture has to depend on it.
  DrawTestPicture(later, 1.0);
  EXPECT_NE(p.rawRGBA(), later.rawRGBA());
}

}  // namespace
}  // namespace fs
