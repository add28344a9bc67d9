// The reader behind scene, template and data files (private to src/platform/data): it builds
// objects and sets registered fields from a JSON document, collecting every problem instead of
// stopping at the first. References are gathered while reading and resolved once the whole tree
// exists (Resolve), so they may point forward.
//   FileLoaderObjects.cpp  objects, instances, transforms, components, overrides
//   FileLoaderValues.cpp   field values, curves, callbacks, references
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SceneFile.h"

namespace fs {

class Resources;
class Scene;
struct FieldType;
struct PersistentCallback;
struct TypeInfo;

class FileLoader {
 public:
  using json = nlohmann::ordered_json;

  FileLoader(std::string file, Resources* resources) : _file(std::move(file)), _res(resources) {}

  std::vector<LoadProblem> problems;
  std::vector<SceneObject*> roots;  // the file's top level, for path references
  // Assets being loaded together, looked up before the resources' own; and the names of assets
  // whose data files failed in this load (name -> file), for a clearer message.
  const std::vector<std::unique_ptr<DataAsset>>* batch = nullptr;
  const std::map<std::string, std::string, std::less<>>* failedAssets = nullptr;

  void Problem(const std::string& object, const std::string& field, const std::string& message);
  // Problems of another file (a template, the data files), each taken once however often it is met.
  void Merge(const std::vector<LoadProblem>& others);
  // The document of the text, or false with its problems recorded (with the line where known).
  bool Parse(std::string_view text, json& out);
  void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& object, const std::string& what);

  // ---- objects ----

  // Builds a file's top-level objects; for templates exactly one (kept until TakeDetachedRoot).
  void BuildTop(const json& doc, const char* kindKey, Scene* scene, std::vector<bool>* rootActive);
  std::unique_ptr<SceneObject> TakeDetachedRoot() { return std::move(_detachedRoot); }

  // ---- values ----

  void ReadRecord(const TypeInfo& info, void* self, const json& j, const std::string& object, const std::string& prefix);
  bool ReadValue(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field);

  // ---- references, once the whole tree exists ----

  void Resolve();

  // Components configured by this file that check their data (DataChecked): a refusal switches the
  // component off and is logged (and kept for the asset check); it does not fail the load.
  void CheckConfiguredData();

 private:
  // A reference read but not yet resolved.
  struct Pending {
    enum Kind { ObjectRef, ComponentRef, AssetRef, Curve } kind;
    void* slot;
    const FieldType* type;
    std::string path;       // object path, or asset name
    std::string component;  // component type name, for component references
    std::string object, field;
  };

  // Builds one node at `depth` (top objects: 1) under `parent`, or as a top-level object: detached
  // (templates) or in `scene`.
  SceneObject* BuildNode(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                         bool* rootActive, int depth);
  SceneObject* Create(const std::string& name, SceneObject* parent, Scene* scene);
  SceneObject* BuildInstance(const json& j, SceneObject* parent, const std::string& parentPath, Scene* scene,
                             const std::string& name, int depth);
  void ApplyTransform(const json& j, SceneObject& obj, const std::string& path);
  const TypeInfo* ComponentType(const json& j, const std::string& path, const char* where);
  void AddComponent(const json& j, SceneObject& obj, const std::string& path);
  void ApplyComponentEntry(const json& j, const TypeInfo& info, Component& c, const std::string& path);
  void ApplyOverrides(const json& j, SceneObject& instance, const std::string& path);

  bool WrongKind(const FieldType& t, const json& v, const std::string& object, const std::string& field);
  bool ReadCurve(const FieldType& t, void* p, const json& v, const std::string& object, const std::string& field);
  bool ReadCallback(const FieldType& t, PersistentCallback& cb, const json& v, const std::string& object,
                    const std::string& field);
  // The asset of that name, or nullptr with `missing` saying why ("unknown asset 'X'", or the data
  // file that would have held it).
  DataAsset* FindAsset(const std::string& name, std::string& missing);

  // Makes `scene` the active one while objects are created in it.
  struct SceneActivation {
    explicit SceneActivation(Scene& s);
    ~SceneActivation();
    Scene& previous;
  };

  std::string _file;
  Resources* _res;  // nullptr for files that name no templates or assets
  std::vector<Pending> _pending;
  std::unique_ptr<SceneObject> _detachedRoot;
  bool _rootActiveFromTemplate = false;
  std::set<std::string> _merged;
  std::vector<std::pair<Component*, std::string>> _configured;  // with the object path, for CheckConfiguredData
};

// The refusals since the last TakeRefusedData (SceneFile.h).
std::vector<LoadProblem>& RefusedData();

}  // namespace fs
