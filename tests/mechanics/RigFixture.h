// The receiver rig from the game's data, in a fresh world with the scene's camera and floor, worked
// by a scripted drag source. Helpers drag the bolt, the magazine and the trigger the way a finger
// would (in pixels through the camera) and step frames until the parts come to rest.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "mechanics/BoltCarrier.h"
#include "mechanics/MechanismTrace.h"
#include "mechanics/TriggerHolder.h"
#include "platform/core/Mathf.h"
#include "mechanics/gun/GunWithMagazine.h"
#include "mechanics/ScriptedDragSource.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/Screen.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace fs::testing {

class RigTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Debug::SetQuiet(true);
    Screen::SetSize(1280, 720);
    resources = std::make_unique<Resources>(FS_SOURCE_ASSETS);
    ProvideGeneratedSounds(*resources);
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.transform().SetPosition({0.6f, 0.62f, 0.02f});
    cam.transform().SetEulerAngles({34, -90, 0});
    Camera& c = cam.AddComponent<Camera>();
    c.fieldOfView = 50;
    c.nearClipPlane = 0.02f;
    SceneObject& floor = SceneObject::Create("Floor");
    auto& fc = floor.AddComponent<BoxCollider>();
    fc.size = {3, 0.1f, 3};
    fc.center = {0, -0.05f, 0};
    source.InstallAsPointer();
    source.pointer = {640, 360};
  }
  void TearDown() override {
    SetPlatformPointerSource({});
    WorldTest::TearDown();
    resources.reset();
  }

  // A rig named `name`; `beforeStart` may change it before its first frame (a kind of carrier).
  SceneObject& MakeRig(const std::string& name = "Rig") {
    const SceneObject* tpl = resources->Template("Rig/Receiver");
    SceneObject& r = Instantiate(*tpl, Vector3{0, 0.3f, 0}, Quaternion::identity());
    r.SetName(name);
    rigObject = &r;
    gun = r.GetComponent<GunWithMagazine>();
    trace = r.GetComponent<MechanismTrace>();
    carrier = gun->boltCarrier();
    trigger = gun->MTriggerHolder();
    // The parts' tests keep the gun level: its tilt while the bolt is drawn has tests of its own.
    if (!tilt) gun->_boltCarrierDetails.endRotation = gun->_boltCarrierDetails.startRotation;
    return r;
  }
  void Connect() {
    gun->SetTouchSource(&source);
    Step(2);  // Start: the gun sets itself up, full magazine, the carrier feeds from it
  }
  SceneObject& Find(const std::string& path) const {
    Transform* t = rigObject->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->sceneObject();
  }
  Magazine& magazine() const { return *Find("MagazineWell/MagHandle/Magazine").GetComponent<Magazine>(); }

  int Count(const std::string& event, const std::string& value = "") const {
    int n = 0;
    for (auto& e : trace->events()) n += e.event == event && (value.empty() || e.value == value);
    return n;
  }
  int LiveCartridges() const { return static_cast<int>(carrier->sceneObject().GetComponentsInChildren<Bullet>().size()); }

  // Presses on the bolt's touchable part and drags it back (or forward) until `target` normalized.
  void PressBolt() { source.Press(carrier->touchableGO()); }
  void DragBoltTo(float target, int maxSteps = 400) {
    Transform& part = carrier->touchableGO()->transform();
    for (int i = 0; i < maxSteps; ++i) {
      float n = carrier->normalized();
      if (std::fabs(n - target) < 0.004f) break;
      float step = std::clamp((target - n) * carrier->length(), -0.004f, 0.004f);
      source.MoveWorld(part, carrier->transform().TransformDirection(carrier->direction()) * step);
      Step(1);
    }
  }
  void ReleaseAndSettle(int frames = 120) {
    source.Release();
    for (int i = 0; i < frames && carrier->currentState() != BoltCarrier::State::NONE &&
                    carrier->currentState() != BoltCarrier::State::RETURN_LOCKED;
         ++i)
      Step(1);
    Step(2);
  }
  // A full stroke: pressed, drawn to the rear, let go, back at rest.
  void CycleBolt() {
    PressBolt();
    DragBoltTo(1.0f);
    ReleaseAndSettle();
  }

  // The trigger, worked by a finger circling its pivot on the screen (set `trigger` and `pivot` first).
  static Vector2 ScreenOf(Vector3 p) {
    Vector3 s = Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  // Sweeps the pointer around the pivot on screen until the blade reads `angle`.
  void PullTo(float angle) {
    if (!pressed) {
      source.Press(trigger->touchableGO.Get(), pivot + Vector2{0, -80});
      pressed = true;
    }
    for (int i = 0; i < 400 && std::fabs(trigger->currentAngle() - angle) > 0.05f; ++i) {
      float before = trigger->currentAngle();
      float step = std::clamp(angle - before, -0.5f, 0.5f) * sign;
      Vector2 r = source.pointer - pivot;
      float c = std::cos(step * Mathf::Deg2Rad), s = std::sin(step * Mathf::Deg2Rad);
      source.MoveBy(pivot + Vector2{r.x * c - r.y * s, r.x * s + r.y * c} - source.pointer);
      if ((trigger->currentAngle() - before) * (angle - before) <= 0) sign = -sign;  // the screen turns the other way
    }
  }
  // Turns the pointer about the pivot by `degrees` in the direction that pulls.
  void SweepBy(float degrees) {
    for (int i = 0; i < 20; ++i) {
      Vector2 r = source.pointer - pivot;
      float a = degrees / 20 * sign * Mathf::Deg2Rad;
      source.MoveBy(pivot + Vector2{r.x * std::cos(a) - r.y * std::sin(a), r.x * std::sin(a) + r.y * std::cos(a)} - source.pointer);
    }
  }
  TriggerHolder* trigger = nullptr;
  Vector2 pivot;
  float sign = 1;
  bool pressed = false;

  std::unique_ptr<Resources> resources;
  ScriptedDragSource source;
  SceneObject* rigObject = nullptr;
  GunWithMagazine* gun = nullptr;
  bool tilt = false;  // the gun tilts as its data says
  MechanismTrace* trace = nullptr;
  BoltCarrier* carrier = nullptr;
};

}  // namespace fs::testing
