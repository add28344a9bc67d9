/*
 * Runs scene loads from a queue, front first, each moving through reading, building and switching.
 * An end-of-frame hook on the world calls Pump, which advances the front load; a direct load
 * outside a frame is driven to its end on the spot. Both routes share Advance, so failures and
 * switches behave alike. A built scene stays in the world, inactive, until Switch makes it active
 * and unloads the old ones.
 */
#include "platform/data/SceneManager.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/data/Resources.h"

namespace fs {

namespace {
SceneManager* g_current = nullptr;
}

SceneManager::SceneManager(World& world, Resources& resources)
    : _world(world), _resources(resources), _self(std::make_shared<SceneManager*>(this)), _previous(g_current) {
  g_current = this;
  // The world keeps the hook, which may outlive this manager, so it holds a weak pointer and does
  // nothing once the manager is gone.
  std::weak_ptr<SceneManager*> self = _self;
  _world.endOfFrameHooks.push_back([self] {
    if (auto s = self.lock(); s && *s) (*s)->Pump();
  });
}

// Clears the shared pointer first so the hook can no longer reach this object. Scenes are unloaded
// only if the manager's world is still the current one.
SceneManager::~SceneManager() {
  *_self = nullptr;
  if (World::HasCurrent() && &World::Current() == &_world)  // held-back scenes of a world still running
    for (auto& op : _ops)
      if (op->_scene) _world.UnloadScene(*op->_scene);
  if (g_current == this) g_current = _previous;
}

SceneManager& SceneManager::Current() {
  if (!g_current) throw InvalidOperationException("No scene manager exists");
  return *g_current;
}

bool SceneManager::HasCurrent() { return g_current != nullptr; }

int SceneManager::sceneCountInBuildSettings() {
  try {
    return static_cast<int>(_resources.scenes().size());
  } catch (const LoadError& e) {
    _lastError = e.what();
    return 0;
  }
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) {
  try {
    return _resources.SceneIndex(name);
  } catch (const LoadError& e) {
    _lastError = e.what();
    return std::nullopt;
  }
}

// A rejected load comes back already done with its error set and does not enter the queue. One
// that is accepted has a valid index, which Advance and Supersede rely on when they index the
// scene list.
std::shared_ptr<AsyncOperation> SceneManager::Queue(int index, std::string_view nameForError) {
  auto op = std::make_shared<AsyncOperation>();
  op->_index = index;
  size_t count = 0;
  try {
    count = _resources.scenes().size();
  } catch (const LoadError& e) {
    Fail(*op, e.what());
    return op;
  }
  if (index < 0 || static_cast<size_t>(index) >= count) {
    Fail(*op, nameForError.empty() ? "no scene has build index " + std::to_string(index)
                                   : "no scene named '" + std::string(nameForError) + "' is in the scene list");
    return op;
  }
  _ops.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  // An unknown name becomes index -1, which Queue rejects. The placeholder for an empty name
  // matters because Queue takes empty text to mean a request by index.
  return Queue(BuildIndexOf(name).value_or(-1), name.empty() ? "(empty name)" : name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return Queue(buildIndex, ""); }

bool SceneManager::LoadScene(std::string_view name) {
  auto idx = BuildIndexOf(name);
  if (!idx) {
    Queue(-1, name.empty() ? "(empty name)" : name);  // fails, with the reason kept
    return false;
  }
  return LoadScene(*idx);
}

bool SceneManager::LoadScene(int buildIndex) {
  auto op = Queue(buildIndex, "");
  if (op->isDone()) return false;
  op->_immediate = true;
  // Inside a frame the load stays queued, and Pump runs it at the frame's end.
  if (_world.inFrame()) return true;
  // Outside a frame: this load runs to the end now, after the ones before it give way.
  SupersedeEarlierThanDirectLoads();
  while (!op->isDone()) Advance(*op);
  // The load was queued last and all earlier ones were just superseded, so the front entry is this
  // one.
  _ops.pop_front();
  return !op->failed();
}

// Unloads the partly built scene and marks the load done, leaving the active scene alone. The
// queue entry is removed by the caller.
void SceneManager::Fail(AsyncOperation& op, const std::string& message) {
  if (op._scene) {
    _world.UnloadScene(*op._scene);
    op._scene = nullptr;
  }
  op._built.reset();
  op._error = message;
  op._done = true;
  _lastError = message;
  Debug::LogError("Scene load failed: " + message);
}

bool SceneManager::Advance(AsyncOperation& op) {
  if (op._done) return false;
  const SceneEntry entry = _resources.scenes()[static_cast<size_t>(op._index)];
  switch (op._stage) {
    case 0:
      try {
        op._text = _resources.ReadText(entry.file);
      } catch (const LoadError& e) {
        Fail(op, e.what());
        return false;
      }
      op._stage = 1;
      op._progress = 0.3f;
      return true;
    case 1:
      // Recorded before building, so that Fail can find and unload the scene if BuildSceneText
      // throws.
      op._scene = &_world.CreateScene(entry.name, op._index);
      try {
        op._built = BuildSceneText(entry.file, op._text, *op._scene, _resources);
      } catch (const LoadError& e) {
        for (auto& p : e.problems()) Debug::LogError(p.ToString());
        Fail(op, e.what());
        return false;
      }
      op._text.clear();
      op._stage = 2;
      op._progress = 0.9f;
      return true;
    default:
      // A direct load ignores the hold; any other waits here at progress 0.9 and is asked again
      // next frame.
      if (!op.allowSceneActivation && !op._immediate) return false;
      Switch(op);
      return false;
  }
}

// Ends a load without an error: failed() stays false and superseded() tells the two outcomes
// apart.
void SceneManager::Supersede(AsyncOperation& op, const AsyncOperation& by) {
  if (op._scene) _world.UnloadScene(*op._scene);
  op._scene = nullptr;
  op._built.reset();
  op._text.clear();
  op._superseded = true;
  op._done = true;
  const auto& scenes = _resources.scenes();
  Debug::LogWarning("Scene load of '" + scenes[static_cast<size_t>(op._index)].name + "' superseded by a direct load of '" +
                    scenes[static_cast<size_t>(by._index)].name + "'");
}

void SceneManager::SupersedeEarlierThanDirectLoads() {
  auto last = std::find_if(_ops.rbegin(), _ops.rend(), [](auto& op) { return op->_immediate; });
  if (last == _ops.rend()) return;
  // base() points one past the found entry, hence the step back. With A queued, B direct and C
  // queued, direct is B: A is superseded and erased, while B and C remain.
  auto direct = std::prev(last.base());
  for (auto it = _ops.begin(); it != direct; ++it) Supersede(**it, **direct);
  _ops.erase(_ops.begin(), direct);
}

// Makes the new scene active before unloading the others, and switches its objects on only after
// the old scenes have been told to unload. Listeners of sceneLoaded run last, when the operation
// already reads as done.
void SceneManager::Switch(AsyncOperation& op) {
  Scene& next = *op._scene;
  _world.SetActiveScene(next);
  // Scenes built for other queued loads are in the world too and must survive this switch.
  auto heldBack = [&](Scene* s) {
    return std::any_of(_ops.begin(), _ops.end(), [&](auto& other) { return other->_scene == s; });
  };
  for (Scene* s : _world.loadedScenes())
    if (s != &next && s != &_world.persistentScene() && !heldBack(s)) _world.UnloadScene(*s);
  op._built->Activate();
  op._built.reset();
  op._scene = nullptr;
  op._progress = 1.0f;
  op._done = true;
  sceneLoaded.Invoke(next);
}

void SceneManager::Pump() {
  // One stage of the front load per frame; an immediate load runs through.
  SupersedeEarlierThanDirectLoads();
  while (!_ops.empty()) {
    // The copied shared pointer keeps the operation alive after it is popped.
    auto op = _ops.front();
    bool more = Advance(*op);
    if (op->isDone()) {
      _ops.pop_front();
      // A finished load makes room within the same frame. An ordinary load reads in frame 1,
      // builds in frame 2 and switches in frame 3, where the next one in the queue also gets its
      // first stage.
      continue;
    }
    if (!more || !op->_immediate) break;
  }
}

}  // namespace fs
