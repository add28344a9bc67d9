// World: the loaded scenes, the persistent scene, the frame loop and the routine scheduler.
// One World is current at a time (the game's, or a test's); scene objects live in its scenes.
//
// One frame (Step):
//   1. clock advances (scaled by the time scale, capped at the maximum frame time)
//   2. Start for newly enabled components (not for those already queued for destruction)
//   3. fixed steps: FixedUpdate, then the physics hook, as often as the accumulated time allows
//   4. Update
//   5. routines waiting a frame, seconds or a condition resume
//   6. LateUpdate, then the late hooks (camera follow, rendering)
//   7. routines waiting for the end of the frame resume
//   8. deferred and due delayed destruction; scene switches requested during the frame
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace fs {

class SceneObject;

class Scene {
 public:
  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  bool isLoaded() const { return _loaded; }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return _roots; }
  // Takes a detached tree into this scene and runs its creation calls.
  SceneObject& Adopt(std::unique_ptr<SceneObject> root);

 private:
  friend class World;
  friend class SceneObject;
  friend class TreeCloner;
  friend void DontDestroyOnLoad(SceneObject& object);
  std::string _name;
  int _buildIndex = -1;
  bool _loaded = true;
  bool _unloading = false;
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

class World {
 public:
  World();  // becomes the current world; resets the clock
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // ---- scenes ----
  Scene& activeScene() { return *_active; }
  Scene& persistentScene() { return *_persistent; }
  Scene& CreateScene(std::string name, int buildIndex = -1);
  void SetActiveScene(Scene& scene);
  // Destroys every object of the scene now (with their OnDisable/OnDestroy) and forgets the scene.
  void UnloadScene(Scene& scene);
  std::vector<Scene*> loadedScenes() const;

  // ---- frame loop ----
  void Step(float unscaledSeconds);
  void StepFrames(int frames, float unscaledSeconds);
  bool inFrame() const { return _inFrame; }

  // Engine services hook in here: physics after FixedUpdate, rendering after LateUpdate, input before
  // the frame, scene switches at its end.
  std::vector<std::function<void()>> beforeFrameHooks, fixedStepHooks, lateHooks, endOfFrameHooks;

  // ---- application lifecycle ----
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // ---- routines ----
  RoutineHandle StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(Component& host);
  bool IsRoutineRunning(RoutineHandle handle) const;
  size_t routineCount() const;

  // ---- lifetimes (used by SceneObject and the free functions) ----
  void QueueDestroy(Object& object, float delaySeconds);
  void DestroyNow(Object& object);
  void OnActivated(SceneObject& object);    // object became active in hierarchy
  void OnDeactivated(SceneObject& object);  // object stopped being active in hierarchy
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AwakeComponent(Component& c);

 private:
  struct PendingDestroy {
    RefBase target;
    double dueTime;
  };
  enum List { UpdateList, LateList, FixedList };

  void Register(Component& c);
 public:
  void Unregister(Component& c);  // also used by ~Component as a safety net

 private:
  void RunUpdateList(int which);
  void CompactLists();
  void RunStarts();
  bool DoomedThisFrame(const Component& c) const;  // queued for destruction at this frame's end
  void ResumeRoutines(bool endOfFrame);
  void Resume(detail::RoutineTask& task);
  void RunDestroys();
  void Cancel(detail::RoutineTask& task);
  void Retire(detail::RoutineTask& task);
  void DestroyObjectTree(SceneObject& object);
  void DestroyComponent(Component& c);
  template <class Fn>
  void ForEachLiveComponent(Fn fn);

  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _active = nullptr;
  Scene* _persistent = nullptr;

  std::vector<Component*> _lists[3];
  bool _listsDirty[3] = {false, false, false};
  std::vector<RefBase> _startQueue;
  std::vector<PendingDestroy> _destroyQueue;
  std::vector<std::unique_ptr<detail::RoutineTask>> _tasks;
  uint64_t _nextTaskId = 0;
  double _fixedAccumulator = 0;
  bool _inFrame = false;
  World* _previous = nullptr;
};

}  // namespace fs
