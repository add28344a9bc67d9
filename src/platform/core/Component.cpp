/*
 * Passes a component's enable changes and routine calls on to the current World, which does the
 * work, and takes the component out of the World when it is destroyed.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace fs {

Component::~Component() {
  // Normally released by the destruction path; this keeps a stray delete from leaving dangling entries.
  if (!World::HasCurrent()) return;
  // A slot of -1 means the component is not in that per-frame list.
  if (_updateSlot >= 0 || _lateSlot >= 0 || _fixedSlot >= 0) World::Current().Unregister(*this);
  if (_routineCount > 0) World::Current().StopRoutinesOf(*this);
}

Transform& Component::transform() const { return _owner->transform(); }
const std::string& Component::name() const { return _owner->name(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is already stored, so a change made while the object is inactive is kept without
  // telling the World.
  if (!_owner || !_owner->activeInHierarchy() || _owner->isDetached() || _destroyed) return;
  if (enabled)
    World::Current().EnableComponent(*this);
  else
    World::Current().DisableComponent(*this);
}

// Reports whether the component is live now, which can differ from the enabled flag, for instance
// in an inactive object.
bool Component::isActiveAndEnabled() const { return _live; }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const { return World::Current().IsRoutineRunning(handle); }

}  // namespace fs
