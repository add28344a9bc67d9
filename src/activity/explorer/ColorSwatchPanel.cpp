/*
 * Lays out a grid of colour tiles for a list of colours, keeps one of them marked and reports
 * clicks by index. A button press passes from the tile's OnClicked to the panel, which finds the
 * tile's index, moves the mark and raises OnSelectionChanged; marking from code moves the mark
 * silently. The list is held by pointer, not copied. Animated showing and hiding share one timed
 * routine that ends with the caller's callback.
 */
#include "activity/explorer/ColorSwatchPanel.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace fs {

// ---- colour tile ----

void ColorTileUI::Awake() {
  if (Button* b = button.Get()) {
    Ref<ColorTileUI> self(this);
    _buttonToken = b->onClick.AddListener([self] {
      if (ColorTileUI* t = self.Get()) t->OnClickButton();
    });
    _listening = true;
  }
}

void ColorTileUI::OnDestroy() {
  // The token means something only if Awake found a button, which _listening records.
  if (Button* b = button.Get(); b && _listening) b->onClick.RemoveListener(_buttonToken);
}

void ColorTileUI::SetColor(Color c) {
  if (Image* img = displayImg.Get()) img->color = c;
}

void ColorTileUI::SetSelected(bool selected) {
  if (SceneObject* indicator = selectedEffectGo.Get()) indicator->SetActive(selected);
}

// ---- swatch panel ----

void ColorSwatchPanel::Place(ColorTileUI& tile, int index) const {
  // A column count of zero or less falls back to 1, which keeps the % and / below defined.
  int cols = columns > 0 ? columns : 1;
  RectTransform& rect = RectTransform::Ensure(tile.sceneObject());
  rect.SetAnchors({0, 1}, {0, 1});
  rect.pivot = {0, 1};
  rect.sizeDelta = cellSize;
  // Tiles fill row by row from the top left, y running downward as negative. With the default 8
  // columns, 44 cells and spacing 8, index 9 is column 1, row 1: x = 8 + 52 = 60, y = -60.
  rect.anchoredPosition = {spacing.x + (index % cols) * (cellSize.x + spacing.x),
                           -(spacing.y + (index / cols) * (cellSize.y + spacing.y))};
}

void ColorSwatchPanel::SetViewModel(const ColorItems* colors) {
  // Lists are compared by address, so the tiles are matched and recoloured only when a different
  // list is given.
  if (colors == _viewModel.colors) return;
  _viewModel.colors = colors;
  size_t wanted = colors ? colors->size() : 0;
  SceneObject* parent = content.Get() ? content.Get() : &sceneObject();
  const SceneObject* tmpl = colorTileUiTemplate.Get();
  // A failure here leaves fewer tiles than colours; the loops below count tiles, so they stay
  // within the list.
  while (colorTileUis.size() < wanted) {
    if (!tmpl) {
      Debug::LogError("Colour swatch panel '" + name() + "' has no tile template");
      break;
    }
    SceneObject& made = Instantiate(*tmpl, &parent->transform());
    made.SetName(tmpl->name() + std::to_string(colorTileUis.size()));  // "Swatch0", "Swatch1"...: a path each
    made.transform().SetLocalScale(Vector3::one());
    made.transform().SetLocalPosition(Vector3::zero());
    made.SetActive(true);
    ColorTileUI* tile = made.GetComponent<ColorTileUI>();
    if (!tile) {
      Debug::LogError("The colour tile template of '" + name() + "' holds no ColorTileUI");
      Destroy(&made);
      break;
    }
    tile->OnClicked.Add(this, &ColorSwatchPanel::OnColorClicked);
    colorTileUis.emplace_back(tile);
  }
  // With no list, wanted is 0: every tile goes and the last loop never reads colors.
  while (colorTileUis.size() > wanted) {
    if (ColorTileUI* tile = colorTileUis.back().Get()) {
      tile->OnClicked.Remove(this, &ColorSwatchPanel::OnColorClicked);
      Destroy(&tile->sceneObject());
    }
    colorTileUis.pop_back();
  }
  // A mark past the new end is dropped: with index 6 marked and 5 tiles left, _selected becomes
  // -1.
  if (_selected >= static_cast<int>(colorTileUis.size())) _selected = -1;
  for (size_t i = 0; i < colorTileUis.size(); ++i)
    if (ColorTileUI* tile = colorTileUis[i].Get()) {
      Place(*tile, static_cast<int>(i));
      tile->SetColor((*colors)[i]->color());
      tile->SetSelected(static_cast<int>(i) == _selected);
    }
}

void ColorSwatchPanel::SetSelected(int selected) {
  if (selected < 0 || selected == _selected || selected >= static_cast<int>(colorTileUis.size())) return;
  if (_selected >= 0)
    if (ColorTileUI* old = colorTileUis[_selected].Get()) old->SetSelected(false);
  _selected = selected;
  if (ColorTileUI* now = colorTileUis[_selected].Get()) now->SetSelected(true);
}

void ColorSwatchPanel::OnColorClicked(ColorTileUI* tile) {
  for (size_t i = 0; i < colorTileUis.size(); ++i)
    if (colorTileUis[i].Get() == tile) {
      SetSelected(static_cast<int>(i));
      // Raised even when the clicked tile was already marked, as SetSelected then returns early
      // without stopping this.
      OnSelectionChanged.Invoke(_selected);
      return;
    }
}

void ColorSwatchPanel::Show(bool animate, std::function<void()> onFinished) {
  sceneObject().SetActive(true);
  transform().SetAsLastSibling();  // over a pooled panel that is still hiding
  if (!animate) {
    if (onFinished) onFinished();
    return;
  }
  if (Animator* a = anim.Get()) a->SetBool(SHOW_HASH, true);
  StartRoutine(AfterAnimation(false, std::move(onFinished)));
}

void ColorSwatchPanel::Hide(bool animate, std::function<void()> onFinished) {
  // An inactive panel has no animation to wait for, so it finishes at once.
  if (!animate || !sceneObject().activeInHierarchy()) {
    sceneObject().SetActive(false);
    if (onFinished) onFinished();
    return;
  }
  if (Animator* a = anim.Get()) a->SetBool(SHOW_HASH, false);
  StartRoutine(AfterAnimation(true, std::move(onFinished)));
}

Routine ColorSwatchPanel::AfterAnimation(bool deactivate, std::function<void()> onFinished) {
  co_await WaitSeconds{ANIMATION_SECONDS};
  co_await NextFrame{};  // more than the animation's time has passed
  // The object is switched off before the callback, so the caller finds the panel already hidden.
  if (deactivate) sceneObject().SetActive(false);
  if (onFinished) onFinished();
}

void ColorSwatchPanel::OnDestroy() {
  for (auto& t : colorTileUis)
    if (ColorTileUI* tile = t.Get()) tile->OnClicked.Remove(this, &ColorSwatchPanel::OnColorClicked);
}

FS_REGISTER_COMPONENT(ColorTileUI) {
  type.Field("selectedEffectGo", &ColorTileUI::selectedEffectGo)
      .Field("displayImg", &ColorTileUI::displayImg)
      .Field("button", &ColorTileUI::button);
  type.Operation("OnClickButton", &ColorTileUI::OnClickButton);
}

FS_REGISTER_COMPONENT(ColorSwatchPanel) {
  type.Field("anim", &ColorSwatchPanel::anim)
      .Field("colorTileUiTemplate", &ColorSwatchPanel::colorTileUiTemplate)
      .Field("content", &ColorSwatchPanel::content)
      .Field("columns", &ColorSwatchPanel::columns)
      .Field("cellSize", &ColorSwatchPanel::cellSize)
      .Field("spacing", &ColorSwatchPanel::spacing);
}

}  // namespace fs
