// Transform: position, rotation and scale of a scene object, relative to its parent. World values
// are cached and recomputed lazily after a change anywhere above.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"

namespace fs {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform() = default;
  const char* TypeName() const override { return "Transform"; }
  static constexpr const char* StaticTypeName() { return "Transform"; }
  std::unique_ptr<Component> Clone() const override;  // not used: a scene object's copy copies its transform

  // ---- local ----
  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // ---- world ----
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 lossyScale() const;  // product of scales up the hierarchy (ignores skew)
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v)); }
  void SetUp(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
  void SetRight(Vector3 v) { SetRotation(Quaternion::FromToRotation(Vector3::right(), v)); }

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }  // no scale
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }  // with scale
  Vector3 InverseTransformVector(Vector3 v) const;

  void Translate(Vector3 v, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float deg, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float deg);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // ---- hierarchy ----
  Transform* parent() const;
  // Moves this object under `parent` (nullptr: the scene root). With worldPositionStays the world
  // pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root() const;
  size_t childCount() const;
  Transform& GetChild(size_t index) const;
  Transform* Find(std::string_view path) const;  // "a/b" through direct children
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class SceneObject;
  friend class TreeCloner;
  void MarkDirty();
  void Refresh() const;

  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::one();

  mutable bool _dirty = true;
  mutable Matrix4x4 _localToWorld;
  mutable Quaternion _worldRotation;
  mutable Vector3 _lossyScale = Vector3::one();
};

}  // namespace fs
