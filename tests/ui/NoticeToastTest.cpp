/*
 * Checks that notices queue up instead of replacing one another, leave after their time without a
 * press, and let a later notice start at once.
 */
#include <gtest/gtest.h>

#include "platform/core/TestWorld.h"
#include "platform/ui/Graphic.h"
#include "ui/NoticeToast.h"

namespace fs::testing {
namespace {

using NoticeToastTest = WorldTest;

TEST_F(NoticeToastTest, NoticesShowInTurnAndGoByThemselves) {
  NoticeToast::Show("first");
  NoticeToast::Show("second");
  NoticeToast& toast = NoticeToast::instance();
  EXPECT_EQ(toast.sceneObject().scene(), &world.persistentScene());
  EXPECT_EQ(toast.current(), "first");
  // It never takes a press meant for the game under it.
  for (auto* g : toast.sceneObject().GetComponentsInChildren<Graphic>(true)) EXPECT_FALSE(g->raycastTarget);
  // At 60 steps a second this covers showSeconds, and the extra step passes the end: 2 seconds
  // would give 121 steps.
  Step(static_cast<int>(toast.showSeconds * 60) + 1);
  EXPECT_EQ(toast.current(), "second");
  Step(static_cast<int>(toast.showSeconds * 60) + 1);
  EXPECT_EQ(toast.current(), "");
  NoticeToast::Show("third");
  EXPECT_EQ(toast.current(), "third");
}

}  // namespace
}  // namespace fs::testing
