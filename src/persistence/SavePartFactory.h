// The contracts of a saved look: a save part holds one kind of state of a scene object (its
// material, its sprite) and puts it back; a factory makes the parts of its kind. The resource
// manager holds the configured factories, the object-state saver uses them.
#pragma once

#include <memory>
#include <typeindex>

#include "platform/data/DataAsset.h"

namespace fs {

class SceneObject;

namespace Database {

class ISavePart {
 public:
  virtual ~ISavePart() = default;
  virtual void Restore(SceneObject& sceneObject) const = 0;
};

class ISavePartFactory {
 public:
  virtual ~ISavePartFactory() = default;
  // nullptr when the object carries nothing of this kind.
  virtual std::unique_ptr<ISavePart> Create(const SceneObject& sceneObject) const = 0;
};

// A factory configured as a data asset; saveType is the concrete part type it makes.
class SavePartFactory : public DataAsset, public ISavePartFactory {
 public:
  virtual std::type_index saveType() const = 0;
};

}  // namespace Database
}  // namespace fs
