/*
 * Swaps the global shading and anti-aliasing settings for the component's own while it is enabled,
 * and puts the saved ones back on disable. The _applied flag pairs the two steps, so a restore
 * only follows a save.
 */
#include "rapidshot/game/FlatLook.h"

#include "platform/data/TypeRegistry.h"

namespace fs::Rapidshot::Game {

void FlatLook::OnEnable() {
  // A second save would record this component's own values as the previous ones and lose the real
  // ones.
  if (_applied) return;
  _previousShading = RenderSettings::shading;
  _previousAntiAliasing = RenderSettings::antiAliasing;
  RenderSettings::shading = shading;
  RenderSettings::antiAliasing = antiAliasing;
  _applied = true;
}

void FlatLook::OnDisable() {
  if (!_applied) return;
  RenderSettings::shading = _previousShading;
  RenderSettings::antiAliasing = _previousAntiAliasing;
  _applied = false;
}

FS_REGISTER_COMPONENT(FlatLook) {
  type.Enum<ShadingModel>({{"Physical", ShadingModel::Physical}, {"Basic", ShadingModel::Basic}}, "ShadingModel");
  type.Enum<AntiAliasing>({{"Off", AntiAliasing::Off}, {"PostProcess", AntiAliasing::PostProcess},
                           {"Multisample", AntiAliasing::Multisample}},
                          "AntiAliasing");
  type.Field("shading", &FlatLook::shading).Field("antiAliasing", &FlatLook::antiAliasing);
}

}  // namespace fs::Rapidshot::Game
