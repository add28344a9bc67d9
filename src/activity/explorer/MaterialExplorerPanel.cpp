/*
 * Runs the explorer in which a gun's colours and pattern are tried out live and then applied or
 * reverted. Each build of the material builder is wrapped in a decorator that remembers the last
 * applied index, so a difference between the live and the remembered choice is what makes the
 * state Modified. Selection events lead to RefreshState, which sets the state and through it the
 * buttons. One colour tile at a time is open, borrowing a swatch panel from the pool kept here. A
 * builder must be set before Show, and Hide reverts whatever was not applied.
 */
#include "activity/explorer/MaterialExplorerPanel.h"

#include "activity/UIManager.h"
#include "activity/UndoCommand.h"
#include "builder/MaterialBuilder.h"
#include "economy/AdsManager.h"
#include "economy/ItemPurchaseHandler.h"
#include "economy/ResourceManager.h"
#include "economy/SharedQuestions.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/NumberFormat.h"

namespace fs {

namespace {

// The catalogue is asked only when a ResourceManager exists; without one the result is nullptr,
// which callers must handle.
PopUpTexts* OrCatalogue(PopUpTexts* configured, PopUpTexts* (*fallback)()) {
  if (configured) return configured;
  return ResourceManager::Instance() ? fallback() : nullptr;
}

}  // namespace

void MaterialExplorerPanel::Awake() {
  if (!Showing()) SetActiveButtons(false);
}

void MaterialExplorerPanel::LateUpdate() {
  // The target turn brings the open tile to 180 degrees, the preview's left. With three tiles 30
  // apart at 150, 180 and 210, opening the first gives 180 - 150 = 30. With nothing open, or a
  // turn speed of 0, the target is 0.
  float target = _selected && ringTurnSpeed > 0 ? 180 - RingAngle(static_cast<size_t>(*_selected)) : 0;
  if (_ringTurn != target) {
    _ringTurn = Mathf::MoveTowards(_ringTurn, target, ringTurnSpeed * Time::deltaTime());
    LayOutRing();
  }
  if (MeshRenderer* preview = textureMeshRenderer.Get(); preview && previewSpinSpeed != 0)
    preview->transform().Rotate(transform().up(), previewSpinSpeed * Time::deltaTime(), Space::World);
  Camera* camera = ringCamera.Get();
  RectTransform* viewport = ringViewport.Get();
  if (!camera || !viewport || Screen::width() <= 0 || Screen::height() <= 0) return;
  Rect r = viewport->screenRect();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The camera's rect is a fraction of the screen, so it is worked out again each frame to follow
  // the viewport: 480 pixels of a 1920 wide screen give a width of 0.25.
  camera->rect = Rect{r.x / w, r.y / h, r.width / w, r.height / h};
}

void MaterialExplorerPanel::OnDestroy() {
  Subscribe(_materialBuilder.Get(), false);
  for (auto& t : _tileList)
    if (ColorPatternUI* tile = t.Get()) tile->OnClick().Remove(this, &MaterialExplorerPanel::OnColorClicked);
}

// ---- the builder ----

void MaterialExplorerPanel::Subscribe(fs::MaterialBuilder* builder, bool on) {
  if (!on) {
    // Removal uses the builds remembered when listening began, so it works even when the builder
    // is null or now holds others.
    for (auto& b : _subscribedColors) b->OnSelectionChanged().Remove(this, &MaterialExplorerPanel::OnColorBuildSelectionChanged);
    if (_subscribedTexture) _subscribedTexture->SelectionChanged().Remove(this, &MaterialExplorerPanel::TextureSelectionChanged);
    if (builder) builder->OnSavedOrReverted.Remove(this, &MaterialExplorerPanel::OnBuilderSavedOrReverted);
    _subscribedColors.clear();
    _subscribedTexture.reset();
    return;
  }
  if (!builder) return;
  _subscribedColors = builder->colorBuilds();
  _subscribedTexture = builder->textureBuild();
  for (auto& b : _subscribedColors) b->OnSelectionChanged().Add(this, &MaterialExplorerPanel::OnColorBuildSelectionChanged);
  if (_subscribedTexture) _subscribedTexture->SelectionChanged().Add(this, &MaterialExplorerPanel::TextureSelectionChanged);
  builder->OnSavedOrReverted.Add(this, &MaterialExplorerPanel::OnBuilderSavedOrReverted);
}

void MaterialExplorerPanel::SetMaterialBuilder(fs::MaterialBuilder* builder) {
  if (builder == _materialBuilder.Get()) return;
  if (builder) builder->Init();  // a builder that cannot build its lists leaves the explorer as it was
  // The open tile closes while its old build and panel are still in place, so the panel gets back
  // to the pool.
  if (_selected) SetSelected(std::nullopt);
  Subscribe(_materialBuilder.Get(), false);
  _materialBuilder = builder;
  // The order matters from here: MakeDecorators wraps the builds that Subscribe stored, MatchTiles
  // counts the decorators, and LayOutRing spaces the tiles by their number.
  Subscribe(builder, true);
  MakeDecorators();
  RefreshTexturePreview();
  MatchTiles();
  LayOutRing();
  RefreshState();
}

void MaterialExplorerPanel::MakeDecorators() {
  // Each new decorator takes the build's present choice as applied, so the explorer starts out
  // unmodified.
  std::vector<std::shared_ptr<ColorBuildDecorator>> colors;
  for (auto& b : _subscribedColors) colors.push_back(std::make_shared<ColorBuildDecorator>(b));
  // The tiles move to the new decorators before the old ones go.
  for (size_t i = 0; i < _tileList.size(); ++i)
    if (ColorPatternUI* tile = _tileList[i].Get()) tile->SetColorBuild(i < colors.size() ? colors[i] : nullptr);
  _colorBuilds = std::move(colors);
  _textureBuild = _subscribedTexture ? std::make_shared<TextureBuildDecorator>(_subscribedTexture) : nullptr;
}

// A saved gun or "No" to the save question: what the builder holds now is what the explorer applied.
void MaterialExplorerPanel::OnBuilderSavedOrReverted(fs::MaterialBuilder*) {
  // A decorator's Save only records the live index as applied; it does not save the wrapped build.
  for (auto& d : _colorBuilds) d->Save();
  if (_textureBuild) _textureBuild->Save();
  RefreshState();
}

// ---- tiles and ring ----

void MaterialExplorerPanel::MatchTiles() {
  const SceneObject* tmpl = colorTemplate.Get();
  while (_tileList.size() < _colorBuilds.size()) {
    if (!tmpl) {
      Debug::LogError("Material explorer '" + name() + "' has no colour tile template");
      break;
    }
    SceneObject& made = Instantiate(*tmpl, &sceneObject().transform());
    made.SetName(tmpl->name() + std::to_string(_tileList.size()));  // "ColorTile0"...: a path each
    made.SetActive(true);
    ColorPatternUI* tile = made.GetComponent<ColorPatternUI>();
    if (!tile) {
      Debug::LogError("The colour tile template of '" + name() + "' holds no ColorPatternUI");
      Destroy(&made);
      break;
    }
    tile->OnClick().Add(this, &MaterialExplorerPanel::OnColorClicked);
    _tileList.emplace_back(tile);
  }
  while (_tileList.size() > _colorBuilds.size()) {
    if (ColorPatternUI* tile = _tileList.back().Get()) {
      tile->OnClick().Remove(this, &MaterialExplorerPanel::OnColorClicked);
      tile->SetColorBuild(nullptr);
      Destroy(&tile->sceneObject());
    }
    _tileList.pop_back();
  }
  // After a failed instantiation there can be fewer tiles than builds, but never more, so the
  // index holds for _colorBuilds.
  for (size_t i = 0; i < _tileList.size(); ++i)
    if (ColorPatternUI* tile = _tileList[i].Get()) {
      tile->SetColorBuild(_colorBuilds[i]);
      tile->SetColorSwatchPanelProvider(this);
      tile->contentColors = _contentColors;
    }
}

void MaterialExplorerPanel::SetContentColors(SceneObject* content) {
  _contentColors = content;
  for (auto& t : _tileList)
    if (ColorPatternUI* tile = t.Get()) tile->contentColors = content;
}

// Symmetric about the preview's left (180 degrees), stepAngle apart, `radius` out, in the explorer's
// own plane (the preview may be turned to show its pattern).
float MaterialExplorerPanel::RingAngle(size_t tile) const {
  const size_t n = _tileList.size();
  // Three tiles with a step of 30 start at (360 - 60) / 2 = 150 and so sit at 150, 180 and 210.
  // The test for 0 keeps the unsigned n - 1 from wrapping round.
  return (360 - stepAngle * static_cast<float>(n > 0 ? n - 1 : 0)) / 2 + stepAngle * static_cast<float>(tile);
}

void MaterialExplorerPanel::LayOutRing() {
  Transform& centre = textureMeshRenderer ? textureMeshRenderer->transform() : transform();
  for (size_t i = 0; i < _tileList.size(); ++i) {
    ColorPatternUI* tile = _tileList[i].Get();
    if (!tile) continue;
    // The angle turns about the explorer's own z axis from its right, so 180 puts a tile `radius`
    // to the left; the explorer's rotation is applied afterwards to bring the offset into the
    // world.
    Quaternion turn = Quaternion::AngleAxis(RingAngle(i) + _ringTurn, Vector3{0, 0, 1});
    tile->transform().SetPosition(centre.position() + transform().rotation() * (turn * Vector3{radius, 0, 0}));
  }
}

// ---- state ----

bool MaterialExplorerPanel::dirty() const {
  for (const auto& d : _colorBuilds)
    if (d->dirty()) return true;
  return _textureBuild && _textureBuild->dirty();
}

void MaterialExplorerPanel::RefreshState() { SetCurrentProgressState(dirty() ? ProgressState::Modified : ProgressState::Saved); }

void MaterialExplorerPanel::SetCurrentProgressState(ProgressState state) {
  // An unchanged state returns before the buttons are touched; callers whose lock or visibility
  // has changed refresh the buttons themselves.
  if (_progressState == state) return;
  ProgressState old = CurrentProgressState();
  _progressState = state;
  // Applying or reverting with no tile open ends the use of the bottom space. With a tile open
  // this waits, and SetSelected raises the event when the tile closes.
  if (!_selected && old == ProgressState::Modified && state == ProgressState::Saved) OnCompleteUseBottomSpace.Invoke(this);
  RefreshButtons();
}

void MaterialExplorerPanel::RefreshButtons() {
  bool modified = CurrentProgressState() == ProgressState::Modified;
  // A locked pattern blocks apply but not revert, so a trial of it can still be undone.
  if (Button* b = applyBtn.Get()) b->SetInteractable(modified && !Locked());
  if (Button* b = revertBtn.Get()) b->SetInteractable(modified);
  if (Button* b = unlockBtn.Get()) b->sceneObject().SetActive(Showing() && Locked());
}

void MaterialExplorerPanel::SetActiveButtons(bool showing) {
  if (SceneObject* c = controls.Get()) c->SetActive(showing);
  if (Button* b = applyBtn.Get()) b->sceneObject().SetActive(showing);
  if (Button* b = revertBtn.Get()) b->sceneObject().SetActive(showing);
  if (Button* b = unlockBtn.Get()) b->sceneObject().SetActive(showing && Locked());
}

void MaterialExplorerPanel::OnColorBuildSelectionChanged(int) { RefreshState(); }

void MaterialExplorerPanel::TextureSelectionChanged(int) {
  RefreshState();
  RefreshTexturePreview();
}

// ---- patterns and locks ----

ITextureItem* MaterialExplorerPanel::SelectedTexture() const {
  if (!_textureBuild) return nullptr;
  const TextureItems& items = _textureBuild->Textures();
  int i = _textureBuild->Selected();
  // Null stands for a choice outside the list as well as for no pattern build, and Locked() takes
  // either as not locked.
  return i >= 0 && i < static_cast<int>(items.size()) ? items[i].get() : nullptr;
}

bool MaterialExplorerPanel::Locked() const {
  ITextureItem* item = SelectedTexture();
  return item && item->Locked();
}

void MaterialExplorerPanel::SetLocked(bool locked) {
  // Called with the present Locked(), this writes nothing to the item and only brings the buttons
  // and the lock effect up to date.
  if (ITextureItem* item = SelectedTexture(); item && item->Locked() != locked) item->SetLocked(locked);
  RefreshButtons();
  if (SceneObject* effect = lockEffectGO.Get()) effect->SetActive(Locked());
}

void MaterialExplorerPanel::RefreshTexturePreview() {
  if (!_textureBuild) return;
  MeshRenderer* preview = textureMeshRenderer.Get();
  MeshRenderer* edited = _textureBuild->MeshRenderer();
  if (preview && edited) {
    OwnMaterialOf(edited);  // the preview shares the gun's own copy, so it shows every change live
    if (preview->sharedMaterial != edited->sharedMaterial) preview->SetMaterial(edited->sharedMaterial);
  }
  SetLocked(Locked());
  ITextureItem* item = SelectedTexture();
  if (Label* name = patternNameTxt.Get()) name->text = item ? item->Name() : "";
  if (Label* price = unlockPriceTxt.Get())
    price->text = item && item->LockDetails() ? "Unlock  " + FormatN0(item->LockDetails()->Coins()) : "Unlock";
}

void MaterialExplorerPanel::StepPattern(int step) {
  if (!_textureBuild) return;
  int n = static_cast<int>(_textureBuild->Textures().size());
  if (n == 0) return;  // no patterns to step through
  // Wraps both ways; the added n is there because % keeps the sign in C++. Of 5 patterns, stepping
  // back from 0 gives -1 % 5 = -1, then 4; stepping on from 4 gives 0.
  int next = ((_textureBuild->Selected() + step) % n + n) % n;
  _textureBuild->SetSelected(next);
  RefreshTexturePreview();
  RefreshState();
}

void MaterialExplorerPanel::OnClickNext() { StepPattern(1); }
void MaterialExplorerPanel::OnClickPrevious() { StepPattern(-1); }

// ---- buttons ----

void MaterialExplorerPanel::Save() {
  if (!dirty()) return;
  if (Locked()) {  // as the apply button: a pattern still for sale is not applied
    Debug::LogWarning("Material explorer: unlock the pattern before applying it");
    return;
  }
  for (auto& d : _colorBuilds) d->Save();
  if (_textureBuild) _textureBuild->Save();
  RefreshState();
}

void MaterialExplorerPanel::Revert() {
  if (!dirty()) return;
  // The applied index is put back through the wrapped build's SetSelected, so the live choice
  // itself changes and not only the record.
  for (auto& d : _colorBuilds) d->Revert();
  if (_textureBuild) _textureBuild->Revert();
  RefreshState();
}

void MaterialExplorerPanel::OnClickUnlock() {
  if (!_textureBuild) return;
  const TextureItems& items = _textureBuild->Textures();
  int i = _textureBuild->Selected();
  if (i < 0 || i >= static_cast<int>(items.size()) || !items[i]->Locked()) return;
  // The shared pointer keeps the item alive until the answer comes, and the unlock goes to the
  // pattern that was asked about even if another is selected by then.
  std::shared_ptr<ITextureItem> item = items[i];
  Ref<MaterialExplorerPanel> self(this);
  ItemPurchaseHandler handler;
  handler.BuyTheItem(item, [self, item](bool bought) {
    MaterialExplorerPanel* explorer = self.Get();
    if (!explorer) return;
    if (bought) {
      if (item->Locked()) item->SetLocked(false);
      // Refreshes for the pattern selected now, which need not be the one bought.
      explorer->SetLocked(explorer->Locked());
      return;
    }
    // A frame later: the purchase question shares the pop-up and closes it after answering.
    if (AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full)) explorer->StartRoutine(explorer->OfferVideoNextFrame());
  });
}

Routine MaterialExplorerPanel::OfferVideoNextFrame() {
  co_await NextFrame{};
  AskToWatchVideo();
}

void MaterialExplorerPanel::AskToWatchVideo() {
  // Asked again because a frame has passed since the offer was scheduled, and because this can
  // also be called by name.
  if (!AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full)) {
    if (PopUpTexts* texts = OrCatalogue(noAds.Get(), &ResourceManager::NoAdsData))
      SharedQuestions::Ask(*texts, "", [](bool) {}, true);
    return;
  }
  ITextureItem* selected = SelectedTexture();
  if (!selected) return;
  // A non-null SelectedTexture() has already shown that the build exists and the index is in
  // range; the shared pointer is fetched to keep the item for the later callbacks.
  std::shared_ptr<ITextureItem> item = _textureBuild->Textures()[_textureBuild->Selected()];
  PopUpTexts* texts = OrCatalogue(confirmPopUpData.Get(), &ResourceManager::defaultConfirmPopup);
  if (!texts) {
    Debug::LogWarning("Material explorer: no texts to offer a video for '" + item->Name() + "'");
    return;
  }
  Ref<MaterialExplorerPanel> self(this);
  SharedQuestions::Ask(*texts, item->Name(), [self, item](bool yes) {
    if (!yes) return;
    AdsManager::ShowVideoAds(AdsManager::VideoType::Full, [self, item](bool watched) {
      MaterialExplorerPanel* explorer = self.Get();
      if (!watched || !explorer) return;
      if (item->Locked()) item->SetLocked(false);
      explorer->SetLocked(explorer->Locked());
    });
  });
}

// ---- colour tiles ----

void MaterialExplorerPanel::SetSelected(std::optional<int> selected) {
  if (selected == _selected) return;
  // An empty value closes; an index must name a tile that still exists, else the open tile stays
  // as it is.
  if (selected && (*selected < 0 || *selected >= static_cast<int>(_tileList.size()) || !_tileList[*selected])) {
    Debug::LogWarning("Material explorer: no colour tile " + std::to_string(*selected));
    return;
  }
  if (_selected) {
    // Closing first returns the old tile's panel to the pool before the next tile asks for one.
    if (ColorPatternUI* open = _tileList[*_selected].Get()) open->SetSelected(false, {});
  } else if (Build::UIManager* ui = Build::UIManager::Instance()) {
    // This runs only when going from closed to open, so moving between tiles adds no second back
    // step.
    if (!ui->bottomCleared()) ui->RequestToClearBottom(this);
    Ref<MaterialExplorerPanel> self(this);
    ui->AddToBackStack(std::make_shared<UndoCommand>(UndoCommand::Action([self] {
      // If the tile was closed another way, this finds nothing open and returns at the first test.
      if (MaterialExplorerPanel* explorer = self.Get()) explorer->SetSelected(std::nullopt);
    })));
  }
  _selected = selected;
  if (!_selected) {
    OnCompleteUseBottomSpace.Invoke(this);
    return;
  }
  // The tiles take no clicks while one opens. The callback that restores them must run in every
  // case: with an empty pool the tile calls it at once.
  for (auto& t : _tileList)
    if (ColorPatternUI* tile = t.Get()) tile->SetInteraction(false);
  Ref<MaterialExplorerPanel> self(this);
  _tileList[*_selected]->SetSelected(true, [self] {
    if (MaterialExplorerPanel* explorer = self.Get())
      for (auto& t : explorer->_tileList)
        if (ColorPatternUI* tile = t.Get()) tile->SetInteraction(true);
  });
}

void MaterialExplorerPanel::OnColorClicked(IRadioTile* tile) {
  for (size_t i = 0; i < _tileList.size(); ++i)
    if (_tileList[i].Get() == tile) {
      if (_selected == static_cast<int>(i)) return;
      SetSelected(static_cast<int>(i));
      return;
    }
}

ColorSwatchPanel* MaterialExplorerPanel::GetColorSwatchPanel() {
  while (!colorSwatchPanels.empty()) {
    // Taken from the front and returned at the back, so a panel still hiding is reused last. With
    // A and B pooled, the first tile takes A; on moving to another, A goes behind B and B is lent.
    Ref<ColorSwatchPanel> first = colorSwatchPanels.front();
    colorSwatchPanels.erase(colorSwatchPanels.begin());
    if (first) return first.Get();
  }
  return nullptr;
}

void MaterialExplorerPanel::ReturnColorSwatchPanel(ColorSwatchPanel* panel) {
  if (panel) colorSwatchPanels.emplace_back(panel);
}

// ---- show and hide ----

bool MaterialExplorerPanel::Showing() const { return sceneObject().activeSelf() && !_pendingHide.running(); }

void MaterialExplorerPanel::SetAnimFlag(bool shown) {
  if (Animator* a = anim.Get()) a->SetBool(SHOW_HASH, shown);
}

void MaterialExplorerPanel::Show(bool animate, std::function<void()> onFinished) {
  // Shown again while still hiding: that hide ends first, so its caller hears of it.
  _pendingHide.Finish(*this);
  // A finished hide has switched the object off, so a reshow goes on past this test.
  if (Showing()) return;
  if (!_materialBuilder) throw InvalidOperationException("you have to set material builder before show");
  sceneObject().SetActive(true);
  SetActiveButtons(true);  // the strip is on before its flag is set: an animator that is off keeps none
  SetAnimFlag(true);
  RefreshTexturePreview();
  SetCurrentProgressState(ProgressState::Saved);
  // Needed besides the state change, which returns early when the state was already Saved.
  RefreshButtons();
  if (!animate) {
    if (Animator* a = anim.Get()) a->Play(SHOWN_STATE, 1);  // in place now: taps find the buttons where they rest
    if (onFinished) onFinished();
    return;
  }
  StartRoutine(AfterSeconds(SHOW_HIDE_TIME, std::move(onFinished)));
}

void MaterialExplorerPanel::Hide(bool animate, std::function<void()> onFinished) {
  if (_pendingHide.running()) {  // already on its way: this caller hears of it too
    _pendingHide.Join(std::move(onFinished));
    return;
  }
  if (!Showing()) return;
  // Unapplied choices go back first, and the tile is closed next, so its panel is in the pool when
  // the loop below hides the pool without animation.
  Revert();
  if (_selected) SetSelected(std::nullopt);
  for (auto& p : colorSwatchPanels)
    if (ColorSwatchPanel* panel = p.Get()) panel->Hide(false, {});
  SetCurrentProgressState(ProgressState::Saved);
  // Must follow the closing of the tile, whose SetSelected switches this area on even when
  // closing.
  if (SceneObject* content = _contentColors.Get()) content->SetActive(false);
  SetAnimFlag(false);
  if (!animate) {
    sceneObject().SetActive(false);
    SetActiveButtons(false);
    if (onFinished) onFinished();
    return;
  }
  _pendingHide.Start(
      *this, SHOW_HIDE_TIME,
      [this] {
        // The same two steps as the immediate path above, put off until the animation's time is
        // over.
        sceneObject().SetActive(false);
        SetActiveButtons(false);
      },
      std::move(onFinished));
}

void MaterialExplorerPanel::OnDisable() {
  // Deactivated from outside mid-hide (its routine stops with it): the hide still completes.
  _pendingHide.Finish(*this);
}

void MaterialExplorerPanel::ShowOn(const std::string& builderPath) {
  SceneObject* holder = SceneObject::Find(builderPath);
  fs::MaterialBuilder* builder = holder ? holder->GetComponent<fs::MaterialBuilder>() : nullptr;
  if (!builder) {
    Debug::LogError("Material explorer: no material builder at '" + builderPath + "'");
    return;
  }
  // Init can throw, before SetMaterialBuilder has changed anything; the explorer then keeps its
  // former builder and this call does not show it.
  try {
    SetMaterialBuilder(builder);
  } catch (const InvalidOperationException& e) {
    Debug::LogError(std::string("Material explorer: ") + e.what());
    return;
  }
  Show(false, {});
}

FS_REGISTER_COMPONENT(MaterialExplorerPanel) {
  type.Field("textureMeshRenderer", &MaterialExplorerPanel::textureMeshRenderer)
      .Field("colorTemplate", &MaterialExplorerPanel::colorTemplate)
      .Field("stepAngle", &MaterialExplorerPanel::stepAngle)
      .Field("radius", &MaterialExplorerPanel::radius)
      .Field("colorSwatchPanels", &MaterialExplorerPanel::colorSwatchPanels)
      .Field("applyBtn", &MaterialExplorerPanel::applyBtn)
      .Field("revertBtn", &MaterialExplorerPanel::revertBtn)
      .Field("unlockBtn", &MaterialExplorerPanel::unlockBtn)
      .Field("lockEffectGO", &MaterialExplorerPanel::lockEffectGO)
      .Field("controls", &MaterialExplorerPanel::controls)
      .Field("anim", &MaterialExplorerPanel::anim)
      .Field("patternNameTxt", &MaterialExplorerPanel::patternNameTxt)
      .Field("unlockPriceTxt", &MaterialExplorerPanel::unlockPriceTxt)
      .Field("ringCamera", &MaterialExplorerPanel::ringCamera)
      .Field("ringViewport", &MaterialExplorerPanel::ringViewport)
      .Field("ringTurnSpeed", &MaterialExplorerPanel::ringTurnSpeed)
      .Field("previewSpinSpeed", &MaterialExplorerPanel::previewSpinSpeed)
      .Field("confirmPopUpData", &MaterialExplorerPanel::confirmPopUpData)
      .Field("noAds", &MaterialExplorerPanel::noAds);
  // Operations run whatever state the buttons are in, so the handlers test for themselves: Save
  // checks the lock, and OnClickUnlock the index and the lock.
  type.Operation("Save", &MaterialExplorerPanel::Save)
      .Operation("Revert", &MaterialExplorerPanel::Revert)
      .Operation("OnClickUnlock", &MaterialExplorerPanel::OnClickUnlock)
      .Operation("OnClickNext", &MaterialExplorerPanel::OnClickNext)
      .Operation("OnClickPrevious", &MaterialExplorerPanel::OnClickPrevious)
      .Operation("AskToWatchVideo", &MaterialExplorerPanel::AskToWatchVideo)
      .Operation("OpenColorTile", &MaterialExplorerPanel::OpenColorTile)
      .Operation("CloseColorTile", &MaterialExplorerPanel::CloseColorTile)
      .Operation("ShowOn", &MaterialExplorerPanel::ShowOn)
      .Operation("Close", &MaterialExplorerPanel::Close);
}

}  // namespace fs
