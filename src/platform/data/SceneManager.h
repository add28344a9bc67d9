// SceneManager: the ordered scene list (build indices) and scene switches by name or index, at once
// or asynchronously with progress. An asynchronous load reads the file, builds the scene held back,
// stops at progress 0.9 until its switch is allowed, then switches: every object of the old scene is
// destroyed, objects moved to the persistent scene survive. A scene that fails to load leaves the
// game where it was, with the error logged and kept. A direct load (LoadScene) is the player's latest
// word: loads asked for before it end unfinished (superseded) and their held-back scenes go.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"

namespace fs {

class Resources;

class AsyncOperation {
 public:
  float progress() const { return _progress; }
  bool isDone() const { return _done; }
  bool failed() const { return !_error.empty(); }
  // Ended unfinished because a direct load asked later switched first; its scene never showed.
  bool superseded() const { return _superseded; }
  const std::string& error() const { return _error; }
  // False holds the finished load back at progress 0.9; setting it true lets the switch happen.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  int _index = -1;
  int _stage = 0;  // 0 queued, 1 read, 2 built (held back)
  bool _immediate = false;
  float _progress = 0;
  bool _done = false;
  bool _superseded = false;
  std::string _error;
  std::string _text;
  Scene* _scene = nullptr;
  std::optional<BuiltScene> _built;
};

class SceneManager {
 public:
  SceneManager(World& world, Resources& resources);  // becomes the current scene manager
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  static SceneManager& Current();
  static bool HasCurrent();

  int sceneCountInBuildSettings();
  std::optional<int> BuildIndexOf(std::string_view name);

  // Outside a frame the switch happens now and the result says whether it worked; inside a frame it
  // happens at the frame's end (the result then only says whether the scene exists).
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Starts at the end of this frame (or the next one, outside a frame); never null.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  Scene& activeScene() { return _world.activeScene(); }
  const std::string& lastError() const { return _lastError; }
  Event<Scene&> sceneLoaded;  // after the new scene's creation calls ran

 private:
  std::shared_ptr<AsyncOperation> Queue(int index, std::string_view nameForError);
  void Pump();
  bool Advance(AsyncOperation& op);  // one stage; false when the op is finished
  void Fail(AsyncOperation& op, const std::string& message);
  void Supersede(AsyncOperation& op, const AsyncOperation& by);
  void SupersedeEarlierThanDirectLoads();
  void Switch(AsyncOperation& op);

  World& _world;
  Resources& _resources;
  std::deque<std::shared_ptr<AsyncOperation>> _ops;
  std::string _lastError;
  std::shared_ptr<SceneManager*> _self;
  SceneManager* _previous = nullptr;
};

}  // namespace fs
