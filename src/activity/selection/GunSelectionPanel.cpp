/*
 * Shows the gun at the carousel's focus and turns the panel's buttons into carousel steps, a
 * purchase or the start of play. A position change, the carousel's first readiness and a finished
 * purchase end in the same RefreshSelectedGun, which reads the gun into _selectedGunDetails and
 * lets SetupForGun fill the labels and buttons. The buy and play handlers act on that stored copy,
 * not on the carousel, so whatever changes a gun's lock has to be followed by a refresh.
 */
#include "activity/selection/GunSelectionPanel.h"

#include <memory>

#include "activity/selection/GunSelectionController.h"
#include "core/GameManager.h"
#include "economy/AdsManager.h"
#include "economy/AnalyticManager.h"
#include "economy/BuildUtils.h"
#include "economy/ItemPurchaseHandler.h"
#include "economy/SharedQuestions.h"
#include "persistence/PrefManagerSim.h"
#include "platform/core/Errors.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Selectable.h"

namespace fs {

// Carries over the configured fields only. The click timer and the shown gun start at their
// defaults, so a copy shows no gun until its own first refresh.
GunSelectionPanel::GunSelectionPanel(const GunSelectionPanel& o)
    : Component(o),
      gunSelectionController(o.gunSelectionController),
      gunNameTxt(o.gunNameTxt),
      gunTypeTxt(o.gunTypeTxt),
      magNumberTxt(o.magNumberTxt),
      cartridgeTxt(o.cartridgeTxt),
      _coinText(o._coinText),
      _coinSetGO(o._coinSetGO),
      _moreCoinsBtn(o._moreCoinsBtn),
      previousAndNextButtons(o.previousAndNextButtons),
      _buyBtn(o._buyBtn),
      _playBtn(o._playBtn),
      minTimeBetweenClicks(o.minTimeBetweenClicks) {}

namespace {
// Both references come by value because the routine outlives the call that starts it, and either
// object may be gone after a wait. A missing carousel ends the loop as well; the refresh then
// finds no position and clears the stored gun.
Routine WaitForCarousel(Ref<GunSelectionPanel> self, Ref<GunSelectionController> controller) {
  while (controller.Get() && !controller.Get()->inilized()) co_await NextFrame{};
  if (GunSelectionPanel* panel = self.Get()) panel->RefreshSelectedGun();
}

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void GunSelectionPanel::Start() {
  StartRoutine(WaitForCarousel(Ref<GunSelectionPanel>(this), gunSelectionController));
}

void GunSelectionPanel::OnEnable() {
  if (GunSelectionController* c = gunSelectionController.Get())
    c->OnSelectedPositionChanged.Add(this, &GunSelectionPanel::ShowPosition);
  // The panel asks for the video only on being enabled, so the button keeps this state until the
  // next enabling.
  SetShown(_moreCoinsBtn, AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full));
}

void GunSelectionPanel::OnDisable() {
  if (GunSelectionController* c = gunSelectionController.Get())
    c->OnSelectedPositionChanged.Remove(this, &GunSelectionPanel::ShowPosition);
}

void GunSelectionPanel::Update() { lastClickedTime += Time::deltaTime(); }

// The event's argument is unused: the refresh asks the carousel for its current position, so one
// path serves every cause of a refresh.
void GunSelectionPanel::ShowPosition(int) { RefreshSelectedGun(); }

void GunSelectionPanel::RefreshSelectedGun() {
  GunSelectionController* c = gunSelectionController.Get();
  const int position = c ? c->currentSelectedPosition() : -1;
  // Cleared first, so that without a carousel or with a position outside the list (-1 before any
  // selection) no former gun is left to buy or play. The labels keep their last text then, as
  // SetupForGun returns early.
  _selectedGunDetails.reset();
  // The carousel's list supplies only the id. Its entries were handed over when the strip was
  // filled, so their lock may be out of date after a purchase.
  if (c && position >= 0 && position < static_cast<int>(c->gunDetailsList().size()))
    _selectedGunDetails = ResourceManager::GetGunForId(c->gunDetailsList()[static_cast<size_t>(position)].Id());
  SetupForGun();
}

void GunSelectionPanel::SetupForGun() {
  if (!_selectedGunDetails) return;
  const auto& gun = *_selectedGunDetails;
  const bool locked = gun.Locked();
  SetShown(_coinSetGO, locked);
  if (Button* b = _buyBtn.Get()) b->sceneObject().SetActive(locked);
  if (Button* b = _playBtn.Get()) b->sceneObject().SetActive(!locked);
  // The price is written only for a locked gun that has lock details; otherwise the label keeps
  // its former text.
  if (locked && gun.LockDetails()) SetText(_coinText, FormatN0(gun.LockDetails()->_coins));
  SetText(gunNameTxt, gun.Name());
  SetText(gunTypeTxt, gun.gunType());
  SetText(magNumberTxt, gun.magazineBulletsNumber());
  SetText(cartridgeTxt, gun.cartridge());
  GunSelectionController* c = gunSelectionController.Get();
  const int position = c ? c->currentSelectedPosition() : 0;
  // With five models the last index is 4: at 0 only the next button works, at 4 only the previous
  // one. Without a carousel both values are 0 and both buttons are off.
  const int last = c ? c->totalCount() - 1 : 0;
  if (previousAndNextButtons.size() > 0)
    if (Button* previous = previousAndNextButtons[0].Get()) previous->SetInteractable(position > 0);
  if (previousAndNextButtons.size() > 1)
    if (Button* next = previousAndNextButtons[1].Get()) next->SetInteractable(position < last);
}

// Both arrows share this timer, which Update advances. Only an accepted click resets it, so rapid
// clicking still gets one step per interval. It starts at 0, so clicks are also refused for the
// first interval of the panel's life.
bool GunSelectionPanel::ClickAllowed() {
  if (lastClickedTime <= minTimeBetweenClicks) return false;
  lastClickedTime = 0;
  return true;
}

void GunSelectionPanel::OnClickNextButton() {
  if (!ClickAllowed()) return;
  if (GunSelectionController* c = gunSelectionController.Get()) c->MoveToNextPosition();
}

void GunSelectionPanel::OnClickPreviousButton() {
  if (!ClickAllowed()) return;
  if (GunSelectionController* c = gunSelectionController.Get(); c && c->currentSelectedPosition() > 0)
    c->MoveToPreviousPosition();
}

void GunSelectionPanel::OnClickBuy() {
  if (!_selectedGunDetails) return;
  if (!_selectedGunDetails->Locked()) throw InvalidOperationException("Only a locked gun can be bought");
  // The purchase gets its own shared copy, so a refresh that replaces the stored gun meanwhile
  // does not touch it.
  auto item = std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(*_selectedGunDetails);
  Ref<GunSelectionPanel> self(this);
  // The result is ignored because the refresh reads the lock from the catalogue, which is right
  // for either outcome. The panel may be gone by the time of the answer, hence the reference.
  ItemPurchaseHandler().BuyTheItem(item, [self](bool) {
    if (GunSelectionPanel* panel = self.Get()) panel->RefreshSelectedGun();
  });
}

void GunSelectionPanel::OnClickPlayButton() {
  if (!_selectedGunDetails || _selectedGunDetails->Locked()) return;
  const auto& gun = *_selectedGunDetails;
  PrefManagerSim::SetSelectedGun(gun.Id());
  // The gun starts with its last loaded slot, the one whose look its carousel model shows.
  GameManager::LoadTheBuild(gun.Id(), BuildUtils::LoadedGunSlot(gun));
  AnalyticManager::CustomEvent("UserSelectGun", {{"GunId", gun.Name()}});
}

void GunSelectionPanel::AskToWatchVideoForMoreCoins() { SharedQuestions::OfferCoinsForVideo(); }

// These are the same fields that the copy constructor carries over; a new configured field belongs
// in both places.
FS_REGISTER_COMPONENT(GunSelectionPanel) {
  type.Field("gunSelectionController", &GunSelectionPanel::gunSelectionController)
      .Field("gunNameTxt", &GunSelectionPanel::gunNameTxt)
      .Field("gunTypeTxt", &GunSelectionPanel::gunTypeTxt)
      .Field("magNumberTxt", &GunSelectionPanel::magNumberTxt)
      .Field("cartridgeTxt", &GunSelectionPanel::cartridgeTxt)
      .Field("_coinText", &GunSelectionPanel::_coinText)
      .Field("_coinSetGO", &GunSelectionPanel::_coinSetGO)
      .Field("_moreCoinsBtn", &GunSelectionPanel::_moreCoinsBtn)
      .Field("previousAndNextButtons", &GunSelectionPanel::previousAndNextButtons)
      .Field("_buyBtn", &GunSelectionPanel::_buyBtn)
      .Field("_playBtn", &GunSelectionPanel::_playBtn)
      .Field("minTimeBetweenClicks", &GunSelectionPanel::minTimeBetweenClicks);
  type.Operation("OnClickNextButton", &GunSelectionPanel::OnClickNextButton)
      .Operation("OnClickPreviousButton", &GunSelectionPanel::OnClickPreviousButton)
      .Operation("OnClickBuy", &GunSelectionPanel::OnClickBuy)
      .Operation("OnClickPlayButton", &GunSelectionPanel::OnClickPlayButton)
      .Operation("AskToWatchVideoForMoreCoins", &GunSelectionPanel::AskToWatchVideoForMoreCoins);
}

}  // namespace fs
