// StepScroller: makes a horizontal scroll view snap. Whichever way the player drags, flings or turns
// the wheel, the strip settles with one tile exactly in the middle, and that tile is committed.
// Positions are the content's and the tiles' anchored x positions; the content is anchored at the
// viewport's left edge. Runs on unscaled time, like the scroll view, so slow motion does not slow it.
#pragma once

#include <functional>
#include <vector>

#include "core/Initializable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "ui/TileContracts.h"

namespace fs {

class StepScroller : public Component,
                     public IInitializable<>,
                     public IBeginDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
  FS_COMPONENT(StepScroller)

 public:
  float sensitiveStoppingSpeed = 600;  // a fling slower than this may be caught
  float sensitiveMinStoppingDistance = 20;
  float sensitiveMaxStoppingDistance = 120;
  float minSpeedRequireForDamping = 60;
  Ref<ScrollView> scoRect;  // the scroll view on the same object when unset

  StepScroller() = default;
  // A copy takes the configuration only: its tiles are read by its own Init.
  StepScroller(const StepScroller& o);

  Event<int> OnSelectionChanged;   // the committed tile changed
  Event<int> OnAnimatingFinished;  // a snapping move ended on that tile

  bool Initialized() const override { return _initialized; }
  // Reads the content's tiles and selects the one nearest the middle.
  void Init() override;
  // Forgets the tiles (the content is being refilled); the next Init reads them again.
  void ResetTiles();

  // Brings tile `position` to the middle and commits it; nothing without tiles or out of range.
  void SetPostion(int position, bool isAnimate);
  int IndexForTile(const IPageTile* tile) const;

  int tileCount() const { return static_cast<int>(_tiles.size()); }
  IPageTile* tile(int index) const;
  int selectedIndex() const { return _selected; }     // the tile nearest the middle, or -1
  int committedIndex() const { return _committed; }   // the last committed tile, or -1
  bool isAutoPositioning() const { return _isAutoPositioning; }
  bool isDragging() const { return _isDragging; }
  bool isFixedMoving() const { return _isFixedMoving; }

  // Offset of a tile from the middle, and the content x that puts it there.
  float OffsetFromMiddle(int index) const;
  float TargetContentX(int index) const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  // Each wheel notch steps one tile (up: the next one) and snaps to it.
  void OnScroll(PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override { ResetTiles(); }

 private:
  void FindScrollView();
  float ViewportWidth() const;
  RectTransform* Content() const;
  void SelectNearest();
  void OnTileClicked(IPageTile* tile);
  void StartSnap(std::function<void()> onDone);
  Routine SnapRoutine();
  void FinishSnap();
  void Commit();
  void CatchFling();

  struct TileEntry {
    Ref<Component> component;  // reads as empty once the tile is destroyed
    IPageTile* tile;
    EventToken clickToken;
  };
  std::vector<TileEntry> _tiles;
  bool _initialized = false;
  bool _isAutoPositioning = false;
  bool _isDragging = false;
  bool _isFixedMoving = false;
  bool _wheelMove = false;  // the running move was started by the wheel
  bool _snapCommitted = false;
  int _selected = -1;
  int _committed = -1;
  RoutineHandle _snap;
  std::function<void()> _snapDone;
};

}  // namespace fs
