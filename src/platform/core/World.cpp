/*
 * Drives scene objects through their lives: activation, the per-frame calls, routines and
 * destruction. Activation awakens components, puts them in the update lists and queues their
 * Start; Step then runs the lists and routines in a fixed order and leaves queued destruction to
 * the end. Nearly every callback may create, disable or destroy objects, so the code works from
 * snapshots of RefBase references and resolves each one again before use. For the same reason,
 * list entries are nulled and finished tasks only marked during a frame, and both are swept out
 * once the passes are over.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace fs {

namespace detail {
// Scheduler record of one started routine. host tells whether the component still exists; hostRaw
// serves for address comparison and is dereferenced only after host has resolved. root owns the
// coroutine frame, while at is the handle to resume next, which need not be the root's.
struct RoutineTask {
  uint64_t id = 0;
  RefBase host;
  Component* hostRaw = nullptr;
  const char* hostType = "";  // kept apart: the body may destroy its host before failing
  Routine root;
  std::coroutine_handle<> at;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> condition;
  int64_t frame = 0;
  bool running = false, retired = false, cancelled = false;
};

// Called when a routine starts to wait: stores where to continue and what must happen first.
// Seconds count from now on the matching clock, so a wait of 0.5 at scaled time 2.0 is due at 2.5.
// The frame number is stored for every kind, but only NextFrame reads it.
void Suspend(RoutineTask* task, std::coroutine_handle<> at, WaitKind kind, double seconds,
             std::function<bool()> condition) {
  if (!task) throw InvalidOperationException("A routine can only wait after it was started with StartRoutine");
  task->at = at;
  task->wait = kind;
  task->frame = Time::frameCount();
  task->condition = std::move(condition);
  if (kind == WaitKind::Seconds) task->until = Time::time() + seconds;
  if (kind == WaitKind::SecondsRealtime) task->until = Time::unscaledTime() + seconds;
}
}  // namespace detail

namespace {
// Innermost running world. Each world remembers the one before it in _previous, which makes a
// stack, so nested worlds must be destroyed in the reverse order of their creation.
World* g_current = nullptr;

// Visits a parent before its children, reading childCount() anew each round. Callers that go on to
// run component callbacks use it only to collect references first, since a callback may reshape
// the tree.
template <class Fn>
void ForEachInTree(SceneObject& root, Fn fn) {
  fn(root);
  for (size_t i = 0; i < root.childCount(); ++i) ForEachInTree(root.child(i), fn);
}
}  // namespace

// ---- Scene ----

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> root) {
  // The checks come before the tree joins the scene; if they throw, the by-value unique_ptr still
  // owns the tree and deletes it. Scene pointer and active flags must be set before OnActivated,
  // which tests both on each object.
  SceneObject* raw = root.get();
  if (!raw->isDetached() || raw->parent()) throw InvalidOperationException("Only a detached root can be adopted by a scene");
  _roots.push_back(std::move(root));
  raw->SetSceneRecursive(this);
  raw->ComputeActiveFlags();
  if (raw->inWorld() && raw->activeInHierarchy()) World::Current().OnActivated(*raw);
  return *raw;
}

// ---- World ----

World::World() : _previous(g_current) {
  g_current = this;
  Time::Reset();
  _persistent = &CreateScene("DontDestroyOnLoad");
  _active = &CreateScene("Untitled");
}

World::~World() {
  // The worlds' own order matters below: all objects get their OnDisable and OnDestroy while the
  // scenes and tasks still exist, and g_current is restored last so those callbacks can still
  // reach this world through Current().
  for (auto& s : _scenes) s->_unloading = true;  // a destruction call asking to unload is a no-op now
  for (auto& s : _scenes) {
    std::vector<RefBase> roots;
    for (auto& r : s->_roots) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (auto* o = static_cast<SceneObject*>(r.GetObject())) DestroyObjectTree(*o);
  }
  _tasks.clear();
  _scenes.clear();
  g_current = _previous;
}

World& World::Current() {
  if (!g_current) throw InvalidOperationException("No world is running");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

// Scenes are held by unique_ptr, so a returned reference stays valid when _scenes grows. The new
// scene does not become the active one.
Scene& World::CreateScene(std::string name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->_name = std::move(name);
  s->_buildIndex = buildIndex;
  _scenes.push_back(std::move(s));
  return *_scenes.back();
}

void World::SetActiveScene(Scene& scene) {
  if (&scene == _persistent) throw ArgumentException("The persistent scene cannot be the active scene");
  _active = &scene;
}

void World::UnloadScene(Scene& scene) {
  if (&scene == _persistent) throw ArgumentException("The persistent scene is never unloaded");
  auto owns = [&](auto& p) { return p.get() == &scene; };
  if (std::find_if(_scenes.begin(), _scenes.end(), owns) == _scenes.end())
    throw ArgumentException("The scene '" + scene._name + "' is not loaded in this world");
  if (scene._unloading) return;  // asked again by a destruction call of its own objects
  scene._unloading = true;
  // Weak references are needed here because destroying one root can run callbacks that destroy
  // another, and each destruction removes an entry from _roots. Roots already gone resolve to null
  // and are skipped.
  std::vector<RefBase> roots;
  for (auto& r : scene._roots) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (auto* o = static_cast<SceneObject*>(r.GetObject())) DestroyObjectTree(*o);
  scene._loaded = false;
  // Searched again because the callbacks above may have added or removed scenes, which would
  // invalidate an earlier iterator. Moving the pointer into owned keeps the scene alive to the end
  // of the function.
  auto it = std::find_if(_scenes.begin(), _scenes.end(), owns);
  std::unique_ptr<Scene> owned = std::move(*it);
  _scenes.erase(it);
  if (_active == &scene) {
    _active = nullptr;
    // There is no break, so the last remaining scene that isn't persistent wins: with persistent,
    // A and B left, B becomes active. If none is left, an empty one is created, so _active is
    // never left null.
    for (auto& s : _scenes)
      if (s.get() != _persistent) _active = s.get();
    if (!_active) _active = &CreateScene("Untitled");
  }
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : _scenes)
    if (s->_loaded) out.push_back(s.get());
  return out;
}

// ---- lifecycle ----

void World::AwakeComponent(Component& c) {
  if (c._awoken) return;
  // Set before the call so that a nested activation from inside Awake cannot run it a second time.
  c._awoken = true;
  c.Awake();
}

void World::EnableComponent(Component& c) {
  // A tree on its way out takes no component back: an OnDisable that switches a neighbour on would
  // leave it registered after it is gone.
  if (c._live || c._destroyed || (c._owner && c._owner->_destroying)) return;
  // State and registration come before OnEnable, so an OnEnable that disables its own component
  // finds everything in place to undo. A component switched off and on before its Start is queued
  // twice; RunStarts skips the second entry because _started is set by then.
  c._live = true;
  Register(c);
  if (!c._started) _startQueue.emplace_back(&c);
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  if (!c._live) return;
  // Cleared first, so a nested disable from OnDisable returns at once.
  c._live = false;
  Unregister(c);
  c.OnDisable();
}

void World::OnActivated(SceneObject& root) {
  // Collects the active objects, then their components, before running any callback. Each is
  // checked again when its turn comes, because an earlier Awake or OnEnable may have destroyed or
  // deactivated it.
  std::vector<RefBase> objects;
  ForEachInTree(root, [&](SceneObject& o) {
    if (o.activeInHierarchy()) objects.emplace_back(&o);
  });
  for (auto& ref : objects) {
    auto* o = static_cast<SceneObject*>(ref.GetObject());
    if (!o || !o->activeInHierarchy() || !o->inWorld()) continue;
    std::vector<RefBase> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      auto* c = static_cast<Component*>(cref.GetObject());
      if (!c || c->_destroyed) continue;
      // Awake also runs for a component whose _enabled is false; that flag only holds back
      // registration, OnEnable and Start.
      AwakeComponent(*c);
      if (c->_enabled && o->activeInHierarchy() && cref.GetObject()) EnableComponent(*c);
    }
  }
}

void World::OnDeactivated(SceneObject& root) {
  std::vector<RefBase> comps;
  ForEachInTree(root, [&](SceneObject& o) {
    for (auto& c : o.components()) comps.emplace_back(c.get());
  });
  for (auto& cref : comps) {
    auto* c = static_cast<Component*>(cref.GetObject());
    // An earlier OnDisable may have switched the object on again; its components then stay live.
    if (!c || c->sceneObject().activeInHierarchy()) continue;
    DisableComponent(*c);
    StopRoutinesOf(*c);
  }
}

void World::Register(Component& c) {
  // A slot is the component's index in that list, or negative when it isn't listed. The test on it
  // keeps a component from being entered twice.
  auto add = [&](List which, bool skip, int32_t& slot) {
    if (skip || slot >= 0) return;
    slot = static_cast<int32_t>(_lists[which].size());
    _lists[which].push_back(&c);
  };
  add(UpdateList, c._skipUpdate, c._updateSlot);
  add(LateList, c._skipLateUpdate, c._lateSlot);
  add(FixedList, c._skipFixedUpdate, c._fixedSlot);
}

void World::Unregister(Component& c) {
  auto remove = [&](List which, int32_t& slot) {
    if (slot < 0) return;
    // The entry is nulled, not erased, so that a pass over the list keeps its position and the
    // slots of other components stay right. CompactLists closes the gaps later.
    _lists[which][static_cast<size_t>(slot)] = nullptr;
    _listsDirty[which] = true;
    slot = -1;
  };
  remove(UpdateList, c._updateSlot);
  remove(LateList, c._lateSlot);
  remove(FixedList, c._fixedSlot);
}

void World::RunUpdateList(int which) {
  auto& list = _lists[which];
  const size_t n = list.size();  // components registered during the pass start next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // A component enabled earlier in this frame but after RunStarts is listed already, yet not
    // started; it gets no update until its Start has run.
    if (!c || !c->_started) continue;
    bool skip;
    int32_t* slot;
    switch (which) {
      case UpdateList:
        c->Update();
        // The callback may have disabled or destroyed c, which nulls this entry. After that c must
        // not be touched, so the pass moves on before reading its flags.
        if (list[i] != c) continue;
        skip = c->_skipUpdate, slot = &c->_updateSlot;
        break;
      case LateList:
        c->LateUpdate();
        if (list[i] != c) continue;
        skip = c->_skipLateUpdate, slot = &c->_lateSlot;
        break;
      default:
        c->FixedUpdate();
        if (list[i] != c) continue;
        skip = c->_skipFixedUpdate, slot = &c->_fixedSlot;
        break;
    }
    if (skip) {  // the type has no such call: drop it for good
      list[i] = nullptr;
      *slot = -1;
      _listsDirty[which] = true;
    }
  }
}

// Closes the gaps in place and renumbers the slots: [A, null, B] becomes [A, B], with B's slot
// going from 2 to 1. It must not run during an update pass, whose indices would shift.
void World::CompactLists() {
  for (int which = 0; which < 3; ++which) {
    if (!_listsDirty[which]) continue;
    auto& list = _lists[which];
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      int32_t& slot = which == UpdateList ? c->_updateSlot : which == LateList ? c->_lateSlot : c->_fixedSlot;
      slot = static_cast<int32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    _listsDirty[which] = false;
  }
}

void World::RunStarts() {
  // Start may enable further components, so the queue is swapped out and the loop repeats until
  // nothing new arrives; those late ones still start in this frame.
  while (!_startQueue.empty()) {
    std::vector<RefBase> batch;
    batch.swap(_startQueue);
    for (auto& ref : batch) {
      auto* c = static_cast<Component*>(ref.GetObject());
      if (!c || c->_started || !c->_live) continue;  // re-queued when enabled again
      if (DoomedThisFrame(*c)) continue;  // e.g. a persistent manager's copy that removed itself
      c->_started = true;
      c->Start();
    }
  }
}

bool World::DoomedThisFrame(const Component& c) const {
  for (const PendingDestroy& p : _destroyQueue) {
    // Negative infinity marks a destruction without delay. Delayed entries are ignored, even if
    // they fall due in this frame. The walk up the parents catches a component whose ancestor is
    // queued.
    if (p.dueTime != -std::numeric_limits<double>::infinity()) continue;
    const Object* target = p.target.GetObject();
    if (target == &c) return true;
    for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
      if (target == o) return true;
  }
  return false;
}

void World::SendApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

// Takes a snapshot of the live components in all loaded scenes, then checks each again, as an
// earlier call may have disabled or destroyed it.
template <class Fn>
void World::ForEachLiveComponent(Fn fn) {
  std::vector<RefBase> comps;
  for (Scene* s : loadedScenes())
    for (auto& r : s->_roots)
      ForEachInTree(*r, [&](SceneObject& o) {
        for (auto& c : o.components())
          if (c->_live) comps.emplace_back(c.get());
      });
  for (auto& ref : comps)
    if (auto* c = static_cast<Component*>(ref.GetObject()); c && c->_live) fn(*c);
}

// ---- frame loop ----

void World::Step(float unscaledSeconds) {
  if (_inFrame) throw InvalidOperationException("World::Step called from inside a frame");
  _inFrame = true;
  for (auto& h : beforeFrameHooks) h();
  float scaled = Time::BeginFrame(unscaledSeconds);
  RunStarts();

  // The remainder carries over between frames: with a fixed step of 0.02, a frame of 0.05 runs two
  // steps and leaves 0.01. The 1e-9 keeps rounding error from pushing a due step into the next
  // frame, so the accumulator can end slightly below zero.
  _fixedAccumulator += scaled;
  const double fixed = Time::fixedDeltaTime();
  while (_fixedAccumulator + 1e-9 >= fixed) {
    _fixedAccumulator -= fixed;
    Time::BeginFixedStep();
    RunUpdateList(FixedList);
    for (auto& h : fixedStepHooks) h();
    Time::EndFixedStep();
  }

  RunUpdateList(UpdateList);
  ResumeRoutines(false);
  RunUpdateList(LateList);
  for (auto& h : lateHooks) h();
  ResumeRoutines(true);
  // Destruction leaves null entries and retired tasks behind, so the sweeping follows it. Tasks
  // are erased only here, which keeps indices and references valid while routines run.
  RunDestroys();
  CompactLists();
  std::erase_if(_tasks, [](auto& t) { return t->retired && !t->running; });
  _inFrame = false;
  // Runs with _inFrame already cleared.
  for (auto& h : endOfFrameHooks) h();
}

void World::StepFrames(int frames, float unscaledSeconds) {
  for (int i = 0; i < frames; ++i) Step(unscaledSeconds);
}

// ---- routines ----

RoutineHandle World::StartRoutine(Component& host, Routine routine) {
  if (!routine.valid()) return {};
  SceneObject& o = host.sceneObject();
  if (!o.inWorld() || !o.activeInHierarchy() || host._destroyed) {
    Debug::LogError("Routine couldn't be started because the scene object '" + o.name() + "' is inactive");
    return {};
  }
  auto task = std::make_unique<detail::RoutineTask>();
  detail::RoutineTask& t = *task;
  t.id = ++_nextTaskId;
  t.host = RefBase(&host);
  t.hostRaw = &host;
  t.hostType = host.TypeName();
  t.root = std::move(routine);
  // The promise needs its task before the first resume, because Suspend throws without one. Resume
  // then runs the body up to its first wait before StartRoutine returns.
  t.root.handle().promise().task = &t;
  t.at = t.root.handle();
  _tasks.push_back(std::move(task));
  ++host._routineCount;
  Resume(t);
  return {t.id};
}

void World::Resume(detail::RoutineTask& t) {
  t.wait = detail::WaitKind::None;
  // While this is set, Cancel only marks the task; destroying a coroutine frame that is still
  // executing would be undefined behaviour. The mark is acted on below once control is back.
  t.running = true;
  t.at.resume();
  t.running = false;
  if (t.root.done()) {
    if (auto err = t.root.handle().promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine of ") + t.hostType + " failed: " + e.what());
      } catch (...) {
        Debug::LogError(std::string("Routine of ") + t.hostType + " failed");
      }
    }
    Retire(t);
  } else if (t.cancelled) {
    Retire(t);
  }
}

// Frees the coroutine but leaves the task record in _tasks, to be erased at the end of Step. The
// host's count is lowered only if the host still exists.
void World::Retire(detail::RoutineTask& t) {
  if (t.retired) return;
  t.retired = true;
  if (t.host.GetObject()) --t.hostRaw->_routineCount;
  t.condition = nullptr;
  t.root = Routine();  // destroys the frame and any routine it was awaiting
}

void World::Cancel(detail::RoutineTask& t) {
  if (t.retired || t.cancelled) return;
  t.cancelled = true;
  if (!t.running) Retire(t);  // a running routine is retired when it next waits
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& t : _tasks)
    if (t->id == handle.id) Cancel(*t);
}

void World::StopRoutinesOf(Component& host) {
  // The count spares components without routines a scan of all tasks.
  if (host._routineCount <= 0) return;
  for (size_t i = 0; i < _tasks.size(); ++i)
    if (_tasks[i]->hostRaw == &host && !_tasks[i]->retired) Cancel(*_tasks[i]);
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
  // A cancelled routine that is still executing already counts as stopped here, although
  // routineCount includes it until it is retired.
  for (auto& t : _tasks)
    if (t->id == handle.id) return !t->retired && !t->cancelled;
  return false;
}

size_t World::routineCount() const {
  size_t n = 0;
  for (auto& t : _tasks) n += t->retired ? 0 : 1;
  return n;
}

void World::ResumeRoutines(bool endOfFrame) {
  using detail::WaitKind;
  // Fixed up front, so routines started by a resumed body are not visited in this pass.
  const size_t n = _tasks.size();
  const int64_t frame = Time::frameCount();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineTask& t = *_tasks[i];
    if (t.retired || t.cancelled || t.running) continue;
    if (!t.host.GetObject()) {
      Retire(t);
      continue;
    }
    bool ready = false;
    switch (t.wait) {
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      // A wait begun in frame 10 is not ready in frame 10, only in a later one. Seconds and
      // conditions have no such gate and may be ready in the frame they were set.
      case WaitKind::NextFrame: ready = !endOfFrame && t.frame < frame; break;
      case WaitKind::Seconds: ready = !endOfFrame && Time::time() >= t.until; break;
      case WaitKind::SecondsRealtime: ready = !endOfFrame && Time::unscaledTime() >= t.until; break;
      case WaitKind::Condition:
        if (endOfFrame) break;
        try {
          ready = t.condition();
        } catch (const std::exception& e) {
          Debug::LogError(std::string("Routine condition of ") + t.hostType + " failed: " + e.what());
          Cancel(t);
        }
        break;
      case WaitKind::None: break;
    }
    // A condition may have cancelled its own routine, directly or by failing, and then it must not
    // be resumed.
    if (ready && !t.cancelled) Resume(t);
  }
}

// ---- destruction ----

void World::QueueDestroy(Object& object, float delaySeconds) {
  if (dynamic_cast<Transform*>(&object))
    throw InvalidOperationException("Destroying the transform component is not permitted. Destroy the scene object instead.");
  // Zero and negative delays become negative infinity, which is due at any clock value and is what
  // DoomedThisFrame looks for.
  double due = delaySeconds > 0 ? Time::time() + delaySeconds : -std::numeric_limits<double>::infinity();
  _destroyQueue.push_back({RefBase(&object), due});
}

void World::RunDestroys() {
  // Repeats while a pass destroyed something, so objects queued by an OnDestroy also go in this
  // frame. Entries not yet due are put back and don't count as progress, which ends the loop.
  for (bool progressed = true; progressed;) {
    progressed = false;
    std::vector<PendingDestroy> pending;
    pending.swap(_destroyQueue);
    for (auto& p : pending) {
      Object* o = p.target.GetObject();
      if (!o) continue;
      if (p.dueTime > Time::time()) {
        _destroyQueue.push_back(p);
        continue;
      }
      DestroyNow(*o);
      progressed = true;
    }
  }
}

void World::DestroyNow(Object& object) {
  if (auto* o = dynamic_cast<SceneObject*>(&object)) return DestroyObjectTree(*o);
  if (auto* c = dynamic_cast<Component*>(&object)) {
    if (dynamic_cast<Transform*>(c))
      throw InvalidOperationException("Destroying the transform component is not permitted. Destroy the scene object instead.");
    return DestroyComponent(*c);
  }
  throw InvalidOperationException("Destroying assets is not permitted");
}

void World::DestroyObjectTree(SceneObject& object) {
  // A callback of the tree may ask for its destruction again; the flag makes that a no-op.
  if (object._destroying) return;
  if (object.isDetached() && !object.parent())
    throw InvalidOperationException("A detached root is owned by its holder; release it there");
  std::vector<RefBase> comps;
  ForEachInTree(object, [&](SceneObject& o) {
    o._destroying = true;
    for (auto& c : o.components()) comps.emplace_back(c.get());
  });
  // The whole tree is disabled before the first OnDestroy runs, so no component there sees a
  // neighbour destroyed while it is still live. OnDestroy goes only to components that had their
  // Awake.
  for (auto& cref : comps)
    if (auto* c = static_cast<Component*>(cref.GetObject())) {
      DisableComponent(*c);
      StopRoutinesOf(*c);
    }
  for (auto& cref : comps)
    if (auto* c = static_cast<Component*>(cref.GetObject()); c && c->_awoken && !c->_destroyed) {
      c->_destroyed = true;
      c->OnDestroy();
    }
  // The callbacks may already have removed the object, so it is resolved again before its members
  // are read.
  if (!RefBase(&object).GetObject()) return;
  auto& owner = object._parent ? object._parent->_children : object._scene->_roots;
  auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == &object; });
  if (it == owner.end()) return;
  // Moved out before the erase, so the destructors run when doomed leaves scope and the owner's
  // list is consistent again.
  std::unique_ptr<SceneObject> doomed = std::move(*it);
  owner.erase(it);
}

void World::DestroyComponent(Component& c) {
  DisableComponent(c);
  StopRoutinesOf(c);
  if (c._awoken && !c._destroyed) {
    c._destroyed = true;
    c.OnDestroy();
  }
  // Also marks a component that never had its Awake and so got no OnDestroy.
  c._destroyed = true;
  auto& list = c._owner->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

}  // namespace fs
