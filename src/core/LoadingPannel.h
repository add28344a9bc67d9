// The loading panel, the scene loader's listener: shown with an empty bar on Init, the bar set on
// every progress report (clamped to its range), hidden a moment after the load finished.
//   LoadingPannelScriptSim  keeps the loading text (and shows it when given a label); hides 0.5 s after
//   LoadingPannelScript     the plain form; hides 0.4 s after
#pragma once

#include <string>

#include "core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace fs {

class LoadingPannelScript : public Component, public SceneLoader::ISceneLoaderListner {
  FS_COMPONENT(LoadingPannelScript)

 public:
  Ref<Slider> slider;
  float elapsedTime = 0;

  void Init(const std::string& loadingTxt) override;
  void UpdateProgress(float progress) override;
  void OnFinished() override;

 protected:
  virtual float hideDelay() const { return 0.4f; }
  void Update() override { elapsedTime += Time::deltaTime(); }

 private:
  Routine HideLater();
  RoutineHandle _hide{};
};

class LoadingPannelScriptSim : public LoadingPannelScript {
  FS_COMPONENT(LoadingPannelScriptSim)

 public:
  std::string loadingStr;
  Ref<Label> loadingText;  // optional

  void Init(const std::string& loadingTxt) override;

 protected:
  float hideDelay() const override { return 0.5f; }
};

}  // namespace fs
