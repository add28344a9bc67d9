/*
 * Exercises the Services registry, through which game code reaches platform features, with nothing
 * installed, with fakes and with the desktop set. Tests call through Services and then look at the
 * fakes or at the files written. The registry is shared by the whole process, so the fixture
 * resets it after each test.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/core/Errors.h"
#include "platform/core/TestWorld.h"
#include "platform/render/Texture.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"

namespace fs {
namespace {

class ServicesTest : public testing::WorldTest {
 protected:
  void TearDown() override {
    WorldTest::TearDown();
    Services::Reset();
  }
};

TEST_F(ServicesTest, ReachingAServiceThatIsNotInstalledThrows) {
  // Clears whatever may have been installed, so the throws below depend on nothing earlier.
  Services::Reset();
  EXPECT_THROW(Services::analytics(), InvalidOperationException);
  EXPECT_THROW(Services::camera(), InvalidOperationException);
  Services::Poll();  // nothing installed: nothing to do
}

TEST_F(ServicesTest, GameCodeReachesTheInstalledFakes) {
  FakeServices fakes = InstallFakeServices();
  // Only this placement is marked ready; "video" is not, so its Show reports Failed at once.
  fakes.advertising->ready["rewardedVideo"] = true;
  std::vector<ShowResult> results;
  Services::advertising().Show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  Services::advertising().Show("video", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Failed}));

  // With no outcome set, the fake keeps the ad open until Complete supplies a result.
  fakes.advertising->outcome.reset();
  Services::advertising().Show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_TRUE(Services::advertising().isShowing());
  EXPECT_TRUE(fakes.advertising->Complete(ShowResult::Skipped));
  // The first Complete closed the ad, so there is nothing left to finish and the callback is not
  // run twice.
  EXPECT_FALSE(fakes.advertising->Complete(ShowResult::Skipped));
  EXPECT_EQ(results.back(), ShowResult::Skipped);

  Services::analytics().CustomEvent("UserSelectGun", {{"GunId", 2}});
  ASSERT_EQ(fakes.analytics->events.size(), 1u);
  EXPECT_EQ(fakes.analytics->events[0].data.at("GunId"), AnalyticsValue(2));

  // Held requests leave the callback waiting until Answer, which lets the test see the state in
  // between.
  fakes.permissions->holdRequests = true;
  std::optional<PermissionAnswer> answer;
  Services::permissions().RequestUserPermission(Permission::Camera, [&](PermissionAnswer a) { answer = a; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(fakes.permissions->Answer(PermissionAnswer::Allowed));
  EXPECT_EQ(answer, PermissionAnswer::Allowed);
  // The answer also changes what later queries report, not just what the callback got.
  EXPECT_TRUE(Services::permissions().HasUserAuthorizedPermission(Permission::Camera));

  fakes.camera->deviceList = {{"Back", false}};
  fakes.camera->verticallyMirrored = true;
  auto feed = Services::camera().Open("Back", 100, 50);
  ASSERT_NE(feed, nullptr);
  EXPECT_TRUE(feed->videoVerticallyMirrored());
  EXPECT_EQ(feed->width(), 100);

  // Makes the fake fail the way a real save does, with an exception the caller has to handle.
  fakes.share->fail = true;
  Texture2D picture(2, 2);
  EXPECT_THROW(Services::share().SaveImageToGallery(picture, "Screenshot", ""), std::runtime_error);
  Services::application().OpenURL("market://details?id=x");
  EXPECT_EQ(fakes.application->openedUrls.back(), "market://details?id=x");
}

TEST_F(ServicesTest, DesktopInstallWiresEveryServiceAndTheFrameHook) {
  testing::TempFolder dir;
  DesktopServiceSettings s;
  // Both folders lie inside the temporary one, so the test leaves the user's own data and pictures
  // alone.
  s.appDataFolder = dir.path / "data";
  s.picturesFolder = dir.path / "pictures";
  s.application.productName = "Fieldstrip";
  ASSERT_TRUE(ParsePermissionSetting("CAMERA=never", s.permissions));
  InstallDesktopServices(s, world);

  EXPECT_EQ(Services::application().productName(), "Fieldstrip");
  // "never" already counts as not granted before anyone asks.
  EXPECT_FALSE(Services::permissions().HasUserAuthorizedPermission(Permission::Camera));
  EXPECT_EQ(Services::analytics().FirstInteraction(), AnalyticsResult::Ok);
  // Recording one event is enough to bring the log file into being.
  EXPECT_TRUE(std::filesystem::exists(s.appDataFolder / JsonLinesAnalytics::kFileName));
  Texture2D picture(2, 2);
  // rfind with position 0 can match only at the start, so a result of 0 means the URI begins with
  // the chosen pictures folder.
  EXPECT_EQ(Services::share().SaveImageToGallery(picture, "Screenshot", "").rfind("file://" + s.picturesFolder.string(), 0), 0u);
  EXPECT_FALSE(Services::camera().devices().empty());

  // Due after 30 of the 60 frames below. The install was given the world, so the test makes no
  // HookInto call itself.
  Services::notifications().Schedule({"Fieldstrip", "Daily reward awaits you!", "", "", Color::white()}, 0.5);
  Step(60);  // the hook polled: nothing is left pending
  Services::notifications().CancelAll();
}

}  // namespace
}  // namespace fs
