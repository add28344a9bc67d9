// A world with the shipped assets, and targets built in code (no animator: each clip completes on
// the next frame) or from the shipped templates, plus a health-bar source that records what a
// target tells its bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "range/targets/HealthBar.h"
#include "range/targets/Shot.h"
#include "range/targets/TargetKinds.h"

namespace fs::testing {

struct RecordingBar : Component, GamePlay::IHealthBar {
  FS_COMPONENT(RecordingBar)
 public:
  std::vector<float> shown;  // Init, then every UpdateHealth
  bool dead = false;
  void Init(Vector3, float health) override { shown.push_back(health); }
  void UpdateHealth(Vector3, float health) override { shown.push_back(health); }
  void OnDead() override { dead = true; }
};

struct RecordingBars : Component, GamePlay::IHealthBarManager {
  FS_COMPONENT(RecordingBars)
 public:
  std::vector<Ref<RecordingBar>> made;
  GamePlay::IHealthBar* GetNewHealthBar() override {
    auto& bar = SceneObject::Create("Bar").AddComponent<RecordingBar>();
    made.emplace_back(bar);
    return &bar;
  }

 protected:
  void OnEnable() override { SetCurrent(this); }
  void OnDisable() override { ClearCurrent(this); }
};

class TargetTest : public WorldTest {
 protected:
  // A timed target at `at` facing -Z: head (20 points), centre (10) and other (5) zones.
  template <class T = GamePlay::TimeoutTarget>
  static std::unique_ptr<SceneObject> MakeTemplate(const std::string& name) {
    auto root = SceneObject::CreateDetached(name);
    root->AddComponent<T>();
    Zone(*root, "Head", GamePlay::PartType::Head, 20, {0, 1.6f, 0}, {0.2f, 0.2f, 0.1f});
    Zone(*root, "Center", GamePlay::PartType::Center, 10, {0, 1.1f, -0.01f}, {0.2f, 0.3f, 0.12f});
    Zone(*root, "Other", GamePlay::PartType::Other, 5, {0, 1.0f, 0}, {0.5f, 0.8f, 0.1f});
    return root;
  }
  static void Zone(SceneObject& root, const char* name, GamePlay::PartType type, float points, Vector3 at, Vector3 size) {
    auto& zone = SceneObject::Create(name, &root.transform());
    zone.SetLayer(static_cast<int>(GamePlay::Layer::Target));
    zone.transform().SetLocalPosition(at);
    zone.AddComponent<BoxCollider>().size = size;
    auto& part = zone.AddComponent<GamePlay::Part>();
    part._partType = type;
    part._points = points;
  }
  template <class T = GamePlay::TimeoutTarget>
  T& Spawn(Vector3 at = {0, 0, 5}) {
    _templates.push_back(MakeTemplate<T>("CodeTarget"));
    return *Instantiate(*_templates.back(), at, Quaternion::identity()).template GetComponent<T>();
  }
  // A ray along +Z from z = 0 at (x, y): what a shot from the firing line meets.
  static std::optional<RaycastHit> ShootAt(float x, float y) { return GamePlay::Shoot(Ray({x, y, 0}, Vector3::forward())); }
  static GamePlay::Part& ZoneOf(GamePlay::Target& t, const char* zone) {
    return *t.transform().Find(zone)->sceneObject().GetComponent<GamePlay::Part>();
  }

  Resources resources{FS_SOURCE_ASSETS};
  std::vector<std::unique_ptr<SceneObject>> _templates;
};

}  // namespace fs::testing
