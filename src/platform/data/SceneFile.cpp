// The loader of scene, template and data asset files, and the JSON form of registered fields.
#include "platform/data/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/DataChecked.h"
#include "platform/data/PersistentCallback.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

using json = nlohmann::ordered_json;

std::string LoadProblem::ToString() const {
  std::string s = file.empty() ? "<text>" : file;
  s += ":";
  if (!object.empty()) s += " object '" + object + "'";
  if (!field.empty()) s += std::string(object.empty() ? "" : ",") + " field '" + field + "'";
  if (!object.empty() || !field.empty()) s += ":";
  return s + " " + message;
}

std::vector<LoadProblem>& RefusedData();

namespace {
std::string Summary(const std::vector<LoadProblem>& problems) {
  if (problems.empty()) return "load failed";
  std::string s = problems.front().ToString();
  if (problems.size() > 1) s += " (and " + std::to_string(problems.size() - 1) + " more)";
  return s;
}

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }
std::string FieldPath(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "." + name;
}
std::string Describe(const json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Object paths within one file: the first segment names a top-level object, the rest children.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    Transform* t = r->transform().Find(path.substr(slash + 1));
    if (t) return &t->sceneObject();
  }
  return nullptr;
}

struct Pending {
  enum Kind { ObjectRef, ComponentRef, AssetRef, Curve } kind;
  void* slot;
  const FieldType* type;
  std::string path;       // object path, or asset name
  std::string component;  // component type name, for component references
  std::string object, field;
};

class Loader {
 public:
  Loader(std::string file, Resources* resources) : _file(std::move(file)), _res(resources) {}

  std::vector<LoadProblem> problems;
  std::vector<SceneObject*> roots;  // the file's top level, for path references
  // Assets being loaded together, looked up before the resources' own.
  const std::vector<std::unique_ptr<DataAsset>>* batch = nullptr;

  void Problem(const std::string& object, const std::string& field, const std::string& message) {
    problems.push_back({_file, object, field, message});
  }

  // Problems of another file (a template, the data files), each taken once however often it is met.
  void Merge(const LoadError& e) {
    for (auto& p : e.problems())
      if (_merged.insert(p.ToString()).second) problems.push_back(p);
  }

  bool Parse(std::string_view text, json& out) {
    // A key given twice would silently lose one value: each object's keys are checked while parsing.
    // One flat list of the keys of the open objects, so that no object allocates its own.
    std::vector<std::string> keys;
    std::vector<size_t> starts;
    std::vector<std::string> duplicates;
    auto check = [&](int, json::parse_event_t event, json& parsed) {
      switch (event) {
        case json::parse_event_t::object_start: starts.push_back(keys.size()); break;
        case json::parse_event_t::object_end:
          keys.resize(starts.back());
          starts.pop_back();
          break;
        case json::parse_event_t::key: {
          const auto& k = parsed.get_ref<const std::string&>();
          if (std::find(keys.begin() + static_cast<std::ptrdiff_t>(starts.back()), keys.end(), k) != keys.end())
            duplicates.push_back(k);
          else
            keys.push_back(k);
          break;
        }
        default: break;
      }
      return true;
    };
    try {
      out = json::parse(text.begin(), text.end(), check);
      for (auto& k : duplicates) Problem("", k, "this key appears twice in one JSON object");
      return duplicates.empty();
    } catch (const json::parse_error& e) {
      Problem("", "", std::string("malformed JSON: ") + e.what());
      return false;
    }
  }

  void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& object, const std::string& what) {
    for (auto& [k, v] : j.items()) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) Problem(object, k, "unknown key of " + what);
    }
  }

  // ---- objects ----

  // Builds one node under `parent`, or as a top-level object: detached (templates) or in `scene`.
  SceneObject* BuildNode(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                         bool* rootActive) {
    if (!j.is_object()) {
      Problem(parentPath, "children", "an object entry must be a JSON object, not " + Describe(j));
      return nullptr;
    }
    std::string name;
    bool badName = false;
    if (auto it = j.find("name"); it != j.end()) {
      badName = true;
      if (!it->is_string())
        Problem(Join(parentPath, "?"), "name", "expected a string, got " + Describe(*it));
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
      obj = BuildInstance(j, parent, parentPath, scene, name);
      if (!obj) return nullptr;
    } else {
      if (name.empty()) {
        if (!badName) Problem(Join(parentPath, "?"), "name", "an object needs a name");
        name = "?";
      }
      obj = Create(name, parent, scene);
    }
    std::string path = Join(parentPath, obj->name());
    CheckKeys(j, {"name", "active", "layer", "tag", "transform", "components", "children", "template", "overrides"}, path,
              "an object");
    if (j.contains("overrides") && !instance) Problem(path, "overrides", "only an instance of a template has overrides");

    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean())
        Problem(path, "active", "expected a bool, got " + Describe(*it));
      else if (rootActive)
        *rootActive = it->get<bool>();
      else
        obj->SetActive(it->get<bool>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
        Problem(path, "layer", "expected an integer from 0 to 31, got " + Describe(*it));
      else
        obj->SetLayer(it->get<int>());
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string())
        Problem(path, "tag", "expected a string, got " + Describe(*it));
      else
        obj->SetTag(it->get<std::string>());
    }
    if (auto it = j.find("transform"); it != j.end()) ApplyTransform(*it, *obj, path);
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
      } else {
        for (auto& c : *it) BuildNode(c, obj, path, nullptr, nullptr);
      }
    }
    return obj;
  }

  SceneObject* Create(const std::string& name, SceneObject* parent, Scene* scene) {
    if (parent) return &SceneObject::Create(name, &parent->transform());
    if (!scene) {
      _detachedRoot = SceneObject::CreateDetached(name);
      return _detachedRoot.get();
    }
    SceneActivation use(*scene);
    SceneObject& o = SceneObject::Create(name);
    o.SetActive(false);  // held back until the whole scene is built
    return &o;
  }

  SceneObject* BuildInstance(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                             const std::string& name) {
    const json& t = j["template"];
    std::string here = Join(parentPath, name.empty() ? "?" : name);
    if (!t.is_string()) {
      Problem(here, "template", "expected a template name, got " + Describe(t));
      return nullptr;
    }
    std::string tname = t.get<std::string>();
    if (_res->IsLoadingTemplate(tname)) {
      Problem(here, "template", "template includes itself: " + _res->LoadingChain(tname));
      return nullptr;
    }
    const SceneObject* tpl = nullptr;
    try {
      tpl = _res->Template(tname);
    } catch (const LoadError& e) {
      Merge(e);
      Problem(here, "template", "template '" + tname + "' failed to load");
      return nullptr;
    }
    if (!tpl) {
      Problem(here, "template", "unknown template '" + tname + "'");
      return nullptr;
    }
    SceneObject* copy = nullptr;
    if (parent) {
      copy = &Instantiate(*tpl, &parent->transform());
    } else if (scene) {
      // Instantiate places at a scene root live; go through an inactive holder to keep it held back.
      SceneObject* holder = Create("loading", nullptr, scene);
      copy = &Instantiate(*tpl, &holder->transform());
      copy->SetActive(false);
      copy->transform().SetParent(nullptr, false);
      DestroyImmediate(holder);
      if (tpl->activeSelf()) _rootActiveFromTemplate = true;
    } else {
      Problem(here, "template", "a template's top object cannot itself be an instance of a template");
      return nullptr;
    }
    copy->SetName(name.empty() ? tpl->name() : name);
    return copy;
  }

  void ApplyTransform(const json& j, SceneObject& obj, const std::string& path) {
    if (!j.is_object()) {
      Problem(path, "transform", "expected {position, rotation, scale}, got " + Describe(j));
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

  const TypeInfo* ComponentType(const json& j, const std::string& path, const char* where) {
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
    if (TypeRegistry::Global().IsAmbiguous(name)) {
      Problem(path, where, "two registered types share the name '" + name + "'");
      return nullptr;
    }
    const TypeInfo* info = TypeRegistry::Global().Find(name);
    if (!info || info->category != TypeCategory::Component) {
      Problem(path, where, "unknown component type '" + name + "'");
      return nullptr;
    }
    return info;
  }

  void AddComponent(const json& j, SceneObject& obj, const std::string& path) {
    if (!j.is_object()) {
      Problem(path, "components", "a component entry must be a JSON object, not " + Describe(j));
      return;
    }
    const TypeInfo* info = ComponentType(j, path, "components");
    if (!info) return;
    CheckKeys(j, {"type", "enabled", "fields"}, path, info->name);
    std::unique_ptr<Component> c;
    try {
      c = info->createComponent();
    } catch (const std::exception& e) {
      Problem(path, info->name, std::string("cannot create the component: ") + e.what());
      return;
    }
    ApplyComponentEntry(j, *info, *c, path);
    _configured.push_back({c.get(), path});
    obj.AttachComponent(std::move(c));
  }

  void ApplyComponentEntry(const json& j, const TypeInfo& info, Component& c, const std::string& path) {
    if (auto it = j.find("enabled"); it != j.end()) {
      if (it->is_boolean())
        c.SetEnabled(it->get<bool>());
      else
        Problem(path, info.name + ".enabled", "expected a bool, got " + Describe(*it));
    }
    if (auto it = j.find("fields"); it != j.end()) ReadRecord(info, info.self(&c), *it, path, info.name);
  }

  void ApplyOverrides(const json& j, SceneObject& instance, const std::string& path) {
    if (!j.is_array()) {
      Problem(path, "overrides", "expected a list of {object, type, fields}");
      return;
    }
    for (auto& o : j) {
      if (!o.is_object()) {
        Problem(path, "overrides", "an override must be a JSON object, not " + Describe(o));
        continue;
      }
      CheckKeys(o, {"object", "type", "enabled", "fields"}, path, "an override");
      std::string rel = o.value("object", std::string());
      SceneObject* target = &instance;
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
      _configured.push_back({c, tpath});
    }
  }

  // ---- values ----

  void ReadRecord(const TypeInfo& info, void* self, const json& j, const std::string& object, const std::string& prefix) {
    if (!j.is_object()) {
      Problem(object, prefix, "expected the fields of " + info.name + " as a JSON object, got " + Describe(j));
      return;
    }
    for (auto& [k, v] : j.items()) {
      const FieldInfo* f = info.FindField(k);
      std::string fp = FieldPath(prefix, k);
      if (!f) {
        Problem(object, fp, "unknown field of " + info.name);
        continue;
      }
      ReadValue(*f->type, f->access(self), v, object, fp);
    }
  }

  bool WrongKind(const FieldType& t, const json& v, const std::string& object, const std::string& field) {
    Problem(object, field, std::string("expected ") + FieldKindName(t.kind) + ", got " + Describe(v));
    return false;
  }

  static bool Floats(const json& v, size_t n, float* out, size_t alt = 0) {
    if (!v.is_array() || (v.size() != n && (alt == 0 || v.size() != alt))) return false;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      out[i] = v[i].get<float>();
    }
    return true;
  }

  static void WriteInt(void* p, int bytes, int64_t v) {
    switch (bytes) {
      case 1: { int8_t x = static_cast<int8_t>(v); std::memcpy(p, &x, 1); break; }
      case 2: { int16_t x = static_cast<int16_t>(v); std::memcpy(p, &x, 2); break; }
      case 4: { int32_t x = static_cast<int32_t>(v); std::memcpy(p, &x, 4); break; }
      default: std::memcpy(p, &v, 8); break;
    }
  }
  static bool FitsInt(int bytes, bool isSigned, int64_t v) {
    if (bytes >= 8) return isSigned || v >= 0;
    int64_t lo = isSigned ? -(int64_t{1} << (bytes * 8 - 1)) : 0;
    int64_t hi = isSigned ? (int64_t{1} << (bytes * 8 - 1)) - 1 : (int64_t{1} << (bytes * 8)) - 1;
    return v >= lo && v <= hi;
  }

  bool ReadValue(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field) {
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) return WrongKind(t, v, object, field);
        *static_cast<bool*>(p) = v.get<bool>();
        return true;
      case FieldKind::Int: {
        if (!v.is_number_integer()) return WrongKind(t, v, object, field);
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
          return WrongKind(t, v, object, field);
        int64_t x = v.get<int64_t>();
        if (!FitsInt(t.bytes, t.isSigned, x)) {
          Problem(object, field, "integer " + Describe(v) + " is out of range");
          return false;
        }
        WriteInt(p, t.bytes, x);
        return true;
      }
      case FieldKind::Float:
        if (!v.is_number()) return WrongKind(t, v, object, field);
        if (t.bytes == 4 && std::fabs(v.get<double>()) > std::numeric_limits<float>::max()) {
          Problem(object, field, "number " + Describe(v) + " is out of range");
          return false;
        }
        if (t.bytes == 8)
          *static_cast<double*>(p) = v.get<double>();
        else
          *static_cast<float*>(p) = v.get<float>();
        return true;
      case FieldKind::String:
        if (!v.is_string()) return WrongKind(t, v, object, field);
        *static_cast<std::string*>(p) = v.get<std::string>();
        return true;
      case FieldKind::Enum: {
        const EnumInfo* e = TypeRegistry::Global().FindEnum(t.cpp);
        if (!e) {
          Problem(object, field, "its enum type is not registered (TypeBuilder::Enum)");
          return false;
        }
        std::optional<int64_t> value;
        if (v.is_string()) {
          value = e->ValueOf(v.get<std::string>());
          if (!value) {
            std::string names;
            for (auto& [n, x] : e->members) names += (names.empty() ? "" : ", ") + n;
            Problem(object, field, "unknown member " + Describe(v) + "; one of: " + names);
            return false;
          }
        } else if (v.is_number_integer()) {
          if (!e->NameOf(v.get<int64_t>())) {
            Problem(object, field, "no enum member has the value " + Describe(v));
            return false;
          }
          value = v.get<int64_t>();
        } else {
          return WrongKind(t, v, object, field);
        }
        WriteInt(p, t.bytes, *value);
        return true;
      }
      case FieldKind::Vector2:
        if (!Floats(v, 2, &static_cast<Vector2*>(p)->x)) return WrongKind(t, v, object, field);
        return true;
      case FieldKind::Vector3:
        if (!Floats(v, 3, &static_cast<Vector3*>(p)->x)) return WrongKind(t, v, object, field);
        return true;
      case FieldKind::Vector4:
        if (!Floats(v, 4, &static_cast<Vector4*>(p)->x)) return WrongKind(t, v, object, field);
        return true;
      case FieldKind::Color: {
        auto* c = static_cast<Color*>(p);
        if (v.is_string()) {
          auto parsed = Color::FromHex(v.get<std::string>());
          if (!parsed) return WrongKind(t, v, object, field);
          *c = *parsed;
          return true;
        }
        float f[4] = {0, 0, 0, 1};
        if (!Floats(v, 3, f, 4)) return WrongKind(t, v, object, field);
        *c = Color(f[0], f[1], f[2], f[3]);
        return true;
      }
      case FieldKind::Rotation: {
        float f[4];
        if (!Floats(v, 3, f, 4)) return WrongKind(t, v, object, field);
        if (v.size() == 3) {
          *static_cast<Quaternion*>(p) = Quaternion::Euler(f[0], f[1], f[2]);
        } else {
          Quaternion q(f[0], f[1], f[2], f[3]);
          if (Quaternion::Dot(q, q) < 1e-6f) {
            Problem(object, field, "a quaternion of zero length is no rotation");
            return false;
          }
          *static_cast<Quaternion*>(p) = q.normalized();
        }
        return true;
      }
      case FieldKind::List:
      case FieldKind::Array: {
        if (!v.is_array()) return WrongKind(t, v, object, field);
        if (t.kind == FieldKind::Array && v.size() != t.arraySize) {
          Problem(object, field, "expected exactly " + std::to_string(t.arraySize) + " entries, got " + std::to_string(v.size()));
          return false;
        }
        if (t.kind == FieldKind::List) t.resize(p, v.size());
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i)
          ok = ReadValue(*t.element, t.at(p, i), v[i], object, field + "[" + std::to_string(i) + "]") && ok;
        return ok;
      }
      case FieldKind::Record: {
        const TypeInfo* info = TypeRegistry::Global().Find(t.cpp);
        if (!info) {
          Problem(object, field, "its record type is not registered (FS_REGISTER_RECORD)");
          return false;
        }
        size_t before = problems.size();
        ReadRecord(*info, p, v, object, field);
        return problems.size() == before;
      }
      case FieldKind::ObjectRef:
        if (v.is_null()) return static_cast<RefBase*>(p)->Reset(), true;
        if (!v.is_string()) return WrongKind(t, v, object, field);
        _pending.push_back({Pending::ObjectRef, p, &t, v.get<std::string>(), "", object, field});
        return true;
      case FieldKind::ComponentRef: {
        if (v.is_null()) return static_cast<RefBase*>(p)->Reset(), true;
        std::string path, type;
        if (v.is_string()) {
          path = v.get<std::string>();
        } else if (v.is_object() && v.contains("object") && v["object"].is_string()) {
          path = v["object"].get<std::string>();
          if (auto it = v.find("type"); it != v.end()) {
            if (!it->is_string()) return WrongKind(t, v, object, field);
            type = it->get<std::string>();
          }
        } else {
          return WrongKind(t, v, object, field);
        }
        if (type.empty() && std::strcmp(t.targetName, "Component") == 0) {
          Problem(object, field, "a reference to any component needs {\"object\": path, \"type\": name}");
          return false;
        }
        if (!type.empty() && TypeRegistry::Global().IsAmbiguous(type)) {
          Problem(object, field, "two registered types share the name '" + type + "'");
          return false;
        }
        if (!type.empty() && type != "Transform" && !TypeRegistry::Global().Find(type)) {
          Problem(object, field, "unknown component type '" + type + "'");
          return false;
        }
        _pending.push_back({Pending::ComponentRef, p, &t, path, type, object, field});
        return true;
      }
      case FieldKind::AssetRef:
        if (v.is_null()) return static_cast<RefBase*>(p)->Reset(), true;
        if (!v.is_string()) return WrongKind(t, v, object, field);
        _pending.push_back({Pending::AssetRef, p, &t, v.get<std::string>(), "", object, field});
        return true;
      case FieldKind::Curve:
        return ReadCurve(t, p, v, object, field);
      case FieldKind::Callback:
        return ReadCallback(t, *static_cast<PersistentCallback*>(p), v, object, field);
    }
    return false;
  }

  bool ReadCurve(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field) {
    if (v.is_string()) {
      _pending.push_back({Pending::Curve, p, &t, v.get<std::string>(), "", object, field});
      return true;
    }
    if (!v.is_array()) return WrongKind(t, v, object, field);
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < v.size(); ++i) {
      const json& k = v[i];
      Keyframe key;
      float f[4] = {0, 0, 0, 0};
      if (Floats(k, 2, f, 4)) {
        key = {f[0], f[1], f[2], f[3]};
      } else if (k.is_object()) {
        bool ok = true;
        auto num = [&](const char* n, float& out, bool required) {
          auto it = k.find(n);
          if (it == k.end()) {
            if (required) ok = false;
            return;
          }
          if (!it->is_number()) ok = false;
          else out = it->get<float>();
        };
        num("time", key.time, true);
        num("value", key.value, true);
        num("inTangent", key.inTangent, false);
        num("outTangent", key.outTangent, false);
        CheckKeys(k, {"time", "value", "inTangent", "outTangent"}, object, "a key");
        if (!ok) {
          Problem(object, field + "[" + std::to_string(i) + "]", "a key needs numbers time and value (and optional inTangent, outTangent)");
          return false;
        }
      } else {
        Problem(object, field + "[" + std::to_string(i) + "]", "a key is [time, value], [time, value, in, out] or {time, value, inTangent, outTangent}");
        return false;
      }
      if (!keys.empty() && key.time <= keys.back().time) {
        Problem(object, field + "[" + std::to_string(i) + "]", "key times must increase");
        return false;
      }
      keys.push_back(key);
    }
    *static_cast<AnimationCurve*>(p) = AnimationCurve(std::move(keys));
    return true;
  }

  bool ReadCallback(const FieldType& t, PersistentCallback& cb, const json& v, const std::string& object,
                    const std::string& field) {
    if (!v.is_object() || !v.contains("target") || !v.contains("type") || !v.contains("operation") ||
        !v["target"].is_string() || !v["type"].is_string() || !v["operation"].is_string())
      return WrongKind(t, v, object, field);
    CheckKeys(v, {"target", "type", "operation", "argument"}, object, "a callback");
    std::string type = v["type"].get<std::string>(), op = v["operation"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (TypeRegistry::Global().IsAmbiguous(type)) {
      Problem(object, field, "two registered types share the name '" + type + "'");
      return false;
    }
    if (!info || info->category != TypeCategory::Component) {
      Problem(object, field, "unknown component type '" + type + "'");
      return false;
    }
    const OperationInfo* opInfo = info->FindOperation(op);
    if (!opInfo) {
      Problem(object, field, type + " has no operation '" + op + "'");
      return false;
    }
    cb.operation = op;
    _pending.push_back({Pending::ComponentRef, &cb.target, &FieldTypeOf<Ref<Component>>(), v["target"].get<std::string>(),
                        type, object, field + ".target"});
    auto arg = v.find("argument");
    if (arg == v.end()) return true;
    std::string af = field + ".argument";
    if (!opInfo->argument) {
      Problem(object, af, type + "." + op + " takes no argument");
      return false;
    }
    const FieldType& at = *opInfo->argument;
    switch (at.kind) {
      case FieldKind::Bool:
        if (!arg->is_boolean()) return WrongKind(at, *arg, object, af);
        cb.argument = arg->get<bool>();
        return true;
      case FieldKind::Int:
        if (!arg->is_number_integer()) return WrongKind(at, *arg, object, af);
        cb.argument = arg->get<int64_t>();
        return true;
      case FieldKind::Enum: {
        int64_t x = 0;
        if (!ReadValue(at, &x, *arg, object, af)) return false;  // 8-byte write into x
        cb.argument = x;
        return true;
      }
      case FieldKind::Float:
        if (!arg->is_number()) return WrongKind(at, *arg, object, af);
        cb.argument = arg->get<double>();
        return true;
      case FieldKind::String:
        if (!arg->is_string()) return WrongKind(at, *arg, object, af);
        cb.argument = arg->get<std::string>();
        return true;
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
      case FieldKind::AssetRef: {
        cb.argument = Ref<Object>();
        return ReadValue(at, &std::get<Ref<Object>>(cb.argument), *arg, object, af);
      }
      default:
        Problem(object, af, std::string("arguments of ") + FieldKindName(at.kind) + " are not supported");
        return false;
    }
  }

  // ---- references, once the whole tree exists ----

  DataAsset* FindAsset(const std::string& name) {
    if (batch)
      for (auto& a : *batch)
        if (a->name() == name) return a.get();
    try {
      return _res->Asset(name);
    } catch (const LoadError& e) {
      Merge(e);
      return nullptr;
    }
  }

  void Resolve() {
    for (Pending& p : _pending) {
      switch (p.kind) {
        case Pending::ObjectRef: {
          SceneObject* o = FindByPath(roots, p.path);
          if (!o) {
            Problem(p.object, p.field, "no object at path '" + p.path + "' in this file");
          } else if (!p.type->accepts(o)) {
            Problem(p.object, p.field, "'" + p.path + "' is not a " + p.type->targetName);
          } else {
            *static_cast<RefBase*>(p.slot) = RefBase(o);
          }
          break;
        }
        case Pending::ComponentRef: {
          SceneObject* o = FindByPath(roots, p.path);
          if (!o) {
            Problem(p.object, p.field, "no object at path '" + p.path + "' in this file");
            break;
          }
          Component* found = nullptr;
          for (auto& c : o->components()) {
            if (!p.component.empty() && p.component != c->TypeName()) {
              // a registered base type may name a derived component
              const TypeInfo* want = TypeRegistry::Global().Find(p.component);
              if (!want || !want->isInstance || !want->isInstance(c.get())) continue;
            }
            if (p.type->accepts(c.get())) {
              found = c.get();
              break;
            }
          }
          if (!found)
            Problem(p.object, p.field, "'" + p.path + "' has no " + (p.component.empty() ? p.type->targetName : p.component));
          else
            *static_cast<RefBase*>(p.slot) = RefBase(found);
          break;
        }
        case Pending::AssetRef: {
          DataAsset* a = FindAsset(p.path);
          if (!a)
            Problem(p.object, p.field, "unknown asset '" + p.path + "'");
          else if (!p.type->accepts(a))
            Problem(p.object, p.field, "asset '" + p.path + "' is a " + a->TypeName() + ", not a " + p.type->targetName);
          else
            *static_cast<RefBase*>(p.slot) = RefBase(a);
          break;
        }
        case Pending::Curve: {
          auto* c = dynamic_cast<CurveAsset*>(FindAsset(p.path));
          if (!c)
            Problem(p.object, p.field, "no curve asset '" + p.path + "'");
          else
            *static_cast<AnimationCurve*>(p.slot) = c->curve;
          break;
        }
      }
    }
    _pending.clear();
  }

  // Builds a file's top-level objects; for templates exactly one (kept in _detachedRoot).
  void BuildTop(const json& doc, const char* kindKey, Scene* scene, std::vector<bool>* rootActive) {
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
    if (!scene && objs->size() != 1) {
      Problem("", "objects", "a template holds exactly one top object");
      return;
    }
    for (auto& o : *objs) {
      bool active = true;
      _rootActiveFromTemplate = false;
      bool explicitActive = o.is_object() && o.contains("active");
      SceneObject* r = BuildNode(o, nullptr, "", scene, scene ? &active : nullptr);
      if (!r) continue;
      if (scene && !explicitActive && o.is_object() && o.contains("template")) active = _rootActiveFromTemplate;
      roots.push_back(r);
      if (rootActive) rootActive->push_back(active);
    }
  }

  std::unique_ptr<SceneObject> TakeDetachedRoot() { return std::move(_detachedRoot); }

  // Components configured by this file that check their data: a refusal switches the component off
  // and is logged (and kept for the asset check); it does not fail the load.
  void CheckConfiguredData() {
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
      if (!faults.empty()) component->SetEnabled(false);
    }
    _configured.clear();
  }

 private:
  // Makes `scene` the active one while objects are created in it.
  struct SceneActivation {
    explicit SceneActivation(Scene& s) : previous(World::Current().activeScene()) { World::Current().SetActiveScene(s); }
    ~SceneActivation() { World::Current().SetActiveScene(previous); }
    Scene& previous;
  };

  std::string _file;
  Resources* _res;  // nullptr for files that name no templates or assets
  std::vector<Pending> _pending;
  std::unique_ptr<SceneObject> _detachedRoot;
  bool _rootActiveFromTemplate = false;
  std::set<std::string> _merged;
  std::vector<std::pair<Component*, std::string>> _configured;
};

}  // namespace

std::vector<LoadProblem>& RefusedData() {
  static std::vector<LoadProblem> refused;
  return refused;
}

std::vector<LoadProblem> TakeRefusedData() { return std::exchange(RefusedData(), {}); }

LoadError::LoadError(std::vector<LoadProblem> problems) : std::runtime_error(Summary(problems)), _problems(std::move(problems)) {}

std::unique_ptr<SceneObject> LoadTemplateText(const std::string& file, std::string_view text, Resources& resources) {
  Loader loader(file, &resources);
  json doc;
  if (loader.Parse(text, doc)) {
    loader.BuildTop(doc, "template", nullptr, nullptr);
    loader.Resolve();
  }
  auto root = loader.TakeDetachedRoot();
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
  loader.CheckConfiguredData();
  return root;
}

BuiltScene BuildSceneText(const std::string& file, std::string_view text, Scene& scene, Resources& resources) {
  Loader loader(file, &resources);
  BuiltScene built;
  json doc;
  if (loader.Parse(text, doc)) {
    loader.BuildTop(doc, "scene", &scene, &built._active);
    loader.Resolve();
  }
  if (!loader.problems.empty()) {
    // Nothing has run in the held-back objects: take them away without a trace.
    for (SceneObject* r : loader.roots) DestroyImmediate(r);
    throw LoadError(std::move(loader.problems));
  }
  loader.CheckConfiguredData();
  for (SceneObject* r : loader.roots) built._roots.emplace_back(r);
  return built;
}

void BuiltScene::Activate() {
  for (size_t i = 0; i < _roots.size(); ++i)
    if (SceneObject* r = _roots[i].Get(); r && _active[i]) r->SetActive(true);
}

std::vector<std::unique_ptr<DataAsset>> LoadDataAssetFiles(const std::vector<DataFileText>& files, Resources& resources) {
  std::vector<std::unique_ptr<DataAsset>> out, discarded;
  std::vector<LoadProblem> problems;
  std::vector<std::unique_ptr<Loader>> loaders;
  for (auto& f : files) {
    auto loader = std::make_unique<Loader>(f.file, &resources);
    loader->batch = &out;
    json doc;
    if (loader->Parse(f.text, doc)) {
      if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
        loader->Problem("", "assets", "expected {\"assets\": [{\"name\", \"type\", \"fields\"}, ...]}");
      } else {
        loader->CheckKeys(doc, {"assets"}, "", "the file");
        for (auto& a : doc["assets"]) {
          if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            loader->Problem("", "assets", "an asset needs a \"name\" string: " + Describe(a));
            continue;
          }
          std::string name = a["name"].get<std::string>();
          loader->CheckKeys(a, {"name", "type", "fields"}, name, "an asset");
          std::string type = a.value("type", std::string());
          const TypeInfo* info = TypeRegistry::Global().Find(type);
          if (!info || info->category != TypeCategory::Asset) {
            loader->Problem(name, "type", "unknown data asset type '" + type + "'");
            continue;
          }
          bool duplicate = false;
          for (auto& o : out) duplicate = duplicate || o->name() == name;
          if (duplicate) loader->Problem(name, "name", "another data asset already has this name");
          auto asset = info->createAsset();
          asset->SetName(name);
          if (auto it = a.find("fields"); it != a.end()) loader->ReadRecord(*info, info->self(asset.get()), *it, name, "");
          // a duplicate is still checked; it is kept aside until its references are resolved
          (duplicate ? discarded : out).push_back(std::move(asset));
        }
      }
    }
    loaders.push_back(std::move(loader));
  }
  for (auto& l : loaders) {
    l->Resolve();
    for (auto& p : l->problems) problems.push_back(p);
  }
  if (!problems.empty()) throw LoadError(std::move(problems));
  return out;
}

std::vector<SceneEntry> LoadSceneList(const std::string& file, std::string_view text) {
  Loader loader(file, nullptr);
  std::vector<SceneEntry> out;
  json doc;
  if (loader.Parse(text, doc)) {
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
      loader.Problem("", "scenes", "expected {\"scenes\": [{\"name\", \"file\"}, ...]}");
    } else {
      for (auto& s : doc["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() || !s["file"].is_string()) {
          loader.Problem("", "scenes", "a scene entry is {\"name\": text, \"file\": path}, not " + Describe(s));
          continue;
        }
        SceneEntry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
        for (auto& o : out)
          if (o.name == e.name) loader.Problem(e.name, "name", "two scenes have this name");
        out.push_back(std::move(e));
      }
    }
  }
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
  return out;
}

// ---- fields as JSON ----

namespace {
json ValueToJson(const FieldType& t, const void* p);

// Floats read back to six decimals, so that 0.9f prints as 0.9 and -0 as 0.
json FloatJson(double v) {
  if (!std::isfinite(v)) return json();
  double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0.0 : r;
}

json Floats(const float* f, size_t n) {
  json a = json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(FloatJson(f[i]));
  return a;
}

int64_t ReadInt(const void* p, int bytes, bool isSigned) {
  switch (bytes) {
    case 1: return isSigned ? int64_t{*static_cast<const int8_t*>(p)} : int64_t{*static_cast<const uint8_t*>(p)};
    case 2: return isSigned ? int64_t{*static_cast<const int16_t*>(p)} : int64_t{*static_cast<const uint16_t*>(p)};
    case 4: return isSigned ? int64_t{*static_cast<const int32_t*>(p)} : int64_t{*static_cast<const uint32_t*>(p)};
    default: {
      int64_t v;
      std::memcpy(&v, p, 8);
      return v;
    }
  }
}

json RecordToJson(const TypeInfo& info, const void* self) {
  json o = json::object();
  for (auto& f : info.fields) o[f.name] = ValueToJson(*f.type, f.access(const_cast<void*>(self)));
  return o;
}

json ValueToJson(const FieldType& t, const void* p) {
  switch (t.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(p);
    case FieldKind::Int: return ReadInt(p, t.bytes, t.isSigned);
    case FieldKind::Float: return t.bytes == 8 ? json(*static_cast<const double*>(p)) : FloatJson(*static_cast<const float*>(p));
    case FieldKind::String: return *static_cast<const std::string*>(p);
    case FieldKind::Enum: {
      int64_t v = ReadInt(p, t.bytes, t.isSigned);
      const EnumInfo* e = TypeRegistry::Global().FindEnum(t.cpp);
      const std::string* n = e ? e->NameOf(v) : nullptr;
      return n ? json(*n) : json(v);
    }
    case FieldKind::Vector2: return Floats(&static_cast<const Vector2*>(p)->x, 2);
    case FieldKind::Vector3: return Floats(&static_cast<const Vector3*>(p)->x, 3);
    case FieldKind::Vector4: return Floats(&static_cast<const Vector4*>(p)->x, 4);
    case FieldKind::Color: return Floats(&static_cast<const Color*>(p)->r, 4);
    case FieldKind::Rotation: return Floats(&static_cast<const Quaternion*>(p)->x, 4);
    case FieldKind::List:
    case FieldKind::Array: {
      json a = json::array();
      size_t n = t.size(p);
      for (size_t i = 0; i < n; ++i) a.push_back(ValueToJson(*t.element, t.at(const_cast<void*>(p), i)));
      return a;
    }
    case FieldKind::Record: {
      const TypeInfo* info = TypeRegistry::Global().Find(t.cpp);
      return info ? RecordToJson(*info, p) : json();
    }
    case FieldKind::ObjectRef: {
      auto* o = static_cast<SceneObject*>(static_cast<const RefBase*>(p)->GetObject());
      return o ? json(o->path()) : json();
    }
    case FieldKind::ComponentRef: {
      auto* c = static_cast<Component*>(static_cast<const RefBase*>(p)->GetObject());
      if (!c) return json();
      return json{{"object", c->sceneObject().path()}, {"type", c->TypeName()}};
    }
    case FieldKind::AssetRef: {
      auto* a = static_cast<DataAsset*>(static_cast<const RefBase*>(p)->GetObject());
      return a ? json(a->name()) : json();
    }
    case FieldKind::Curve: {
      json a = json::array();
      for (auto& k : static_cast<const AnimationCurve*>(p)->keys()) a.push_back(Floats(&k.time, 4));
      return a;
    }
    case FieldKind::Callback: {
      auto* cb = static_cast<const PersistentCallback*>(p);
      json o = ValueToJson(FieldTypeOf<Ref<Component>>(), &cb->target);
      json r = {{"target", o.is_null() ? json() : o["object"]}, {"type", o.is_null() ? json() : o["type"]}, {"operation", cb->operation}};
      std::visit(
          [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Ref<Object>>) {
              Object* x = a.Get();
              if (auto* so = dynamic_cast<SceneObject*>(x)) r["argument"] = so->path();
              else if (auto* da = dynamic_cast<DataAsset*>(x)) r["argument"] = da->name();
              else r["argument"] = nullptr;
            } else if constexpr (!std::is_same_v<A, std::monostate>) {
              r["argument"] = a;
            }
          },
          cb->argument);
      return r;
    }
  }
  return json();
}
}  // namespace

std::string FieldToJson(Component& component, std::string_view field) {
  const TypeInfo* info = TypeRegistry::Global().TypeOf(component);
  if (!info) throw ArgumentException(std::string("Component type '") + component.TypeName() + "' is not registered");
  if (field == "enabled") return json(component.enabled()).dump();
  const FieldInfo* f = info->FindField(field);
  if (!f) throw ArgumentException(info->name + " has no field '" + std::string(field) + "'");
  return ValueToJson(*f->type, f->access(info->self(&component))).dump();
}

void SetFieldFromJson(Component& component, std::string_view field, std::string_view jsonText, Resources& resources,
                      const std::string& source) {
  const TypeInfo* info = TypeRegistry::Global().TypeOf(component);
  if (!info) throw ArgumentException(std::string("Component type '") + component.TypeName() + "' is not registered");
  const FieldInfo* f = field == "enabled" ? nullptr : info->FindField(field);
  if (!f && field != "enabled") throw ArgumentException(info->name + " has no field '" + std::string(field) + "'");
  Loader loader(source, &resources);
  for (Scene* s : World::Current().loadedScenes())
    for (auto& r : s->roots()) loader.roots.push_back(r.get());
  json v;
  std::string path = component.sceneObject().path(), fp = info->name + "." + std::string(field);
  if (loader.Parse(jsonText, v)) {
    if (!f) {
      if (v.is_boolean())
        component.SetEnabled(v.get<bool>());
      else
        loader.Problem(path, fp, "expected a bool, got " + Describe(v));
    } else {
      loader.ReadValue(*f->type, f->access(info->self(&component)), v, path, fp);
      loader.Resolve();
    }
  }
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
}

std::string ObjectStateJson(const SceneObject& object) {
  const Transform& t = object.transform();
  Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
  json o = {{"object", object.path()},
            {"active", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"position", Floats(&p.x, 3)},
            {"rotation", Floats(&e.x, 3)},
            {"scale", Floats(&s.x, 3)}};
  return o.dump();
}

}  // namespace fs
