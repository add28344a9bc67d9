// The stored form of a saved look (preference key "save_object" + the object's name): one JSON
// object per node with the members name, isEnabled, childs, spriteSaveParts, materialSaveParts in
// that order, no spaces. Save parts of other kinds are not stored.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveSceneObject.h"

namespace fs::Database {

struct SaveSceneObjectJson {
  // Deeper stored trees are refused: no built object nests that far, and reading must stay bounded.
  static constexpr int MAX_DEPTH = 64;

  std::string name;
  bool isEnabled = true;
  std::vector<SaveSceneObjectJson> childs;
  std::vector<SpriteSavePart> spriteSaveParts;
  std::vector<MaterialSavePart> materialSaveParts;

  SaveSceneObjectJson() = default;
  explicit SaveSceneObjectJson(const SaveSceneObject& node);  // sprite and material parts, in order

  // Sprite parts first, then material parts; parent links set. The second form moves the records.
  std::unique_ptr<SaveSceneObject> GetSaveSceneObject() const&;
  std::unique_ptr<SaveSceneObject> GetSaveSceneObject() &&;

  std::string ToJson() const;
  // The stored text read with every member checked: nullopt, with the reason in `error`, for text
  // that is not JSON, a member of the wrong type, a node without a name or a tree deeper than
  // MAX_DEPTH. A node needs its name and flag; absent lists are empty, absent part members empty or
  // false; unknown members are ignored.
  static std::optional<SaveSceneObjectJson> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace fs::Database
