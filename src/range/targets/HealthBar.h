// The floating health bar a target with health shows, and where targets get one: the range's
// interface registers its bar source while it is enabled.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace fs {
class Component;
}

namespace fs::GamePlay {

class IHealthBar {
 public:
  virtual ~IHealthBar() = default;
  // `position` is the target's world position, `health` the fraction left (0-1).
  virtual void Init(Vector3 position, float health) = 0;
  virtual void UpdateHealth(Vector3 position, float health) = 0;
  virtual void OnDead() = 0;
};

class IHealthBarManager {
 public:
  virtual ~IHealthBarManager() = default;
  // A new bar, or none when it cannot make one.
  virtual IHealthBar* GetNewHealthBar() = 0;

  // The enabled bar source of the scene, or none; a component that implements this interface.
  static IHealthBarManager* Current();
  static void SetCurrent(Component* manager);  // nullptr (or a destroyed manager) for none
  static void ClearCurrent(Component* manager);  // only if it is the current one
};

}  // namespace fs::GamePlay
