// The type registry: every component type, configured value record and data asset type that scene
// or asset data may name registers here its name, its configured fields (member pointers) and its
// operations callable by name. The loader, the scenario runner and persistent callbacks go through it.
//
// In the component's .cpp:
//   FS_REGISTER_COMPONENT(InilizeHandler) {
//     type.Enum<InilizeHandler::InitMethod>({{"ON_CREATE", InitMethod::ON_CREATE}, ...});
//     type.Field("initTime", &InilizeHandler::initTime).Field("initializables", &InilizeHandler::initializables);
//     type.Operation("Init", &InilizeHandler::Init);
//   }
// FS_REGISTER_RECORD(Type) and FS_REGISTER_ASSET(Type) work the same way for value records and data assets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector.h"
#include "platform/data/AnimationCurve.h"
#include "platform/data/DataAsset.h"

namespace fs {

struct PersistentCallback;

enum class FieldKind {
  Bool, Int, Float, String, Enum, Vector2, Vector3, Vector4, Color, Rotation,
  List, Array, Record, ObjectRef, ComponentRef, AssetRef, Callback, Curve
};
const char* FieldKindName(FieldKind kind);

// How a value of one C++ type is stored and named in data.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::type_index cpp = typeid(void);  // enums and records are looked up by it
  int bytes = 0;                       // ints, enums and floats
  bool isSigned = true;
  // References: whether a candidate target fits, and the target type's name for messages.
  bool (*accepts)(const Object*) = nullptr;
  const char* targetName = "";
  // Lists (std::vector) and arrays (std::array).
  const FieldType* element = nullptr;
  size_t arraySize = 0;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
};

// An argument of an operation called by name (configured on a persistent callback, or passed by the caller).
using CallArgument = std::variant<std::monostate, bool, int64_t, double, std::string, Ref<Object>>;

struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void*)> access;  // self -> the member
};

struct OperationInfo {
  std::string name;
  const FieldType* argument = nullptr;  // nullptr: takes none
  std::function<void(void*, const CallArgument&)> call;  // self, argument; throws ArgumentException on a mismatch
};

enum class TypeCategory { Component, Record, Asset };

struct TypeInfo {
  std::string name;
  TypeCategory category = TypeCategory::Record;
  std::type_index cpp = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<DataAsset>()> createAsset;
  // The registered type's own address inside a component or asset (multiple inheritance safe).
  std::function<void*(Object*)> self;
  std::function<bool(const Object*)> isInstance;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> members;
  const std::string* NameOf(int64_t value) const;
  std::optional<int64_t> ValueOf(std::string_view member) const;
};

template <class T>
const FieldType& FieldTypeOf();

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index cpp) const;
  const EnumInfo* FindEnum(std::type_index cpp) const;
  // The most derived registered type of a component or asset (its TypeName()).
  const TypeInfo* TypeOf(const Component& c) const { return Find(c.TypeName()); }
  const TypeInfo* TypeOf(const DataAsset& a) const { return Find(a.TypeName()); }
  std::vector<const TypeInfo*> types() const;

  // A second registration of the same C++ type replaces the first. Another type under a taken name is
  // kept out and the name recorded as ambiguous, which data that names it then reports.
  TypeInfo& Add(TypeInfo info);
  bool IsAmbiguous(std::string_view name) const;
  std::vector<std::string> ambiguousNames() const { return _ambiguous; }
  void AddEnum(std::type_index cpp, EnumInfo info);

  // Calls an operation of a registered component by name; returns false when it has none of that name.
  bool Invoke(Component& target, std::string_view operation, const CallArgument& argument = {}) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
  std::unordered_map<std::type_index, TypeInfo*> _byType;
  std::unordered_map<std::type_index, EnumInfo> _enums;
  std::vector<std::string> _ambiguous;
  std::vector<std::unique_ptr<TypeInfo>> _rejected;  // still described by their registration, never found
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
  using element = T;
  static constexpr size_t count = N;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using target = T;
};

template <class T>
constexpr const char* TargetName() {
  if constexpr (requires { T::StaticTypeName(); })
    return T::StaticTypeName();
  else if constexpr (std::is_same_v<T, SceneObject>)
    return "SceneObject";
  else if constexpr (std::is_same_v<T, Component>)
    return "Component";
  else
    return "DataAsset";
}

template <class T>
FieldType MakeFieldType() {
  FieldType t;
  t.cpp = typeid(T);
  if constexpr (std::is_same_v<T, bool>) {
    t.kind = FieldKind::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    t.kind = FieldKind::Enum;
    t.bytes = sizeof(T);
    t.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
  } else if constexpr (std::is_integral_v<T>) {
    t.kind = FieldKind::Int;
    t.bytes = sizeof(T);
    t.isSigned = std::is_signed_v<T>;
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    t.kind = FieldKind::Float;
    t.bytes = sizeof(T);
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = FieldKind::String;
  } else if constexpr (std::is_same_v<T, Vector2>) {
    t.kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    t.kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<T, Vector4>) {
    t.kind = FieldKind::Vector4;
  } else if constexpr (std::is_same_v<T, Color>) {
    t.kind = FieldKind::Color;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    t.kind = FieldKind::Rotation;
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    t.kind = FieldKind::Curve;
  } else if constexpr (std::is_same_v<T, PersistentCallback>) {
    t.kind = FieldKind::Callback;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::target;
    if constexpr (std::is_base_of_v<SceneObject, U>)
      t.kind = FieldKind::ObjectRef;
    else if constexpr (std::is_base_of_v<Component, U>)
      t.kind = FieldKind::ComponentRef;
    else if constexpr (std::is_base_of_v<DataAsset, U>)
      t.kind = FieldKind::AssetRef;
    else
      static_assert(std::is_base_of_v<DataAsset, U>, "a reference field points at a scene object, a component or an asset");
    t.accepts = [](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; };
    t.targetName = TargetName<U>();
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::element;
    static_assert(!std::is_same_v<E, bool>, "use std::vector<int> or a record: std::vector<bool> has no element addresses");
    t.kind = FieldKind::List;
    t.element = &FieldTypeOf<E>();
    t.size = [](const void* v) { return static_cast<const T*>(v)->size(); };
    t.resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
    t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
  } else if constexpr (IsArray<T>::value) {
    t.kind = FieldKind::Array;
    t.element = &FieldTypeOf<typename IsArray<T>::element>();
    t.arraySize = IsArray<T>::count;
    t.size = [](const void*) { return IsArray<T>::count; };
    t.at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
  } else {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>, "unsupported field type");
    t.kind = FieldKind::Record;  // registered with FS_REGISTER_RECORD
  }
  return t;
}

// Reads an operation argument as the parameter type; nothing when it does not convert.
template <class A>
std::optional<A> ArgumentAs(const CallArgument& a) {
  if constexpr (std::is_same_v<A, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
  } else if constexpr (std::is_enum_v<A> || std::is_integral_v<A>) {
    if (auto* i = std::get_if<int64_t>(&a)) return static_cast<A>(*i);
  } else if constexpr (std::is_floating_point_v<A>) {
    if (auto* d = std::get_if<double>(&a)) return static_cast<A>(*d);
    if (auto* i = std::get_if<int64_t>(&a)) return static_cast<A>(*i);
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
  } else if constexpr (std::is_pointer_v<A>) {
    using U = std::remove_cv_t<std::remove_pointer_t<A>>;
    static_assert(std::is_base_of_v<Object, U>, "a pointer argument points at a scene object, a component or an asset");
    if (auto* r = std::get_if<Ref<Object>>(&a)) return dynamic_cast<A>(r->Get());  // empty reads as nullptr
    if (std::holds_alternative<std::monostate>(a)) return static_cast<A>(nullptr);
  } else {
    static_assert(std::is_same_v<A, bool>, "unsupported operation parameter type");
  }
  return std::nullopt;
}
[[noreturn]] void ThrowArgumentMismatch(const std::string& operation, const FieldType& expected);

template <class T>
std::string ShortTypeName(const char* spelled) {
  if constexpr (requires { T::StaticTypeName(); }) {
    (void)spelled;
    return T::StaticTypeName();
  } else {
    std::string_view s = spelled;
    size_t p = s.rfind("::");
    return std::string(p == std::string_view::npos ? s : s.substr(p + 2));
  }
}
}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
  static const FieldType type = detail::MakeFieldType<T>();
  return type;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    _info.fields.push_back({std::move(name), &FieldTypeOf<M>(),
                            [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }

  template <class E>
  TypeBuilder& Enum(std::initializer_list<std::pair<const char*, E>> members, const char* name = nullptr) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = name ? name : "";
    for (auto& [n, v] : members) info.members.emplace_back(n, static_cast<int64_t>(v));
    TypeRegistry::Global().AddEnum(typeid(E), std::move(info));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& Operation(std::string name, R (C::*fn)()) {
    return AddOperation(std::move(name), nullptr, [fn](void* self, const CallArgument&) { (static_cast<T*>(self)->*fn)(); });
  }
  template <class R, class C>
  TypeBuilder& Operation(std::string name, R (C::*fn)() const) {
    return AddOperation(std::move(name), nullptr, [fn](void* self, const CallArgument&) { (static_cast<T*>(self)->*fn)(); });
  }
  template <class R, class C, class A>
  TypeBuilder& Operation(std::string name, R (C::*fn)(A) const) {
    using P = std::remove_cvref_t<A>;
    std::string opName = name;
    return AddOperation(std::move(name), &FieldTypeOf<ParamStorage<P>>(), [fn, opName](void* self, const CallArgument& a) {
      auto v = detail::ArgumentAs<P>(a);
      if (!v) detail::ThrowArgumentMismatch(opName, FieldTypeOf<ParamStorage<P>>());
      (static_cast<T*>(self)->*fn)(*v);
    });
  }
  template <class R, class C, class A>
  TypeBuilder& Operation(std::string name, R (C::*fn)(A)) {
    using P = std::remove_cvref_t<A>;
    std::string opName = name;
    return AddOperation(std::move(name), &FieldTypeOf<ParamStorage<P>>(), [fn, opName](void* self, const CallArgument& a) {
      auto v = detail::ArgumentAs<P>(a);
      if (!v) detail::ThrowArgumentMismatch(opName, FieldTypeOf<ParamStorage<P>>());
      (static_cast<T*>(self)->*fn)(*v);
    });
  }

 private:
  // A pointer parameter is configured like a reference field.
  template <class P>
  using ParamStorage = std::conditional_t<std::is_pointer_v<P>, Ref<std::remove_cv_t<std::remove_pointer_t<P>>>, P>;

  template <class F>
  TypeBuilder& AddOperation(std::string name, const FieldType* arg, F call) {
    _info.operations.push_back({std::move(name), arg, std::move(call)});
    return *this;
  }
  TypeInfo& _info;
};

namespace detail {
template <class T>
bool RegisterType(TypeCategory category, const char* spelled, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = ShortTypeName<T>(spelled);
  info.category = category;
  info.cpp = typeid(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    info.createComponent = [] { return std::make_unique<T>(); };
    info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  } else if constexpr (std::is_base_of_v<DataAsset, T>) {
    info.createAsset = [] { return std::make_unique<T>(); };
    info.self = [](Object* o) -> void* { return static_cast<T*>(static_cast<DataAsset*>(o)); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  }
  TypeInfo& added = TypeRegistry::Global().Add(std::move(info));
  TypeBuilder<T> builder(added);
  describe(builder);
  return true;
}
}  // namespace detail

#define FS_REGISTRY_CONCAT2(a, b) a##b
#define FS_REGISTRY_CONCAT(a, b) FS_REGISTRY_CONCAT2(a, b)
#define FS_REGISTER_TYPE_(Type, category, id)                                                           \
  static void FS_REGISTRY_CONCAT(FsDescribe_, id)(::fs::TypeBuilder<Type>&);                             \
  [[maybe_unused]] static const bool FS_REGISTRY_CONCAT(fsRegistered_, id) =                            \
      ::fs::detail::RegisterType<Type>(category, #Type, &FS_REGISTRY_CONCAT(FsDescribe_, id));          \
  static void FS_REGISTRY_CONCAT(FsDescribe_, id)([[maybe_unused]] ::fs::TypeBuilder<Type> & type)

// Follow each with a block that describes the type through `type`.
#define FS_REGISTER_COMPONENT(Type) FS_REGISTER_TYPE_(Type, ::fs::TypeCategory::Component, __LINE__)
#define FS_REGISTER_RECORD(Type) FS_REGISTER_TYPE_(Type, ::fs::TypeCategory::Record, __LINE__)
#define FS_REGISTER_ASSET(Type) FS_REGISTER_TYPE_(Type, ::fs::TypeCategory::Asset, __LINE__)

}  // namespace fs
