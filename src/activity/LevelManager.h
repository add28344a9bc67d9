// Build::LevelManager: the conductor every activity scene derives from. It holds the current mode
// (raising OnModeChanged after each change), hands the scene's state over a reload, leaves the scene
// only once every registered resolver has settled (newest first), and glides the camera home after
// a while without a touch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "activity/ActivityMode.h"
#include "core/StateSave.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fs {

class AutoInspectPoints;
class MyCamera;

namespace Build {

class LevelManager : public Component, public IStateSettable {
 public:
  struct StateSave : IStateSave {
    Mode currentMode = Mode::None;
    int objectId_ = 0;
    int objectId() const override { return objectId_; }
  };

  static inline Event<> OnExit;
  static inline Event<Mode> OnModeChanged;
  static LevelManager* Instance() { return s_instance.Get(); }

  // Configured.
  std::vector<Ref<Component>> _stateSettableList;  // each implements IStateSettable
  Ref<MyCamera> _mCamera;
  float _autoResetTime = 15;

  LevelManager() = default;
  LevelManager(const LevelManager& other);

  MyCamera* MCamera() const { return _mCamera.Get(); }
  bool Initialized() const { return _initialized; }
  Mode CurrentMode() const { return _currentMode; }
  void SetCurrentMode(Mode mode);  // an equal value does nothing

  void Init();
  void AddToResolveBeforeExit(IResolve* resolve) { _resolveBeforeExitList.push_back(resolve); }
  void RemoveFromResolveBeforeExit(IResolve* resolve);
  // Settles the resolvers one by one, newest first, then raises OnExit and calls nextSceneLoader.
  void Exit(std::function<void()> nextSceneLoader);
  bool IsInRest() const;

  virtual AutoInspectPoints* GetAutoInspectPoints() const = 0;

  int ObjectId() const override { return 0; }
  std::shared_ptr<IStateSave> GetCurrentStateSave() override;
  void SetCurrentStateSave(const IStateSave& save) override;
  IStateSettable* GetStateSettableById(int id) const;
  std::vector<std::shared_ptr<IStateSave>> GetCurrentGameStateSaves() const;

 protected:
  void Awake() override;  // derived scenes do their own creation step first, then call this
  void Start() override;
  void Update() override;
  virtual Routine InitCor(std::function<void()> onFinished) = 0;
  virtual void SetupAndCamera() = 0;
  virtual void OnModeChangedLoc(Mode lastMode, Mode currentMode);
  std::vector<IStateSettable*> StateSettables() const;

 private:
  friend struct LevelManagerRegistration;
  static inline Ref<LevelManager> s_instance;
  double _lastInteractionTime = 0;
  bool _initialized = false;
  std::vector<IResolve*> _resolveBeforeExitList;
  Mode _currentMode = Mode::None;
};

// Lets a scene conductor's registration show the current mode to scenarios (it is changed through
// the mode buttons, never by data).
struct LevelManagerRegistration {
  static constexpr auto currentMode = &LevelManager::_currentMode;
};

}  // namespace Build
}  // namespace fs
