// ColorPatternUI: one colour tile on the material explorer's ring. Its own small preview shows the
// chosen colour of its colour build; opened, it borrows a swatch panel from the explorer and a
// choice there recolours the gun. Clicked through a collider seen by the explorer's camera.
#pragma once

#include <functional>
#include <memory>

#include "activity/explorer/ColorSwatchPanel.h"
#include "activity/explorer/ExplorerContracts.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"

namespace fs {

class ColorPatternUI : public Component, public IRadioTile {
  FS_COMPONENT(ColorPatternUI)

 public:
  static constexpr const char* COLOR_PROPERTY = "_Color";

  Ref<SceneObject> selectedGm;      // shown while the tile is open
  Ref<MeshRenderer> meshRenderer;   // the tile's own preview
  Ref<Camera> viewCamera;           // the camera its clicks are seen through; none: the main camera
  Ref<SceneObject> contentColors;   // the build panel's colour area, given by the explorer; shown when used

  ColorPatternUI() = default;
  ColorPatternUI(const ColorPatternUI& o)
      : Component(o), IRadioTile(o), selectedGm(o.selectedGm), meshRenderer(o.meshRenderer), viewCamera(o.viewCamera),
        _interaction(o._interaction) {}

  IColorBuild* colorBuild() const { return _colorBuild.get(); }
  // Shared with the explorer, so the tile can always let go of the build it listens to.
  void SetColorBuild(std::shared_ptr<IColorBuild> build);
  IColorSwatchPanelProvider* colorSwatchPanelProvider() const { return _colorSwatchPanelProvider; }
  void SetColorSwatchPanelProvider(IColorSwatchPanelProvider* provider) { _colorSwatchPanelProvider = provider; }
  ColorSwatchPanel* colorSwatchPanel() const { return _colorSwatchPanel.Get(); }
  void SetColorSwatchPanel(ColorSwatchPanel* panel);

  // IRadioTile
  Event<IRadioTile*>& OnClick() override { return _onClick; }
  bool selected() const override { return _selected; }
  bool interaction() const override { return _interaction; }
  void SetInteraction(bool on) override { _interaction = on; }
  void SetSelected(bool selected, std::function<void()> onFinished) override;

  // Reports the click while interaction is on.
  void OnClickButton();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowSelection(int index);
  void OnSwatchChosen(int index);

  Event<IRadioTile*> _onClick;
  IColorSwatchPanelProvider* _colorSwatchPanelProvider = nullptr;
  bool _interaction = true;
  std::shared_ptr<IColorBuild> _colorBuild;
  bool _selected = false;
  Ref<ColorSwatchPanel> _colorSwatchPanel;
  EventToken _clickToken;
  Ref<Component> _clicker;
};

}  // namespace fs
