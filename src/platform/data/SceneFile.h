// Scene, template and data asset files (JSON; the format is in docs/data-format.md). A load either
// succeeds whole or fails with every problem found, each naming the file, the object path and the field;
// a failed load leaves nothing behind.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/DataAsset.h"

namespace fs {

class Resources;
class Scene;

// Objects nest at most this many levels in a built tree (a top object is level 1), templates
// placed inside included; deeper trees are refused before they could exhaust the stack.
inline constexpr int kMaxObjectDepth = 100;

struct LoadProblem {
  std::string file, object, field, message;
  // "file: object 'A/B', field 'x': message" (parts that are empty are left out)
  std::string ToString() const;
};

class LoadError : public std::runtime_error {
 public:
  explicit LoadError(std::vector<LoadProblem> problems);
  const std::vector<LoadProblem>& problems() const { return _problems; }

 private:
  std::vector<LoadProblem> _problems;
};

// Configured values that a DataChecked component refused since the last call, in the order found.
// Each was also logged as an error; its component was switched off and the rest of its file loaded.
std::vector<LoadProblem> TakeRefusedData();

// A template file as a detached tree (nothing in it runs until it is instantiated).
std::unique_ptr<SceneObject> LoadTemplateText(const std::string& file, std::string_view text, Resources& resources);

// A scene file's objects built into `scene` (a loaded scene of the current world), held inactive:
// nothing has run yet. Activate() switches on the roots that are active in the file, in file order,
// which runs their creation calls as for a newly loaded scene.
class BuiltScene {
 public:
  void Activate();
  const std::vector<Ref<SceneObject>>& roots() const { return _roots; }

 private:
  friend BuiltScene BuildSceneText(const std::string&, std::string_view, Scene&, Resources&);
  std::vector<Ref<SceneObject>> _roots;
  std::vector<bool> _active;
};
BuiltScene BuildSceneText(const std::string& file, std::string_view text, Scene& scene, Resources& resources);

// The assets of a set of data files (file, text); references to other assets resolve within the set
// first, then through `resources`. A file with any problem gives none of its assets (and a file
// referring to one of those fails too); the other files load.
struct DataFileText {
  std::string file, text;
};
struct FailedDataFile {
  std::string file;
  std::vector<LoadProblem> problems;
  std::vector<std::string> assetNames;  // the assets it would have held, as far as it could be read
};
struct DataFilesLoad {
  std::vector<std::unique_ptr<DataAsset>> assets;
  std::vector<FailedDataFile> failed;  // in the order of `files`
};
DataFilesLoad LoadDataAssetFiles(const std::vector<DataFileText>& files, Resources& resources);

struct SceneEntry;
// The ordered scene list: {"scenes": [{"name": "Main", "file": "scenes/Main.json"}, ...]}.
std::vector<SceneEntry> LoadSceneList(const std::string& file, std::string_view text);

// A registered field's value as JSON text, in the file format; references read as paths or names.
// Throws ArgumentException for an unknown field.
std::string FieldToJson(Component& component, std::string_view field);
std::string ObjectStateJson(const SceneObject& object);

// A scene, template or data file's text in the layout the game's files are kept in: two-space
// indents, and every array or object whose one-line form fits in kFileLineWidth on one line, so
// that vectors, colours, curve keys and small records read at a glance. Parsing it gives `doc` back.
inline constexpr size_t kFileLineWidth = 120;
std::string FormatFileJson(const nlohmann::ordered_json& doc);
// Sets a registered field (or "enabled") from JSON in the file format; object paths start at a root of
// any loaded scene. Throws LoadError (file `source`) for a bad value, which may leave a list field
// partly written; ArgumentException for an unknown field. For tools and scenarios.
void SetFieldFromJson(Component& component, std::string_view field, std::string_view jsonText, Resources& resources,
                      const std::string& source = "set");  // {"object":path,"active":..,"position":..,...}

}  // namespace fs
