// The tap mode's scene pieces on a fresh install: the shipped templates (the rig gun, the target,
// the pickups) with the fixture's straight-line resource, a conductor placed as the scene places it,
// and targets and guns built in code for the rules of one piece.
#pragma once

#include <vector>

#include "core/GameManager.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider2D.h"
#include "rapidshot/RapidshotFixture.h"
#include "rapidshot/game/LevelManager.h"

namespace fs::testing {

namespace Game = Rapidshot::Game;

class RapidshotSceneTest : public RapidshotTest {
 protected:
  void SetUp() override {
    RapidshotTest::SetUp();
    ProvideGeneratedSounds(resources);
    resource->_targetProvider._targetTemplate = "Rapidshot/Target";
    // A catalogue gun without a model of its own: the conductor shows the rig gun.
    guns->_gunDetailsList[0]._gunTemplate.clear();
    GameManager::MRapidshotLoadDetails() = {"1", 0};
  }
  void TearDown() override {
    Game::LevelManager::GameStarted.Clear();
    Game::LevelManager::TargetChanged.Clear();
    Game::LevelManager::ThrewRewards.Clear();
    RapidshotTest::TearDown();
  }

  // The scene's layout: the gun on the left pointing right, the target on the right.
  Game::LevelManager& StartConductor() {
    auto& gunPoint = SceneObject::Create("GunPoint");
    gunPoint.transform().SetPosition(Vector3(-3.9f, -0.3f, 0));
    gunPoint.transform().SetEulerAngles(Vector3(0, 90, 0));
    auto& targetPoint = SceneObject::Create("TargetPoint");
    targetPoint.transform().SetPosition(Vector3(3.1f, -0.3f, 0));
    auto& player = SceneObject::Create("Player").AddComponent<Game::Player>();
    auto& o = SceneObject::Create("Conductor");
    o.SetActive(false);
    auto& conductor = o.AddComponent<Game::LevelManager>();
    conductor._gunPoint = &gunPoint.transform();
    conductor._targetPoint = &targetPoint.transform();
    conductor._player = &player;
    o.SetActive(true);
    for (int i = 0; i < 30 && conductor.CurrentState() != Game::LevelManager::State::Playing; ++i) Step();
    return conductor;
  }

  // A target of `health` at `at`, two units square, with no hit effect.
  static Game::Target& MakeTarget(Vector3 at, float health) {
    auto& o = SceneObject::Create("Plate");
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider2D>().size = Vector2(2, 2);
    auto& target = o.AddComponent<Game::Target>();
    target._damageEffect.clear();
    Model::Target model;
    model.health = health;
    model.targetTemplate = "Plate";
    target.SetModel(model);
    target.Init();
    return target;
  }

  // A tap-mode gun without a built gun: it holds 10 rounds and shoots straight right from `at`.
  Rapidshot::Gun& MakeGun(Vector3 at) {
    auto& o = SceneObject::Create("TapGun");
    o.transform().SetPosition(at);
    auto& gun = o.AddComponent<Rapidshot::Gun>();
    gun._spread = 0;
    Step();  // Init before the first frame
    return gun;
  }

  Resources resources{FS_SOURCE_ASSETS};
};

}  // namespace fs::testing
