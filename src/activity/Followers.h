// Objects that keep themselves placed by another one:
//   Follower               follows a target directly or through the camera (world ↔ screen ↔ canvas)
//   TileUIFollower         sits just in front of a build-slot tile, also while its strip scrolls
// (PositionerDependObject, which follows the gun's part variants, lives with the gun scene.)
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"

namespace fs {

class IRefreshable;
class SceneObject;
class ScrollView;
class Transform;

class Follower : public Component {
  FS_COMPONENT(Follower)

 public:
  enum class Type : int { Direct = 0, WorldToScreen = 1, ScreenToWorld = 2, WorldToCanvas = 3 };

  Ref<Transform> _target;  // the figure's transform when the scene has none configured
  Type _type = Type::Direct;
  Vector3 _offset;
  // WorldToCanvas only: insets (left, bottom, right, top, canvas units) the point is kept inside, so
  // a button over a part out of the picture stays on screen and clear of the edges' controls; all
  // zero keeps it where the part is.
  Vector4 _keepInside;

  Follower() = default;
  Follower(const Follower& other)
      : Component(other), _target(other._target), _type(other._type), _offset(other._offset), _keepInside(other._keepInside) {}

  // One placing step; a WorldToCanvas follower outside a canvas, or an unknown type, is a
  // configuration error.
  void Place();

 protected:
  void Awake() override { Place(); }
  void Update() override { Place(); }
};

class TileUIFollower : public Component {
  FS_COMPONENT(TileUIFollower)

 public:
  static constexpr float Z_OFFSET = 1.0f;

  TileUIFollower() = default;
  TileUIFollower(const TileUIFollower& other) : Component(other) {}

  Transform* target() const;
  void SetTarget(Transform* target) { _target = target; }
  IRefreshable* refreshable() const { return _refreshable; }
  void SetRefreshable(IRefreshable* refreshable) { _refreshable = refreshable; }
  ScrollView* scrollRect() const;
  void SetScrollRect(ScrollView* scrollRect);  // follows the new strip's scrolling, not the old one's
  bool Active() const;
  void SetActive(bool active);  // placed first, then shown; placed again two frames on
  void Refresh();
  void Place();

 protected:
  void OnDestroy() override;

 private:
  Routine PlaceAfterLayout();

  Ref<Transform> _target;
  IRefreshable* _refreshable = nullptr;
  Ref<ScrollView> _scrollRect;
  EventToken _scrollToken;
};

}  // namespace fs
