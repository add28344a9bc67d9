/*
 * Turns polled pointer state into handler calls on scene objects. Process finds the front-most
 * graphic under the pointer, then updates hover, starts a press, advances a drag, finishes a
 * release and delivers scrolling, in that order. These steps share _data, which handlers receive
 * by reference and may change, for instance to waive the drag threshold. Targets are kept as Ref
 * and looked up again before use, because a handler may destroy objects between steps.
 */
#include "platform/ui/EventSystem.h"
#include "platform/ui/Registration.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiInput.h"

namespace fs {

namespace {

// In order of enabling: the last one is current, and disabling it hands the role back to the one
// before.
std::vector<EventSystem*> g_systems;

// Appends hits front to back by reversing the drawing order: last child first, and the object's
// own graphics after its whole subtree.
void CollectHits(SceneObject& o, Vector2 p, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy()) return;
  // Later children are drawn over earlier ones, and children over their parent.
  for (size_t i = o.childCount(); i-- > 0;) CollectHits(o.child(i), p, out);
  for (auto* g : o.GetComponents<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(p)) out.push_back(g);
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, SceneObject* o) {
  return std::any_of(chain.begin(), chain.end(), [o](const Ref<SceneObject>& r) { return r.Get() == o; });
}

}  // namespace

EventSystem* EventSystem::current() { return g_systems.empty() ? nullptr : g_systems.back(); }

void EventSystem::OnEnable() { g_systems.push_back(this); }
void EventSystem::OnDisable() {
  std::erase(g_systems, this);
  // Sends the exits still owed to the hovered chain, since Process no longer runs for this system.
  UpdateHover(nullptr);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<Graphic*> out;
  auto canvases = Canvas::ActiveCanvases();
  for (size_t i = canvases.size(); i-- > 0;)
    if (canvases[i]->isRootCanvas()) CollectHits(canvases[i]->sceneObject(), screenPoint, out);
  return out;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUi() {
  IUiInput& in = CurrentUiInput();
  return in.pointerPresent() && Raycast(in.pointerPosition()) != nullptr;
}

bool EventSystem::BackKeyDown() { return CurrentUiInput().backPressedThisFrame(); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  if (_selected.Get() == object) return;
  SceneObject* old = _selected.Get();
  // Stored before the handlers run, so OnDeselect already sees the new selection and a nested call
  // for the same object returns at once.
  _selected = object;
  ui::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ui::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  if (current() != this) return;  // one system answers the pointer, else events would come twice
  IUiInput& in = CurrentUiInput();
  // Hit-testing reads screen rectangles, so pending layout has to be applied first.
  Canvas::ForceUpdateCanvases();
  bool present = in.pointerPresent();
  Vector2 pos = in.pointerPosition();
  // Zero in the first frame the pointer is present, which avoids a jump from its last known
  // position.
  _data.delta = present && _hadPosition ? pos - _data.position : Vector2{};
  if (present) _data.position = pos;
  _hadPosition = present;

  Graphic* g = present ? Raycast(pos) : nullptr;
  SceneObject* hit = g ? &g->sceneObject() : nullptr;

  if (in.pointerPressedThisFrame() && present) {
    // Hover goes first so that a widget gets its enter before its down, even when the pointer
    // appears and presses in one frame.
    UpdateHover(hit);
    Press(hit);
  }
  UpdateHover(hit);
  // Also runs in the release frame, so the last movement reaches the drag handler before the
  // end-drag, and can still turn the press into a drag.
  if (in.pointerHeld() || in.pointerReleasedThisFrame()) DragStep();
  if (in.pointerReleasedThisFrame()) Release(hit);
  if (!in.pointerPresent()) UpdateHover(nullptr);

  Vector2 scroll = in.scrollDelta();
  if (present && (scroll.x != 0 || scroll.y != 0)) {
    _data.scrollDelta = scroll;
    ui::Execute<IScrollHandler>(ui::HandlerObject<IScrollHandler>(hit), [this](IScrollHandler& h) { h.OnScroll(_data); });
    // Cleared after delivery, so other events do not carry a stale scroll amount.
    _data.scrollDelta = {};
  }
}

void EventSystem::UpdateHover(SceneObject* hit) {
  // Only the hit object is compared, so moving it to another parent sends no events while it stays
  // hit.
  if (!_hovered.empty() && _hovered.front().Get() == hit) return;
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
  // Both chains are held locally and _hovered is already replaced before any handler runs. Moving
  // from button A to button B in the same panel exits A and enters B; the panel is in both chains
  // and hears nothing.
  auto old = std::move(_hovered);
  _hovered = chain;
  _data.pointerEnter = hit;
  for (auto& r : old)
    if (SceneObject* o = r.Get(); o && !Contains(chain, o))
      ui::Execute<IPointerExitHandler>(o, [this](IPointerExitHandler& h) { h.OnPointerExit(_data); });
  for (auto& r : chain)
    if (SceneObject* o = r.Get(); o && !Contains(old, o))
      ui::Execute<IPointerEnterHandler>(o, [this](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
}

void EventSystem::Press(SceneObject* hit) {
  _data.pressPosition = _data.position;
  _data.delta = {};
  _data.eligibleForClick = true;
  _data.dragging = false;
  _data.useDragThreshold = true;

  // A press elsewhere ends the current selection (an input field stops editing).
  if (ui::HandlerObject<ISelectHandler>(hit) != _selected.Get()) SetSelectedGameObject(nullptr);

  SceneObject* pressed = ui::HandlerObject<IPointerDownHandler>(hit);
  ui::Execute<IPointerDownHandler>(pressed, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
  // A widget that handles only clicks still becomes the press target, though it gets no down
  // event.
  if (!pressed) pressed = ui::HandlerObject<IPointerClickHandler>(hit);
  _data.pointerPress = pressed;
  _data.pointerDrag = ui::HandlerObject<IDragHandler>(hit);
  // Runs before any drag distance is checked, which is why a handler can clear useDragThreshold
  // here in time.
  ui::Execute<IInitializePotentialDragHandler>(_data.pointerDrag.Get(), [this](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(_data);
  });
  if (SceneObject* s = ui::HandlerObject<ISelectHandler>(hit)) SetSelectedGameObject(s);
}

void EventSystem::DragStep() {
  SceneObject* drag = _data.pointerDrag.Get();
  if (!drag) return;
  bool began = false;
  if (!_data.dragging) {
    float moved = (_data.position - _data.pressPosition).magnitude();
    // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
    // pixels away. Without the threshold it begins at the first step, even unmoved.
    if (_data.useDragThreshold && moved < static_cast<float>(pixelDragThreshold)) return;
    _data.dragging = began = true;
    ui::Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
    // The press turns into a drag: the pressed widget is let go without a click.
    if (SceneObject* press = _data.pointerPress.Get(); press && press != drag) {
      ui::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
      _data.eligibleForClick = false;
      _data.pointerPress = nullptr;
    }
  }
  // The first OnDrag follows OnBeginDrag in the same frame, even with a zero delta; later ones
  // need movement.
  if (began || _data.delta.x != 0 || _data.delta.y != 0) {
    if ((drag = _data.pointerDrag.Get()))
      ui::Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(_data); });
  }
}

void EventSystem::Release(SceneObject* hit) {
  if (SceneObject* press = _data.pointerPress.Get()) {
    ui::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // A click needs the release to resolve to the object that took the press. Sliding off a button
    // before letting go gives it an up but no click.
    if (_data.eligibleForClick && ui::HandlerObject<IPointerClickHandler>(hit) == press)
      ui::Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
  }
  if (SceneObject* drag = _data.pointerDrag.Get(); drag && _data.dragging)
    ui::Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_data); });
  // Reset only after up, click and end-drag, so those handlers can still read the press and drag
  // targets.
  _data.pointerPress = nullptr;
  _data.pointerDrag = nullptr;
  _data.dragging = false;
  _data.eligibleForClick = false;
}

FS_REGISTER_COMPONENT(EventSystem) { type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

}  // namespace fs
