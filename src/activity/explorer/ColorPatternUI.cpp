/*
 * Runs a colour tile that can be opened: it paints its preview with the colour its build has
 * selected and, while open, relays choices from a borrowed swatch panel into that build. A swatch
 * click goes to the build, whose selection event then repaints the preview and marks the swatch,
 * so the build stays the one source of the choice. Build and panel are both swapped through
 * setters that drop the old listener before adding the new one.
 */
#include "activity/explorer/ColorPatternUI.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "ui/WorldButtons.h"

namespace fs {

void ColorPatternUI::Awake() {
  if (!sceneObject().GetComponent<Collider>()) return;  // clicked by code only (tests, scenarios)
  ColliderButton* clicker = sceneObject().GetComponent<ColliderButton>();
  if (!clicker) clicker = &sceneObject().AddComponent<ColliderButton>();
  clicker->viewCamera = viewCamera;
  // The listener goes through a Ref, not `this`, so a click that finds the tile gone does nothing.
  Ref<ColorPatternUI> self(this);
  _clickToken = clicker->onClick.AddListener([self] {
    if (ColorPatternUI* tile = self.Get()) tile->OnClickButton();
  });
  _clicker = clicker;
}

void ColorPatternUI::OnDestroy() {
  if (auto* clicker = dynamic_cast<ColliderButton*>(_clicker.Get())) clicker->onClick.RemoveListener(_clickToken);
  if (_colorBuild) _colorBuild->OnSelectionChanged().Remove(this, &ColorPatternUI::ShowSelection);
  if (ColorSwatchPanel* panel = _colorSwatchPanel.Get()) panel->OnSelectionChanged.Remove(this, &ColorPatternUI::OnSwatchChosen);
}

void ColorPatternUI::OnClickButton() {
  if (_interaction) _onClick.Invoke(this);
}

void ColorPatternUI::SetColorBuild(std::shared_ptr<IColorBuild> build) {
  if (build == _colorBuild) return;
  if (_colorBuild) _colorBuild->OnSelectionChanged().Remove(this, &ColorPatternUI::ShowSelection);
  _colorBuild = std::move(build);
  if (!_colorBuild) return;
  // The current choice is painted before listening starts, since the event reports changes alone.
  ShowSelection(_colorBuild->selected());
  _colorBuild->OnSelectionChanged().Add(this, &ColorPatternUI::ShowSelection);
}

void ColorPatternUI::ShowSelection(int index) {
  if (!_colorBuild) return;
  const ColorItems& colors = _colorBuild->colors();
  if (index < 0 || index >= static_cast<int>(colors.size())) return;  // an empty group shows nothing
  if (MeshRenderer* preview = meshRenderer.Get()) preview->material().SetColor(COLOR_PROPERTY, colors[index]->color());
  // The panel's SetSelected raises no event, so marking the swatch here cannot come back through
  // OnSwatchChosen.
  if (ColorSwatchPanel* panel = _colorSwatchPanel.Get(); panel && panel->selected() != index) panel->SetSelected(index);
}

void ColorPatternUI::OnSwatchChosen(int index) {
  if (_colorBuild) _colorBuild->SetSelected(index);
}

void ColorPatternUI::SetColorSwatchPanel(ColorSwatchPanel* panel) {
  if (panel == _colorSwatchPanel.Get()) return;
  if (ColorSwatchPanel* old = _colorSwatchPanel.Get()) old->OnSelectionChanged.Remove(this, &ColorPatternUI::OnSwatchChosen);
  _colorSwatchPanel = panel;
  if (panel) panel->OnSelectionChanged.Add(this, &ColorPatternUI::OnSwatchChosen);
}

void ColorPatternUI::SetSelected(bool selected, std::function<void()> onFinished) {
  _selected = selected;
  if (SceneObject* indicator = selectedGm.Get()) indicator->SetActive(selected);
  if (SceneObject* content = contentColors.Get()) content->SetActive(true);
  if (selected) {
    if (!_colorSwatchPanel && _colorSwatchPanelProvider) SetColorSwatchPanel(_colorSwatchPanelProvider->GetColorSwatchPanel());
    ColorSwatchPanel* panel = _colorSwatchPanel.Get();
    if (!panel) {  // the pool is empty: the tile opens without choices
      if (onFinished) onFinished();
      return;
    }
    // The swatches must exist before one can be marked: SetSelected ignores an index past the
    // tiles.
    panel->SetViewModel(_colorBuild ? &_colorBuild->colors() : nullptr);
    if (_colorBuild) panel->SetSelected(_colorBuild->selected());
    panel->Show(true, std::move(onFinished));
    return;
  }
  ColorSwatchPanel* panel = _colorSwatchPanel.Get();
  if (!panel) {
    if (onFinished) onFinished();
    return;
  }
  // The panel goes back to the pool while its hide is still running; the callback travels with the
  // panel, so dropping the link below does not lose it.
  panel->Hide(true, std::move(onFinished));
  if (_colorSwatchPanelProvider) _colorSwatchPanelProvider->ReturnColorSwatchPanel(panel);
  SetColorSwatchPanel(nullptr);
}

// contentColors is left out because the explorer hands it over when it matches its tiles.
FS_REGISTER_COMPONENT(ColorPatternUI) {
  type.Field("selectedGm", &ColorPatternUI::selectedGm)
      .Field("meshRenderer", &ColorPatternUI::meshRenderer)
      .Field("viewCamera", &ColorPatternUI::viewCamera);
  type.Operation("OnClickButton", &ColorPatternUI::OnClickButton);
}

}  // namespace fs
