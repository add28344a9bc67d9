/*
 * Holds one static reference to the component that supplies health bars; a destroyed or
 * non-implementing one reads as none, and clearing ignores a component that is no longer the
 * current one.
 */
#include "range/targets/HealthBar.h"

#include "platform/core/Component.h"

namespace fs::GamePlay {
namespace {
Ref<Component>& CurrentManager() {
  static Ref<Component> current;
  return current;
}
}  // namespace

IHealthBarManager* IHealthBarManager::Current() { return dynamic_cast<IHealthBarManager*>(CurrentManager().Get()); }

void IHealthBarManager::SetCurrent(Component* manager) { CurrentManager() = Ref<Component>(manager); }

void IHealthBarManager::ClearCurrent(Component* manager) {
  if (CurrentManager().Get() == manager) CurrentManager() = Ref<Component>();
}

}  // namespace fs::GamePlay
