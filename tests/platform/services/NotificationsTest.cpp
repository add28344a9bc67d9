/*
 * Checks that desktop notifications come due on the world's frame clock and reach the deliverer.
 * The fixture installs the notifier in Services and hooks Services into the test world, so a Step
 * is what moves the countdown and delivers. Delivered items land in a list as "title|text", which
 * the tests compare. The last test drives a notifier of its own by hand, outside the world.
 */
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"

namespace fs {
namespace {

class NotificationsTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto n = std::make_shared<DesktopNotifications>("Fieldstrip", [this](const LocalNotification& ln) {
      shown.push_back(ln.title + "|" + ln.text);
    });
    // A plain pointer to the object handed to Services below; it does not keep it alive, so use it
    // only until Reset in TearDown.
    notifications = n.get();
    Services::SetNotifications(n);
    Services::HookInto(world);
  }
  void TearDown() override {
    // The world goes first because its frame hook reaches into Services.
    WorldTest::TearDown();
    Services::Reset();
  }
  std::vector<std::string> shown;
  DesktopNotifications* notifications = nullptr;
};

TEST_F(NotificationsTest, ShownOnceWhenTheFrameClockReachesTheDelay) {
  LocalNotification n{"Fieldstrip", "Daily reward awaits you!", "app_icon", "bell", Color::white()};
  Services::notifications().Schedule(n, 10.0);
  // At 60 frames a second this stops one second short of the 10.
  Step(540);  // 9 s
  EXPECT_TRUE(shown.empty());
  auto waiting = Services::notifications().pending();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].notification.text, "Daily reward awaits you!");
  EXPECT_NEAR(waiting[0].secondsLeft, 1.0, 1e-3);
  // 610 frames in all, about 10.17 s, so the delay has just passed.
  Step(70);
  EXPECT_EQ(shown, std::vector<std::string>{"Fieldstrip|Daily reward awaits you!"});
  // Ten more seconds would bring out a notification that repeated.
  Step(600);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(notifications->pending().empty());
}

TEST_F(NotificationsTest, ANegativeDelayIsDueAtOnce) {
  Services::notifications().Schedule({"T", "late", "", "", Color::white()}, -3600);
  Step();
  EXPECT_EQ(shown, std::vector<std::string>{"T|late"});
}

TEST_F(NotificationsTest, CancelAllDropsEveryPendingOne) {
  Services::notifications().Schedule({"A", "1", "", "", Color::white()}, 1);
  Services::notifications().Schedule({"B", "2", "", "", Color::white()}, 2);
  Step(30);
  Services::notifications().CancelAll();
  // Five seconds, well past both delays.
  Step(300);
  EXPECT_TRUE(shown.empty());
  Services::notifications().Schedule({"C", "3", "", "", Color::white()}, 0.5);
  Step(60);
  EXPECT_EQ(shown, std::vector<std::string>{"C|3"});
}

TEST_F(NotificationsTest, WithoutANotificationServiceTheLogGetsIt) {
  // No session bus here: the desktop's own deliverer falls back to a log line.
  std::string saved = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because unsetenv may invalidate the pointer getenv returned.
  std::string savedRuntime = runtime ? runtime : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("XDG_RUNTIME_DIR");
  DesktopNotifications plain("Fieldstrip");
  EXPECT_FALSE(plain.usesNotificationService());
  std::vector<std::string> logged;
  Debug::SetSink([&](Debug::Level, const std::string& m) { logged.push_back(m); });
  plain.Schedule({"Fieldstrip", "Daily reward awaits you!", "", "", Color::white()}, 0);
  // This notifier is not in Services, so no frame polls it.
  plain.Poll();
  // The sink holds a reference to the local list and must go before it does.
  Debug::SetSink({});
  if (!saved.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  if (!savedRuntime.empty()) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  // Asserted only after the environment is restored, since a failed ASSERT leaves the test at
  // once.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Daily reward awaits you!"), std::string::npos);
}

}  // namespace
}  // namespace fs
