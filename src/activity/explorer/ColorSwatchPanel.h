// The colour swatch panel of the material explorer: a grid of colour choices for the open colour
// tile (ColorTileUI, one per colour), the chosen one marked. Panels are pooled by the explorer
// and lent to whichever tile is open.
#pragma once

#include <functional>
#include <vector>

#include "economy/ColorItems.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/ShowHideable.h"

namespace fs {

// One colour choice: its image shows the colour, its indicator marks the chosen one.
class ColorTileUI : public Component {
  FS_COMPONENT(ColorTileUI)

 public:
  Event<ColorTileUI*> OnClicked;
  Ref<SceneObject> selectedEffectGo;
  Ref<Image> displayImg;
  Ref<Button> button;  // none: clicked through OnClickButton alone

  Color color() const { return displayImg ? displayImg->color : Color::clear(); }
  void SetColor(Color c);
  bool selected() const { return selectedEffectGo && selectedEffectGo->activeSelf(); }
  void SetSelected(bool selected);
  void OnClickButton() { OnClicked.Invoke(this); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventToken _buttonToken;
  bool _listening = false;
};

class ColorSwatchPanel : public Component, public IShowHideable {
  FS_COMPONENT(ColorSwatchPanel)

 public:
  static constexpr const char* SHOW_HASH = "Show";
  static constexpr float ANIMATION_SECONDS = 0.2f;

  Event<int> OnSelectionChanged;
  Ref<Animator> anim;                // optional
  Ref<SceneObject> colorTileUiTemplate;
  Ref<SceneObject> content;          // the tiles' parent; laid out as a grid
  int columns = 8;
  Vector2 cellSize{44, 44};
  Vector2 spacing{8, 8};

  ColorSwatchPanel() = default;
  ColorSwatchPanel(const ColorSwatchPanel& o)
      : Component(o), anim(o.anim), colorTileUiTemplate(o.colorTileUiTemplate), content(o.content), columns(o.columns),
        cellSize(o.cellSize), spacing(o.spacing) {}

  const ColorItems* viewModel() const { return _viewModel.colors; }
  // One tile per colour (tiles made or destroyed to match), each showing its colour.
  void SetViewModel(const ColorItems* colors);
  int selected() const { return _selected; }
  // Ignored when negative, unchanged or past the tiles.
  void SetSelected(int selected);
  const std::vector<Ref<ColorTileUI>>& tiles() const { return colorTileUis; }

  bool Showing() const override { return sceneObject().activeSelf(); }
  void Show(bool animate, std::function<void()> onFinished) override;
  void Hide(bool animate, std::function<void()> onFinished) override;

 protected:
  void OnDestroy() override;

 private:
  struct ViewModel {
    const ColorItems* colors = nullptr;
  };
  void OnColorClicked(ColorTileUI* tile);
  void Place(ColorTileUI& tile, int index) const;
  Routine AfterAnimation(bool deactivate, std::function<void()> onFinished);

  int _selected = -1;
  std::vector<Ref<ColorTileUI>> colorTileUis;
  ViewModel _viewModel;
};

}  // namespace fs
