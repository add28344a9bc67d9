/*
 * Runs a part menu: it makes a strip of items and a floating button for the parts that take items,
 * then decides which parts are on offer. Init starts a routine that works over several frames, and
 * a Show asked for meanwhile waits for its end. A tapped button opens its part's strip, withdraws
 * the earlier offers and puts an undo step on the UI manager's stack. The open strip and the list
 * of active builders are the state that equipping, undoing and hiding share. Hiding an unsaved
 * build first asks whether to save it.
 */
#include "activity/build/BuildPanelScript.h"

#include <algorithm>
#include <memory>

#include "activity/Followers.h"
#include "activity/LevelManager.h"
#include "activity/MyCamera.h"
#include "activity/UIManager.h"
#include "activity/build/BuildPartScrollPanel.h"
#include "activity/build/ILoadSavePanel.h"
#include "activity/explorer/MaterialExplorerPanel.h"
#include "builder/ItemablePartBuilder.h"
#include "builder/MaterialBuilder.h"
#include "economy/AdsManager.h"
#include "economy/SharedQuestions.h"
#include "economy/SharedUIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/ConfirmationPopUp.h"

namespace fs {

namespace {

// "FaceCover" → "Face cover": a part's object name as a button reads it.
std::string Spaced(const std::string& name) {
  // Only ASCII capitals after the first letter are split off and lowered, one by one: "AKMount"
  // becomes "A k mount".
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (i > 0 && c >= 'A' && c <= 'Z') {
      out += ' ';
      c = static_cast<char>(c - 'A' + 'a');
    }
    out += c;
  }
  return out;
}

std::string DisplayName(const ItemablePartBuilder& part) {
  return part._partName.empty() ? Spaced(part.sceneObject().name()) : part._partName;
}

// Tells a committed choice from a preview: true only while the part's selected item is also its
// currently active one. A null part or no selection gives false.
bool CommittedShown(const ItemablePartBuilder* part) {
  return part && part->Selected() && part->Selected() == part->CurrentlyActive();
}

const SceneObject* TemplateNamed(const std::string& name) {
  return Resources::HasCurrent() && !name.empty() ? Resources::Current().Template(name) : nullptr;
}

bool Contains(const std::vector<IGunPartBuild*>& list, const IGunPartBuild* b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

// Copies the configured fields only. The builder, strips, buttons and progress flags are left out,
// so a copy has to go through Init itself.
BuildPanelScript::BuildPanelScript(const BuildPanelScript& o)
    : ShowHideable(o),
      _loadSavePanel(o._loadSavePanel),
      buttonContentPanel(o.buttonContentPanel),
      buildPartScrollPanelTemplate(o.buildPartScrollPanelTemplate),
      buildPartScrollPanelContainer(o.buildPartScrollPanelContainer),
      partButtonTemplate(o.partButtonTemplate),
      materialExplorerPanel(o.materialExplorerPanel),
      loadSaveButton(o.loadSaveButton),
      _contentColors(o._contentColors),
      _moreCoinsBtn(o._moreCoinsBtn),
      variantPictureTurn(o.variantPictureTurn) {}

// The builder is held as a component and cast to the interface on each call; the result is null
// when it is gone or is no IBuilder.
IBuilder* BuildPanelScript::builder() const { return dynamic_cast<IBuilder*>(_builder.Get()); }
ILoadSavePanel* BuildPanelScript::loadSavePanel() const { return dynamic_cast<ILoadSavePanel*>(_loadSavePanel.Get()); }
BuildPartScrollPanel* BuildPanelScript::currentlyActiveScrollPanel() const { return _currentlyActiveScrollPanel.Get(); }

ItemablePartBuilder* BuildPanelScript::CurrentActiveItemableItemablePartBuilder() const {
  BuildPartScrollPanel* open = currentlyActiveScrollPanel();
  return open ? open->BuildPart() : nullptr;
}

// ---- initialisation ----

void BuildPanelScript::Init(IBuilder* builder) {
  // Once: a second call would make every strip and button twice.
  if (_initialized || _initializing) return;
  // Covers the frames in which InitRoutine is still working, when _initialized is not yet set.
  _initializing = true;
  _builder = dynamic_cast<Component*>(builder);
  // The explorer's colour tiles show the panel's colour area when they are used.
  if (MaterialExplorerPanel* explorer = materialExplorerPanel.Get()) explorer->SetContentColors(_contentColors.Get());
  // Stays on while the routine works; its last step switches the object off again unless a Show is
  // waiting.
  sceneObject().SetActive(true);
  StartRoutine(InitRoutine());
}

Routine BuildPanelScript::InitRoutine() {
  std::vector<ItemablePartBuilder*> parts;
  if (IBuilder* b = builder())
    for (IGunPartBuild* p : b->PartBuilders())
      if (auto* itemable = dynamic_cast<ItemablePartBuilder*>(p)) parts.push_back(itemable);
  const SceneObject* stripTemplate = TemplateNamed(buildPartScrollPanelTemplate);
  SceneObject* container = buildPartScrollPanelContainer.Get();
  if (!parts.empty() && (!stripTemplate || !container))
    Debug::LogError("Build panel '" + name() + "': no strip template '" + buildPartScrollPanelTemplate + "' or no container for it");
  // One strip a frame: each fills its tiles and lays them out before the next.
  for (ItemablePartBuilder* part : parts) {
    if (!stripTemplate || !container) break;
    SceneObject& o = Instantiate(*stripTemplate, &container->transform());
    o.SetName(part->sceneObject().name());
    RectTransform& r = RectTransform::Ensure(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, 0};
    o.transform().SetLocalScale({1, 1, 1});
    auto* strip = o.GetComponent<BuildPartScrollPanel>();
    if (!strip) {
      Debug::LogError("The strip template '" + buildPartScrollPanelTemplate + "' has no BuildPartScrollPanel");
      Destroy(&o);
      break;
    }
    strip->SetBuildPart(part);
    strip->SetPictureTurn(Quaternion::Euler(variantPictureTurn));
    // The strip can be destroyed during the wait, so it is reached through a Ref afterwards and
    // skipped when gone.
    Ref<BuildPartScrollPanel> stripRef(strip);
    co_await NextFrame{};
    if (!stripRef) continue;
    stripRef->Init();
    partBuilderVsScrollDict.push_back({part, stripRef});
  }
  for (ItemablePartBuilder* part : parts) MakePartButton(*part);
  // A strip destroyed meanwhile counts as ready, so it cannot hold up the panel; with no strips
  // the test is true at once.
  co_await WaitUntil{[this] {
    return std::all_of(partBuilderVsScrollDict.begin(), partBuilderVsScrollDict.end(),
                       [](const PartStrip& s) { return !s.panel || s.panel->Initialized(); });
  }};
  for (BuildPartScrollPanel* strip : buildPartScrollPanels()) strip->sceneObject().SetActive(false);
  _initialized = true;
  _initializing = false;
  OnInitialized.Invoke();
  if (_showWhenInitialized) {
    _showWhenInitialized = false;
    ShowPanelNow(std::move(_showWhenInitializedDone));
  } else {
    sceneObject().SetActive(false);
  }
}

void BuildPanelScript::MakePartButton(ItemablePartBuilder& part) {
  IBuilder* b = builder();
  SceneObject* content = buttonContentPanel.Get();
  if (!b || !content) return;
  const IPartBuilderUIDetails& details = b->GetUIDetailsForPartBuilder(&part);
  const SceneObject* tmpl = details.buttonTemplate() ? details.buttonTemplate() : TemplateNamed(partButtonTemplate);
  if (!tmpl) {
    Debug::LogError("Build panel '" + name() + "': no button template for the part '" + part.sceneObject().name() + "'");
    return;
  }
  SceneObject& o = Instantiate(*tmpl, &content->transform());
  o.SetName(part.sceneObject().name());
  o.transform().SetLocalScale({1, 1, 1});
  Vector3 local = o.transform().localPosition();
  o.transform().SetLocalPosition({local.x, local.y, 0});
  if (Label* title = o.GetComponentInChildren<Label>(true)) title->SetText(DisplayName(part));
  auto* button = o.GetComponentInChildren<Button>(true);
  if (button) {
    Ref<BuildPanelScript> self(this);
    Ref<ItemablePartBuilder> partRef(&part);
    // Refs rather than pointers: a tap that comes after the panel or the part is gone does
    // nothing.
    button->onClick.AddListener([self, partRef] {
      if (BuildPanelScript* panel = self.Get(); panel && partRef) panel->OnRequestToPartBuild(partRef.Get());
    });
  }
  // Neighbouring parts are close on screen: by default the buttons hang above and below their points
  // in turn, near and far, so that they do not cover each other. Beside its point, a button keeps
  // about its own width from it, clear of the figure it labels.
  static constexpr float kPivotY[] = {-0.4f, 1.4f, -1.7f, 2.7f};
  // The number of buttons made so far picks the height, so parts one to four get -0.4, 1.4, -1.7
  // and 2.7 and the fifth starts again at -0.4. A pivot of -0.4 lies 0.4 of the button's height
  // below its bottom edge, which lifts the button above its point; 1.4 lies as far above the top
  // edge and hangs it below. Side buttons take part in the count although their pivot is replaced.
  Vector2 pivot{0.5f, kPivotY[buildersUiDetailsList.size() % 4]};
  if (details.buttonSide() == PartButtonSide::Left) pivot = {1.9f, 0.5f};
  if (details.buttonSide() == PartButtonSide::Right) pivot = {-0.9f, 0.5f};
  RectTransform::Ensure(o).pivot = pivot;
  // Hidden until SetBuilders offers the part.
  o.SetActive(false);
  // A part without a point of its own to follow is followed itself.
  if (auto* follower = o.GetComponent<Follower>())
    follower->_target = details.targetTransform() ? details.targetTransform() : &part.transform();
  buildersUiDetailsList.push_back({&part, button});
}

// ---- lookups ----

ItemablePartBuilder* BuildPanelScript::GetBuilderForButton(const Button* button) const {
  // The null test keeps a null argument from matching an entry whose own button is missing or
  // gone.
  for (const auto& entry : buildersUiDetailsList)
    if (button && entry.button.Get() == button) return entry.partBuilder.Get();
  return nullptr;
}

Button* BuildPanelScript::GetButtonForPartBuilder(const ItemablePartBuilder* part) const {
  for (const auto& entry : buildersUiDetailsList)
    if (part && entry.partBuilder.Get() == part) return entry.button.Get();
  return nullptr;
}

BuildPartScrollPanel* BuildPanelScript::ScrollPanelFor(const IGunPartBuild* part) const {
  for (const auto& entry : partBuilderVsScrollDict)
    if (part && entry.partBuilder.Get() == part) return entry.panel.Get();
  return nullptr;
}

std::vector<BuildPartScrollPanel*> BuildPanelScript::buildPartScrollPanels() const {
  std::vector<BuildPartScrollPanel*> out;
  for (const auto& entry : partBuilderVsScrollDict)
    if (BuildPartScrollPanel* p = entry.panel.Get()) out.push_back(p);
  return out;
}

// Hands out a copy without the destroyed builders. Callers rely on the copy: they go on using it
// while the active list is rewritten.
std::vector<IGunPartBuild*> BuildPanelScript::currentlyActiveBuilders() const {
  std::vector<IGunPartBuild*> out;
  for (const Ref<PartBuild>& b : _currentlyActiveBuilders)
    if (PartBuild* p = b.Get()) out.push_back(p);
  return out;
}

bool BuildPanelScript::IsDirty() const {
  // A builder that does not implement IDirty counts as saved, so closing raises no question.
  const auto* d = dynamic_cast<const IDirty*>(builder());
  return d && d->dirty();
}

// ---- show and hide ----

bool BuildPanelScript::Showing() const { return _initialized && ShowHideable::Showing(); }

void BuildPanelScript::Show(bool, std::function<void()> onFinished) {
  if (!_initialized) {
    // Before the strips are ready the request is only remembered, and InitRoutine carries it out;
    // a second early Show replaces the first one's callback.
    _showWhenInitialized = true;
    _showWhenInitializedDone = std::move(onFinished);
    return;
  }
  if (Showing()) return;
  ShowPanelNow(std::move(onFinished));
}

void BuildPanelScript::ShowPanelNow(std::function<void()> onFinished) {
  if (IBuilder* b = builder()) SetBuilders(b->InitialBuilders(), true);
  SetShowing(true);
  if (Build::LevelManager* manager = Build::LevelManager::Instance()) {
    manager->RemoveFromResolveBeforeExit(this);  // registered once however often it is shown
    manager->AddToResolveBeforeExit(this);
  }
  if (Build::UIManager* ui = Build::UIManager::Instance()) ui->AddToBottomFillers(this);
  if (onFinished) onFinished();
  if (Button* b = loadSaveButton.Get()) b->sceneObject().SetActive(true);
}

void BuildPanelScript::Hide(bool animate, std::function<void()> onFinished) {
  if (!_initialized) {  // the show it was waiting for is called off
    _showWhenInitialized = false;
    _showWhenInitializedDone = {};
    return;
  }
  if (!Showing()) return;
  // Taken off before the save question, so that the UI manager does not clear or refill this panel
  // while the player decides. The Hide that follows the answer repeats this without effect.
  if (Build::UIManager* ui = Build::UIManager::Instance()) ui->RemoveFromBottomFillers(this);
  if (IsDirty()) {
    Ref<BuildPanelScript> self(this);
    AskToSave([self, animate, onFinished](bool asked) {
      BuildPanelScript* panel = self.Get();
      if (!panel) return;
      // Answered: hide again (it asks again while the build is still unsaved). Nobody could ask:
      // the build is left as it is.
      if (asked)
        panel->Hide(animate, onFinished);
      else
        panel->FinishHide(onFinished);
    });
    return;
  }
  FinishHide(std::move(onFinished));
}

// Withdraws the offers first, then lets the visible strip hide; the panel counts as showing until
// that strip reports that it is done.
void BuildPanelScript::FinishHide(std::function<void()> onFinished) {
  DeActivateBuilders(currentlyActiveBuilders());
  if (Build::LevelManager* manager = Build::LevelManager::Instance()) manager->RemoveFromResolveBeforeExit(this);
  Ref<BuildPanelScript> self(this);
  auto close = [self, onFinished = std::move(onFinished)] {
    BuildPanelScript* panel = self.Get();
    if (!panel) return;
    // Also a strip lent to the material explorer: a closed panel has no sub-menu open, so the mode
    // buttons unlock.
    panel->SetCurrentlyActiveScrollPanel(nullptr);
    panel->SetShowing(false);
    if (onFinished) onFinished();
  };
  for (BuildPartScrollPanel* strip : buildPartScrollPanels())
    if (strip->Showing()) {
      // The closing step is moved into the first visible strip's Hide and is spent by then, so the
      // loop must end here.
      strip->Hide(true, std::move(close));
      return;
    }
  close();
}

// ---- the save question ----

void BuildPanelScript::Resolve(std::function<void()> onComplete) {
  if (!IsDirty()) {
    if (onComplete) onComplete();
    return;
  }
  // Goes on whether or not the question could be put; unlike in Hide, the result makes no
  // difference here.
  AskToSave([onComplete = std::move(onComplete)](bool) {
    if (onComplete) onComplete();
  });
}

// Reports true once the player has declined, or has accepted and the save slots have closed again;
// reports false when there is no pop-up to ask with or no slots panel to save in.
void BuildPanelScript::AskToSave(std::function<void(bool asked)> onComplete) {
  SharedUIManager* shared = SharedUIManager::instance();
  ConfirmationPopUp* popUp = shared ? shared->ConfirmantionPopUp() : nullptr;
  if (!popUp) {
    onComplete(false);
    return;
  }
  ConfirmationPopUp::PopUpDetails details;
  details.message = SAVE_QUESTION;
  details.topHeader = SAVE_TITLE;
  Ref<BuildPanelScript> self(this);
  details.OnResult = [self, onComplete](bool yes) {
    BuildPanelScript* panel = self.Get();
    if (!panel) return;
    if (!yes) {
      if (auto* revertable = dynamic_cast<ISaveAndRevertable*>(panel->builder())) revertable->Revert();
      onComplete(true);
      return;
    }
    ILoadSavePanel* slots = panel->loadSavePanel();
    if (!slots) {
      onComplete(false);
      return;
    }
    // One-shot: the slots close (saved into one or not), then the caller goes on.
    auto token = std::make_shared<EventToken>();
    Event<>* exit = &slots->OnExitEvent();
    *token = exit->Add([exit, token, onComplete] {
      exit->Remove(*token);
      onComplete(true);
    });
    slots->Open();
  };
  popUp->SetTile(std::move(details));
  popUp->SetActive(true);
}

// ---- the bottom strip ----

BottomFillerState BuildPanelScript::bottomFillerState() const {
  // A strip that is current but hidden is CLEARED, not NONE. Clear leaves it current for that
  // reason, so that Fill knows which strip to bring back.
  BuildPartScrollPanel* open = currentlyActiveScrollPanel();
  if (!open) return BottomFillerState::NONE;
  return open->Showing() ? BottomFillerState::FILLED : BottomFillerState::CLEARED;
}

void BuildPanelScript::Clear() {
  if (BuildPartScrollPanel* open = currentlyActiveScrollPanel(); open && open->Showing()) open->Hide(true, {});
}

void BuildPanelScript::Fill() {
  if (BuildPartScrollPanel* open = currentlyActiveScrollPanel(); open && !open->Showing()) open->Show(true, {});
}

// ---- opening a part ----

void BuildPanelScript::SetCurrentlyActiveScrollPanel(BuildPartScrollPanel* panel) {
  // Showing and hiding the strips is left to the callers. Here the event handlers move from the
  // old strip to the new one, so that equipping in a strip that is no longer current does not
  // reach this panel.
  BuildPartScrollPanel* old = _currentlyActiveScrollPanel.Get();
  if (old == panel) return;
  const bool wasOpen = old != nullptr;
  const bool nowOpen = panel != nullptr;
  // Raised only when going from no strip to one or back; a change from strip A to strip B raises
  // just PartBuildSelectionChanged. Handlers run while the old strip is still the current one.
  if (wasOpen != nowOpen) OnSubMenuStateChanged.Invoke(this, nowOpen);
  if (old) {
    old->OnSelectionChanged.Remove(this, &BuildPanelScript::OnScrollSelectionChanged);
    old->OnEquipped.Remove(this, &BuildPanelScript::OnScrollEquipped);
  }
  _currentlyActiveScrollPanel = panel;
  if (panel) {
    panel->OnSelectionChanged.Add(this, &BuildPanelScript::OnScrollSelectionChanged);
    panel->OnEquipped.Add(this, &BuildPanelScript::OnScrollEquipped);
  }
  if (Button* b = loadSaveButton.Get()) b->SetInteractable(!nowOpen);
  PartBuildSelectionChanged.Invoke(panel ? panel->BuildPart() : nullptr);
}

// Keeps just the item's extra parts on offer when the open part's choice is committed; a preview
// or an item without extras withdraws the offers. With P and Q active and extras Q and R, P is
// withdrawn, Q stays on and R is added. Needs an open strip, and a null item changes nothing.
void BuildPanelScript::EquipRule(IBuildItem* item) {
  BuildPartScrollPanel* open = currentlyActiveScrollPanel();
  if (!open) throw InvalidOperationException("Current Active Panel Cannot Be null");
  if (!item) return;
  std::vector<IGunPartBuild*> extras;
  for (IExtraPart* extra : item->Extras())
    if (auto* b = dynamic_cast<IGunPartBuild*>(extra)) extras.push_back(b);
  if (CommittedShown(open->BuildPart()) && item->HasExtra() && !extras.empty()) {
    std::vector<IGunPartBuild*> others;
    for (IGunPartBuild* b : currentlyActiveBuilders())
      if (!Contains(extras, b)) others.push_back(b);
    DeActivateBuilders(others);
    ActivateBuilders(extras);
  } else {
    DeActivateBuilders(currentlyActiveBuilders());
  }
}

void BuildPanelScript::OnRequestToPartBuild(IGunPartBuild* partBuilder) {
  const std::vector<IGunPartBuild*> activeBuilders = currentlyActiveBuilders();
  // Taken before anything changes, for the undo step below; held as Refs because that step may run
  // much later, when some builders are gone.
  std::vector<Ref<PartBuild>> activeRefs;
  for (IGunPartBuild* b : activeBuilders) activeRefs.emplace_back(dynamic_cast<PartBuild*>(b));
  Ref<BuildPartScrollPanel> lastActiveScrollPanel = _currentlyActiveScrollPanel;
  if (BuildPartScrollPanel* open = currentlyActiveScrollPanel()) open->Hide(true, {});
  BuildPartScrollPanel* strip = ScrollPanelFor(partBuilder);
  if (strip) {
    // The new strip becomes current before EquipRule, which throws without one and reads its part.
    SetCurrentlyActiveScrollPanel(strip);
    strip->Show(true, {});
    DeActivateBuilders(activeBuilders);
    if (ItemablePartBuilder* part = strip->BuildPart(); CommittedShown(part)) EquipRule(part->SelectedItem());
  }
  Build::UIManager* ui = Build::UIManager::Instance();
  if (!ui) return;
  Ref<BuildPanelScript> self(this);
  Ref<BuildPartScrollPanel> stripRef(strip);
  // Undo brings back the offers and the strip recorded above. Each way out of it calls onFinished,
  // since UndoCommand reports the step as finished only then.
  ui->AddToBackStack(std::make_shared<UndoCommand>(
      UndoCommand::ActionWithCallback([self, stripRef, activeRefs, lastActiveScrollPanel](std::function<void()> onFinished) {
        BuildPanelScript* panel = self.Get();
        BuildPartScrollPanel* opened = stripRef.Get();
        if (!panel || !opened) {
          onFinished();
          return;
        }
        std::vector<IGunPartBuild*> before;
        for (const Ref<PartBuild>& r : activeRefs)
          if (PartBuild* b = r.Get()) before.push_back(b);
        // Withdraws just what opening the strip added: with A and B before and C now, C goes and A
        // and B return.
        std::vector<IGunPartBuild*> added;
        for (IGunPartBuild* b : panel->currentlyActiveBuilders())
          if (!Contains(before, b)) added.push_back(b);
        panel->DeActivateBuilders(added);
        opened->Hide(true, {});
        panel->ActivateBuilders(before);
        BuildPartScrollPanel* last = lastActiveScrollPanel.Get();
        panel->SetCurrentlyActiveScrollPanel(last);
        if (!last) {
          onFinished();
          return;
        }
        Ref<BuildPartScrollPanel> lastRef(last);
        last->Show(true, [self, lastRef, onFinished] {
          BuildPanelScript* p = self.Get();
          BuildPartScrollPanel* shown = lastRef.Get();
          // The strip may take time to appear, and another may have been opened meanwhile; the
          // extras are offered again only if this one is still current.
          if (p && shown && p->currentlyActiveScrollPanel() == shown && CommittedShown(shown->BuildPart()))
            p->EquipRule(shown->BuildPart()->SelectedItem());
          onFinished();
        });
      })));
}

// ---- offered builders ----

void BuildPanelScript::SetBuilders(const std::vector<IGunPartBuild*>& builders, bool active) {
  // Changes are collected in a copy and written back at the end. A builder already active is not
  // added twice, and withdrawing an absent one leaves the list as it is.
  std::vector<IGunPartBuild*> copy = currentlyActiveBuilders();
  auto offer = [&copy, active](IGunPartBuild* b) {
    const bool present = Contains(copy, b);
    if (active && !present) copy.push_back(b);
    if (!active && present) std::erase(copy, b);
  };
  for (IGunPartBuild* b : builders)
    if (auto* itemable = dynamic_cast<ItemablePartBuilder*>(b)) {
      if (Button* button = GetButtonForPartBuilder(itemable)) button->sceneObject().SetActive(active);
      offer(b);
    }
  // A second pass, so that new material builders follow new parts: adding M, A, B to an empty list
  // gives A, B, M when M is the material builder. Other kinds of builder are ignored.
  for (IGunPartBuild* b : builders)
    if (dynamic_cast<MaterialBuilder*>(b)) offer(b);
  if (MaterialExplorerPanel* explorer = materialExplorerPanel.Get()) {
    // The first material builder on offer drives the explorer. A failed cast resets the variable
    // to null, so after the loop null means that none is left.
    MaterialBuilder* material = nullptr;
    for (IGunPartBuild* b : copy)
      if ((material = dynamic_cast<MaterialBuilder*>(b))) break;
    if (material) {
      explorer->SetMaterialBuilder(material);
      if (!explorer->Showing()) explorer->Show(true, {});
    } else if (explorer->Showing() && !active) {
      // Only a withdrawing call closes the explorer; offering parts while no material builder is
      // active leaves it as it is.
      explorer->Hide(true, {});
    }
  }
  _currentlyActiveBuilders.clear();
  for (IGunPartBuild* b : copy) _currentlyActiveBuilders.emplace_back(dynamic_cast<PartBuild*>(b));
}

// ---- more coins ----

void BuildPanelScript::OnEnable() {
  // Checked at each activation only, so the button does not follow a change in video availability
  // while the panel stays on.
  if (SceneObject* more = _moreCoinsBtn.Get()) more->SetActive(AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full));
}

void BuildPanelScript::AskToWatchVideoForMoreCoins() { SharedQuestions::OfferCoinsForVideo(); }

// The same fields are listed in the copy constructor; one added here alone would be lost in a
// copied panel.
FS_REGISTER_COMPONENT(BuildPanelScript) {
  type.Field("_loadSavePanel", &BuildPanelScript::_loadSavePanel)
      .Field("buttonContentPanel", &BuildPanelScript::buttonContentPanel)
      .Field("buildPartScrollPanelTemplate", &BuildPanelScript::buildPartScrollPanelTemplate)
      .Field("buildPartScrollPanelContainer", &BuildPanelScript::buildPartScrollPanelContainer)
      .Field("partButtonTemplate", &BuildPanelScript::partButtonTemplate)
      .Field("materialExplorerPanel", &BuildPanelScript::materialExplorerPanel)
      .Field("loadSaveButton", &BuildPanelScript::loadSaveButton)
      .Field("_contentColors", &BuildPanelScript::_contentColors)
      .Field("_moreCoinsBtn", &BuildPanelScript::_moreCoinsBtn)
      .Field("variantPictureTurn", &BuildPanelScript::variantPictureTurn);
  type.Operation("AskToWatchVideoForMoreCoins", &BuildPanelScript::AskToWatchVideoForMoreCoins)
      .Operation("Exit", &BuildPanelScript::Exit);
}

}  // namespace fs
