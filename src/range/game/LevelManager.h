// LevelManager: the range conductor, one per "ShootingRange" scene. It plays the stage of the load
// record the game manager handed over: puts up the stage's lane and target manager, counts what the
// targets report into the game's rules, runs the clock, and at the end stops the targets, cuts the
// player's look and trigger, pays the stage's coins once for the load record's gun and raises
// GameOver (and OnGameOver after a win).
#pragma once

#include "core/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "range/fps/Player.h"
#include "range/game/RangeGame.h"
#include "range/review/GunRangeStats.h"
#include "range/review/ShotReview.h"
#include "range/targets/TargetManagerScript.h"

namespace fs::GamePlay {

class LevelManager : public Component {
  FS_COMPONENT(LevelManager)

 public:
  using State = RangeGame::State;

  static inline Ref<LevelManager> Instance;
  // Shared by every subscriber for the whole run of the app.
  static inline Event<> GameLoaded;
  static inline Event<> GameStarted;
  static inline Event<bool> GameOver;  // won
  static inline Event<> OnGameOver;    // raised after a won game only

  Event<int> ScoreChanged;
  Event<Target*, SpecialShot> TargetShot;

  Ref<Player> _player;

  Player* GetPlayer() const { return _player.Get(); }
  GunHand* GetGunHand() const { return _player ? _player->GetGunHand() : nullptr; }
  Gun* HeldGun() const { return _gun.Get(); }

  const ShootingRangeLoadDetails& ShootingRangeDetails() const { return _details; }
  const RangeGame& Game() const { return _game; }
  const Level& GetLevel() const { return _game.GetLevel(); }
  State CurrentState() const { return _game.CurrentState(); }
  int Score() const { return _game.Score(); }
  bool IsGameLoaded() const { return _isGameLoaded; }
  int RewardedCoins() const { return _rewardedCoins; }
  TargetManagerScript* GetTargetManager() const { return _targetManager.Get(); }
  // Every round fired while the game ran, and where it landed.
  const ShotReview& Review() const { return _review; }
  // The gun's kept statistics: as they were before this game until it ends, with it after.
  const GunRangeStats& GunStats() const { return _gunStats; }
  // The stage's best score before this game (none: never played).
  std::optional<int> PreviousBest() const { return _previousBest; }

  // Targets start coming and the game (and its clock) runs.
  void StartTheGame();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // False (and back to the chooser) when the load record names no stage this gun has.
  bool LoadStage();
  // Once the gun is set up: into the player's hands, and the game starts.
  void OnGunReady();
  void OnTargetDamaged(Target* target, Part* part);
  void OnTargetDied(Target* target, Part* part);
  void OverTheGame(bool win);
  void OnShotLanded(const fs::RaycastHit* hit);

  ShootingRangeLoadDetails _details;
  RangeGame _game;
  Ref<TargetManagerScript> _targetManager;
  Ref<Gun> _gun;
  Ref<FPSGun> _fpsGun;
  bool _isGameLoaded = false;
  int _rewardedCoins = 0;
  double _startedAt = 0;
  ShotReview _review;
  GunRangeStats _gunStats;
  std::optional<int> _previousBest;
};

}  // namespace fs::GamePlay
