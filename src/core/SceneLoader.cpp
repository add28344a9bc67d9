/*
 * Loads scenes asynchronously behind a listener panel, using one loader made from a template when
 * none exists. LoadScene finds the loader and passes Run a function that starts the load; Run
 * prepares the panel and then starts LoadingRoutine. The routine holds the new scene back, feeds
 * the panel a smoothed progress value, and allows activation once a short minimum time has nearly
 * passed. If no loader can be made, the scene is loaded directly.
 */
#include "core/SceneLoader.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

SceneLoader* SceneLoader::instance() {
  return InstanceOrMake([]() -> SceneLoader* {
    const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(kTemplate) : nullptr;
    if (!tmpl) {
      Debug::LogError(std::string("SceneLoader: no template '") + kTemplate + "'");
      return nullptr;
    }
    SceneObject& made = Instantiate(*tmpl, Vector3{}, Quaternion::identity());
    made.SetName(kTemplate);  // the one loader: found by its plain name
    SceneLoader* loader = made.GetComponent<SceneLoader>();
    if (!loader) Debug::LogError(std::string("SceneLoader: template '") + kTemplate + "' has no SceneLoader");
    return loader;
  });
}

SceneLoader::ISceneLoaderListner* SceneLoader::listener() const {
  // Yields null for an empty field and for a component that is not a listener, so each caller
  // checks. The routine asks again after each wait because the panel may have changed in between.
  return dynamic_cast<ISceneLoaderListner*>(loadingPannelScript.Get());
}

void SceneLoader::LoadScene(const std::string& name, const std::string& loadingStr) {
  if (SceneLoader* loader = instance())
    loader->Run(loadingStr, [&] { return SceneManager::Current().LoadSceneAsync(name); });
  else  // no panel to show: still take the player where they asked
    Time::SetTimeScale(1), SceneManager::Current().LoadScene(name);
}

void SceneLoader::LoadScene(int index, const std::string& loadingTxt) {
  if (SceneLoader* loader = instance())
    loader->Run(loadingTxt, [&] { return SceneManager::Current().LoadSceneAsync(index); });
  else
    Time::SetTimeScale(1), SceneManager::Current().LoadScene(index);
}

void SceneLoader::Run(const std::string& loadingStr, const std::function<std::shared_ptr<AsyncOperation>()>& start) {
  // A second request while one runs (a double press) would leave the first load held back for good.
  if (IsRoutineRunning(_loading)) {
    Debug::LogWarning("SceneLoader: a scene is already loading; request ignored");
    return;
  }
  _isInit = true;
  // The panel is reset and shown before the load starts, so progress never reaches it ahead of
  // Init.
  if (ISceneLoaderListner* l = listener()) l->Init(loadingStr);
  Time::SetTimeScale(1);
  _op = start();
  _loading = StartRoutine(LoadingRoutine(_op));
}

Routine SceneLoader::LoadingRoutine(std::shared_ptr<AsyncOperation> op) {
  // Keeps the loaded scene from taking over until the routine allows it below.
  op->allowSceneActivation = false;
  float showingProgress = 0;
  // Negative means 0.9 has not been reached; real values of t start at 0.
  float mProgressAt90 = -1;
  elapsedTime = 0;
  float maxLoadingAtStart = Random::Range(15.0f, 50.0f) / 100.0f;
  float activateScene = Random::Range(0.93f, 0.99f);
  // Activation waits for activateScene times this: between 0.093 s (0.93 x 0.1) and 0.297 s (0.99
  // x 0.3).
  minTimeLoader = Random::Range(0.1f, 0.3f);
  bool allowed = false;
  ISceneLoaderListner* l = listener();
  while (true) {
    // Failure ends the routine the same way as success, so the panel is hidden and a later request
    // is accepted.
    if (op->isDone() || op->failed()) {
      if (op->failed()) Debug::LogError("SceneLoader: " + op->error());
      if ((l = listener())) l->OnFinished();
      co_return;
    }
    float t = elapsedTime / minTimeLoader;
    float p = op->progress();
    // Time is ahead of the load, so the real progress is shown. std::max keeps showingProgress
    // from falling when the branch changes.
    if (p < 0.9f && t > p) {
      showingProgress = std::max(showingProgress, p);
    } else if (p < 0.9f) {
      // The load is ahead of time, so the value is capped: progress 0.6 at t 0.3 with a cap of 0.3
      // shows 0.3.
      showingProgress = std::max(showingProgress, std::min(p, maxLoadingAtStart));
    } else {
      if (mProgressAt90 < 0) mProgressAt90 = t;
      if (t >= activateScene) {
        if (!allowed) op->allowSceneActivation = allowed = true;
        showingProgress = std::max(showingProgress, p);
      } else {
        // Spreads the rest of the bar over the remaining time. With a cap of 0.3, 0.9 reached at t
        // 0.2 and t now 0.6, k is 0.4 / 0.8 = 0.5 and the value is 0.3 + 0.7 x 0.5 = 0.65.
        float k = mProgressAt90 < 1 ? Mathf::Clamp01((t - mProgressAt90) / (1 - mProgressAt90)) : 1.0f;
        showingProgress = std::max(showingProgress, maxLoadingAtStart + (1 - maxLoadingAtStart) * k);
      }
    }
    if ((l = listener())) l->UpdateProgress(showingProgress);
    elapsedTime += Time::deltaTime();
    co_await NextFrame{};
    if ((l = listener())) l->UpdateProgress(99);  // a full bar
  }
}

FS_REGISTER_COMPONENT(SceneLoader) {
  type.Field("loadingPannelScript", &SceneLoader::loadingPannelScript).Field("minTimeLoader", &SceneLoader::minTimeLoader);
}

}  // namespace fs
