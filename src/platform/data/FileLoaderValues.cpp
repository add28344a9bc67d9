// Field values of scene, template and data files, and the references among them.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/data/FileLoader.h"
#include "platform/data/JsonReader.h"
#include "platform/data/PersistentCallback.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
using json = nlohmann::ordered_json;

// Nested names build up step by step: prefix "waves[2]" and name "count" give "waves[2].count".
std::string FieldPath(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "." + name;
}

// Object paths within one file: the first segment names a top-level object, the rest children.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // When a matching root lacks the child, the search goes on to the next root of the same name.
  // For "Arm/Hand/Tip", first is "Arm" and Transform::Find gets "Hand/Tip".
  for (SceneObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    Transform* t = r->transform().Find(path.substr(slash + 1));
    if (t) return &t->sceneObject();
  }
  return nullptr;
}

// The parser keeps non-negative integers as unsigned, so 9223372036854775808 is an integer to it
// but would turn negative in get<int64_t>(). 3.0 is a float to it and is refused.
bool IsInt64(const json& v) {
  return v.is_number_integer() &&
         !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
}
// Compares as double, before a caller narrows to float: 1e39 is a valid JSON number but beyond a
// float.
bool IsFloat(const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max(); }

// Reads an array of exactly n numbers, or of alt numbers when alt is not 0; out needs room for the
// longer one. When a later entry is no float, the entries before it have already been written.
bool Floats(const json& v, size_t n, float* out, size_t alt = 0) {
  if (!v.is_array() || (v.size() != n && (alt == 0 || v.size() != alt))) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!IsFloat(v[i])) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// Does not check the range. The signed temporaries serve unsigned fields too, because the bits are
// the same: 200 in one byte becomes int8_t -56, which a uint8_t reads as 200.
void WriteInt(void* p, int bytes, int64_t v) {
  switch (bytes) {
    case 1: { int8_t x = static_cast<int8_t>(v); std::memcpy(p, &x, 1); break; }
    case 2: { int16_t x = static_cast<int16_t>(v); std::memcpy(p, &x, 2); break; }
    case 4: { int32_t x = static_cast<int32_t>(v); std::memcpy(p, &x, 4); break; }
    default: std::memcpy(p, &v, 8); break;
  }
}

// One byte gives -128 to 127 signed and 0 to 255 unsigned. Eight bytes are settled first, since
// shifting an int64_t by 64 would be undefined; there only the sign can rule a value out.
bool FitsInt(int bytes, bool isSigned, int64_t v) {
  if (bytes >= 8) return isSigned || v >= 0;
  int64_t lo = isSigned ? -(int64_t{1} << (bytes * 8 - 1)) : 0;
  int64_t hi = isSigned ? (int64_t{1} << (bytes * 8 - 1)) - 1 : (int64_t{1} << (bytes * 8)) - 1;
  return v >= lo && v <= hi;
}

}  // namespace

// Fields without a key in j keep the value they had. An unknown or bad field is reported and the
// rest are still read, so one load can list several problems.
void FileLoader::ReadRecord(const TypeInfo& info, void* self, const json& j, const std::string& object, const std::string& prefix) {
  if (!j.is_object()) {
    Problem(object, prefix, "expected the fields of " + info.name + " as a JSON object, got " + DescribeJson(j));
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

bool FileLoader::WrongKind(const FieldType& t, const json& v, const std::string& object, const std::string& field) {
  Problem(object, field, std::string("expected ") + FieldKindName(t.kind) + ", got " + DescribeJson(v));
  return false;
}

// Converts one JSON value to the kind of t and stores it at p, calling itself for list entries
// and, through ReadRecord, for record fields. p must point to a live object of the type t
// describes. True means stored or, for references and curve names, queued in _pending; a queued
// name can still fail in Resolve.
bool FileLoader::ReadValue(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field) {
  switch (t.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return WrongKind(t, v, object, field);
      *static_cast<bool*>(p) = v.get<bool>();
      return true;
    case FieldKind::Int: {
      if (!IsInt64(v)) return WrongKind(t, v, object, field);
      int64_t x = v.get<int64_t>();
      if (!FitsInt(t.bytes, t.isSigned, x)) {
        Problem(object, field, "integer " + DescribeJson(v) + " is out of range");
        return false;
      }
      WriteInt(p, t.bytes, x);
      return true;
    }
    case FieldKind::Float:
      if (!v.is_number()) return WrongKind(t, v, object, field);
      // A JSON number is already held as a double, so only a 4-byte field can overflow here.
      if (t.bytes == 4 && std::fabs(v.get<double>()) > std::numeric_limits<float>::max()) {
        Problem(object, field, "number " + DescribeJson(v) + " is out of range");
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
          Problem(object, field, "unknown member " + DescribeJson(v) + "; one of: " + names);
          return false;
        }
      } else if (v.is_number_integer()) {
        // The number has to be one that NameOf knows. IsInt64 comes first to keep get<int64_t>()
        // from wrapping.
        if (!IsInt64(v) || !e->NameOf(v.get<int64_t>())) {
          Problem(object, field, "no enum member has the value " + DescribeJson(v));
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
      // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque color. The buffer also keeps the field
      // unchanged when an entry is bad.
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
        // Dot(q, q) is the squared length, so the limit is a length of 0.001; normalizing needs
        // something to divide by. [0, 0, 0, 2] gives 4 and is scaled to [0, 0, 0, 1].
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
      // The list gets its full size before any entry is read: entries may queue their own address
      // in _pending, and growing the list later could move them.
      if (t.kind == FieldKind::List) t.resize(p, v.size());
      bool ok = true;
      // ReadValue stands before "&& ok" so that entries after a bad one are still read and
      // reported.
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
      // ReadRecord returns nothing, so the count of problems tells whether this record and what is
      // nested in it could be read.
      size_t before = problems.size();
      ReadRecord(*info, p, v, object, field);
      return problems.size() == before;
    }
    case FieldKind::ObjectRef:
      if (v.is_null()) return static_cast<RefBase*>(p)->Reset(), true;
      if (!v.is_string()) return WrongKind(t, v, object, field);
      // Only the path is noted here. p and &t are kept as raw pointers, so the field must stay
      // where it is, and t must live, until Resolve has run.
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
      // A field of type Component does not narrow the choice, so a path alone would not say which
      // component is meant.
      if (type.empty() && std::strcmp(t.targetName, "Component") == 0) {
        Problem(object, field, "a reference to any component needs {\"object\": path, \"type\": name}");
        return false;
      }
      if (!type.empty() && TypeRegistry::Global().IsAmbiguous(type)) {
        Problem(object, field, "two registered types share the name '" + type + "'");
        return false;
      }
      // Transform passes without a registry entry; Resolve can match it by its TypeName().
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

// A string names a curve asset and is queued; an array holds the keys themselves. The keys gather
// in a local vector and reach p only after the last one passes, so a bad key leaves the old curve
// in place.
bool FileLoader::ReadCurve(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field) {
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
    // f starts at zero for each key, so the short form [0.5, 2] gives time 0.5, value 2 and both
    // tangents 0.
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
        if (!IsFloat(*it)) ok = false;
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
    // Times must strictly increase: after a key at 1, another at 1 or 0.5 is refused.
    if (!keys.empty() && key.time <= keys.back().time) {
      Problem(object, field + "[" + std::to_string(i) + "]", "key times must increase");
      return false;
    }
    keys.push_back(key);
  }
  *static_cast<AnimationCurve*>(p) = AnimationCurve(std::move(keys));
  return true;
}

// The registry settles here whether the component type and its operation exist and which kind of
// argument fits; the target itself is found in Resolve. cb must stay in place until then, because
// its target and possibly its argument are queued by address.
bool FileLoader::ReadCallback(const FieldType& t, PersistentCallback& cb, const json& v, const std::string& object,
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
  // The type name goes along to narrow the general Ref<Component>: Resolve then accepts that type
  // or one derived from it.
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
      if (!IsInt64(*arg)) return WrongKind(at, *arg, object, af);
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
      // The variant must hold a Ref<Object> before std::get can give its address, and must keep it
      // until Resolve writes there. Since at is queued as the type, Resolve checks the target
      // against the declared argument type, not against Object.
      cb.argument = Ref<Object>();
      return ReadValue(at, &std::get<Ref<Object>>(cb.argument), *arg, object, af);
    }
    default:
      Problem(object, af, std::string("arguments of ") + FieldKindName(at.kind) + " are not supported");
      return false;
  }
}

// Searches batch, then failedAssets, then _res. A name whose file is listed as failed stops before
// _res, so an asset of that name there does not stand in for it. missing is written only when the
// result is null.
DataAsset* FileLoader::FindAsset(const std::string& name, std::string& missing) {
  if (batch)
    for (auto& a : *batch)
      if (a->name() == name) return a.get();
  std::string failedFile;
  if (failedAssets)
    if (auto it = failedAssets->find(name); it != failedAssets->end()) failedFile = it->second;
  if (failedFile.empty() && _res) {
    if (DataAsset* a = _res->Asset(name)) return a;
    if (const FailedDataFile* f = _res->FailedDataFileOf(name)) {
      Merge(f->problems);  // the cause, next to its effect
      failedFile = f->file;
    }
  }
  missing = failedFile.empty() ? "unknown asset '" + name + "'"
                               : "asset '" + name + "' is in " + failedFile + ", which failed to load";
  return nullptr;
}

// Second pass: looks up the queued names and writes the targets to their slots. Call it once roots
// and batch are filled and before any slot moves or dies. A name that fails is reported, its slot
// stays unchanged and the loop goes on. Nothing in the loop may add to _pending, as that could
// invalidate the iteration.
void FileLoader::Resolve() {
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
            // If Collider is registered, its name also finds a BoxCollider derived from it,
            // through isInstance.
            if (!want || !want->isInstance || !want->isInstance(c.get())) continue;
          }
          // The component must suit the field's type as well; the first in the object's order to
          // pass both tests wins.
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
        std::string missing;
        DataAsset* a = FindAsset(p.path, missing);
        if (!a)
          Problem(p.object, p.field, missing);
        else if (!p.type->accepts(a))
          Problem(p.object, p.field, "asset '" + p.path + "' is a " + a->TypeName() + ", not a " + p.type->targetName);
        else
          *static_cast<RefBase*>(p.slot) = RefBase(a);
        break;
      }
      case Pending::Curve: {
        std::string missing;
        DataAsset* a = FindAsset(p.path, missing);
        // The cast gives null both for a missing asset and for one of another class; a itself then
        // picks the message.
        auto* c = dynamic_cast<CurveAsset*>(a);
        if (!c)
          Problem(p.object, p.field, a ? "'" + p.path + "' is a " + a->TypeName() + ", not a curve asset" : missing);
        else
          *static_cast<AnimationCurve*>(p.slot) = c->curve;
        break;
      }
    }
  }
  // Slots are raw addresses, so a later call must not meet entries from this one.
  _pending.clear();
}

}  // namespace fs
