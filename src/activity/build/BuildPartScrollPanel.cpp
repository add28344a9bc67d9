/*
 * Drives one part's strip of variants: a scroller index comes in, and a preview or a commit on the
 * part builder goes out. The builder holds the two states that matter, the previewed variant
 * (CurrentlyActive) and the committed one (Selected), and the strip reads them from there instead
 * of keeping copies. A build part has to be set before initialization, which throws without one.
 * The tiles are made by a routine, so Show may run before they exist; InitializeCor then catches
 * up on the position and the pictures.
 */
#include "activity/build/BuildPartScrollPanel.h"

#include "activity/build/BuildPartTileUI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Errors.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

// Falls back to 0 without a part or an active variant, so 0 does not prove that a tile exists;
// selectionIndex keeps "none" apart.
int BuildPartScrollPanel::currentIndex() const {
  ItemablePartBuilder* part = _buildPart.Get();
  return part ? part->CurrentlyActive().value_or(0) : 0;
}

std::optional<int> BuildPartScrollPanel::selectionIndex() const {
  ItemablePartBuilder* part = _buildPart.Get();
  return part ? part->Selected() : std::nullopt;
}

bool BuildPartScrollPanel::ConfirmInitialize() {
  if (!_buildPart) throw InvalidOperationException("You have to setup build part before Init Called");
  return true;
}

std::vector<IBuildItem*> BuildPartScrollPanel::TilesForScroll() {
  ItemablePartBuilder* part = _buildPart.Get();
  return part ? part->BuildItems() : std::vector<IBuildItem*>{};
}

Routine BuildPartScrollPanel::InitializeCor() {
  co_await ScrollTilePanelWithStepScroller::InitializeCor();
  if (StepScroller* s = stepScroller()) s->SetPostion(currentIndex(), false);
  if (_showing) PictureVariants();  // shown before its tiles were made
}

// May run again at no great cost: PictureOf hands back the texture it already made while the
// variant's look is unchanged.
void BuildPartScrollPanel::PictureVariants() {
  for (IInitUI<IBuildItem*>* ui : uiTilesList()) {
    auto* tile = dynamic_cast<BuildPartTileUI*>(ui);
    if (!tile || !tile->WantsPicture()) continue;
    const auto* variant = dynamic_cast<const IBuildItemGoType*>(tile->tile());
    const SceneObject* part = variant ? variant->PartGO() : nullptr;
    if (part) tile->SetPicture(_pictures.PictureOf(*part, _pictureTurn));
  }
}

void BuildPartScrollPanel::SetShowing(bool showing) {
  // Set before the object is switched, so OnDisable and the listeners of ShowStateChanged already
  // see the new state.
  _showing = showing;
  sceneObject().SetActive(showing);
  ShowStateChanged.Invoke(this, showing);
}

void BuildPartScrollPanel::SetAnimFlag(bool shown) {
  if (Animator* a = anim.Get()) a->SetBool(SHOW_HASH, shown);
}

void BuildPartScrollPanel::Show(bool, std::function<void()> onFinished) {
  // Shown again while still hiding: that hide ends first, so its caller hears of it.
  _pendingHide.Finish(*this);
  // _showing stays true during a hide's animation; finishing that hide first clears it, so a strip
  // caught halfway passes this test and is shown in full.
  if (_showing) return;
  SetShowing(true);
  if (StepScroller* s = stepScroller()) s->SetPostion(currentIndex(), false);
  // Called directly so that the current variant is previewed even if the scroller did not move. It
  // does nothing while _showing is false, hence after SetShowing.
  OnStepScrollerSelectionChanged(currentIndex());
  PictureVariants();
  SetAnimFlag(true);
  StartRoutine(AfterSeconds(SHOW_HIDE_TIME, std::move(onFinished)));
}

// The preview is reverted unless it equals the commit: with Selected 2 and CurrentlyActive 4 it
// comes off, with both 2 it stays, and with nothing selected it is reverted too.
void BuildPartScrollPanel::Hide(bool animate, std::function<void()> onFinished) {
  if (!_showing) return;
  if (_pendingHide.running()) {  // already on its way: this caller hears of it too
    _pendingHide.Join(std::move(onFinished));
    return;
  }
  SetAnimFlag(false);
  // What was only being looked at comes off at once, not after the animation.
  if (ItemablePartBuilder* part = _buildPart.Get(); part && (!part->Selected() || part->Selected() != part->CurrentlyActive()))
    part->RevertItem();
  if (!animate) {
    SetShowing(false);
    if (onFinished) onFinished();
    return;
  }
  _pendingHide.Start(*this, SHOW_HIDE_TIME, [this] { SetShowing(false); }, std::move(onFinished));
}

void BuildPartScrollPanel::OnDisable() {
  ScrollTilePanelWithStepScroller::OnDisable();
  // Deactivated from outside mid-hide (its routine stops with it): the hide still completes.
  _pendingHide.Finish(*this);
}

void BuildPartScrollPanel::OnDestroy() {
  ScrollTilePanelWithStepScroller::OnDestroy();
  _pictures.Release();
}

// A hidden strip must not change the model: InitializeCor positions the scroller whether or not
// the strip is shown.
void BuildPartScrollPanel::OnStepScrollerSelectionChanged(int index) {
  if (!_showing) return;
  ItemablePartBuilder* part = _buildPart.Get();
  const IBuildItem* const* item = ItemAt(index);
  // A part without variants has no tile 0: nothing to preview.
  if (part && item && *item) part->SelectItem((*item)->Id());
  RefreshEquippedUI();
  ScrollTilePanelWithStepScroller::OnStepScrollerSelectionChanged(index);
}

void BuildPartScrollPanel::OnClickActionButton() {
  if (IBuildItem* const* item = currentActiveItem()) OnItemClicked(*item);
}

void BuildPartScrollPanel::TabToUnlock() {
  ItemablePartBuilder* part = _buildPart.Get();
  IBuildItem* const* item = currentActiveItem();
  if (!part || !item || !*item) return;
  // The answer may come after the strip is gone, so the callback holds a Ref and checks it. The
  // item is fixed at the tap, so the tile refreshed is the one that was asked for even if the
  // strip has scrolled since.
  Ref<BuildPartScrollPanel> self(this);
  IBuildItem* target = *item;
  part->UnlockItem(target->Id(), [self, target](bool) {
    BuildPartScrollPanel* panel = self.Get();
    if (!panel) return;
    panel->RefreshEquippedUI();
    if (auto* ui = dynamic_cast<BuildPartTileUI*>(panel->GetUITileForTile(target))) ui->Refresh();
    // Reported after a purchase and after a refusal alike: only a variant now free is equipped.
    if (!target->Locked()) panel->TabToSelectOrEquipped();
  });
}

// Commits only a free variant that is previewed and not yet equipped: with Selected 1 and
// CurrentlyActive 3 it goes on, with both 3 it stops. OnEquipped follows the commit, so its
// listeners receive the item the builder then reports as selected.
void BuildPartScrollPanel::TabToSelectOrEquipped() {
  ItemablePartBuilder* part = _buildPart.Get();
  IBuildItem* const* item = currentActiveItem();
  if (!part || !item || !*item || (*item)->Locked()) return;
  if (part->Selected() && part->Selected() == part->CurrentlyActive()) return;
  if (part->currentState() != ItemablePartBuilder::State::WaitingForCommit) return;
  part->CommitSelection();
  RefreshEquippedUI();
  if (IBuildItem* committed = part->SelectedItem()) OnEquipped.Invoke(committed);
}

FS_REGISTER_COMPONENT(BuildPartScrollPanel) {
  RegisterTileStripFields<BuildPartScrollPanel>(type);
  type.Field("anim", &BuildPartScrollPanel::anim);
  type.Operation("OnClickActionButton", &BuildPartScrollPanel::OnClickActionButton);
}

FS_REGISTER_COMPONENT(BuildPartTileUI) { RegisterItemTileFields<BuildPartTileUI>(type); }

}  // namespace fs
