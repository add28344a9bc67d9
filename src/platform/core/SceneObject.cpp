/*
 * Builds, activates, moves, finds and copies the nodes of a scene tree. Ownership runs downwards:
 * a scene's root list or a parent's child list holds each placed node by unique_ptr, while raw
 * _parent and _scene pointers lead back up. Reparent moves the owning pointer first, then updates
 * the scene pointers and the active flags, and only then lets the World run activation calls.
 * Instantiate keeps a similar order through TreeCloner: copy detached, retarget inner references,
 * place, set the pose, activate.
 */
#include "platform/core/SceneObject.h"

#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace fs {

// The Transform is put into slot 0 by hand, because AttachComponent refuses Transforms. It counts
// as already awoken and started, and TreeCloner relies on its slot when it copies the other
// components.
SceneObject::SceneObject(std::string name) : _name(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->_owner = this;
  t->_awoken = t->_started = true;
  t->_skipUpdate = t->_skipLateUpdate = t->_skipFixedUpdate = true;
  _transform = t.get();
  _components.push_back(std::move(t));
}

// Components are popped from the back, so the Transform in slot 0 goes last and the destructors of
// the others can still reach it.
SceneObject::~SceneObject() {
  // Children first, then components, so that nothing outlives what it is attached to.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* raw = obj.get();
  if (parent) {
    SceneObject& p = parent->sceneObject();
    raw->_parent = &p;
    // A child takes its parent's scene, so an object created under a template gets a null scene
    // and belongs to that template.
    raw->_scene = p._scene;
    p._children.push_back(std::move(obj));
  } else {
    Scene& s = World::Current().activeScene();
    raw->_scene = &s;
    s._roots.push_back(std::move(obj));
  }
  raw->ComputeActiveFlags();  // only a Transform so far: nothing to call
  return *raw;
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentException("A layer must be between 0 and 31");
  _layer = layer;
}

// A node being destroyed counts as outside the world, so later flag changes on it make no
// lifecycle calls.
bool SceneObject::inWorld() const { return _scene && _scene->_loaded && !_destroying; }

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy();
}

// Works from the top down and reads only the direct parent, whose own flag must already be right.
void SceneObject::ComputeActiveFlags() {
  _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
  for (auto& c : _children) c->ComputeActiveFlags();
}

void SceneObject::RefreshActiveInHierarchy() {
  bool was = _activeInHierarchy;
  ComputeActiveFlags();
  // Descendants depend on what is above them only through this node's flag. If it did not change,
  // for example under an inactive parent, nothing below changed either and no calls are due.
  if (was == _activeInHierarchy || !inWorld()) return;
  if (_activeInHierarchy)
    World::Current().OnActivated(*this);
  else
    World::Current().OnDeactivated(*this);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) throw ArgumentException("AttachComponent: no component");
  if (dynamic_cast<Transform*>(component.get())) throw InvalidOperationException("A scene object has exactly one Transform");
  Component& c = *component;
  c._owner = this;
  _components.push_back(std::move(component));
  if (inWorld() && _activeInHierarchy) {
    World& w = World::Current();
    w.AwakeComponent(c);
    // Awake code may have disabled or destroyed the component or deactivated its object, so the
    // state is tested again before enabling.
    if (c._enabled && _activeInHierarchy && !c._destroyed) w.EnableComponent(c);
  }
  return c;
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->_parent) o = o->_parent;
  return *o;
}

std::string SceneObject::path() const {
  std::string p = _name;
  // Prepends while climbing: "C", then "B/C", then "A/B/C".
  for (const SceneObject* o = _parent; o; o = o->_parent) p = o->_name + "/" + p;
  return p;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& c : _children) c->SetSceneRecursive(scene);
}

// Returns null for a child as well, so callers look at _parent first.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::SiblingList() const {
  if (_parent || !_scene) return nullptr;
  return &_scene->_roots;
}

void SceneObject::Reparent(SceneObject* newParent) {
  Scene* newScene = newParent ? newParent->_scene : _scene;
  // Both ends must be in a scene or both detached, since a move across that border would skip the
  // copying that Instantiate does.
  if ((newScene == nullptr) != (_scene == nullptr))
    throw InvalidOperationException("Cannot move an object between a template and a scene; instantiate it instead");
  // No list holds a detached root, so there is no owning pointer here to move.
  if (!_parent && !_scene) throw InvalidOperationException("A detached root is owned by its holder; instantiate it instead");

  auto& from = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Ownership is taken out before the erase; erasing the filled slot would delete this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  if (newParent) {
    _parent = newParent;
    newParent->_children.push_back(std::move(self));
  } else {
    _parent = nullptr;
    newScene->_roots.push_back(std::move(self));
  }
  SetSceneRecursive(newScene);
  // Comes last, so that activation calls see the final parent and scene.
  RefreshActiveInHierarchy();
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  if (!World::HasCurrent()) return nullptr;
  std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  // Without a slash `first` is the whole text and the sizes match. For "A/B/C" it is "A", and the
  // rest handed to Transform::Find is "B/C".
  bool isPath = first.size() != nameOrPath.size();
  for (Scene* s : World::Current().loadedScenes()) {
    for (auto& r : s->roots()) {
      if (isPath) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        Transform* t = r->transform().Find(nameOrPath.substr(first.size() + 1));
        // Transform::Find ignores active flags, so the result is checked here; an inactive hit
        // lets the search go on with the next root.
        if (t && t->sceneObject().activeInHierarchy()) return &t->sceneObject();
        continue;
      }
      // depth first over active objects
      std::vector<SceneObject*> stack{r.get()};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (o->name() == nameOrPath) return o;
        // Pushed in reverse, so that the first child is popped first and siblings are visited in
        // their order.
        for (auto c = o->_children.rbegin(); c != o->_children.rend(); ++c) stack.push_back(c->get());
      }
    }
  }
  return nullptr;
}

// ---- instantiate ----

namespace {
// Packs a handle into one map key, index in the upper half: index 2, generation 5 gives
// 0x0000000200000005.
uint64_t KeyOf(uint32_t index, uint32_t generation) { return (static_cast<uint64_t>(index) << 32) | generation; }
uint64_t KeyOf(const Object& o) { return KeyOf(o.handleIndex(), o.handleGeneration()); }
}  // namespace

// Copies a tree in two passes. A reference may point to a node that is copied later, so references
// are only recorded during the copy and retargeted once the map from old handles to new objects is
// complete.
class TreeCloner final : public detail::CloneRecorder {
 public:
  std::unique_ptr<SceneObject> Clone(const SceneObject& src) {
    detail::CloneRecorder::active = this;
    std::unique_ptr<SceneObject> copy;
    try {
      copy = CloneNode(src);
    } catch (...) {
      // The recorder must be unset on failure too, or the static pointer would outlive this
      // cloner.
      detail::CloneRecorder::active = nullptr;
      throw;
    }
    detail::CloneRecorder::active = nullptr;
    for (RefBase* r : _recorded) {
      auto it = _map.find(KeyOf(r->index(), r->generation()));
      // A target outside the copied tree has no map entry, and its reference stays as it was.
      if (it != _map.end()) r->Retarget(it->second->handleIndex(), it->second->handleGeneration());
    }
    return copy;
  }
  void Record(RefBase* copied) override { _recorded.push_back(copied); }

  static SceneObject& Place(std::unique_ptr<SceneObject> copy, Transform* parent);
  // Does nothing for a copy placed in a template, in a scene that is not loaded or under an
  // inactive parent.
  static void Activate(SceneObject& placed) {
    if (placed.inWorld() && placed.activeInHierarchy()) World::Current().OnActivated(placed);
  }

 private:
  std::unique_ptr<SceneObject> CloneNode(const SceneObject& src) {
    auto dst = SceneObject::CreateDetached(src.name());
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->_activeSelf = src.activeSelf();
    Transform& dt = dst->transform();
    const Transform& st = src.transform();
    dt.SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    dt.SetLocalScale(st.localScale());
    // The object and its Transform have separate handles, so both are entered for references to
    // either.
    _map[KeyOf(src)] = dst.get();
    _map[KeyOf(st)] = &dt;
    // Starts at 1: the constructor already made the Transform, and Transform::Clone throws.
    for (size_t i = 1; i < src.components().size(); ++i) {
      const Component& sc = *src.components()[i];
      std::unique_ptr<Component> c = sc.Clone();
      _map[KeyOf(sc)] = c.get();
      c->_owner = dst.get();
      dst->_components.push_back(std::move(c));
    }
    for (auto& ch : src.children()) {
      auto cc = CloneNode(*ch);
      cc->_parent = dst.get();
      dst->_children.push_back(std::move(cc));
    }
    return dst;
  }

  std::unordered_map<uint64_t, Object*> _map;
  std::vector<RefBase*> _recorded;
};

SceneObject& TreeCloner::Place(std::unique_ptr<SceneObject> copy, Transform* parent) {
  SceneObject* raw = copy.get();
  // Under a template the copy keeps its null scene, and the World is not needed.
  if (parent && parent->sceneObject().isDetached()) {
    raw->_parent = &parent->sceneObject();
    parent->sceneObject()._children.push_back(std::move(copy));
    raw->ComputeActiveFlags();
    return *raw;
  }
  Scene* scene = parent ? parent->sceneObject().scene() : &World::Current().activeScene();
  if (parent) {
    raw->_parent = &parent->sceneObject();
    parent->sceneObject()._children.push_back(std::move(copy));
  } else {
    scene->_roots.push_back(std::move(copy));
  }
  raw->SetSceneRecursive(scene);
  // Sets flags without any calls; Activate makes them after the caller has set the pose.
  raw->ComputeActiveFlags();
  raw->transform().MarkDirty();
  return *raw;
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  TreeCloner cloner;
  auto copy = cloner.Clone(original);
  copy->SetName(original.name() + "(Clone)");
  // The pose is read in world space, but scale is not carried over: the copy keeps the original's
  // local scale under its new parent.
  Vector3 wp = original.transform().position();
  Quaternion wr = original.transform().rotation();
  SceneObject& placed = TreeCloner::Place(std::move(copy), parent);
  if (worldPositionStays) placed.transform().SetPositionAndRotation(wp, wr);
  TreeCloner::Activate(placed);
  return placed;
}

// Position and rotation are world values, applied after placing because their conversion to local
// values needs the parent.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  TreeCloner cloner;
  auto copy = cloner.Clone(original);
  copy->SetName(original.name() + "(Clone)");
  SceneObject& placed = TreeCloner::Place(std::move(copy), parent);
  placed.transform().SetPositionAndRotation(position, rotation);
  TreeCloner::Activate(placed);
  return placed;
}

void Destroy(Object* object, float delaySeconds) {
  if (object) World::Current().QueueDestroy(*object, delaySeconds);
}

void DestroyImmediate(Object* object) {
  if (object) World::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(SceneObject& object) {
  // Only a root can change scenes alone, so the whole tree around the object moves along.
  SceneObject& r = object.root();
  if (r.isDetached()) throw InvalidOperationException("DontDestroyOnLoad only works for objects in a scene");
  Scene& persistent = World::Current().persistentScene();
  if (r.scene() == &persistent) return;
  auto& from = r.scene()->_roots;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &r; });
  auto owned = std::move(*it);
  from.erase(it);
  persistent._roots.push_back(std::move(owned));
  r.SetSceneRecursive(&persistent);
}

}  // namespace fs

