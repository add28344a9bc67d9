// The JSON form of registered fields and object state (the file format's, read back by tools and
// scenarios), and the layout of scene, template and data files as written.
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/core/Transform.h"
#include "platform/data/PersistentCallback.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

using json = nlohmann::ordered_json;

namespace {
// Declared ahead because records and values recurse into each other: RecordToJson calls this for
// each field, and a Record field calls RecordToJson.
json ValueToJson(const FieldType& t, const void* p);

// Floats read back to six decimals, so that 0.9f prints as 0.9 and -0 as 0.
json FloatJson(double v) {
  // JSON has no number for NaN or infinity, so they become null.
  if (!std::isfinite(v)) return json();
  // 0.9f widens to about 0.89999998; scaled and rounded that is 900000, which divides back to 0.9.
  double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0.0 : r;
}

// Reads n floats in a row starting at f. Callers pass the address of a struct's first member, so
// the members must lie next to each other in the order to be written.
json Floats(const float* f, size_t n) {
  json a = json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(FloatJson(f[i]));
  return a;
}

// Widens a stored integer to 64 bits. The signedness matters for the narrow widths: the byte 0xFF
// is -1 when signed and 255 when not. A width other than 1, 2 or 4 is read as 8 bytes.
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
  // The cast is there only because the accessor takes a mutable pointer; ValueToJson takes the
  // result as const and just reads it.
  for (auto& f : info.fields) o[f.name] = ValueToJson(*f.type, f.access(const_cast<void*>(self)));
  return o;
}

json ValueToJson(const FieldType& t, const void* p) {
  switch (t.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(p);
    case FieldKind::Int: return ReadInt(p, t.bytes, t.isSigned);
    // Only floats are rounded; a double keeps its full precision.
    case FieldKind::Float: return t.bytes == 8 ? json(*static_cast<const double*>(p)) : FloatJson(*static_cast<const float*>(p));
    case FieldKind::String: return *static_cast<const std::string*>(p);
    case FieldKind::Enum: {
      // A value without a registered name, or of an enum that is not registered, is written as its
      // number so that it is not lost.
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
      // The field kind is what justifies the downcast here and in the next two reference cases; an
      // empty reference is written as null.
      auto* o = static_cast<SceneObject*>(static_cast<const RefBase*>(p)->GetObject());
      return o ? json(o->path()) : json();
    }
    case FieldKind::ComponentRef: {
      auto* c = static_cast<Component*>(static_cast<const RefBase*>(p)->GetObject());
      if (!c) return json();
      // A path alone would not say which of the object's components is meant, so the type name
      // goes with it.
      return json{{"object", c->sceneObject().path()}, {"type", c->TypeName()}};
    }
    case FieldKind::AssetRef: {
      auto* a = static_cast<DataAsset*>(static_cast<const RefBase*>(p)->GetObject());
      return a ? json(a->name()) : json();
    }
    case FieldKind::Curve: {
      json a = json::array();
      // Each key becomes [time, value, in, out], read straight from the consecutive members of
      // Keyframe, so their order there is the file order. A step key (1, 2, 0, infinity) is
      // written with null as its last number.
      for (auto& k : static_cast<const AnimationCurve*>(p)->keys()) a.push_back(Floats(&k.time, 4));
      return a;
    }
    case FieldKind::Callback: {
      auto* cb = static_cast<const PersistentCallback*>(p);
      // Reuses the component reference form and splits it into target and type; without a target
      // both are null, but the operation is still written.
      json o = ValueToJson(FieldTypeOf<Ref<Component>>(), &cb->target);
      json r = {{"target", o.is_null() ? json() : o["object"]}, {"type", o.is_null() ? json() : o["type"]}, {"operation", cb->operation}};
      // No argument leaves the "argument" key out altogether, while an object argument that is
      // empty, or is neither a scene object nor a data asset, is written as null.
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
  // Answered before the field lookup, since the enabled state belongs to the component itself and
  // is not looked up among the registered fields.
  if (field == "enabled") return json(component.enabled()).dump();
  const FieldInfo* f = info->FindField(field);
  if (!f) throw ArgumentException(info->name + " has no field '" + std::string(field) + "'");
  // The replace handler substitutes invalid UTF-8 in strings; the default one would make dump
  // throw.
  return ValueToJson(*f->type, f->access(info->self(&component))).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ObjectStateJson(const SceneObject& object) {
  const Transform& t = object.transform();
  // Local copies, so that Floats has an address to read the three members from.
  Vector3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
  json o = {{"object", object.path()},
            {"active", object.activeSelf()},
            {"activeInHierarchy", object.activeInHierarchy()},
            {"position", Floats(&p.x, 3)},
            {"rotation", Floats(&e.x, 3)},
            {"scale", Floats(&s.x, 3)}};
  return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {
// Writes a value on one line with a space after each comma and colon, which a plain dump leaves
// out: {"a": [1, 2]} rather than {"a":[1,2]}. Keys go through json too, so that they are quoted
// and escaped.
std::string OneLine(const json& v) {
  std::string s;
  if (v.is_array()) {
    s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + OneLine(v[i]);
    return s + "]";
  }
  if (v.is_object()) {
    if (v.empty()) return "{}";
    s = "{";
    bool first = true;
    for (auto& [k, e] : v.items()) {
      s += (first ? "" : ", ") + OneLine(json(k)) + ": " + OneLine(e);
      first = false;
    }
    return s + "}";
  }
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// `lead` is what stands before the value on its line (indent and key), for the width.
void Layout(const json& v, size_t indent, size_t lead, std::string& out) {
  std::string line = OneLine(v);
  // Scalars and empty containers cannot be broken up and are written whole whatever their width.
  // Any other value stays whole if it fits: a lead of 10 and a line of 20 need 31 columns.
  if (!v.is_structured() || v.empty() || lead + line.size() + 1 <= kFileLineWidth) {  // + a comma
    out += line;
    return;
  }
  std::string inner(indent + 2, ' ');
  out += v.is_array() ? "[\n" : "{\n";
  bool first = true;
  if (v.is_array()) {
    for (const json& e : v) {
      out += (first ? "" : ",\n") + inner;
      Layout(e, indent + 2, inner.size(), out);
      first = false;
    }
  } else {
    for (auto& [k, e] : v.items()) {
      std::string key = OneLine(json(k)) + ": ";
      out += (first ? "" : ",\n") + inner + key;
      // The key uses up width as well: at indent 2, inner is 4 spaces and "name": with its space
      // takes 8, so the value starts with a lead of 12.
      Layout(e, indent + 2, inner.size() + key.size(), out);
      first = false;
    }
  }
  out += "\n" + std::string(indent, ' ') + (v.is_array() ? "]" : "}");
}
}  // namespace

std::string FormatFileJson(const json& doc) {
  std::string out;
  Layout(doc, 0, 0, out);
  return out + "\n";
}

}  // namespace fs
