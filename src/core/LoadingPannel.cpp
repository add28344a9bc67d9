/*
 * Shows, fills and hides the panel as the scene loader reports Init, progress and finish; the
 * pending hide is kept in _hide so that a new load can cancel it.
 */
#include "core/LoadingPannel.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

void LoadingPannelScript::Init(const std::string&) {
  StopRoutine(_hide);  // a new load keeps the panel up
  elapsedTime = 0;
  if (Slider* s = slider.Get()) s->SetValue(0);
  sceneObject().SetActive(true);
}

void LoadingPannelScript::UpdateProgress(float progress) {
  if (Slider* s = slider.Get()) s->SetValue(progress);
}

void LoadingPannelScript::OnFinished() {
  // An inactive panel is already out of sight and needs no countdown.
  if (!sceneObject().activeInHierarchy()) return;
  // A repeated finish report restarts the countdown instead of leaving two running.
  StopRoutine(_hide);
  _hide = StartRoutine(HideLater());
}

Routine LoadingPannelScript::HideLater() {
  co_await WaitSeconds{hideDelay()};
  sceneObject().SetActive(false);
}

void LoadingPannelScriptSim::Init(const std::string& loadingTxt) {
  loadingStr = loadingTxt;
  if (Label* l = loadingText.Get()) l->SetText(loadingTxt);
  // The base call comes last because it activates the object, so the panel appears with its text
  // already set.
  LoadingPannelScript::Init(loadingTxt);
}

FS_REGISTER_COMPONENT(LoadingPannelScript) { type.Field("slider", &LoadingPannelScript::slider); }
FS_REGISTER_COMPONENT(LoadingPannelScriptSim) {
  type.Field("slider", &LoadingPannelScriptSim::slider).Field("loadingText", &LoadingPannelScriptSim::loadingText);
}

}  // namespace fs
