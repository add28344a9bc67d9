// Rapidshot::Game::FlatLook: the side-on mode's drawing choices while its scene is up. The flat view
// needs neither image-based light nor the smoothing pass, and under software GL those alone cost
// several frame budgets, so by default it draws with the basic shading and no anti-aliasing. The
// previous choices come back when the scene goes.
#pragma once

#include "platform/render/RenderSettings.h"
#include "rapidshot/game/ModeComponent.h"

namespace fs::Rapidshot::Game {

class FlatLook : public Component {
  FS_RAPIDSHOT_COMPONENT(FlatLook)

 public:
  ShadingModel shading = ShadingModel::Basic;
  AntiAliasing antiAliasing = AntiAliasing::Off;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ShadingModel _previousShading = ShadingModel::Physical;
  AntiAliasing _previousAntiAliasing = AntiAliasing::PostProcess;
  bool _applied = false;
};

}  // namespace fs::Rapidshot::Game
