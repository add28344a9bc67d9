// Objects of scene and template files: nodes, instances of templates, transforms, components, overrides.
#include <algorithm>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/DataChecked.h"
#include "platform/data/FileLoader.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
// An empty parent adds no slash: "" and "Car" give "Car", while "Car" and "Wheel" give
// "Car/Wheel".
std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

std::string TooDeep() {
  return "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (children of children ...)";
}

// Levels of a tree, itself included; a template's never exceed kMaxObjectDepth.
int Height(const SceneObject& o) {
  // A childless object has height 1, and an object with a child and a grandchild has height 3.
  // Only the tallest branch counts.
  int below = 0;
  const Transform& t = o.transform();
  for (size_t i = 0; i < t.childCount(); ++i) below = std::max(below, Height(t.GetChild(i).sceneObject()));
  return below + 1;
}
}  // namespace

// The initializer saves the active scene before the body replaces it, so the destructor can put it
// back, also when creating an object throws.
FileLoader::SceneActivation::SceneActivation(Scene& s) : previous(World::Current().activeScene()) {
  World::Current().SetActiveScene(s);
}
FileLoader::SceneActivation::~SceneActivation() { World::Current().SetActiveScene(previous); }

void FileLoader::Problem(const std::string& object, const std::string& field, const std::string& message) {
  problems.push_back({_file, object, field, message});
}

void FileLoader::Merge(const std::vector<LoadProblem>& others) {
  // Duplicates are recognised by their full text. A broken template used by five instances
  // therefore lists its own problems once, while BuildInstance still adds one line for each place
  // of use.
  for (auto& p : others)
    if (_merged.insert(p.ToString()).second) problems.push_back(p);
}

bool FileLoader::Parse(std::string_view text, json& out) {
  // Duplicate keys count as problems here, so a document that repeats a key is refused instead of
  // one value quietly winning.
  std::vector<JsonProblem> found = ReadJson(text, out, DuplicateKeys::Refuse);
  for (auto& p : found) {
    std::string where = p.line > 0 ? " (line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ")" : "";
    Problem("", p.field, p.message + where);
  }
  return found.empty();
}

// Reports unknown keys without stopping, so a misspelt key shows up along with the other problems.
// The callers have already checked that j is an object.
void FileLoader::CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& object, const std::string& what) {
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) Problem(object, k, "unknown key of " + what);
  }
}

// Builds a file's top-level objects; for templates exactly one (kept in _detachedRoot).
void FileLoader::BuildTop(const json& doc, const char* kindKey, Scene* scene, std::vector<bool>* rootActive) {
  if (!doc.is_object()) {
    Problem("", "", "expected a JSON object with \"" + std::string(kindKey) + "\" and \"objects\"");
    return;
  }
  CheckKeys(doc, {kindKey, "objects"}, "", "the file");
  auto objs = doc.find("objects");
  if (objs == doc.end() || !objs->is_array()) {
    Problem("", "objects", "expected a list of objects");
    return;
  }
  // A null scene means a template is being read; its single top object goes to _detachedRoot,
  // which has room for just one.
  if (!scene && objs->size() != 1) {
    Problem("", "objects", "a template holds exactly one top object");
    return;
  }
  for (auto& o : *objs) {
    bool active = true;
    // Cleared for each object because BuildInstance only ever sets it to true; otherwise one
    // active template would affect the objects after it.
    _rootActiveFromTemplate = false;
    bool explicitActive = o.is_object() && o.contains("active");
    // Objects in a scene are held inactive while loading, so BuildNode hands back the state the
    // file asks for through `active`. A template passes null and has its state set directly.
    SceneObject* r = BuildNode(o, nullptr, "", scene, scene ? &active : nullptr, 1);
    if (!r) continue;
    // An instance that doesn't mention "active" takes over the template's own state; a value given
    // in the entry wins over it.
    if (scene && !explicitActive && o.is_object() && o.contains("template")) active = _rootActiveFromTemplate;
    roots.push_back(r);
    // Added in step with roots, and objects that failed are skipped in both, so equal indexes
    // belong together when roots starts out empty.
    if (rootActive) rootActive->push_back(active);
  }
}

SceneObject* FileLoader::BuildNode(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                                   bool* rootActive, int depth) {
  if (!j.is_object()) {
    Problem(parentPath, "children", "an object entry must be a JSON object, not " + DescribeJson(j));
    return nullptr;
  }
  std::string name;
  // Tells a name already reported as bad from one that is missing, so the same entry isn't also
  // told that it needs a name.
  bool badName = false;
  if (auto it = j.find("name"); it != j.end()) {
    badName = true;
    if (!it->is_string())
      Problem(Join(parentPath, "?"), "name", "expected a string, got " + DescribeJson(*it));
    else if (it->get<std::string>().find('/') != std::string::npos)
      Problem(Join(parentPath, it->get<std::string>()), "name", "a name cannot contain '/': paths could not reach it");
    else {
      name = it->get<std::string>();
      badName = false;
    }
  }
  SceneObject* obj = nullptr;
  bool instance = j.contains("template");
  if (instance) {
    obj = BuildInstance(j, parent, parentPath, scene, name, depth);
    // Without an object there is nothing to configure, so the rest of this entry, its children
    // included, is not read.
    if (!obj) return nullptr;
  } else {
    if (name.empty()) {
      if (!badName) Problem(Join(parentPath, "?"), "name", "an object needs a name");
      // A placeholder lets the rest of the entry be read, so its other problems turn up in the
      // same load.
      name = "?";
    }
    obj = Create(name, parent, scene);
  }
  // Taken from the object rather than the entry, since an instance without a name of its own goes
  // by the template's.
  std::string path = Join(parentPath, obj->name());
  CheckKeys(j, {"name", "active", "layer", "tag", "transform", "components", "children", "template", "overrides"}, path,
            "an object");
  if (j.contains("overrides") && !instance) Problem(path, "overrides", "only an instance of a template has overrides");

  // For a top object in a scene the state is only noted, as setting it now would wake the object
  // before the scene is complete. Other objects get it at once.
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean())
      Problem(path, "active", "expected a bool, got " + DescribeJson(*it));
    else if (rootActive)
      *rootActive = it->get<bool>();
    else
      obj->SetActive(it->get<bool>());
  }
  if (auto it = j.find("layer"); it != j.end()) {
    // Compared as 64 bits before narrowing to int; otherwise 4294967297 could pass as layer 1.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
      Problem(path, "layer", "expected an integer from 0 to 31, got " + DescribeJson(*it));
    else
      obj->SetLayer(it->get<int>());
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string())
      Problem(path, "tag", "expected a string, got " + DescribeJson(*it));
    else
      obj->SetTag(it->get<std::string>());
  }
  if (auto it = j.find("transform"); it != j.end()) ApplyTransform(*it, *obj, path);
  // Overrides come before this entry's own components and children are added, so they can only
  // reach what the template brought along.
  if (instance)
    if (auto it = j.find("overrides"); it != j.end()) ApplyOverrides(*it, *obj, path);
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Problem(path, "components", "expected a list of components");
    } else {
      for (auto& c : *it) AddComponent(c, *obj, path);
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      Problem(path, "children", "expected a list of objects");
    } else if (!it->empty() && depth >= kMaxObjectDepth) {
      Problem(path, "children", TooDeep());
    } else {
      // Children hang under obj, so they need no scene and no held-back state. The result is
      // ignored: a child that fails has recorded its problem, and its siblings are still built.
      for (auto& c : *it) BuildNode(c, obj, path, nullptr, nullptr, depth + 1);
    }
  }
  return obj;
}

SceneObject* FileLoader::Create(const std::string& name, SceneObject* parent, Scene* scene) {
  // The parent decides first; only top objects get past this line, either detached for a template
  // or created in the scene.
  if (parent) return &SceneObject::Create(name, &parent->transform());
  if (!scene) {
    // The loader owns the detached tree until TakeDetachedRoot moves it out; the pointer returned
    // here is only borrowed.
    _detachedRoot = SceneObject::CreateDetached(name);
    return _detachedRoot.get();
  }
  // Create is given no scene, so the wanted one has to be active during the call; the guard
  // restores the previous one on return.
  SceneActivation use(*scene);
  SceneObject& o = SceneObject::Create(name);
  o.SetActive(false);  // held back until the whole scene is built
  return &o;
}

SceneObject* FileLoader::BuildInstance(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                                       const std::string& name, int depth) {
  const json& t = j["template"];
  std::string here = Join(parentPath, name.empty() ? "?" : name);
  if (!t.is_string()) {
    Problem(here, "template", "expected a template name, got " + DescribeJson(t));
    return nullptr;
  }
  std::string tname = t.get<std::string>();
  // Asked before the template is requested, so that a cycle is reported with its chain at the
  // instance that closes it. _res must not be null for a file that names templates.
  if (_res->IsLoadingTemplate(tname)) {
    Problem(here, "template", "template includes itself: " + _res->LoadingChain(tname));
    return nullptr;
  }
  const SceneObject* tpl = nullptr;
  try {
    tpl = _res->Template(tname);
  } catch (const LoadError& e) {
    // Brings in the template's own problems first, then names the place in this file that needed
    // it.
    Merge(e.problems());
    Problem(here, "template", "template '" + tname + "' failed to load");
    return nullptr;
  }
  if (!tpl) {
    Problem(here, "template", "unknown template '" + tname + "'");
    return nullptr;
  }
  // The template's root takes the level `depth` itself, hence the minus one: at depth 3 a template
  // of height 2 reaches level 4.
  if (depth - 1 + Height(*tpl) > kMaxObjectDepth) {
    Problem(here, "template", "with template '" + tname + "' here, " + TooDeep());
    return nullptr;
  }
  SceneObject* copy = nullptr;
  if (parent) {
    copy = &Instantiate(*tpl, &parent->transform());
  } else if (scene) {
    // Instantiate places at a scene root live; go through an inactive holder to keep it held back.
    SceneObject* holder = Create("loading", nullptr, scene);
    copy = &Instantiate(*tpl, &holder->transform());
    // Must come before the copy leaves the holder: an active copy would go live as soon as its
    // inactive parent is gone.
    copy->SetActive(false);
    copy->transform().SetParent(nullptr, false);
    // Only after the copy has been moved out, since the holder is destroyed together with whatever
    // is still under it.
    DestroyImmediate(holder);
    // The copy has just been switched off, so the state it should end up with is read from the
    // template and passed to BuildTop.
    if (tpl->activeSelf()) _rootActiveFromTemplate = true;
  } else {
    Problem(here, "template", "a template's top object cannot itself be an instance of a template");
    return nullptr;
  }
  copy->SetName(name.empty() ? tpl->name() : name);
  return copy;
}

// Each part is optional, and one that is absent or unreadable leaves the current value alone, so
// an instance keeps its template's placement for whatever it doesn't give. Values are read into a
// local first and set only when the read succeeds.
void FileLoader::ApplyTransform(const json& j, SceneObject& obj, const std::string& path) {
  if (!j.is_object()) {
    Problem(path, "transform", "expected {position, rotation, scale}, got " + DescribeJson(j));
    return;
  }
  CheckKeys(j, {"position", "rotation", "scale"}, path, "a transform");
  Transform& t = obj.transform();
  if (auto it = j.find("position"); it != j.end()) {
    Vector3 v;
    if (ReadValue(FieldTypeOf<Vector3>(), &v, *it, path, "transform.position")) t.SetLocalPosition(v);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    Quaternion q;
    if (ReadValue(FieldTypeOf<Quaternion>(), &q, *it, path, "transform.rotation")) t.SetLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    Vector3 v;
    if (ReadValue(FieldTypeOf<Vector3>(), &v, *it, path, "transform.scale")) t.SetLocalScale(v);
  }
}

// Finds the registered type named by an entry, or reports under `where` why it cannot be used and
// returns null; callers then skip that entry.
const TypeInfo* FileLoader::ComponentType(const json& j, const std::string& path, const char* where) {
  auto it = j.find("type");
  if (it == j.end() || !it->is_string()) {
    Problem(path, where, "a component entry needs \"type\": the registered component name");
    return nullptr;
  }
  std::string name = it->get<std::string>();
  if (name == "Transform") {
    Problem(path, where, "the Transform is set through the object's \"transform\"");
    return nullptr;
  }
  // Checked before Find, which returns a single type and so could not show that the name has two
  // owners.
  if (TypeRegistry::Global().IsAmbiguous(name)) {
    Problem(path, where, "two registered types share the name '" + name + "'");
    return nullptr;
  }
  const TypeInfo* info = TypeRegistry::Global().Find(name);
  // Assets and components share the registry, so a name that is found may still be of the wrong
  // category.
  if (!info || info->category != TypeCategory::Component) {
    Problem(path, where, "unknown component type '" + name + "'");
    return nullptr;
  }
  return info;
}

void FileLoader::AddComponent(const json& j, SceneObject& obj, const std::string& path) {
  if (!j.is_object()) {
    Problem(path, "components", "a component entry must be a JSON object, not " + DescribeJson(j));
    return;
  }
  const TypeInfo* info = ComponentType(j, path, "components");
  if (!info) return;
  CheckKeys(j, {"type", "enabled", "fields"}, path, info->name);
  std::unique_ptr<Component> c;
  try {
    // A throwing constructor becomes a problem of this object, and the other components are still
    // read.
    c = info->createComponent();
  } catch (const std::exception& e) {
    Problem(path, info->name, std::string("cannot create the component: ") + e.what());
    return;
  }
  // Fields are set before the component is attached, so it joins the object already configured.
  ApplyComponentEntry(j, *info, *c, path);
  // The pointer is taken before ownership moves to the object; the move doesn't change the
  // component's address, so it stays good for CheckConfiguredData.
  _configured.push_back({c.get(), path});
  obj.AttachComponent(std::move(c));
}

// Serves both new components and overrides. Keys that are absent change nothing, so an override
// touches only what it names.
void FileLoader::ApplyComponentEntry(const json& j, const TypeInfo& info, Component& c, const std::string& path) {
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean())
      c.SetEnabled(it->get<bool>());
    else
      Problem(path, info.name + ".enabled", "expected a bool, got " + DescribeJson(*it));
  }
  if (auto it = j.find("fields"); it != j.end()) ReadRecord(info, info.self(&c), *it, path, info.name);
}

void FileLoader::ApplyOverrides(const json& j, SceneObject& instance, const std::string& path) {
  if (!j.is_array()) {
    Problem(path, "overrides", "expected a list of {object, type, fields}");
    return;
  }
  for (auto& o : j) {
    if (!o.is_object()) {
      Problem(path, "overrides", "an override must be a JSON object, not " + DescribeJson(o));
      continue;
    }
    CheckKeys(o, {"object", "type", "enabled", "fields"}, path, "an override");
    std::string rel;
    if (auto it = o.find("object"); it != o.end()) {
      if (!it->is_string()) {
        Problem(path, "overrides", "an override's \"object\" is a path inside the instance, not " + DescribeJson(*it));
        continue;
      }
      rel = it->get<std::string>();
    }
    SceneObject* target = &instance;
    // Without "object" the override is for the instance's root. Otherwise the path starts below
    // it: "Body/Wheel" in instance "Car" is reported as "Car/Body/Wheel".
    if (!rel.empty()) {
      Transform* t = instance.transform().Find(rel);
      if (!t) {
        Problem(Join(path, rel), "overrides", "no object '" + rel + "' inside the instance");
        continue;
      }
      target = &t->sceneObject();
    }
    std::string tpath = Join(path, rel);
    const TypeInfo* info = ComponentType(o, tpath, "overrides");
    if (!info) continue;
    Component* c = nullptr;
    // The first match in the component list is taken, so of two components of the same type only
    // the first can be overridden.
    for (auto& comp : target->components())
      if (info->isInstance(comp.get())) {
        c = comp.get();
        break;
      }
    if (!c) {
      Problem(tpath, "overrides", "the instance has no " + info->name + " here");
      continue;
    }
    ApplyComponentEntry(o, *info, *c, tpath);
    // Overridden components are checked again by this file, because the new values may no longer
    // fit the ones that came from the template.
    _configured.push_back({c, tpath});
  }
}

// Works on borrowed pointers, so it must run while the objects built by this loader still exist,
// and after Resolve if a check looks at references.
void FileLoader::CheckConfiguredData() {
  for (auto& [component, object] : _configured) {
    auto* checked = dynamic_cast<const DataChecked*>(component);
    if (!checked) continue;
    std::vector<DataFault> faults;
    checked->CheckData(faults);
    for (auto& f : faults) {
      LoadProblem p{_file, object, std::string(component->TypeName()) + "." + f.field, f.message};
      Debug::LogError(p.ToString());
      RefusedData().push_back(std::move(p));
    }
    // Done after the loop, so that all of a component's faults are logged and not just the first.
    if (!faults.empty()) component->SetEnabled(false);
  }
  // A second call then checks nothing twice and holds no pointers to objects that may be gone by
  // then.
  _configured.clear();
}

std::vector<LoadProblem>& RefusedData() {
  // One list shared by all loaders, created on first use, so refusals outlast the FileLoader that
  // found them.
  static std::vector<LoadProblem> refused;
  return refused;
}

// Hands over the list and leaves an empty one behind, so each refusal is returned once.
std::vector<LoadProblem> TakeRefusedData() { return std::exchange(RefusedData(), {}); }

}  // namespace fs
