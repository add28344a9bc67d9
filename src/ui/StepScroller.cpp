/*
 * Keeps a horizontal strip of tiles resting with one tile in the middle. Init collects the tiles;
 * drags, flings, wheel notches, clicks and SetPostion then choose _selected, and StartSnap runs
 * SnapRoutine to bring it to the middle. Commit tells listeners and tiles of the choice, and
 * FinishSnap ends every started move that is not retargeted by the wheel. _isAutoPositioning lets
 * one move run at a time, and _isFixedMoving keeps scrolling from changing a target chosen
 * explicitly. ResetTiles must come before another Init, which otherwise does nothing.
 */
#include "ui/StepScroller.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Layout.h"

namespace fs {

namespace {
// Share of the remaining distance covered per second of frame time: a 0.02 s frame closes 0.14 of
// it, so the move slows as it nears the target.
constexpr float kLerpRate = 7;
constexpr float kArrived = 0.5f;     // close enough to the target to stop the move
constexpr float kDeadZone = 5;       // a tile this near the middle is not chased
constexpr float kCommitAt = 0.7f;    // share of the way after which the tile is committed
constexpr float kReleaseAt = 0.95f;  // share of the way after which the scroll view runs again
}  // namespace

// Copies the configuration only. The tile list, click tokens and move state belong to the
// original's children, so a copy starts uninitialized and collects its own.
StepScroller::StepScroller(const StepScroller& o)
    : Component(o),
      sensitiveStoppingSpeed(o.sensitiveStoppingSpeed),
      sensitiveMinStoppingDistance(o.sensitiveMinStoppingDistance),
      sensitiveMaxStoppingDistance(o.sensitiveMaxStoppingDistance),
      minSpeedRequireForDamping(o.minSpeedRequireForDamping),
      scoRect(o.scoRect) {}

void StepScroller::Start() { FindScrollView(); }

void StepScroller::FindScrollView() {
  if (!scoRect) scoRect = GetComponent<ScrollView>();
}

RectTransform* StepScroller::Content() const {
  ScrollView* view = scoRect.Get();
  return view ? view->content.Get() : nullptr;
}

float StepScroller::ViewportWidth() const {
  ScrollView* view = scoRect.Get();
  if (!view) return 0;
  RectTransform* port = view->viewport.Get();
  return (port ? *port : RectTransform::Ensure(view->sceneObject())).rect().width;
}

IPageTile* StepScroller::tile(int index) const {
  if (index < 0 || index >= tileCount()) return nullptr;
  // The Ref tells whether the component still exists; the raw tile pointer beside it must not be
  // used once it is gone.
  return _tiles[static_cast<size_t>(index)].component ? _tiles[static_cast<size_t>(index)].tile : nullptr;
}

int StepScroller::IndexForTile(const IPageTile* t) const {
  for (int i = 0; i < tileCount(); ++i)
    if (t && tile(i) == t) return i;
  return -1;
}

// Signed distance of a tile from the middle, positive to the right. With an 800 wide viewport,
// content at -300 and a tile at 750, it is -300 + 750 - 400 = 50.
float StepScroller::OffsetFromMiddle(int index) const {
  RectTransform* content = Content();
  IPageTile* t = tile(index);
  if (!content || !t) return 0;
  return content->anchoredPosition.x + t->tileRect().anchoredPosition.x - ViewportWidth() / 2;
}

// The content position that makes OffsetFromMiddle zero: for the same tile, 400 - 750 = -350.
float StepScroller::TargetContentX(int index) const {
  IPageTile* t = tile(index);
  return t ? ViewportWidth() / 2 - t->tileRect().anchoredPosition.x : 0;
}

void StepScroller::Init() {
  if (_initialized) return;
  FindScrollView();
  ScrollView* view = scoRect.Get();
  RectTransform* content = Content();
  if (content) {
    LayoutRebuilder::Rebuild(content->sceneObject());  // tiles made this frame get their places
    for (auto& child : content->sceneObject().children()) {
      // Inactive children are not laid out (and tiles being replaced are deactivated first).
      if (!child->activeSelf()) continue;
      for (auto& c : child->components()) {
        auto* t = dynamic_cast<IPageTile*>(c.get());
        if (!t) continue;
        EventToken token = t->OnClickedForNavigation().Add([this](IPageTile* clicked) { OnTileClicked(clicked); });
        _tiles.push_back({Ref<Component>(c.get()), t, token});
        // One entry per child, even if several of its components are page tiles.
        break;
      }
    }
  }
  SelectNearest();
  if (view) {
    view->StopMovement();
    view->onValueChanged.RemoveAllListeners();
    Ref<StepScroller> self(this);
    view->onValueChanged.AddListener([self](Vector2) {
      // While the strip scrolls freely the selection follows the nearest tile; nothing is
      // committed until a move does it.
      if (StepScroller* s = self.Get(); s && !s->_isFixedMoving) s->SelectNearest();
    });
    if (content) content->anchoredPosition.x = 0;
  }
  _initialized = true;
}

void StepScroller::ResetTiles() {
  // Finished rather than just stopped, so the move's callback runs and the scroll view is enabled
  // again while the old tiles are still listed.
  if (_snap) {
    StopRoutine(_snap);
    FinishSnap();
  }
  for (auto& e : _tiles)
    if (e.component) e.tile->OnClickedForNavigation().Remove(e.clickToken);
  _tiles.clear();
  // With _committed at -1, the next commit is reported even if it lands on the same index as
  // before.
  _selected = _committed = -1;
  _initialized = false;
}

// Leaves -1 when there is no live tile; offsets of 30 and -20 select the second.
void StepScroller::SelectNearest() {
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < tileCount(); ++i) {
    if (!tile(i)) continue;
    float d = std::fabs(OffsetFromMiddle(i));
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;  // the first one wins a tie
  }
  _selected = best;
}

void StepScroller::SetPostion(int position, bool isAnimate) {
  if (!tile(position)) return;
  _selected = position;
  if (isAnimate) {
    // An animated move commits before it starts, so listeners hear of the choice at once; the
    // immediate form commits after the content is in place.
    Commit();
    _isFixedMoving = true;
    StartSnap([this] { _isFixedMoving = false; });
    return;
  }
  ScrollView* view = scoRect.Get();
  RectTransform* content = Content();
  if (view) view->StopMovement();
  if (content) content->anchoredPosition.x = TargetContentX(position);
  if (view) view->StopMovement();
  Commit();
}

void StepScroller::OnTileClicked(IPageTile* clicked) {
  if (_isFixedMoving || _isAutoPositioning) return;
  int index = IndexForTile(clicked);
  if (index < 0) return;
  _isFixedMoving = true;
  _selected = index;
  StartSnap([this] { _isFixedMoving = false; });
}

void StepScroller::OnBeginDrag(PointerEventData&) {
  if (_isAutoPositioning || _isFixedMoving) return;
  if (ScrollView* view = scoRect.Get()) view->movementType = ScrollView::MovementType::Elastic;
  _isDragging = true;
}

void StepScroller::OnEndDrag(PointerEventData&) {
  if (!_isDragging) return;
  _isDragging = false;
  ScrollView* view = scoRect.Get();
  // A slow release snaps straight away; a faster one keeps gliding until CatchFling takes it.
  if (view && view->velocity().magnitude() <= minSpeedRequireForDamping) StartSnap({});
}

void StepScroller::OnScroll(PointerEventData& e) {
  if (_isDragging || _selected < 0) return;
  if (_isAutoPositioning && !_wheelMove) return;
  Vector2 d = e.scrollDelta;
  float along = std::fabs(d.y) > std::fabs(d.x) ? -d.y : d.x;  // as the scroll view reads the wheel
  if (along == 0) return;
  // One notch moves one tile: a scrollDelta of (0, 1) gives along = -1 and so the next tile, (0,
  // -1) the previous one. At either end tile(next) is null and the notch is ignored.
  int next = _selected + (along < 0 ? 1 : -1);
  if (!tile(next)) return;
  if (_isAutoPositioning) {  // a further notch retargets the running move
    // Stopped without FinishSnap, which would jump to the old target and report it as reached.
    StopRoutine(_snap);
    _snap = {};
    _isAutoPositioning = false;
  }
  _selected = next;
  _isFixedMoving = _wheelMove = true;
  StartSnap({});
}

void StepScroller::Update() { CatchFling(); }

void StepScroller::CatchFling() {
  ScrollView* view = scoRect.Get();
  if (!view || _isAutoPositioning || _isDragging || _selected < 0) return;
  Vector2 velocity = view->velocity();
  float v = velocity.magnitude();
  // Acts only on a strip that is still moving but has slowed to the stopping speed.
  if (v == 0 || v > sensitiveStoppingSpeed) return;
  float a = OffsetFromMiddle(_selected);
  if (std::fabs(a) <= kDeadZone) return;
  // At or below this speed the distance test is skipped and the snap starts at once. Above it,
  // lead scales with speed: at half of sensitiveStoppingSpeed it is half of
  // sensitiveMinStoppingDistance.
  if (v > minSpeedRequireForDamping) {
    float lead = v * sensitiveMinStoppingDistance / sensitiveStoppingSpeed;
    bool ahead = velocity.x > 0 ? (a > lead && a < sensitiveMaxStoppingDistance)
                                : (a < -lead && a > -sensitiveMaxStoppingDistance);
    if (!ahead) return;
  }
  view->StopMovement();
  StartSnap({});
}

void StepScroller::StartSnap(std::function<void()> onDone) {
  if (_isAutoPositioning) return;  // a move already runs: this request is dropped
  if (!tile(_selected) || !Content()) {
    // With nothing to move to, the callback still runs, so a caller that set _isFixedMoving gets
    // it cleared.
    if (onDone) onDone();
    return;
  }
  _snapDone = std::move(onDone);
  // Set before the routine starts, because the routine may run to its end inside StartRoutine.
  _isAutoPositioning = true;
  _snap = StartRoutine(SnapRoutine());
  // In that case FinishSnap cleared _snap before the assignment above stored the handle, so it is
  // cleared again.
  if (!_isAutoPositioning) _snap = {};  // it arrived at once
}

Routine StepScroller::SnapRoutine() {
  ScrollView* view = scoRect.Get();
  // The scroll view is off during the move so that it does not also drive the content.
  if (view) view->SetEnabled(false);
  RectTransform* content = Content();
  Vector2 target{TargetContentX(_selected), content->anchoredPosition.y};
  float startX = content->anchoredPosition.x;
  _snapCommitted = false;
  while (std::fabs(content->anchoredPosition.x - target.x) > kArrived) {
    content->anchoredPosition = Vector2::Lerp(content->anchoredPosition, target, Time::unscaledDeltaTime() * kLerpRate);
    co_await NextFrame{};
    // Fetched again after each wait, as the content may have been destroyed in the meantime.
    content = Content();
    if (!content) break;
    // From 0 to -300, a position of -240 is 0.8 of the way, past the commit point but not the
    // release point. The divisor is not zero, since the loop is entered only when start and target
    // differ by more than kArrived.
    float progress = std::fabs((content->anchoredPosition.x - startX) / (target.x - startX));
    if (progress > kCommitAt && !_snapCommitted) {
      _snapCommitted = true;
      Commit();
    }
    view = scoRect.Get();
    if (progress > kReleaseAt && view && !view->enabled()) view->SetEnabled(true);
  }
  if (content) content->anchoredPosition = target;
  FinishSnap();
}

// Ends a move where it should end: on its target, committed, the scroll view running again. Also
// used when the move is cut short (the strip hidden or refilled), so nothing stays locked.
void StepScroller::FinishSnap() {
  _snap = {};
  // Makes a call with no move running harmless.
  if (!_isAutoPositioning) return;
  RectTransform* content = Content();
  if (content && tile(_selected)) content->anchoredPosition.x = TargetContentX(_selected);
  // A move that started within reach of its target never passed the commit point: commit now.
  if (!_snapCommitted) Commit();
  _snapCommitted = true;
  ScrollView* view = scoRect.Get();
  if (view) {
    view->StopMovement();
    view->movementType = ScrollView::MovementType::Unrestricted;
  }
  // Taken out of the member first, so the stored callback is already empty when it runs.
  auto done = std::move(_snapDone);
  _snapDone = {};
  if (done) done();
  if (_selected >= 0) OnAnimatingFinished.Invoke(_selected);
  // Cleared only after the callback and the event, so a StartSnap made from inside either is
  // dropped.
  _isAutoPositioning = false;
  _isFixedMoving = _wheelMove = false;
  if (view) view->SetEnabled(true);
}

void StepScroller::Commit() {
  // Settling again on the committed tile reports nothing.
  if (_selected < 0 || _selected == _committed) return;
  // Listeners run before the tiles switch their active state and before _committed is updated.
  OnSelectionChanged.Invoke(_selected);
  if (IPageTile* last = tile(_committed)) last->SetIsActive(false);
  if (IPageTile* now = tile(_selected)) now->SetIsActive(true);
  _committed = _selected;
}

void StepScroller::OnDisable() {
  // A drag left marked as running would block CatchFling and the wheel once the strip is shown
  // again.
  _isDragging = false;
  if (_snap || _isAutoPositioning) {
    StopRoutine(_snap);
    FinishSnap();
  }
}

FS_REGISTER_COMPONENT(StepScroller) {
  type.Field("sensitiveStoppingSpeed", &StepScroller::sensitiveStoppingSpeed)
      .Field("sensitiveMinStoppingDistance", &StepScroller::sensitiveMinStoppingDistance)
      .Field("sensitiveMaxStoppingDistance", &StepScroller::sensitiveMaxStoppingDistance)
      .Field("minSpeedRequireForDamping", &StepScroller::minSpeedRequireForDamping)
      .Field("scoRect", &StepScroller::scoRect);
  type.Operation("Init", &StepScroller::Init);
}

}  // namespace fs
