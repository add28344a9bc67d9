/*
 * Builds the slot tiles and keeps each tile's widgets, its record and its live preview in step.
 * The panel creates one preview and one tile per record and hands the record over to the tile,
 * which owns it from then on. User actions change the tile's lock flag or name field first;
 * UpdateViewModel copies these into the record and refreshes the widgets from it, and
 * OnBuildSaveUpdated then tells the open panel to persist it. That order matters, since a listener
 * reads the record and not the widgets.
 */
#include "activity/slots/BuildSlots.h"

#include "activity/LevelManager.h"
#include "activity/MyCamera.h"
#include "activity/slots/SlotPreview.h"
#include "economy/AdsManager.h"
#include "economy/ResourceManager.h"
#include "economy/SharedQuestions.h"
#include "economy/SharedUIManager.h"
#include "persistence/DataManager.h"
#include "persistence/Keys.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/BackKeyHolder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace fs::Build {

// Finds the owner by its interface, not by a concrete type, so this code needs to know neither
// scene's class. If several components implement it, the first in component order wins.
ISlotOwner* SceneSlotOwner() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return nullptr;
  for (const auto& c : manager->sceneObject().components())
    if (auto* owner = dynamic_cast<ISlotOwner*>(c.get())) return owner;
  return nullptr;
}

// ---- panel ----

LoadSavePanel::LoadSavePanel(const LoadSavePanel& o)
    : Component(o), saveBuildTileUITemplate(o.saveBuildTileUITemplate), content(o.content), scrollRect(o.scrollRect) {}

bool LoadSavePanel::Active() const { return sceneObject().activeSelf(); }

// Closing goes through Exit so that OnExit is raised whichever way the panel is closed.
void LoadSavePanel::SetActive(bool active) {
  if (active)
    sceneObject().SetActive(true);
  else
    Exit();
}

void LoadSavePanel::Exit() {
  // Deactivated before the event, so listeners already find the panel closed.
  sceneObject().SetActive(false);
  OnExit.Invoke();
}

void LoadSavePanel::Init() {
  if (_initialized) return;
  // Set before the checks below, so a failed set-up is logged once and not tried again.
  _initialized = true;
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(saveBuildTileUITemplate) : nullptr;
  RectTransform* into = content.Get();
  if (!tmpl || !into) {
    Debug::LogError("LoadSavePanel: no tile template '" + saveBuildTileUITemplate + "' or no content to put it in");
    return;
  }
  for (auto& slot : Builds()) {
    // The preview is made while the record is still here; further down the record is moved into
    // the tile and this pointer is empty.
    SlotPreview* follower = CreateFollower(*slot);
    SceneObject& tileObject = Instantiate(*tmpl, &into->transform());
    tileObject.SetName("Slot" + std::to_string(slot->GetIndex()));  // one path per slot
    tileObject.transform().SetLocalScale(Vector3::one());
    auto* tile = tileObject.GetComponent<SaveBuildTileUI>();
    if (!tile) {
      Debug::LogError("LoadSavePanel: the tile template '" + saveBuildTileUITemplate + "' holds no slot tile");
      DestroyImmediate(&tileObject);
      continue;
    }
    if (!tile->Initialized()) tile->Init(std::move(slot), follower);
    _saveBuildTileUis.emplace_back(tile);
  }
}

void LoadSavePanel::OnEnable() {
  BackKeyHolder::Panels().Shown();
  // The event is static and shared by all tiles, so the panel listens only while enabled. The
  // removal in OnDisable also keeps a later enabling from adding a second subscription.
  SaveBuildTileUI::OnBuildSaveUpdated.Add(this, &LoadSavePanel::OnSaveBuildClickSave);
}
void LoadSavePanel::OnDisable() {
  BackKeyHolder::Panels().Hidden();
  SaveBuildTileUI::OnBuildSaveUpdated.Remove(this, &LoadSavePanel::OnSaveBuildClickSave);
}

// Back closes the panel as its exit button does, unless a question over it answers the key.
void LoadSavePanel::Update() {
  if (BackKeyHolder::Panels().Take(EventSystem::BackKeyDown(), &BackKeyHolder::Questions())) Exit();
}

// ---- tile ----

SaveBuildTileUI::SaveBuildTileUI(const SaveBuildTileUI& o)
    : Component(o),
      confirmPopUpData(o.confirmPopUpData),
      noAds(o.noAds),
      inputField(o.inputField),
      loadOrLockedBtn(o.loadOrLockedBtn),
      saveBtn(o.saveBtn),
      deleteBtn(o.deleteBtn),
      lock_icon(o.lock_icon),
      loadOrLockedText(o.loadOrLockedText),
      previewImage(o.previewImage) {}

void SaveBuildTileUI::Awake() {
  // The listeners hold a reference instead of the bare pointer, because a field or button may
  // still fire after the tile is gone.
  Ref<SaveBuildTileUI> self(this);
  if (InputField* field = inputField.Get())
    field->onValueChanged.AddListener([self](const std::string& text) {
      if (SaveBuildTileUI* tile = self.Get()) tile->OnInputFieldTxtChanged(text);
    });
  // The helper itself captures by reference and is used only within this call; the listener it
  // adds copies what it needs, as it lives on with the button. Unset buttons are skipped.
  auto wire = [&](const Ref<Button>& button, void (SaveBuildTileUI::*handler)()) {
    if (Button* b = button.Get())
      b->onClick.AddListener([self, handler] {
        if (SaveBuildTileUI* tile = self.Get()) (tile->*handler)();
      });
  };
  wire(loadOrLockedBtn, &SaveBuildTileUI::OnClickLoadOrUnLockButton);
  wire(saveBtn, &SaveBuildTileUI::Save);
  wire(deleteBtn, &SaveBuildTileUI::Delete);
}

SlotPreview* SaveBuildTileUI::Preview() const { return _preview.Get(); }

// Takes ownership of the record. The preview may be null; the tile then works without one and its
// image keeps its own texture.
void SaveBuildTileUI::Init(std::unique_ptr<IBuildSave> slot, SlotPreview* follower) {
  _build = std::move(slot);
  _preview = follower;
  if (RawImage* image = previewImage.Get(); image && follower) image->texture = follower->textureName();
  _initialized = true;
  Refresh();
}

// A non-empty name is what marks a slot as used; loading, deleting and the preview depend on it.
bool SaveBuildTileUI::Named() const { return _build && !_build->GetName().empty(); }

void SaveBuildTileUI::Refresh() {
  if (!_build) return;
  // Set without notifying, so the refresh does not run the typing handler. It comes before
  // SetLocked, which reads this text to decide on the save button.
  if (InputField* field = inputField.Get()) field->SetTextWithoutNotify(_build->GetName());
  SetLocked(_build->GetLocked());
  // A locked slot can be unlocked, a named one loaded; a free one has nothing to load.
  if (Button* b = loadOrLockedBtn.Get()) b->SetInteractable(_build->GetLocked() || Named());
  // Only an unlocked, named slot shows a preview; SetLocked has just updated the flag read here.
  SetPreviewShown(!_locked && Named());
}

void SaveBuildTileUI::SetPreviewShown(bool shown) {
  if (SlotPreview* p = _preview.Get()) p->SetActive(shown);
  if (RawImage* image = previewImage.Get()) image->sceneObject().SetActive(shown);
}

void SaveBuildTileUI::SetLocked(bool locked) {
  _locked = locked;
  InputField* field = inputField.Get();
  if (field) field->readOnly = locked;
  if (Label* text = loadOrLockedText.Get()) {
    text->SetText(locked ? "UnLock" : "Load");
    text->color = locked ? Color{0.86f, 0.27f, 0.25f, 1} : Color{0.33f, 0.78f, 0.42f, 1};
  }
  if (SceneObject* icon = lock_icon.Get()) icon->SetActive(locked);
  // Saving looks at the text in the field, deleting at the name in the record: a name typed into a
  // free slot enables save, while delete stays off until that name is saved.
  if (Button* b = saveBtn.Get()) b->SetInteractable(!locked && field && !field->text().empty());
  if (Button* b = deleteBtn.Get()) b->SetInteractable(!locked && Named());
}

// Typing affects the save button only; the record keeps its old name until UpdateViewModel runs.
void SaveBuildTileUI::OnInputFieldTxtChanged(const std::string& text) {
  if (Button* b = saveBtn.Get()) b->SetInteractable(!text.empty() && !_locked);
}

void SaveBuildTileUI::OnEnable() {
  // Before Init there is no record to judge by.
  if (!_initialized) return;
  SetPreviewShown(!_locked && Named());
  // The build may have changed since the panel was last open (a part fitted and saved meanwhile).
  if (SlotPreview* p = _preview.Get(); p && p->Active()) p->Refresh();
}

void SaveBuildTileUI::OnDisable() {
  // A closed panel keeps no preview running; OnEnable switches the needed ones on again.
  if (SlotPreview* p = _preview.Get(); p && p->Active()) p->SetActive(false);
}

void SaveBuildTileUI::OnClickLoadOrUnLockButton() {
  if (_locked)
    Unlock();
  else
    Load();
}

// The tile is the source here and the record the target, so callers set the lock flag or the field
// first. Without a field the record keeps its name.
void SaveBuildTileUI::UpdateViewModel() {
  if (!_build) return;
  _build->SetLocked(_locked);
  if (InputField* field = inputField.Get()) _build->SetName(field->text());
  Refresh();
}

void SaveBuildTileUI::Unlock() {
  PopUpTexts* question = confirmPopUpData.Get() ? confirmPopUpData.Get() : ResourceManager::defaultConfirmPopup();
  // Checked before the question, so the player is not asked to watch a video that cannot be shown.
  if (!AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full)) {
    if (PopUpTexts* none = noAds.Get() ? noAds.Get() : ResourceManager::NoAdsData()) SharedQuestions::Ask(*none, "", {}, true);
    return;
  }
  if (!question) return;
  Ref<SaveBuildTileUI> self(this);
  SharedQuestions::Ask(*question, "", [self](bool yes) {
    if (!yes) return;
    AdsManager::ShowVideoAds(AdsManager::VideoType::Full, [self](bool finished) {
      // The tile is looked up only now, as it may have been destroyed while the question or the
      // video was open.
      SaveBuildTileUI* tile = self.Get();
      if (!finished || !tile) return;  // a declined or failed video leaves the slot locked
      tile->_locked = false;
      tile->UpdateViewModel();
      OnBuildSaveUpdated.Invoke(tile);
    });
  });
}

void SaveBuildTileUI::Delete() {
  // Only the name goes: the look stored under the slot's name stays until a save overwrites it.
  if (InputField* field = inputField.Get()) field->SetTextWithoutNotify("");
  UpdateViewModel();
  // Announced after the name is cleared, so the record is persisted as a free slot. Its lock is
  // unchanged, so the slot can be used again at once.
  OnBuildSaveUpdated.Invoke(this);
}

void SaveBuildTileUI::Save() {
  InputField* field = inputField.Get();
  if (_locked || !field || field->text().empty()) return;  // the button is off then; a script may still call
  // The record gets its new name before the build is saved and the listeners are told, so both
  // find it up to date.
  UpdateViewModel();
  OnSave();
  OnBuildSaveUpdated.Invoke(this);
  if (SlotPreview* p = _preview.Get()) {
    // The preview is switched on and redrawn last, so that it shows the build just saved.
    SetPreviewShown(true);
    p->Refresh();
  }
  if (!DataManager::HasKey(DataKeys::DontShowAgain.name)) RateApp();
}

// Two keys limit the question. CanShow becomes 1 when the question is put, and by this code 1
// blocks another; DontShowAgain is written with either answer and stops Save from calling here.
// Without texts neither is written, so the next save tries again.
void SaveBuildTileUI::RateApp() {
  if (DataManager::GetInt(DataKeys::CanShow.name, DataKeys::CanShow.def) == 1) return;
  SharedUIManager* shared = SharedUIManager::instance();
  PopUpTexts* texts = shared ? shared->RateAppData() : nullptr;
  if (!texts) return;
  DataManager::SetInt(DataKeys::CanShow.name, 1);
  SharedQuestions::Ask(*texts, "", [](bool yes) {
    if (yes) Services::application().OpenURL("market://details?id=" + Services::application().identifier());
    DataManager::SetInt(DataKeys::DontShowAgain.name, 1);
  });
}

}  // namespace fs::Build
