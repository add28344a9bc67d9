// TargetManagerScript: keeps a small random population of targets up while the range game runs.
// Made from the stage's target-manager template, whose children are the spawn points. The first
// target of a game is a timed one; each one that goes may bring the next 0.5 s later.
#pragma once

#include <vector>

#include "core/Initializable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "range/Level.h"
#include "range/targets/SpawnPoint.h"

namespace fs::GamePlay {

class TargetManagerScript : public Component, public IInitializable<> {
  FS_COMPONENT(TargetManagerScript)

 public:
  static inline Ref<TargetManagerScript> instance;

  // Spawn tuning; a speed or time-out of 0 keeps the spawn points' own values.
  int _maxTargetsAtATime = 1;
  float _timeOutForTarget = 3;
  float _speedOfTarget = 1;
  float _selectableProForMove = 0.3f;  // 0-1
  float _targetHealth = 100;

  Event<Target*, Part*> TargetDamaged;
  Event<Target*, Part*> TargetDied;

  void SetTargetSettings(const GamePlay::TargetSettings& settings);

  bool Initialized() const override { return _initialized; }
  // Finds the spawn points and hands them the tuning; once.
  void Init() override;
  void StartCreating();
  void StopCreating() { _isCreating = false; }
  bool IsCreating() const { return _isCreating; }

  std::vector<SpawnPoint*> SpawnPoints() const;
  // The live targets (gone ones dropped).
  std::vector<Target*> Targets();

  // Spawns `count` targets now (0 or less: a random count); nothing while not creating.
  void Spawn(int count, bool allowMoving);
  // A free spawn point (moving ones only when allowed), or none.
  SpawnPoint* PickSpawnPoint(bool allowMoving) const;
  // 1 up to, not including, max - live; 1 when that is 1; 0 when no place is left.
  int RandomCount();

 protected:
  void Awake() override { instance = this; }
  void Update() override;
  void OnDestroy() override;

 private:
  int MaxAtATime() const { return _maxTargetsAtATime < 1 ? 1 : _maxTargetsAtATime; }
  void Add(Target& target);
  void Forget(Target& target);
  void OnTargetGone(Target* target);
  void OnTargetDamaged(Target* target, Part* part) { TargetDamaged.Invoke(target, part); }
  void OnTargetDied(Target* target, Part* part) { TargetDied.Invoke(target, part); }
  void ScheduleSpawn();

  std::vector<Ref<SpawnPoint>> _spawnPoints;
  std::vector<Ref<Target>> _targets;
  bool _initialized = false;
  bool _isCreating = false;
  int _pendingSpawns = 0;
};

}  // namespace fs::GamePlay
