// SceneLoader: loads a scene asynchronously behind the loading panel. The bar is paced by fixed
// timing rules rather than the load's own progress alone, so a quick load still reads as a load and
// the bar never moves backwards. The loader and its panel come from the "LoadingCanvas" template on
// first use and survive every scene change.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "platform/core/Routine.h"

namespace fs {

class AsyncOperation;

class SceneLoader : public Singleton<SceneLoader> {
  FS_COMPONENT(SceneLoader)

 public:
  class ISceneLoaderListner {
   public:
    virtual ~ISceneLoaderListner() = default;
    virtual void Init(const std::string& loadingTxt) = 0;
    virtual void UpdateProgress(float progress) = 0;
    virtual void OnFinished() = 0;
  };

  static constexpr const char* kTemplate = "LoadingCanvas";

  Ref<Component> loadingPannelScript;  // a listener: LoadingPannelScriptSim or LoadingPannelScript
  float minTimeLoader = 1;
  float elapsedTime = 0;

  // The live loader, made from the template when there is none; nullptr when the template is missing.
  static SceneLoader* instance();
  static bool HasInstance() { return Instance() != nullptr; }
  static void LoadScene(const std::string& name, const std::string& loadingStr);
  static void LoadScene(int index, const std::string& loadingTxt);

  bool isInit() const { return _isInit; }
  bool loading() const { return IsRoutineRunning(_loading); }
  // The current (or last) load.
  const std::shared_ptr<AsyncOperation>& operation() const { return _op; }

 protected:
  void Start() override { _isInit = true; }

 private:
  void Run(const std::string& loadingStr, const std::function<std::shared_ptr<AsyncOperation>()>& start);
  Routine LoadingRoutine(std::shared_ptr<AsyncOperation> op);
  ISceneLoaderListner* listener() const;

  bool _isInit = false;
  RoutineHandle _loading{};
  std::shared_ptr<AsyncOperation> _op;
};

}  // namespace fs
