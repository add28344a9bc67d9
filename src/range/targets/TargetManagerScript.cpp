/*
 * Runs the range as a loop: StartCreating spawns the first target, a target going down reaches
 * OnTargetGone, and that may schedule a delayed Spawn, which picks a free point and subscribes to
 * the new target. The list of target references is pruned whenever Targets is called, so counts
 * are taken through it. The pending-spawn counter links ScheduleSpawn with Update, which restarts
 * the loop when it has run dry.
 */
#include "range/targets/TargetManagerScript.h"

#include "core/LateCall.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

// Call this before Init. Init copies speed, time-out and health into the spawn points once, so
// later values of these do not reach them, while the maximum and the moving share are read at each
// spawn.
void TargetManagerScript::SetTargetSettings(const GamePlay::TargetSettings& settings) {
  _maxTargetsAtATime = settings.MaxTargetsAtATime();
  _timeOutForTarget = settings.TimeOutForTarget();
  _speedOfTarget = settings.SpeedOfTheTarget();
  _selectableProForMove = settings.SelectableProForMove();
  _targetHealth = settings.TargetHp();
}

void TargetManagerScript::Init() {
  if (_initialized) return;
  for (SpawnPoint* point : sceneObject().GetComponentsInChildren<SpawnPoint>()) {
    _spawnPoints.emplace_back(point);
    if (auto* moving = dynamic_cast<MoveTargetSpawnnerPoint*>(point); moving && _speedOfTarget > 0)
      moving->Speed = _speedOfTarget;
    if (auto* timed = dynamic_cast<TimeOutTargetSpawnnerPoint*>(point); timed && _timeOutForTarget > 0)
      timed->TimeOut = _timeOutForTarget;
    // Health has no "above 0" test, so a 0 replaces the point's own value too.
    if (point->HaveHealth()) point->SetHealth(_targetHealth);
  }
  _initialized = true;
}

std::vector<SpawnPoint*> TargetManagerScript::SpawnPoints() const {
  std::vector<SpawnPoint*> points;
  for (auto& p : _spawnPoints)
    if (p) points.push_back(p.Get());
  return points;
}

std::vector<Target*> TargetManagerScript::Targets() {
  std::erase_if(_targets, [](const Ref<Target>& t) { return !t; });
  std::vector<Target*> live;
  for (auto& t : _targets) live.push_back(t.Get());
  return live;
}

// The first target is a timed one, unless the layout has only moving points.
void TargetManagerScript::StartCreating() {
  if (!_initialized) Init();
  _isCreating = true;
  bool anyTimed = false;
  for (SpawnPoint* p : SpawnPoints()) anyTimed |= dynamic_cast<TimeOutTargetSpawnnerPoint*>(p) != nullptr;
  // Moving points are also allowed when creation restarts while earlier targets are still up.
  Spawn(1, !Targets().empty() || !anyTimed);
}

void TargetManagerScript::Spawn(int count, bool allowMoving) {
  if (!_isCreating) return;
  // RandomCount can give 0 when the range is full; the loop then does nothing.
  if (count <= 0) count = RandomCount();
  for (int i = 0; i < count; ++i) {
    SpawnPoint* point = PickSpawnPoint(allowMoving);
    Target* target = point ? point->InstantiateTarget() : nullptr;
    // No free point, or a target that could not be made, ends the batch; those already added stay.
    if (!target) return;
    Add(*target);
  }
}

// With a maximum of 5 and 2 live there are 3 places, so the result is 1 or 2. One place is handled
// apart because the range from 1 up to, not including, 1 is empty.
int TargetManagerScript::RandomCount() {
  int places = MaxAtATime() - static_cast<int>(Targets().size());
  if (places < 1) return 0;
  if (places == 1) return 1;
  return Random::Range(1, places);
}

// A layout with no timed point at all takes its moving points whatever the share says.
SpawnPoint* TargetManagerScript::PickSpawnPoint(bool allowMoving) const {
  std::vector<SpawnPoint*> timed, moving;
  bool anyTimed = false;
  for (SpawnPoint* p : SpawnPoints()) {
    bool isMoving = dynamic_cast<MoveTargetSpawnnerPoint*>(p) != nullptr;
    // Occupied timed points count here as well, so moving points take over only when the layout
    // has no timed point, not when those are merely busy.
    anyTimed |= !isMoving;
    if (p->Available()) (isMoving ? moving : timed).push_back(p);
  }
  // With a share of 0.3 and both kinds free, a moving point is taken about three times in ten. A
  // lost draw leaves only the timed points.
  if (allowMoving && !moving.empty() && (Random::value() <= _selectableProForMove || !anyTimed))
    return moving[static_cast<size_t>(Random::Range(0, static_cast<int>(moving.size())))];
  if (timed.empty()) return nullptr;
  return timed[static_cast<size_t>(Random::Range(0, static_cast<int>(timed.size())))];
}

void TargetManagerScript::Add(Target& target) {
  target.WakedDown.Add(this, &TargetManagerScript::OnTargetGone);
  target.ShootedDown.Add(this, &TargetManagerScript::OnTargetGone);
  target.Damaged.Add(this, &TargetManagerScript::OnTargetDamaged);
  target.Died.Add(this, &TargetManagerScript::OnTargetDied);
  _targets.emplace_back(target);
}

// Must undo each subscription made in Add, so the two lists have to change together.
void TargetManagerScript::Forget(Target& target) {
  target.WakedDown.Remove(this, &TargetManagerScript::OnTargetGone);
  target.ShootedDown.Remove(this, &TargetManagerScript::OnTargetGone);
  target.Damaged.Remove(this, &TargetManagerScript::OnTargetDamaged);
  target.Died.Remove(this, &TargetManagerScript::OnTargetDied);
  std::erase_if(_targets, [&](const Ref<Target>& t) { return t.Get() == &target; });
}

void TargetManagerScript::OnTargetGone(Target* target) {
  if (!target) return;
  Forget(*target);
  int live = static_cast<int>(Targets().size());
  if (live == 0) return ScheduleSpawn();
  // The emptier the range, the likelier a replacement: with a maximum of 4 and 1 still live the
  // chance is 3/4, with 3 live it is 1/4. MaxAtATime is at least 1, so the division holds.
  float share = static_cast<float>(MaxAtATime() - live) / static_cast<float>(MaxAtATime());
  if (Random::value() <= share) ScheduleSpawn();
}

void TargetManagerScript::ScheduleSpawn() {
  // Counted at once, so Update does not queue another spawn in every frame of the half-second
  // wait.
  ++_pendingSpawns;
  double due = Time::time() + 0.5;
  LateCall::Create(&sceneObject()).Call([due] { return Time::time() > due; }, [this] {
    --_pendingSpawns;
    Spawn(0, true);
  });
}

// Targets removed by anything other than going down (a scene tool, a failed spawn) would leave
// the range empty for good: while creating, an empty range always has a spawn coming.
void TargetManagerScript::Update() {
  if (_isCreating && _pendingSpawns == 0 && Targets().empty()) ScheduleSpawn();
}

void TargetManagerScript::OnDestroy() {
  // Targets returns a separate list, so Forget can erase from the member while this loop runs.
  for (Target* t : Targets()) Forget(*t);
  // Another manager may have replaced this one in Awake; its entry must stay.
  if (instance.Get() == this) instance = nullptr;
}

FS_REGISTER_COMPONENT(TargetManagerScript) {
  type.Field("_maxTargetsAtATime", &TargetManagerScript::_maxTargetsAtATime)
      .Field("_timeOutForTarget", &TargetManagerScript::_timeOutForTarget)
      .Field("_speedOfTarget", &TargetManagerScript::_speedOfTarget)
      .Field("_selectableProForMove", &TargetManagerScript::_selectableProForMove)
      .Field("_targetHealth", &TargetManagerScript::_targetHealth);
  type.Operation("Init", &TargetManagerScript::Init)
      .Operation("StartCreating", &TargetManagerScript::StartCreating)
      .Operation("StopCreating", &TargetManagerScript::StopCreating);
}

}  // namespace fs::GamePlay
