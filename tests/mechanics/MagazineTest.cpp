// Cartridge sources and the magazine holder on the rig: counts, reloads, the holder's choice of the
// active source, and withdrawing the magazine short of and past its leave point.
#include "mechanics/RigFixture.h"

#include "mechanics/BulletProvider.h"
#include "mechanics/BulletProviderHolder.h"
#include "mechanics/MagazineHolder.h"

namespace fs::testing {
namespace {

class MagazineTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    MakeRig();
    Connect();
    holder = gun->magazineHolder();
  }
  Transform& handle() const { return *holder->magazineHandle; }
  // Drags the magazine out along its path until its progress passes `progress` of the path.
  void DragMagazineOut(float distance) {
    source.Press(&magazine().sceneObject());
    for (int i = 0; i < 200; ++i) {
      float along = Vector3::Distance(handle().position(), holder->magHandleOriginalPoint->position());
      if (along >= distance) break;
      source.MoveWorld(handle(), holder->MoveDirection() * 0.003f);
      Step(1);
    }
  }
  MagazineHolder* holder = nullptr;
};

TEST_F(MagazineTest, AThirtyRoundMagazineGivesThirtyAndThenNone) {
  Magazine& m = magazine();
  EXPECT_EQ(m.currentBullets(), 30);  // full before its first frame
  SceneObject* top = m.dummyBullet.Get();
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(m.TakeBullet()) << i;
    EXPECT_EQ(top->activeSelf(), i < 29) << i;  // the 30th hides the visible top cartridge
  }
  EXPECT_FALSE(m.TakeBullet());
  EXPECT_EQ(m.currentBullets(), 0);
  m.Reload(-1);
  EXPECT_EQ(m.currentBullets(), 30);
  EXPECT_TRUE(top->activeSelf());
}

TEST_F(MagazineTest, AnInternalStoreLoadsItsReloadAmountAndNeverOverfills) {
  SceneObject& o = SceneObject::Create("Tube");
  auto& tube = o.AddComponent<SimpleBulletProvider>();
  tube._maxBullets = 5;
  tube._maxReloadableBullet = 1;
  Step(1);
  EXPECT_EQ(tube.currentBullets(), 5);
  tube.SetCurrentBullets(3);
  tube.Reload(-1);
  EXPECT_EQ(tube.currentBullets(), 4);
  tube.Reload(7);  // clamped to the reload amount
  EXPECT_EQ(tube.currentBullets(), 5);
  tube.Reload(-1);
  EXPECT_EQ(tube.currentBullets(), 5);
}

TEST_F(MagazineTest, ASwitchedOffMagazineIsEmptyAndTheHolderReportsTheNextActiveOne) {
  SceneObject& spareObject = SceneObject::Create("Spare");
  auto& spare = spareObject.AddComponent<Magazine>();
  spare._maxBullets = 10;
  holder->_bulletProvider.push_back(&spare);
  Step(1);
  EXPECT_EQ(holder->bulletProvider(), &magazine());
  magazine().sceneObject().SetActive(false);
  EXPECT_EQ(magazine().currentBullets(), 0);
  EXPECT_EQ(holder->bulletProvider(), &spare);
  EXPECT_EQ(holder->magazine(), &spare);
}

TEST_F(MagazineTest, ReleasedShortOfTheLeavePointItSlidesBackHome) {
  magazine().SetCurrentBullets(12);
  int returned = 0, left = 0;
  holder->OnReturnReturned.Add([&] { ++returned; });
  holder->OnMagazineLeaved.Add([&] { ++left; });
  float leave = Vector3::Distance(holder->magHandleLeavePoint->position(), holder->magHandleOriginalPoint->position());
  DragMagazineOut(leave * 0.6f);
  EXPECT_EQ(holder->currentState(), MagazineHolder::State::INTERACTION);
  EXPECT_FALSE(holder->ableToDropMagazine());
  source.Release();
  Step(120);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(holder->currentState(), MagazineHolder::State::NONE);
  EXPECT_LT(Vector3::Distance(handle().position(), holder->magHandleOriginalPoint->position()), 0.004f);
  EXPECT_EQ(magazine().currentBullets(), 12);
  EXPECT_EQ(Count("magazine", "back"), 1);
}

TEST_F(MagazineTest, ATouchDuringTheSlideBackTakesTheMagazine) {
  float leave = Vector3::Distance(holder->magHandleLeavePoint->position(), holder->magHandleOriginalPoint->position());
  DragMagazineOut(leave * 0.9f);
  source.Release();
  Step(1);  // the slide back runs at 1 unit per second: on its way
  source.Press(&magazine().sceneObject());
  Vector3 held = handle().position();
  Step(30);
  EXPECT_EQ(handle().position(), held);  // the slide back stopped at the touch
  EXPECT_EQ(Count("magazine", "back"), 0);
  source.Release();
  Step(120);
  EXPECT_EQ(Count("magazine", "back"), 1);
}

TEST_F(MagazineTest, ReleasedPastTheLeavePointItDropsAndAFullOneComesBack) {
  magazine().SetCurrentBullets(4);
  DragMagazineOut(1.0f);  // as far as the path goes
  EXPECT_EQ(handle().position(), holder->magHandleMaximumPoint->position());
  EXPECT_LT(Quaternion::Angle(handle().rotation(), holder->magHandleMaximumPoint->rotation()), 0.01f);
  EXPECT_TRUE(holder->ableToDropMagazine());
  source.Release();
  EXPECT_EQ(holder->currentState(), MagazineHolder::State::AUTO_MOVING);
  EXPECT_FALSE(holder->enableInteraction());
  for (int i = 0; i < 600 && Count("magazine", "return") == 0; ++i) Step(1);
  EXPECT_EQ(Count("magazine", "leave"), 1);
  EXPECT_EQ(Count("magazine", "return"), 1);
  EXPECT_EQ(holder->currentState(), MagazineHolder::State::NONE);
  EXPECT_EQ(magazine().currentBullets(), 30);
  EXPECT_EQ(magazine().transform().parent(), &handle());
  // The handle stays at the end of its path after a drop; the gun gives touch back when its reload ends.
  EXPECT_EQ(handle().position(), holder->magHandleMaximumPoint->position());
  for (int i = 0; i < 120 && Count("reload", "finished") == 0; ++i) Step(1);
  EXPECT_TRUE(holder->enableInteraction());
  EXPECT_EQ(carrier->bulletProvider.Get(), &magazine());
}

TEST_F(MagazineTest, ExactlyAtTheLeavePointItSlidesBack) {
  handle().SetPosition(holder->magHandleLeavePoint->position());
  EXPECT_FALSE(holder->ableToDropMagazine());  // strictly past it drops
  handle().SetPosition(Vector3::Lerp(holder->magHandleLeavePoint->position(), holder->magHandleMaximumPoint->position(), 0.05f));
  EXPECT_TRUE(holder->ableToDropMagazine());
}

}  // namespace
}  // namespace fs::testing
