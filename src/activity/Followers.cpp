/*
 * Places objects relative to a target, in world, screen or canvas coordinates, and keeps a UI tile
 * aligned with another while a scroll view moves. Follower converts the target's position on each
 * Place call according to its type. TileUIFollower places itself on scroll events, on activation
 * and again after layout, and holds a listener token that must be returned to the scroll view it
 * came from.
 */
#include "activity/Followers.h"

#include <algorithm>

#include "persistence/IRefreshable.h"
#include "platform/core/Errors.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace fs {

// ---- Follower ----

void Follower::Place() {
  Transform* target = _target.Get();
  // Without a target the object stays where it is.
  if (!target) return;
  Camera* camera = Camera::main();
  switch (_type) {
    case Type::Direct:
      transform().SetPosition(target->position() + _offset);
      return;
    case Type::WorldToScreen:
      // The offset is in world units here, added before projection; ScreenToWorld adds it after
      // the conversion, also in world units.
      if (camera) transform().SetPosition(camera->WorldToScreenPoint(target->position() + _offset));
      return;
    case Type::ScreenToWorld:
      if (camera) transform().SetPosition(camera->ScreenToWorldPoint(target->position()) + _offset);
      return;
    case Type::WorldToCanvas: {
      RectTransform* rect = GetComponent<RectTransform>();
      Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
      // This is checked before the camera, so a wrong setup is reported even while there is no
      // main camera.
      if (!canvas) throw InvalidOperationException("Follower '" + name() + "': WorldToCanvas needs a root canvas rectangle");
      if (!camera) return;
      // The canvas spans the screen: the target's viewport point, in the root canvas's units.
      const Vector3 viewport = camera->WorldToViewportPoint(target->position());
      const Rect root = RectTransform::Ensure(canvas->sceneObject()).rect();
      // With both anchors in the lower left corner, anchoredPosition counts from the same origin
      // as the viewport point. A viewport x of 0.5 on a root 1920 wide gives 960.
      rect->SetAnchors({0, 0}, {0, 0});
      Vector2 at{Mathf::Lerp(0, root.width, viewport.x), Mathf::Lerp(0, root.height, viewport.y)};
      const Vector4& in = _keepInside;
      // The margins are left, bottom, right and top; all zero turns clamping off. On a width of
      // 1920, left 100 and right 50 allow 100 to 1870. If the margins exceed the canvas, the left
      // or bottom one wins.
      if (in.x != 0 || in.y != 0 || in.z != 0 || in.w != 0) {
        at.x = Mathf::Clamp(at.x, in.x, std::max(in.x, root.width - in.z));
        at.y = Mathf::Clamp(at.y, in.y, std::max(in.y, root.height - in.w));
      }
      rect->anchoredPosition = at;
      return;
    }
  }
  // Reached when the type holds a value outside the enum.
  throw InvalidOperationException("Follower '" + name() + "': unknown type");
}

// ---- TileUIFollower ----

Transform* TileUIFollower::target() const { return _target.Get(); }
ScrollView* TileUIFollower::scrollRect() const { return _scrollRect.Get(); }

void TileUIFollower::Place() {
  if (Transform* t = _target.Get()) transform().SetPosition(t->position() - Vector3{0, 0, Z_OFFSET});
}

void TileUIFollower::SetScrollRect(ScrollView* scrollRect) {
  // The old view must lose its listener before the token is overwritten, or it could no longer be
  // removed. Passing null just detaches.
  if (ScrollView* old = _scrollRect.Get()) old->onValueChanged.RemoveListener(_scrollToken);
  _scrollToken = {};
  _scrollRect = scrollRect;
  if (!scrollRect) return;
  // The listener holds a reference that is checked on each call, so a scroll event after this
  // follower is gone does nothing.
  Ref<TileUIFollower> self(this);
  _scrollToken = scrollRect->onValueChanged.AddListener([self](Vector2) {
    if (TileUIFollower* f = self.Get()) f->Place();
  });
}

bool TileUIFollower::Active() const { return sceneObject().activeSelf(); }

void TileUIFollower::SetActive(bool active) {
  // Placing before activation keeps the tile from appearing at its previous spot.
  Place();
  sceneObject().SetActive(active);
  // The strip lays its tiles out at the end of the frame: place again once it has.
  if (active) StartRoutine(PlaceAfterLayout());
}

Routine TileUIFollower::PlaceAfterLayout() {
  // The first wait may resume before the layout of that same frame has run; after the second, that
  // layout is done.
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  Place();
}

void TileUIFollower::Refresh() {
  // With no refreshable assigned this does nothing.
  if (_refreshable) _refreshable->Refresh();
}

void TileUIFollower::OnDestroy() {
  // The scroll view may outlive this component and would otherwise keep the listener in its list.
  if (ScrollView* old = _scrollRect.Get()) old->onValueChanged.RemoveListener(_scrollToken);
}

FS_REGISTER_COMPONENT(Follower) {
  type.Enum<Follower::Type>({{"Direct", Follower::Type::Direct},
                             {"WorldToScreen", Follower::Type::WorldToScreen},
                             {"ScreenToWorld", Follower::Type::ScreenToWorld},
                             {"WorldToCanvas", Follower::Type::WorldToCanvas}});
  type.Field("_target", &Follower::_target).Field("_type", &Follower::_type).Field("_offset", &Follower::_offset).Field("_keepInside", &Follower::_keepInside);
}

// No fields are registered, so the target and scroll view have to be assigned from code.
FS_REGISTER_COMPONENT(TileUIFollower) {}

}  // namespace fs
