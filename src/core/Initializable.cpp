/*
 * Resolves component handles to the initialisation interface and runs them strictly in sequence.
 * The list is held by reference across frames, so it must outlive the routine.
 */
#include "core/Initializable.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace fs {
namespace {
IInitializable<>* AsInitializable(const Ref<Component>& entry) {
  Component* c = entry.Get();
  // An empty or destroyed handle gives null, while a live component of the wrong type throws.
  if (!c) return nullptr;
  auto* init = dynamic_cast<IInitializable<>*>(c);
  if (!init) throw InvalidCastException(std::string("Component ") + c->TypeName() + " on '" + c->name() + "' is not initializable");
  return init;
}
}  // namespace

std::vector<IInitializable<>*> AsInitializables(const std::vector<Ref<Component>>& entries) {
  std::vector<IInitializable<>*> out;
  for (auto& e : entries)
    if (auto* i = AsInitializable(e)) out.push_back(i);
  return out;
}

Routine InitializeInOrder(const std::vector<Ref<Component>>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    Ref<Component> entry = entries[i];
    IInitializable<>* init = AsInitializable(entry);
    if (!init) {  // a destroyed entry never reports ready
      while (true) co_await NextFrame{};
    }
    init->Init();
    // Re-read through the handle: the entry may be destroyed while we wait.
    while (!(entry.Get() && init->Initialized())) co_await NextFrame{};
  }
}

}  // namespace fs
