// Tile strips. ScrollTilePanel<T> fills a content container with one tile per item of type T, each
// made from a tile template carrying an IInitUI<T>. ScrollTilePanelWithStepScroller<T> drives the
// strip with a StepScroller and shows either the equipped marker (the middle tile is the committed
// item) or the equip / unlock button. T is a handle to an item with Locked(), such as
// std::shared_ptr<IItem>.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Initializable.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Label.h"
#include "ui/StepScroller.h"
#include "ui/TileContracts.h"

namespace fs {

template <class T>
class ScrollTilePanel : public Component, public IInitializable<> {
 public:
  Ref<SceneObject> contentPanel;  // the tiles go in here
  std::string tileTemplate;       // template of one tile; it carries an IInitUI<T>

  Event<const std::vector<IInitUI<T>*>&> OnTileCreated;

  bool Initialized() const override { return _initialized; }
  // Creates the tiles (again, replacing the old ones, when called a second time) and, once their
  // layout is done, reports Initialized.
  void Init() override {
    if (!ConfirmInitialize()) return;
    _initialized = false;
    if (_initializing) StopRoutine(_initializing);  // the newer call wins
    _initializing = StartRoutine(InitializeRoutine());
  }

  const std::vector<T>& tiles() const { return _tiles; }
  // The created tile interfaces in item order (destroyed ones are skipped).
  std::vector<IInitUI<T>*> uiTilesList() const {
    std::vector<IInitUI<T>*> out;
    for (auto& r : _uiTiles)
      if (Component* c = r.Get()) out.push_back(dynamic_cast<IInitUI<T>*>(c));
    return out;
  }
  IInitUI<T>* GetUITileForTile(const T& item) const {
    for (IInitUI<T>* ui : uiTilesList())
      if (ui->tile() == item) return ui;
    return nullptr;
  }

 protected:
  ScrollTilePanel() = default;
  ScrollTilePanel(const ScrollTilePanel& o) : Component(o), contentPanel(o.contentPanel), tileTemplate(o.tileTemplate) {}

  virtual bool ConfirmInitialize() { return true; }
  virtual Routine InitializeCor() {
    CreateItems(TilesForScroll());
    co_await EndOfFrame{};  // layout done
  }
  virtual void OnItemClicked(const T&) {}
  virtual std::vector<T> TilesForScroll() = 0;

  virtual void CreateItems(std::vector<T> items) {
    _tiles = std::move(items);
    ClearContent();
    const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(tileTemplate) : nullptr;
    SceneObject* content = contentPanel.Get();
    if (!_tiles.empty() && (!tmpl || !content)) {
      Debug::LogError("Tile strip '" + sceneObject().name() + "': no tile template '" + tileTemplate +
                      "' or no content panel to put the tiles in");
      return;
    }
    for (size_t j = 0; j < _tiles.size(); ++j) {
      SceneObject& o = Instantiate(*tmpl, &content->transform());
      o.SetName(tmpl->name() + std::to_string(j));  // "ItemTile0", "ItemTile1": paths tell tiles apart
      o.transform().SetLocalScale({1, 1, 1});
      Vector3 local = o.transform().localPosition();
      o.transform().SetLocalPosition({local.x, local.y, 0});
      auto* ui = o.GetComponentInChildren<IInitUI<T>>(true);
      if (!ui) {
        Debug::LogError("The tile template '" + tileTemplate + "' shows no item of this strip");
        Destroy(&o);
        continue;
      }
      Ref<ScrollTilePanel> self(this);
      T item = _tiles[j];
      ui->Init(item, [self, item] {
        if (ScrollTilePanel* p = self.Get()) p->OnItemClicked(item);
      });
      _uiTiles.emplace_back(dynamic_cast<Component*>(ui));
    }
    auto list = uiTilesList();
    OnTileCreated.Invoke(list);
  }

 private:
  Routine InitializeRoutine() {
    co_await InitializeCor();
    _initialized = true;
    _initializing = {};
  }
  // Tiles of an earlier Init go: deactivated now (out of the layout and the scroller's reach),
  // destroyed at the end of the frame.
  void ClearContent() {
    for (auto& r : _uiTiles)
      if (Component* c = r.Get()) {
        c->sceneObject().SetActive(false);
        Destroy(&c->sceneObject());
      }
    _uiTiles.clear();
  }

  std::vector<T> _tiles;
  std::vector<Ref<Component>> _uiTiles;
  bool _initialized = false;
  RoutineHandle _initializing;
};

inline constexpr const char* TAP_TO_UNLOCK = "Tap To Unlock";
inline constexpr const char* TAP_TO_EQUIP = "Tap To Equip";

template <class T>
class ScrollTilePanelWithStepScroller : public ScrollTilePanel<T> {
  using Base = ScrollTilePanel<T>;

 public:
  Ref<StepScroller> _stepScroller;  // the one on this object when unset
  // [0] the equipped marker, [1] the equip / unlock button (a label among its children).
  std::vector<Ref<SceneObject>> equippedAndNonEquippedGos;

  Event<const T&> OnSelectionChanged;

  virtual int currentIndex() const = 0;                  // the item shown in the middle
  virtual std::optional<int> selectionIndex() const = 0;  // the committed item
  const T* selectedItem() const { return ItemAt(selectionIndex()); }
  const T* currentActiveItem() const { return ItemAt(currentIndex()); }

  StepScroller* stepScroller() {
    if (!_stepScroller && !_lookedUp) {
      _lookedUp = true;
      _stepScroller = this->template GetComponent<StepScroller>();
    }
    return _stepScroller.Get();
  }

  virtual void RefreshEquippedUI() {
    if (equippedAndNonEquippedGos.size() != 2) return;
    SceneObject* marker = equippedAndNonEquippedGos[0].Get();
    SceneObject* button = equippedAndNonEquippedGos[1].Get();
    const T* current = currentActiveItem();
    std::optional<int> selection = selectionIndex();
    bool equipped = selection && *selection == currentIndex();
    if (current && !equipped && button)
      if (Label* label = button->GetComponentInChildren<Label>(true))
        label->SetText(IsLocked(*current) ? TAP_TO_UNLOCK : TAP_TO_EQUIP);
    // With nothing in the middle there is nothing to equip: neither shows.
    if (marker) marker->SetActive(current && equipped);
    if (button) button->SetActive(current && !equipped);
  }

 protected:
  ScrollTilePanelWithStepScroller() = default;
  ScrollTilePanelWithStepScroller(const ScrollTilePanelWithStepScroller& o)
      : Base(o), _stepScroller(o._stepScroller), equippedAndNonEquippedGos(o.equippedAndNonEquippedGos) {}

  void OnEnable() override {
    if (StepScroller* s = stepScroller()) s->OnSelectionChanged.Add(this, &ScrollTilePanelWithStepScroller::HandleScrollerSelection);
  }
  void OnDisable() override {
    if (StepScroller* s = _stepScroller.Get()) s->OnSelectionChanged.Remove(this, &ScrollTilePanelWithStepScroller::HandleScrollerSelection);
  }

  Routine InitializeCor() override {
    StepScroller* scroller = stepScroller();
    if (scroller) scroller->ResetTiles();  // a second Init reads the new tiles
    co_await Base::InitializeCor();
    scroller = _stepScroller.Get();
    if (!scroller) {
      Debug::LogError("Tile strip '" + this->sceneObject().name() + "' has no step scroller");
      co_return;
    }
    scroller->Init();
    co_await WaitUntil{[this] { return !_stepScroller || _stepScroller->Initialized(); }};
  }

  virtual void OnStepScrollerSelectionChanged(int index) {
    if (const T* item = ItemAt(index)) OnSelectionChanged.Invoke(*item);
  }
  void OnItemClicked(const T& item) override {
    if (IsLocked(item))
      TabToUnlock();
    else
      TabToSelectOrEquipped();
  }
  virtual void TabToUnlock() = 0;
  virtual void TabToSelectOrEquipped() = 0;
  virtual bool IsLocked(const T& item) const { return item && item->Locked(); }

  const T* ItemAt(std::optional<int> index) const {
    const auto& items = this->tiles();
    if (!index || *index < 0 || *index >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<size_t>(*index)];
  }

 private:
  void HandleScrollerSelection(int index) { OnStepScrollerSelectionChanged(index); }
  bool _lookedUp = false;
};

// The configured fields the strips share, for the registration of each concrete strip.
template <class P, class Builder>
void RegisterTileStripFields(Builder& type) {
  type.Field("contentPanel", &P::contentPanel)
      .Field("tileTemplate", &P::tileTemplate)
      .Field("_stepScroller", &P::_stepScroller)
      .Field("equippedAndNonEquippedGos", &P::equippedAndNonEquippedGos);
  type.Operation("Init", &P::Init);
}

}  // namespace fs
