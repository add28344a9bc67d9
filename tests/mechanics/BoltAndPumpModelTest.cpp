// The bolt-action rifle and the pump shotgun as their templates build them: real-world lengths and
// strokes (within 5 %), the mechanism parts wired to their kinds, cartridges of the real calibres,
// three variants of every part a player may change, and each load button working the real model.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mechanics/BoltHandleFollower.h"
#include "mechanics/Bullet.h"
#include "mechanics/BulletProvider.h"
#include "mechanics/ModelMeasure.h"
#include "mechanics/RigFixture.h"
#include "mechanics/ShotGunBoltCarrier.h"
#include "mechanics/SniperBoltCarrier.h"
#include "mechanics/gun/ShotGun.h"
#include "mechanics/gun/Sniper.h"

namespace fs::testing {
namespace {

class LongGunModel : public RigTest {
 protected:
  SceneObject& Make(const char* tpl) {
    SceneObject& g = Instantiate(*resources->Template(tpl), Vector3{0, 0.3f, -0.06f}, Quaternion::identity());
    Step(1);
    return g;
  }
  static float Stroke(const SceneObject& gun, const char* from, const char* to) {
    return Vector3::Distance(Child(gun, from).transform().position(), Child(gun, to).transform().position());
  }
};

struct Figures {
  const char* tpl;
  float length, barrel, stroke;
  const char* strokeFrom;
  const char* strokeTo;
};

TEST_F(LongGunModel, HaveTheRealGunsLengthsAndStrokes) {
  // Bolt-action: 1.1 m, 0.6 m barrel, ~10 cm of bolt travel. Pump: 1.0-1.2 m, barrel 0.46-0.71 m
  // (this one 1.08 m with a 0.56 m barrel), a fore-end stroke of 9-10 cm.
  const std::vector<Figures> guns{
      {"Guns/BoltActionRifle", 1.10f, 0.60f, 0.10f, "Pivot/Action/BoltMin", "Pivot/Action/BoltMax"},
      {"Guns/PumpShotgun", 1.08f, 0.56f, 0.095f, "Pivot/Action/BoltMin", "Pivot/Action/BoltMax"},
  };
  for (const Figures& f : guns) {
    SCOPED_TRACE(f.tpl);
    SceneObject& gun = Make(f.tpl);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Box3 all = DrawnBounds(gun);
    EXPECT_NEAR(all.size().z, f.length, f.length * 0.05f) << "overall length";
    EXPECT_LT(all.size().x, 0.1f) << "a long gun, not a slab";
    Box3 barrel = DrawnBounds(Child(gun, "Pivot/Barrel"));
    EXPECT_NEAR(barrel.size().z, f.barrel, f.barrel * 0.05f) << "barrel length";
    EXPECT_NEAR(DrawnBounds(Child(gun, "Pivot/Stock")).lo.z, all.lo.z, 0.005f) << "the butt is the rear of the gun";
    EXPECT_GT(barrel.hi.z, all.hi.z - 0.03f) << "the muzzle is its front";
    EXPECT_NEAR(Stroke(gun, f.strokeFrom, f.strokeTo), f.stroke, f.stroke * 0.05f) << "stroke";
    DestroyImmediate(&gun);
  }
}

TEST_F(LongGunModel, TheBoltActionIsWiredAsABoltAction) {
  SceneObject& rifle = Make("Guns/BoltActionRifle");
  auto* gun = rifle.GetComponent<Sniper>();
  ASSERT_NE(gun, nullptr);
  SniperBoltCarrier* carrier = gun->sniperBoltCarrier();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->handleLockState(), SniperBoltCarrier::HandleLockState::LOCKED);
  EXPECT_EQ(Child(rifle, "Pivot/MagazineWell/MagHandle/Magazine").GetComponent<Magazine>()->maxBullets(), 5);
  EXPECT_EQ(carrier->bulletTemplate, "Guns/Cartridge762x51");
  EXPECT_FALSE(carrier->_autoLoadBullet) << "a bolt action does not cycle by itself";
  // The hunting scope it is built with magnifies most when aiming in first person.
  EXPECT_FLOAT_EQ(gun->SelectedGunFpsData().zoomFieldOfView, 12);
  // Turned down the handle sticks out to the right; lifted about 90 degrees it points up.
  Vector3 down = Child(rifle, "Pivot/Action/Bolt/Knob").transform().position();
  Transform& bolt = Child(rifle, "Pivot/Action/Bolt").transform();
  bolt.SetLocalEulerAngles({0, 0, carrier->minAndMaxHandleAngle.y});
  Vector3 up = Child(rifle, "Pivot/Action/Bolt/Knob").transform().position();
  EXPECT_GT(down.x - bolt.position().x, 0.035f);
  EXPECT_GT(up.y - bolt.position().y, 0.035f);
  EXPECT_NEAR(carrier->minAndMaxHandleAngle.y - carrier->minAndMaxHandleAngle.x, 90, 5);
  // The recoil clip moves a child pivot, never the gun's root.
  EXPECT_NE(gun->shootAnimClip.Get(), nullptr);
  for (const auto& c : gun->shootAnimClip->curves) EXPECT_EQ(c.path, "Pivot");
}

TEST_F(LongGunModel, ThePumpIsWiredAsAPump) {
  SceneObject& shotgun = Make("Guns/PumpShotgun");
  auto* gun = shotgun.GetComponent<ShotGun>();
  ASSERT_NE(gun, nullptr);
  ShotGunBoltCarrier* pump = gun->shotGunBoltCarrier();
  ASSERT_NE(pump, nullptr);
  EXPECT_FALSE(pump->_automatic);
  EXPECT_EQ(pump->bulletTemplate, "Guns/Shell12Gauge");
  BulletProvider* tube = gun->BulletProvideHolder()->bulletProvider();
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(tube->maxBullets(), 6);
  EXPECT_EQ(tube->maxReloadableBullet(), 1) << "shells go in one at a time";
  EXPECT_NEAR(gun->ammoInDelay, 0.65f, 1e-6f);
  // The fore-end slides along the tube under the barrel; the bolt in the port rides with it.
  EXPECT_LT(DrawnBounds(Child(shotgun, "Pivot/Action/Pump/ForeEnd")).hi.y, DrawnBounds(Child(shotgun, "Pivot/Barrel")).hi.y);
  EXPECT_NE(Child(shotgun, "Pivot/Bolt").GetComponent<BoltHandleFollower>(), nullptr);
  for (const auto& c : gun->shootAnimClip->curves) EXPECT_EQ(c.path, "Pivot");
}

TEST_F(LongGunModel, EveryChangeablePartHasThreeVariantsOnOneMountWithOneShown) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> guns{
      {"Guns/BoltActionRifle", {"Pivot/Stock", "Pivot/Barrel", "Pivot/Sight", "Pivot/MuzzleDevice"}},
      {"Guns/PumpShotgun", {"Pivot/Stock", "Pivot/Barrel", "Pivot/Action/Pump/ForeEnd", "Pivot/Sight", "Pivot/MuzzleDevice"}},
  };
  for (const auto& [tpl, mounts] : guns) {
    SceneObject& gun = Make(tpl);
    for (const char* mount : mounts) {
      SCOPED_TRACE(std::string(tpl) + " " + mount);
      const Transform& m = Child(gun, mount).transform();
      ASSERT_GE(m.childCount(), 3u);
      int shown = 0;
      for (size_t i = 0; i < m.childCount(); ++i) {
        const Transform& v = m.GetChild(i);
        shown += v.sceneObject().activeSelf();
        EXPECT_LT(v.localPosition().sqrMagnitude(), 1e-10f) << v.sceneObject().name() << " sits off the mount";
        // Each variant is drawn: switched on, it has meshes of its own.
        const_cast<SceneObject&>(v.sceneObject()).SetActive(true);
        EXPECT_FALSE(v.sceneObject().GetComponentsInChildren<MeshRenderer>().empty()) << v.sceneObject().name();
      }
      EXPECT_EQ(shown, 1);
    }
    DestroyImmediate(&gun);
  }
}

struct Round {
  const char* tpl;
  float length, rimDiameter;
};

TEST_F(LongGunModel, CartridgesHaveTheRealSizesAndAFiredOneLooksFired) {
  // 7.62x51: 71.1 mm long, 11.9 mm rim. 12 gauge: a 65.5 mm crimped shell, 22.7 mm rim.
  for (const Round& r : std::vector<Round>{{"Guns/Cartridge762x51", 0.0711f, 0.01194f}, {"Guns/Shell12Gauge", 0.0655f, 0.0227f}}) {
    SCOPED_TRACE(r.tpl);
    SceneObject& round = Instantiate(*resources->Template(r.tpl), Vector3{0, 0.3f, 0}, Quaternion::identity());
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Box3 live = DrawnBounds(round);
    EXPECT_NEAR(live.size().z, r.length, r.length * 0.05f) << "overall length";
    EXPECT_NEAR(live.size().x, r.rimDiameter, r.rimDiameter * 0.05f) << "rim diameter";
    auto* bullet = round.GetComponent<Bullet>();
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(round.GetComponent<Rigidbody>(), nullptr) << "a thrown case is a real body";
    ASSERT_TRUE(bullet->bulletHead);
    EXPECT_NEAR(DrawnBounds(*bullet->bulletHead).hi.z, live.hi.z, 1e-4f) << "the bullet (or the crimp) is the round's front";
    bullet->SetShooted(true);
    EXPECT_LT(DrawnBounds(round).hi.z, live.hi.z - 0.0015f) << "the fired one has lost its bullet or crimp";
    DestroyImmediate(&round);
  }
}

TEST_F(LongGunModel, ThePumpCanBeRackedOnlyWithItsForeEndForward) {
  SceneObject& shotgun = Make("Guns/PumpShotgun");
  auto* gun = shotgun.GetComponent<ShotGun>();
  ShotGunBoltCarrier* pump = gun->shotGunBoltCarrier();
  Transform& foreEnd = pump->touchableGO()->transform();
  Vector3 front = Child(shotgun, "Pivot/Action/BoltMin").transform().localPosition();
  Vector3 rear = Child(shotgun, "Pivot/Action/BoltMax").transform().localPosition();
  for (float n : {0.0f, 0.05f, 0.09f, 0.11f, 0.5f, 1.0f}) {
    foreEnd.SetLocalPosition(Vector3::Lerp(front, rear, n));
    EXPECT_EQ(gun->CanLoad(), n < 0.1f) << "fore-end " << n << " back";
  }
  foreEnd.SetLocalPosition(front);
  // Held at the rear after a tap, the tube cannot be loaded; forward again, it can.
  gun->SetTouchSource(&source);
  Step(2);
  source.Tap(pump->touchableGO());
  Step(30);
  ASSERT_TRUE(pump->isHandleInMax);
  EXPECT_FALSE(gun->AbleToReload());
  EXPECT_FALSE(gun->CanLoad());
  BulletProvider* tube = gun->BulletProvideHolder()->bulletProvider();
  ASSERT_EQ(tube->currentBullets(), 5) << "the back stroke took a shell off the tube";
  gun->ReloadManually();  // the button is off: nothing happens
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
  EXPECT_EQ(tube->currentBullets(), 5);
  source.Tap(pump->touchableGO());
  Step(30);
  EXPECT_FALSE(pump->isHandleInMax);
  EXPECT_TRUE(gun->AbleToReload());
  EXPECT_TRUE(gun->CanLoad());
  gun->ReloadManually();
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::RELOADING);
  EXPECT_EQ(tube->currentBullets(), 6) << "one shell in";
  Step(90);
  EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
}

// The load sequences end only when their part arrives; a part that cannot move (held, jammed)
// must not hold the gun in LOADING and the part on a scripted finger for ever.
TEST_F(LongGunModel, ALoadSequenceThatGetsNowhereGivesTouchBackAndEnds) {
  for (const char* tpl : {"Guns/BoltActionRifle", "Guns/PumpShotgun"}) {
    SCOPED_TRACE(tpl);
    SceneObject& g = Make(tpl);
    auto* gun = g.GetComponent<Gun>();
    gun->SetTouchSource(&source);
    Step(2);
    BoltCarrier* carrier = gun->boltCarrier();
    Transform& part = carrier->touchableGO()->transform();
    Vector3 home = part.localPosition();
    Quaternion turned = part.localRotation();
    gun->LoadManually();
    auto gaveUp = [&] {
      for (auto& e : g.GetComponent<MechanismTrace>()->events())
        if (e.event == "manual" && e.value == "gave up") return true;
      return false;
    };
    float t = 0;
    for (; t < 8 && !gaveUp(); t += 1.0f / 60) {
      part.SetLocalPosition(home);  // pinned: no stage makes progress
      part.SetLocalRotation(turned);
      Step(1);
    }
    EXPECT_GE(t, 2.9f);
    EXPECT_LE(t, 3.3f);
    EXPECT_EQ(carrier->interactionProvider(), &source) << "touch is given back";
    EXPECT_FALSE(carrier->isInInteraction());
    // Let go of the part: whatever it was doing by itself ends, and so does the gun's LOADING.
    Step(60);
    EXPECT_EQ(gun->CurrentMode(), Gun::Mode::NONE);
    DestroyImmediate(&g);
  }
}

// Racked again and again with the load button, each gun throws its chambered round to the right; every
// one tumbles, falls and comes to rest lying on the floor.
TEST_F(LongGunModel, EveryThrownRoundComesToRestOnTheFloor) {
  // Lying flat a round's centre is its radius above the floor; one may come to rest across another.
  const std::vector<std::pair<const char*, float>> guns{{"Guns/BoltActionRifle", 0.006f}, {"Guns/PumpShotgun", 0.0113f}};
  for (const auto& [tpl, radius] : guns) {
    SCOPED_TRACE(tpl);
    SceneObject& g = Make(tpl);
    auto* gun = g.GetComponent<Gun>();
    gun->SetTouchSource(&source);
    Step(2);
    gun->boltCarrier()->thrownLifetime = 60;  // keep them all
    const int cycles = 4;
    for (int i = 0; i < cycles; ++i) {
      gun->LoadManually();
      for (int f = 0; f < 240 && gun->CurrentMode() != Gun::Mode::NONE; ++f) Step(1);
      Step(20);
    }
    Step(120);
    std::vector<SceneObject*> rounds;
    for (const auto& root : world.activeScene().roots())
      if (root->GetComponent<Bullet>()) rounds.push_back(root.get());
    int thrown = 0;
    for (SceneObject* root : rounds) {
      auto* b = root->GetComponent<Bullet>();
      if (!b || !b->thrown()) continue;
      ++thrown;
      EXPECT_TRUE(b->resting()) << root->name();
      EXPECT_GT(root->transform().position().y, radius * 0.7f) << "on the floor, not sunk into it";
      EXPECT_LT(root->transform().position().y, radius * 2.5f) << "lying, not standing or caught in the air";
      EXPECT_GT(root->transform().position().x, g.transform().position().x) << "thrown to the right";
    }
    EXPECT_EQ(thrown, cycles - 1) << "every rack after the first throws the live round";
    for (SceneObject* root : rounds) DestroyImmediate(root);
    DestroyImmediate(&g);
  }
}

TEST_F(LongGunModel, APumpShotgunWithAPlainBoltIsRefusedAtLoad) {
  const char* file = "templates/Guns/PumpShotgun.json";
  std::ifstream in(std::string(FS_SOURCE_ASSETS) + "/" + file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string kind = "\"type\": \"ShotGunBoltCarrier\"";
  ASSERT_NE(text.find(kind), std::string::npos);
  text.replace(text.find(kind), kind.size(), "\"type\": \"BoltCarrier\"");
  Debug::SetSink([](Debug::Level, const std::string&) {});
  TakeRefusedData();
  std::unique_ptr<SceneObject> root = LoadTemplateText(file, text, *resources);
  Debug::SetSink({});
  std::vector<LoadProblem> refused = TakeRefusedData();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].object, "PumpShotgun");
  EXPECT_EQ(refused[0].field, "ShotGun._boltCarrierDetails.boltCarrier");
  EXPECT_FALSE(root->GetComponent<ShotGun>()->enabled()) << "the gun is switched off, the rest is built";
}

}  // namespace
}  // namespace fs::testing
