// The material explorer: the bottom-strip panel of build mode that edits the material builder of the
// fitted variant. A ring of colour tiles around a preview of the material (each tile opens a pooled
// swatch panel), arrows that step through the patterns, and apply / revert / unlock buttons. Its
// applied state sits between the live choice and the builder's saved one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activity/BottomStrip.h"
#include "activity/explorer/ColorPatternUI.h"
#include "activity/explorer/ColorSwatchPanel.h"
#include "activity/explorer/ExplorerContracts.h"
#include "economy/Catalogue.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Renderers.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/PendingHide.h"
#include "ui/ShowHideable.h"

namespace fs {

class MaterialBuilder;

class MaterialExplorerPanel : public Component, public IShowHideable, public IBottomClearable, public IColorSwatchPanelProvider {
  FS_COMPONENT(MaterialExplorerPanel)

 public:
  enum class ProgressState { None = 0, Modified = 1, Saved = 2 };
  static constexpr const char* SHOW_HASH = "Show";  // the animation flag of a shown strip
  static constexpr float SHOW_HIDE_TIME = 0.5f;     // as the part strips
  static constexpr const char* SHOWN_STATE = "Shown";  // the strip's resting state: an unanimated show lands at its end

  // Configured.
  Ref<MeshRenderer> textureMeshRenderer;  // the preview the tiles ring
  Ref<SceneObject> colorTemplate;         // a colour tile (ColorPatternUI)
  float stepAngle = 30;
  float radius = 3;
  std::vector<Ref<ColorSwatchPanel>> colorSwatchPanels;  // the pool
  Ref<Button> applyBtn, revertBtn, unlockBtn;
  Ref<SceneObject> lockEffectGO;  // optional
  Ref<SceneObject> controls;      // optional: the strip of arrows and buttons, shown with the explorer
  Ref<Animator> anim;             // optional: gets the "Show" flag (on the strip, which it slides)
  Ref<Label> patternNameTxt, unlockPriceTxt;  // optional: the pattern's name, its price ("1,500")
  // Optional: the camera that shows the ring draws into this widget's rectangle of the screen.
  Ref<Camera> ringCamera;
  Ref<RectTransform> ringViewport;
  // Turning: the ring brings the open tile round to the preview's left, and the preview spins slowly
  // (degrees per second; 0 keeps both still).
  float ringTurnSpeed = 0;
  float previewSpinSpeed = 0;
  Ref<PopUpTexts> confirmPopUpData, noAds;

  MaterialExplorerPanel() = default;
  MaterialExplorerPanel(const MaterialExplorerPanel& o)
      : Component(o), IShowHideable(o), IBottomClearable(), IColorSwatchPanelProvider(o),
        textureMeshRenderer(o.textureMeshRenderer), colorTemplate(o.colorTemplate), stepAngle(o.stepAngle),
        radius(o.radius), colorSwatchPanels(o.colorSwatchPanels), applyBtn(o.applyBtn), revertBtn(o.revertBtn),
        unlockBtn(o.unlockBtn), lockEffectGO(o.lockEffectGO), controls(o.controls), anim(o.anim), patternNameTxt(o.patternNameTxt),
        unlockPriceTxt(o.unlockPriceTxt), ringCamera(o.ringCamera), ringViewport(o.ringViewport), ringTurnSpeed(o.ringTurnSpeed),
        previewSpinSpeed(o.previewSpinSpeed), confirmPopUpData(o.confirmPopUpData),
        noAds(o.noAds) {}

  fs::MaterialBuilder* MaterialBuilder() const { return _materialBuilder.Get(); }
  // Subscribes to the builder's builds, makes the applied state its current choice, and lays the
  // colour tiles out on the ring.
  void SetMaterialBuilder(fs::MaterialBuilder* builder);

  // False from the start of a hide (the strip still slides out).
  bool Showing() const override;
  // Fails with "you have to set material builder before show" without a builder. Animated, both
  // report after SHOW_HIDE_TIME of game time; a hide deactivates then.
  void Show(bool animate, std::function<void()> onFinished) override;
  // Back to the applied state, the open tile closed (at once, not after the animation).
  void Hide(bool animate, std::function<void()> onFinished) override;

  std::optional<int> Selected() const { return _selected; }
  // Opens that colour tile (none: closes the open one); the first one opened borrows the bottom strip.
  void SetSelected(std::optional<int> selected);
  ProgressState CurrentProgressState() const { return _progressState.value_or(ProgressState::None); }
  void SetCurrentProgressState(ProgressState state);
  bool Locked() const;      // the selected pattern
  void SetLocked(bool locked);
  bool dirty() const;       // the live choice differs from the applied state

  // Buttons.
  void Save();      // apply
  void Revert();    // back to the applied state
  void OnClickUnlock();
  void OnClickNext();
  void OnClickPrevious();
  void AskToWatchVideo();
  // Scenario and data handles: open a tile by index, close the open one.
  void OpenColorTile(int index) { SetSelected(index); }
  void CloseColorTile() { SetSelected(std::nullopt); }
  // Opens the explorer on the material builder of the object at that path (logged when it has none).
  void ShowOn(const std::string& builderPath);
  void Close() { Hide(false, {}); }

  // The build panel's colour area: its tiles show it when used, the explorer's hide hides it.
  SceneObject* contentColors() const { return _contentColors.Get(); }
  void SetContentColors(SceneObject* content);

  // IColorSwatchPanelProvider
  ColorSwatchPanel* GetColorSwatchPanel() override;
  void ReturnColorSwatchPanel(ColorSwatchPanel* panel) override;

  const std::vector<Ref<ColorPatternUI>>& tiles() const { return _tileList; }
  const std::vector<std::shared_ptr<ColorBuildDecorator>>& colorBuilds() const { return _colorBuilds; }
  const std::shared_ptr<TextureBuildDecorator>& textureBuild() const { return _textureBuild; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe(fs::MaterialBuilder* builder, bool on);
  void OnColorBuildSelectionChanged(int);
  void TextureSelectionChanged(int);
  void OnBuilderSavedOrReverted(fs::MaterialBuilder*);
  void MakeDecorators();
  void MatchTiles();
  void LayOutRing();
  void RefreshTexturePreview();
  void RefreshState();
  void RefreshButtons();
  void OnColorClicked(IRadioTile* tile);
  ITextureItem* SelectedTexture() const;
  void StepPattern(int step);
  Routine OfferVideoNextFrame();
  void SetActiveButtons(bool showing);
  void SetAnimFlag(bool shown);

  std::optional<ProgressState> _progressState;
  std::vector<Ref<ColorPatternUI>> _tileList;
  Ref<fs::MaterialBuilder> _materialBuilder;
  std::vector<std::shared_ptr<ColorBuildDecorator>> _colorBuilds;
  std::shared_ptr<TextureBuildDecorator> _textureBuild;
  std::optional<int> _selected;
  Ref<SceneObject> _contentColors;
  PendingHide _pendingHide;
  float RingAngle(size_t tile) const;  // degrees about the forward axis, before turning
  float _ringTurn = 0;
  std::vector<std::shared_ptr<IColorBuild>> _subscribedColors;
  std::shared_ptr<ITextureBuild> _subscribedTexture;
};

}  // namespace fs
