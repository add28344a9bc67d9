// Copies of the tap mode's templates by name. A missing template is logged and gives nullptr, so a
// broken data file costs the one object, not the scene.
#pragma once

#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace fs {
class SceneObject;
class Transform;
}  // namespace fs

namespace fs::Rapidshot {

SceneObject* PutUp(const std::string& templateName, Vector3 position, Quaternion rotation = Quaternion::identity());
SceneObject* PutUpUnder(const std::string& templateName, Transform& parent);

}  // namespace fs::Rapidshot
