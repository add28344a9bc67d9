// The configured save-part factories: a mesh renderer's material with its camouflage tints and
// pattern, and a sprite renderer's sprite.
#pragma once

#include "persistence/SaveSceneObject.h"

namespace fs::Database {

class CamoSavePartFactory final : public SavePartFactory {
  FS_DATA_ASSET(CamoSavePartFactory)

 public:
  std::type_index saveType() const override { return typeid(MaterialSavePart); }
  std::unique_ptr<ISavePart> Create(const SceneObject& sceneObject) const override { return CaptureMaterial(sceneObject); }
};

class SpriteSavePartFactory final : public SavePartFactory {
  FS_DATA_ASSET(SpriteSavePartFactory)

 public:
  std::type_index saveType() const override { return typeid(SpriteSavePart); }
  std::unique_ptr<ISavePart> Create(const SceneObject& sceneObject) const override { return CaptureSprite(sceneObject); }
};

}  // namespace fs::Database
