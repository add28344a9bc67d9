// Reading scene, template and scene-list files, and setting one field from JSON; the reader itself
// is FileLoader, data files are DataFiles.cpp, the JSON form of fields FieldJson.cpp.
#include "platform/data/SceneFile.h"

#include "platform/core/Errors.h"
#include "platform/core/World.h"
#include "platform/data/FileLoader.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

using json = nlohmann::ordered_json;

// The punctuation depends on which parts are present: with no object, file "a.json", field "x" and
// message "m" give "a.json: field 'x': m"; with neither object nor field, "a.json: m".
std::string LoadProblem::ToString() const {
  std::string s = file.empty() ? "<text>" : file;
  s += ":";
  if (!object.empty()) s += " object '" + object + "'";
  if (!field.empty()) s += std::string(object.empty() ? "" : ",") + " field '" + field + "'";
  if (!object.empty() || !field.empty()) s += ":";
  return s + " " + message;
}

namespace {
// Becomes the what() text of LoadError: the first problem in full and a count of the others, so
// three problems end in " (and 2 more)". An empty list needs its own text because front() requires
// an element.
std::string Summary(const std::vector<LoadProblem>& problems) {
  if (problems.empty()) return "load failed";
  std::string s = problems.front().ToString();
  if (problems.size() > 1) s += " (and " + std::to_string(problems.size() - 1) + " more)";
  return s;
}
}  // namespace

// The base class is initialised first, so Summary reads the list before it is moved into the
// member.
LoadError::LoadError(std::vector<LoadProblem> problems) : std::runtime_error(Summary(problems)), _problems(std::move(problems)) {}

std::unique_ptr<SceneObject> LoadTemplateText(const std::string& file, std::string_view text, Resources& resources) {
  FileLoader loader(file, &resources);
  json doc;
  if (loader.Parse(text, doc)) {
    loader.BuildTop(doc, "template", nullptr, nullptr);
    // References are resolved after the whole tree is built, so they can point to objects that
    // come later in the file.
    loader.Resolve();
  }
  // Ownership is taken before the problem check, so a partly built tree is freed when the throw
  // leaves this function.
  auto root = loader.TakeDetachedRoot();
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
  // Configured values are checked only once the file has loaded without problems.
  loader.CheckConfiguredData();
  return root;
}

BuiltScene BuildSceneText(const std::string& file, std::string_view text, Scene& scene, Resources& resources) {
  FileLoader loader(file, &resources);
  BuiltScene built;
  json doc;
  if (loader.Parse(text, doc)) {
    // The loader also fills the active flags, which Activate later pairs with the roots by
    // position.
    loader.BuildTop(doc, "scene", &scene, &built._active);
    loader.Resolve();
  }
  if (!loader.problems.empty()) {
    // Nothing has run in the held-back objects: take them away without a trace.
    for (SceneObject* r : loader.roots) DestroyImmediate(r);
    throw LoadError(std::move(loader.problems));
  }
  loader.CheckConfiguredData();
  // Roots are held as references, not owned: the scene keeps the objects, and Activate skips a
  // root that has since been destroyed.
  for (SceneObject* r : loader.roots) built._roots.emplace_back(r);
  return built;
}

void BuiltScene::Activate() {
  for (size_t i = 0; i < _roots.size(); ++i)
    if (SceneObject* r = _roots[i].Get(); r && _active[i]) r->SetActive(true);
}

// Collects the problems of all entries before throwing, so one run shows everything to correct in
// the list. No resources are passed, since entries are plain text and the files they name are not
// opened here.
std::vector<SceneEntry> LoadSceneList(const std::string& file, std::string_view text) {
  FileLoader loader(file, nullptr);
  std::vector<SceneEntry> out;
  json doc;
  if (loader.Parse(text, doc)) {
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
      loader.Problem("", "scenes", "expected {\"scenes\": [{\"name\", \"file\"}, ...]}");
    } else {
      for (auto& s : doc["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() || !s["file"].is_string()) {
          loader.Problem("", "scenes", "a scene entry is {\"name\": text, \"file\": path}, not " + DescribeJson(s));
          // A malformed entry is left out, but the remaining ones are still examined.
          continue;
        }
        SceneEntry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
        // Compares with all earlier entries, and repeats are still appended: three scenes of one
        // name give one problem at the second and two at the third.
        for (auto& o : out)
          if (o.name == e.name) loader.Problem(e.name, "name", "two scenes have this name");
        out.push_back(std::move(e));
      }
      if (doc["scenes"].empty()) loader.Problem("", "scenes", "the scene list is empty: the game has no first scene");
    }
  }
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
  return out;
}

void SetFieldFromJson(Component& component, std::string_view field, std::string_view jsonText, Resources& resources,
                      const std::string& source) {
  const TypeInfo* info = TypeRegistry::Global().TypeOf(component);
  if (!info) throw ArgumentException(std::string("Component type '") + component.TypeName() + "' is not registered");
  // "enabled" is not looked up among the registered fields; a null f from here on means that
  // switch.
  const FieldInfo* f = field == "enabled" ? nullptr : info->FindField(field);
  if (!f && field != "enabled") throw ArgumentException(info->name + " has no field '" + std::string(field) + "'");
  FileLoader loader(source, &resources);
  // Gives the loader the live root objects as starting points for object paths in the value; the
  // scenes keep owning them.
  for (Scene* s : World::Current().loadedScenes())
    for (auto& r : s->roots()) loader.roots.push_back(r.get());
  json v;
  std::string path = component.sceneObject().path(), fp = info->name + "." + std::string(field);
  if (loader.Parse(jsonText, v)) {
    if (!f) {
      if (v.is_boolean())
        component.SetEnabled(v.get<bool>());
      else
        loader.Problem(path, fp, "expected a bool, got " + DescribeJson(v));
    } else {
      // Writes straight into the component's own field, so a problem thrown below does not restore
      // the old value. Resolve then fills in the references the value contains.
      loader.ReadValue(*f->type, f->access(info->self(&component)), v, path, fp);
      loader.Resolve();
    }
  }
  if (!loader.problems.empty()) throw LoadError(std::move(loader.problems));
}

}  // namespace fs
