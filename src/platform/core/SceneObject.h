// SceneObject: a named node of a scene with an active flag, a layer, a Transform, components and
// children it owns. Objects made with Create live in the active scene and get lifecycle calls; a
// detached tree (CreateDetached) is a template: nothing in it ever runs until it is instantiated.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"

namespace fs {

class Scene;
class Transform;

class SceneObject final : public Object {
 public:
  // Creates an object in the active scene, at the root or under `parent`.
  static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);
  // A template tree outside every scene.
  static std::unique_ptr<SceneObject> CreateDetached(std::string name = "New Object");
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int layer() const { return _layer; }
  void SetLayer(int layer);
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& transform() const { return *_transform; }
  Scene* scene() const { return _scene; }
  bool isDetached() const { return _scene == nullptr; }

  // ---- components ----
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then children depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  // ---- hierarchy ----
  SceneObject* parent() const { return _parent; }
  size_t childCount() const { return _children.size(); }
  SceneObject& child(size_t i) const { return *_children.at(i); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return _children; }
  SceneObject& root();
  // Path of names from the scene root, "A/B/C".
  std::string path() const;

  // First active object in a loaded scene with this name, or at this "A/B/C" path from a root.
  static SceneObject* Find(std::string_view nameOrPath);

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend class TreeCloner;
  friend void DontDestroyOnLoad(SceneObject& object);
  explicit SceneObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : _children) ch->CollectInChildren(out, includeInactive);
  }
  void SetSceneRecursive(Scene* scene);
  // The list that owns this object when it has no parent (its scene's roots); nullptr when detached.
  std::vector<std::unique_ptr<SceneObject>>* SiblingList() const;
  void Reparent(SceneObject* newParent);  // moves ownership; runs activation changes
  void RefreshActiveInHierarchy();  // recomputes the flags below and runs (de)activation calls
  void ComputeActiveFlags();        // flags only, for a subtree whose calls are run by the caller
  bool inWorld() const;             // in a loaded scene: lifecycle calls run

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroying = false;
  Scene* _scene = nullptr;
  SceneObject* _parent = nullptr;
  Transform* _transform = nullptr;  // always _components[0]
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

// ---- creation and destruction ----

// Deep copy of `original` (a template or a live object) with its components' configured state;
// references inside the tree point inside the copy. Placed under `parent` or at the active scene's root.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Destroys at the end of the frame, or once `delaySeconds` of game time have passed.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Destroys now, with the lifecycle calls; for loaders, tools and tests, never from a lifecycle call of the victim.
void DestroyImmediate(Object* object);
// Moves the object's root to the persistent scene, which survives scene changes.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace fs
