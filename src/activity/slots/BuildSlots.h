// The build-slot panel and its tiles, as the gun and the soldier scenes share them. The panel lists
// one tile per slot, each with a live preview of the build saved there, a name field and load,
// save, delete and unlock buttons; a tile that changes its slot (save, delete, unlock) raises
// OnBuildSaveUpdated, and the panel persists that slot. The scene's version says where the slots
// come from, how a preview is made, and what saving and loading do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "activity/build/ILoadSavePanel.h"
#include "economy/Items.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace fs {

class Button;
class InputField;
class Label;
class PopUpTexts;
class RawImage;
class RectTransform;
class ScrollView;
class SlotPreview;

namespace Build {

class SaveBuildTileUI;

// What a scene's slots are: the scene's conductor object carries one component that implements it
// (the gun scene's `GunSlotOwner`, the soldier scene's `SoldierSlotOwner`), so one slot panel and one
// tile serve both scenes.
class ISlotOwner {
 public:
  virtual ~ISlotOwner() = default;
  // The slot records, in slot order.
  virtual std::vector<std::unique_ptr<IBuildSave>> SlotBuilds() const = 0;
  // The live preview of one slot (nullptr when none can be made).
  virtual SlotPreview* CreateSlotPreview(const IBuildSave& slot) = 0;
  // Persists a changed slot record (saved, deleted or unlocked).
  virtual void PersistSlot(const IBuildSave& record) = 0;
  // Moves the scene's build into the slot and saves it there.
  virtual void SaveIntoSlot(const IBuildSave& slot) = 0;
  // Reopens the scene with the slot's build.
  virtual void LoadSlot(const IBuildSave& slot) = 0;
};
// The owner on the scene conductor's object, or nullptr (logged once by the caller).
ISlotOwner* SceneSlotOwner();

class LoadSavePanel : public Component, public ILoadSavePanel {
 public:
  Event<> OnExit;  // whenever the panel closes

  // Configured.
  std::string saveBuildTileUITemplate;       // template of a slot tile
  Ref<RectTransform> content;                // the tiles' container
  Ref<ScrollView> scrollRect;                // the scroll view that holds them

  LoadSavePanel() = default;
  LoadSavePanel(const LoadSavePanel& o);

  bool Active() const;
  void SetActive(bool active);  // false: Exit()
  void Exit();
  void Open() override { SetActive(true); }  // the opening button
  Event<>& OnExitEvent() override { return OnExit; }
  // Makes the previews and the tiles, once; runs before the panel's first frame.
  void Init();
  bool Initialized() const { return _initialized; }
  const std::vector<Ref<SaveBuildTileUI>>& saveBuildTileUis() const { return _saveBuildTileUis; }

 protected:
  // The slot records, in slot order.
  virtual std::vector<std::unique_ptr<IBuildSave>> Builds() const = 0;
  // The live preview of one slot (nullptr when none can be made).
  virtual SlotPreview* CreateFollower(const IBuildSave& slot) = 0;
  // Persists a changed slot.
  virtual void OnSaveBuildClickSave(SaveBuildTileUI* tile) = 0;

  void Start() override { Init(); }
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _initialized = false;
  std::vector<Ref<SaveBuildTileUI>> _saveBuildTileUis;
};

class SaveBuildTileUI : public Component {
 public:
  static inline Event<SaveBuildTileUI*> OnBuildSaveUpdated;  // a slot was saved, deleted or unlocked

  // Configured.
  Ref<PopUpTexts> confirmPopUpData, noAds;  // the unlock question; the catalogue's when unset
  Ref<InputField> inputField;
  Ref<Button> loadOrLockedBtn, saveBtn, deleteBtn;
  Ref<SceneObject> lock_icon;
  Ref<Label> loadOrLockedText;
  Ref<RawImage> previewImage;  // where the slot's preview shows

  SaveBuildTileUI() = default;
  SaveBuildTileUI(const SaveBuildTileUI& o);

  bool Initialized() const { return _initialized; }
  void Init(std::unique_ptr<IBuildSave> slot, SlotPreview* follower);
  const IBuildSave& Record() const { return *_build; }
  SlotPreview* Preview() const;
  bool Locked() const { return _locked; }
  void SetLocked(bool locked);

  // Button and field handlers.
  void OnClickLoadOrUnLockButton();
  void Save();
  void Delete();
  void OnInputFieldTxtChanged(const std::string& text);
  void Unlock();
  // Writes the tile's lock and name into its record and refreshes the tile from it.
  void UpdateViewModel();
  void RateApp();

 protected:
  virtual void Load() = 0;
  virtual void OnSave() = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();  // the tile and its preview as its record says
  void SetPreviewShown(bool shown);
  bool Named() const;

  bool _initialized = false;
  bool _locked = false;
  std::unique_ptr<IBuildSave> _build;
  Ref<SlotPreview> _preview;
};

}  // namespace Build
}  // namespace fs
