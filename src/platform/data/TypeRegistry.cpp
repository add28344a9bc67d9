/*
 * Holds the descriptions of registered types and calls their operations by name. One process-wide
 * registry owns the accepted descriptions by name, and a second index by C++ type points at the
 * same objects, so both must change together. A persistent callback resolves its target, picks an
 * argument and hands over to the registry, which goes from the component's TypeName() to its
 * description, then to the operation and its stored wrapper.
 */
#include "platform/data/TypeRegistry.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/data/PersistentCallback.h"

namespace fs {

// The phrases carry their own article because they complete a sentence, as in "Operation 'Init'
// takes an integer".
const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "a bool";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: return "an enum member name or number";
    case FieldKind::Vector2: return "a 2-vector [x, y]";
    case FieldKind::Vector3: return "a 3-vector [x, y, z]";
    case FieldKind::Vector4: return "a 4-vector [x, y, z, w]";
    case FieldKind::Color: return "a colour \"#RRGGBB[AA]\" or [r, g, b, a]";
    case FieldKind::Rotation: return "a rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    case FieldKind::List: return "a list";
    case FieldKind::Array: return "an array";
    case FieldKind::Record: return "a record (JSON object)";
    case FieldKind::ObjectRef: return "an object path";
    case FieldKind::ComponentRef: return "a component reference";
    case FieldKind::AssetRef: return "an asset name";
    case FieldKind::Callback: return "a callback {target, type, operation[, argument]}";
    case FieldKind::Curve: return "a curve: a list of keys or a curve asset name";
  }
  return "a value";
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The first match wins if a name was added twice. The pointer leads into the vector, so adding
  // another field may invalidate it.
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const OperationInfo& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

const std::string* EnumInfo::NameOf(int64_t value) const {
  // When two members share a value, the one declared first names it: with {"A", 1}, {"B", 1} the
  // value 1 reads back as "A".
  for (auto& [n, v] : members)
    if (v == value) return &n;
  return nullptr;
}

std::optional<int64_t> EnumInfo::ValueOf(std::string_view member) const {
  for (auto& [n, v] : members)
    if (n == member) return v;
  return std::nullopt;
}

TypeRegistry& TypeRegistry::Global() {
  // Built on the first call, so registrations made by static initialisers in other source files
  // work whatever order those run in.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index cpp) const {
  auto it = _byType.find(cpp);
  return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index cpp) const {
  auto it = _enums.find(cpp);
  return it == _enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : _byName) out.push_back(t.get());
  // Hash map order is unspecified; sorting by name makes the listing repeatable.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

bool TypeRegistry::IsAmbiguous(std::string_view name) const {
  return std::find(_ambiguous.begin(), _ambiguous.end(), name) != _ambiguous.end();
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  auto& slot = _byName[raw->name];
  // An empty slot means the name is new. A different C++ type already there keeps the name, and
  // the newcomer is parked in _rejected so that the returned reference stays valid while its
  // builder fills it in.
  if (slot && slot->cpp != raw->cpp) {
    if (!IsAmbiguous(raw->name)) _ambiguous.push_back(raw->name);
    _rejected.push_back(std::move(owned));
    return *raw;
  }
  if (slot) _byType.erase(slot->cpp);
  // On a repeat registration this destroys the earlier TypeInfo, so pointers to it must not be
  // kept.
  slot = std::move(owned);
  _byType[raw->cpp] = raw;
  return *raw;
}

void TypeRegistry::AddEnum(std::type_index cpp, EnumInfo info) { _enums[cpp] = std::move(info); }

bool TypeRegistry::Invoke(Component& target, std::string_view operation, const CallArgument& argument) const {
  const TypeInfo* type = TypeOf(target);
  if (!type) return false;
  const OperationInfo* op = type->FindOperation(operation);
  if (!op) return false;
  // The wrapper casts its void* straight to the registered type, so self() must first adjust the
  // address. A mismatched argument throws from here instead of returning false.
  op->call(type->self(&target), argument);
  return true;
}

namespace detail {
void ThrowArgumentMismatch(const std::string& operation, const FieldType& expected) {
  throw ArgumentException("Operation '" + operation + "' takes " + FieldKindName(expected.kind));
}
}  // namespace detail

bool PersistentCallback::Invoke(const CallArgument& value) const {
  Component* c = target.Get();
  if (!c) return false;
  // A configured argument beats the caller's: with 5 configured and 2 passed in, the operation
  // gets 5.
  const CallArgument& arg = std::holds_alternative<std::monostate>(argument) ? value : argument;
  if (!TypeRegistry::Global().Invoke(*c, operation, arg)) {
    Debug::LogError("Callback: " + std::string(c->TypeName()) + " on '" + c->sceneObject().path() +
                    "' has no operation '" + operation + "'");
    return false;
  }
  return true;
}

}  // namespace fs
