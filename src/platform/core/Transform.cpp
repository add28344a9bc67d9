/*
 * Stores each node's local pose and derives its world matrix, rotation and scale on demand. Local
 * setters mark the node and its descendants dirty; world getters go through Refresh, which brings
 * the parent up to date first. World setters convert their value into the parent's space and then
 * use the local setters. The hierarchy methods work on the child lists of the scene objects, which
 * own the nodes.
 */
#include "platform/core/Transform.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace fs {

// TreeCloner copies the local pose itself and skips this component.
std::unique_ptr<Component> Transform::Clone() const {
  throw NotSupportedException("A Transform is copied with its scene object");
}

void Transform::MarkDirty() {
  if (_dirty) return;  // a dirty transform's descendants are dirty already
  _dirty = true;
  for (auto& c : sceneObject()._children) c->transform().MarkDirty();
}

void Transform::Refresh() const {
  if (!_dirty) return;
  Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  if (const Transform* p = parent()) {
    // This call refreshes the parent, and through it any dirty ancestors, so it must come before
    // the parent's cached rotation and scale are read below.
    _localToWorld = p->localToWorldMatrix() * local;
    _worldRotation = p->_worldRotation * _localRotation;
    // Multiplied per axis, without regard to rotation: parent (2, 2, 2) and local (0.5, 1, 3) give
    // (1, 2, 6).
    _lossyScale = Vector3::Scale(p->_lossyScale, _localScale);
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _lossyScale = _localScale;
  }
  _dirty = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
  _localPosition = p;
  _localRotation = q.normalized();
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  Refresh();
  return _localToWorld;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  // Elements 12 to 14 hold the translation of the matrix.
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  Refresh();
  return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
  Transform* par = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left to get the
  // local part.
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  Refresh();
  return _lossyScale;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return localToWorldMatrix().inverse().MultiplyPoint3x4(p); }
// Unlike a point, a vector is not affected by the translation.
Vector3 Transform::InverseTransformVector(Vector3 v) const { return localToWorldMatrix().inverse().MultiplyVector(v); }

void Transform::Translate(Vector3 v, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(v) : v));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(_localRotation * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float deg, Space relativeTo) {
  if (relativeTo == Space::Self)
    SetLocalRotation(_localRotation * Quaternion::AngleAxis(deg, axis));
  else
    SetRotation(Quaternion::AngleAxis(deg, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  // Turns the offset from the point: at (1, 0, 0), 180 degrees about the y axis through the origin
  // leads to (-1, 0, 0). The object's own rotation then turns by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

// ---- hierarchy ----

Transform* Transform::parent() const {
  SceneObject* p = sceneObject()._parent;
  return p ? &p->transform() : nullptr;
}

Transform& Transform::root() const { return sceneObject().root().transform(); }
size_t Transform::childCount() const { return sceneObject()._children.size(); }
Transform& Transform::GetChild(size_t index) const {
  auto& ch = sceneObject()._children;
  if (index >= ch.size()) throw ArgumentException("Transform child out of bounds");
  return ch[index]->transform();
}

// Follows names one level at a time, active or not, and an empty path gives this transform. The
// first child with a matching name is taken without backtracking: if two are called "A" and only
// the second has a "B", "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : cur->sceneObject()._children)
      if (c->name() == part) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// The walk starts at the object itself, so a transform counts as its own child; SetParent thereby
// also refuses to parent an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const SceneObject* o = &sceneObject(); o; o = o->_parent)
    if (o == &ancestor.sceneObject()) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  const SceneObject& self = sceneObject();
  const auto* list = self._parent ? &self._parent->_children : self.SiblingList();
  // A detached root has no siblings and reports 0.
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == &self) return i;
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  SceneObject& self = sceneObject();
  auto* listPtr = self._parent ? &self._parent->_children : self.SiblingList();
  if (!listPtr) return;
  auto& list = *listPtr;
  size_t from = GetSiblingIndex();
  if (index >= list.size()) index = list.size() - 1;
  auto node = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index is the place after the move: in A, B, C, moving A to 2 leaves B, C and then gives B,
  // C, A.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

// The cast gives the largest size_t, which SetSiblingIndex cuts to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = sceneObject();
  if (newParent == parent()) return;
  if (newParent && newParent->IsChildOf(*this)) throw InvalidOperationException("Cannot parent an object to its own descendant");
  // The world pose is read before the move, while it still follows from the old parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  self.Reparent(newParent ? &newParent->sceneObject() : nullptr);
  if (worldPositionStays) {
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    // Local scale is world scale over parent scale, so 6 under a parent of 3 becomes 2. On an axis
    // where the parent's scale is 0, the world value is kept to avoid dividing by zero.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    _dirty = false;  // force the whole subtree dirty below
    MarkDirty();
    // Position and rotation go through the world setters, which convert them for the new parent.
    SetPosition(wp);
    SetRotation(wr);
  } else {
    // The local values stay, so the world pose changes with the parent. Clearing the flag first
    // keeps MarkDirty from returning early.
    _dirty = false;
    MarkDirty();
  }
}

}  // namespace fs
