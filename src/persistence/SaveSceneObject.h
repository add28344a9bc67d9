// The in-memory saved look: one node per scene object of a built gun or soldier, mirroring the
// object tree, with the save parts its factories made; and the two kinds of save part, a material
// with its camouflage properties and a sprite.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/SavePartFactory.h"
#include "platform/core/Color.h"

namespace fs::Database {

struct SaveSceneObject {
  std::string name;
  bool isEnabled = true;
  std::vector<std::unique_ptr<ISavePart>> saveParts;  // in the order they were made
  std::vector<std::unique_ptr<SaveSceneObject>> childs;
  SaveSceneObject* parent = nullptr;

  // The names from the root node down to this one, joined with "/"; worked out on first use.
  const std::string& fullPath();

 private:
  std::string _fullPath;
  bool _hasFullPath = false;
};

struct SpriteSavePart final : ISavePart {
  std::string spriteName;
  bool isPacked = false;     // the sprite is cut from an atlas: its name differs from its texture's
  std::string texAtlasName;  // the texture's name when packed

  void Restore(SceneObject& sceneObject) const override;
};

struct PropertyAndColor {
  std::string name;
  Color color;
};
struct PropertyAndTexture {
  std::string name;
  std::string textureName;  // empty: no texture
};

struct MaterialSavePart final : ISavePart {
  static constexpr const char* COLORS[] = {"_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint", "_CamoBlueTint"};
  static constexpr const char* TEXTURES[] = {"_CamoPatternMap"};

  std::string materialName;  // without "(Instance)" and without spaces
  std::vector<PropertyAndColor> propertyAndColors;
  std::vector<PropertyAndTexture> propertyAndTextures;

  void Restore(SceneObject& sceneObject) const override;
  // The name a material is stored under.
  static std::string StoredName(const std::string& materialName);
};

// The parts of each kind, as the factories make them from a scene object.
std::unique_ptr<MaterialSavePart> CaptureMaterial(const SceneObject& sceneObject);
std::unique_ptr<SpriteSavePart> CaptureSprite(const SceneObject& sceneObject);

}  // namespace fs::Database
