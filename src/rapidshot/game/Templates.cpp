/*
 * Looks a template up by name and instantiates a copy of it, either at a given position or under a
 * parent. Both functions share one lookup, which logs a failure, so callers only need to test for
 * null.
 */
#include "rapidshot/game/Templates.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"

namespace fs::Rapidshot {
namespace {

const SceneObject* Find(const std::string& name) {
  // Having no current resources is handled like an unknown name.
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(name) : nullptr;
  if (!tmpl) Debug::LogError("Rapidshot: the template '" + name + "' does not exist");
  return tmpl;
}

}  // namespace

SceneObject* PutUp(const std::string& templateName, Vector3 position, Quaternion rotation) {
  const SceneObject* tmpl = Find(templateName);
  return tmpl ? &Instantiate(*tmpl, position, rotation) : nullptr;
}

SceneObject* PutUpUnder(const std::string& templateName, Transform& parent) {
  const SceneObject* tmpl = Find(templateName);
  return tmpl ? &Instantiate(*tmpl, &parent) : nullptr;
}

}  // namespace fs::Rapidshot
