// BuildPanelScript: the panel of build mode, in the gun and the soldier scenes. One floating button
// per part builder follows its part on screen; a tap opens that part's strip of variants in the
// bottom strip (an undo step). A committed variant with extras offers their buttons, and a material
// builder among them the material explorer. While shown the panel fills the bottom strip and is an
// exit resolver: leaving with unsaved changes asks "Do you want to save build?" — yes opens the
// build slots, no puts the saved build back. It also focuses the camera on the open part and offers
// coins for a video.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "activity/ActivityMode.h"
#include "activity/BottomStrip.h"
#include "builder/BuilderContracts.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "ui/ShowHideable.h"

namespace fs {

class BuildPartScrollPanel;
class Button;
class ILoadSavePanel;
class ItemablePartBuilder;
class MaterialExplorerPanel;
class PartBuild;

class BuildPanelScript : public ShowHideable, public ISubMenuContainer, public IBottomFiller, public IResolve {
  FS_COMPONENT(BuildPanelScript)

 public:
  static constexpr const char* SAVE_QUESTION = "Do you want to save build?";
  static constexpr const char* SAVE_TITLE = "Save?";

  Event<> OnInitialized;
  Event<IGunPartBuild*> PartBuildSelectionChanged;  // the part whose strip is open; nullptr: none

  // Configured.
  Ref<Component> _loadSavePanel;  // the scene's build-slot panel (an ILoadSavePanel)
  Ref<SceneObject> buttonContentPanel;
  std::string buildPartScrollPanelTemplate;  // template carrying a BuildPartScrollPanel
  Ref<SceneObject> buildPartScrollPanelContainer;
  std::string partButtonTemplate;  // the part button when the builder names none of its own
  Ref<MaterialExplorerPanel> materialExplorerPanel;  // may be absent
  Ref<Button> loadSaveButton;
  Ref<SceneObject> _contentColors;  // the colour area: shown once a colour tile is used
  Ref<SceneObject> _moreCoinsBtn;
  Vector3 variantPictureTurn{0, 90, 0};  // degrees: how a variant faces its tile's picture (the gun's left side)

  BuildPanelScript() = default;
  BuildPanelScript(const BuildPanelScript& o);

  // Makes one strip per item part builder (one a frame) and their buttons; the panel ends inactive.
  // Once only (later calls are ignored); the builder's component must live as long as the panel.
  void Init(IBuilder* builder);
  bool Initialized() const { return _initialized; }
  IBuilder* builder() const;
  ILoadSavePanel* loadSavePanel() const;
  SceneObject* ContentColors() const { return _contentColors.Get(); }

  // ShowHideable: a Show asked for before Init has finished waits for it.
  bool Showing() const override;
  void Show(bool animate, std::function<void()> onFinished) override;
  void Hide(bool animate, std::function<void()> onFinished) override;
  // IResolve: asks to save when the build has unsaved changes.
  void Resolve(std::function<void()> onComplete) override;
  // IBottomFiller
  BottomFillerState bottomFillerState() const override;
  void Clear() override;
  void Fill() override;
  // ISubMenuContainer
  bool showingSubMenu() const override { return currentlyActiveScrollPanel() != nullptr; }

  void SetBuilders(const std::vector<IGunPartBuild*>& builders, bool active);
  void ActivateBuilders(const std::vector<IGunPartBuild*>& builders) { SetBuilders(builders, true); }
  void DeActivateBuilders(const std::vector<IGunPartBuild*>& builders) { SetBuilders(builders, false); }
  std::vector<IGunPartBuild*> currentlyActiveBuilders() const;

  ItemablePartBuilder* GetBuilderForButton(const Button* button) const;
  Button* GetButtonForPartBuilder(const ItemablePartBuilder* builder) const;
  BuildPartScrollPanel* ScrollPanelFor(const IGunPartBuild* builder) const;
  std::vector<BuildPartScrollPanel*> buildPartScrollPanels() const;
  BuildPartScrollPanel* currentlyActiveScrollPanel() const;
  ItemablePartBuilder* CurrentActiveItemableItemablePartBuilder() const;

  // A part button was tapped: its strip opens in place of the offered buttons (Back undoes it).
  void OnRequestToPartBuild(IGunPartBuild* partBuilder);
  // The more-coins button.
  void AskToWatchVideoForMoreCoins();

 protected:
  void OnEnable() override;

 private:
  struct PartBuilderAndButton {
    Ref<ItemablePartBuilder> partBuilder;
    Ref<Button> button;
  };
  struct PartStrip {
    Ref<ItemablePartBuilder> partBuilder;
    Ref<BuildPartScrollPanel> panel;
  };

  Routine InitRoutine();
  void MakePartButton(ItemablePartBuilder& part);
  void SetCurrentlyActiveScrollPanel(BuildPartScrollPanel* panel);
  void EquipRule(IBuildItem* item);
  void OnScrollSelectionChanged(IBuildItem* const& item) { EquipRule(item); }
  void OnScrollEquipped(IBuildItem* item) { EquipRule(item); }
  void ShowPanelNow(std::function<void()> onFinished);
  void FinishHide(std::function<void()> onFinished);
  bool IsDirty() const;
  // Asks the save question; `asked` is false when nothing could ask (no pop-up, no slot panel),
  // and the build is then left as it is.
  void AskToSave(std::function<void(bool asked)> onComplete);

  bool _initialized = false;
  bool _initializing = false;
  bool _showWhenInitialized = false;
  std::function<void()> _showWhenInitializedDone;
  Ref<Component> _builder;  // the IBuilder
  std::vector<PartStrip> partBuilderVsScrollDict;
  std::vector<PartBuilderAndButton> buildersUiDetailsList;
  Ref<BuildPartScrollPanel> _currentlyActiveScrollPanel;
  std::vector<Ref<PartBuild>> _currentlyActiveBuilders;
};

}  // namespace fs
