/*
 * Turns a live object tree into a tree of saved nodes, keeps that tree in memory with an index by
 * path, and moves it to and from JSON text in the preferences. Init or Refresh has to supply the
 * first tree; until then state changes write nothing. After that a change notice either recaptures
 * everything or updates the nodes of the named objects, and the whole tree is written again.
 * Restoring walks the saved nodes and matches them to live children by name and order.
 */
#include "persistence/SaveAndRestore.h"

#include <algorithm>
#include <cctype>

#include "economy/ResourceManager.h"
#include "persistence/PrefManagerSim.h"
#include "persistence/SaveSceneObjectJson.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs::Database {
namespace {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The k-th child of `parent` named `name`, so that same-named siblings keep their own looks.
SceneObject* NthChildNamed(const SceneObject& parent, const std::string& name, size_t k) {
  // The counter drops only on a name match, since the name is tested first. With children Rail,
  // Stock, Rail and k = 1, the first Rail takes k to 0 and the second is returned.
  for (const auto& child : parent.children())
    if (child->name() == name && k-- == 0) return child.get();
  return nullptr;
}

}  // namespace

std::unique_ptr<SaveSceneObject> SaveAndRestore::ToSave(const SceneObject& object, SaveSceneObject* parent,
                                                        const std::vector<std::string>& ignore,
                                                        const std::vector<SavePartFactory*>& factories, int depth) {
  // An ignored object returns before its children are visited, so its whole subtree is missing
  // from the capture.
  for (const auto& name : ignore)
    if (EqualsIgnoreCase(name, object.name())) return nullptr;
  // What is stored must read back: a deeper subtree is left out.
  if (depth > SaveSceneObjectJson::MAX_DEPTH) {
    // The root has depth 0, so a node at exactly MAX_DEPTH is still kept. The JSON reader applies
    // the same limit.
    Debug::LogWarning("The look of '" + object.path() + "' nests too deep to be saved");
    return nullptr;
  }
  auto node = std::make_unique<SaveSceneObject>();
  node->parent = parent;
  node->name = object.name();
  node->isEnabled = object.activeSelf();
  // A factory that finds nothing of its kind returns nullptr and adds no part.
  for (const SavePartFactory* factory : factories)
    if (auto part = factory->Create(object)) node->saveParts.push_back(std::move(part));
  for (const auto& child : object.children())
    if (auto c = ToSave(*child, node.get(), ignore, factories, depth + 1)) node->childs.push_back(std::move(c));
  return node;
}

void SaveAndRestore::SetSaveSceneObject(std::unique_ptr<SaveSceneObject> root) {
  // The index holds bare pointers into the tree, so the two are replaced together here and nowhere
  // else. Swapping the tree without clearing the index would leave pointers to freed nodes.
  _saveSceneObject = std::move(root);
  _pathVSaveDictionary.clear();
  // Depth first, parent before children; of two nodes on one path the first keeps it.
  auto fill = [this](auto& self, SaveSceneObject& node, SaveSceneObject* parent) -> void {
    // The parent has to be set before fullPath() is asked for, because the path is built through
    // it and then kept.
    node.parent = parent;
    _pathVSaveDictionary.emplace(node.fullPath(), &node);
    for (auto& child : node.childs) self(self, *child, &node);
  };
  if (_saveSceneObject) fill(fill, *_saveSceneObject, nullptr);
}

SaveSceneObject* SaveAndRestore::NodeAt(const std::string& fullPath) const {
  auto it = _pathVSaveDictionary.find(fullPath);
  return it == _pathVSaveDictionary.end() ? nullptr : it->second;
}

std::unique_ptr<SaveSceneObject> SaveAndRestore::CaptureAll() const {
  return ToSave(sceneObject(), nullptr, ignoreNames, ResourceManager::savePartFactories());
}

std::unique_ptr<SaveSceneObject> SaveAndRestore::ReadStored() const {
  auto text = PrefManagerSim::GetSaveSceneObject(sceneObject().name());
  // Nothing stored is the normal first run, so it is not logged; a text that fails to parse is.
  if (!text) return nullptr;
  std::string error;
  auto stored = SaveSceneObjectJson::FromJson(*text, &error);
  if (!stored) {
    Debug::LogError("The saved look of '" + sceneObject().name() + "' cannot be read (" + error +
                    "); it is shown as built until the next save");
    return nullptr;
  }
  return std::move(*stored).GetSaveSceneObject();
}

void SaveAndRestore::Init() {
  if (_initialized) return;
  if (!ResourceManager::Instance()) {
    // A model shown outside the game (a bench, a test) keeps its built look, and nothing is written
    // without the save-part factories: a look saved without them would lose its materials.
    Debug::LogWarning("'" + sceneObject().name() + "' keeps its built look: saved looks need the resource manager");
    _initialized = true;
    return;
  }
  // With nothing usable stored, the look on show becomes the tree in memory, which gives later
  // notices nodes to update.
  if (auto stored = ReadStored()) {
    SetSaveSceneObject(std::move(stored));
    RestoreTree();
  } else {
    SetSaveSceneObject(CaptureAll());
  }
  _initialized = true;
}

// Two empty lists mean a recapture of everything. Going through the notice handler keeps its
// guards: a read-only saver, or one with no tree yet, writes nothing.
void SaveAndRestore::Save() { OnStateChanged({}, {}); }

void SaveAndRestore::Refresh(bool fromMemory) {
  // A failed read leaves the tree in memory as it was, and that one is applied again.
  if (!fromMemory)
    if (auto stored = ReadStored()) SetSaveSceneObject(std::move(stored));
  // Reached with no tree when Refresh comes before a successful Init; the current look is then
  // captured, so there is something to apply.
  if (!_saveSceneObject) SetSaveSceneObject(CaptureAll());
  RestoreTree();
}

bool SaveAndRestore::Ignored(const std::string& name) const {
  return std::find(ignoreNames.begin(), ignoreNames.end(), name) != ignoreNames.end();
}

// The k-th saved child of a name goes onto the k-th child object of that name.
void SaveAndRestore::Restore(const SaveSceneObject& node, SceneObject& target) {
  target.SetActive(node.isEnabled);
  for (const auto& part : node.saveParts) part->Restore(target);
  std::map<std::string, size_t, std::less<>> seen;
  for (const auto& child : node.childs) {
    // Skipped before counting and without a lookup, so the live object of that name and everything
    // below it stay as they are.
    if (Ignored(child->name)) continue;
    // The count is per name: saved children Rail, Stock, Rail get k = 0, 0, 1. A saved child with
    // no live counterpart is passed over.
    size_t k = seen[child->name]++;
    if (SceneObject* object = NthChildNamed(target, child->name, k)) Restore(*child, *object);
  }
}

void SaveAndRestore::RestoreTree() {
  // The root goes onto this object whatever its stored name.
  if (_saveSceneObject && !Ignored(_saveSceneObject->name)) Restore(*_saveSceneObject, sceneObject());
}

void SaveAndRestore::OnStateChanged(const StateSaveManager::Objects& objects, const StateSaveManager::Factories& factories) {
  if (_readOnly) return;
  if (!_saveSceneObject) return;  // never set up: no look was read, so none is written
  if (objects.empty()) {
    SetSaveSceneObject(CaptureAll());
  } else {
    // No factories named: all configured ones.
    std::vector<SavePartFactory*> use(factories.begin(), factories.end());
    if (use.empty()) use = ResourceManager::savePartFactories();
    for (SceneObject* object : objects) {
      // Paths start at the root's name, so an object that was not captured in this tree finds no
      // node and is left out.
      SaveSceneObject* node = object ? NodeAt(object->path()) : nullptr;
      if (!node) continue;
      node->isEnabled = object->activeSelf();
      for (SavePartFactory* factory : use) {
        if (!factory) continue;
        // Four outcomes follow: a new part replaces the old one in its place, is appended if there
        // was none, removes the old one when the object no longer has that state, or nothing
        // happens when neither exists. Without the removal, a later restore would bring back state
        // the object has lost.
        auto made = factory->Create(*object);
        auto old = std::find_if(node->saveParts.begin(), node->saveParts.end(),
                                [&](const auto& p) { return std::type_index(typeid(*p)) == factory->saveType(); });
        if (made && old != node->saveParts.end())
          *old = std::move(made);
        else if (made)
          node->saveParts.push_back(std::move(made));
        else if (old != node->saveParts.end())
          node->saveParts.erase(old);
      }
    }
  }
  Write();
}

void SaveAndRestore::Write() {
  // The key uses the object's current name, the same one ReadStored looks up, so renaming the
  // object between the two points them at different entries.
  if (_saveSceneObject && !_readOnly) PrefManagerSim::SaveTheObject(sceneObject().name(), SaveSceneObjectJson(*_saveSceneObject).ToJson());
}

// Add and Remove must name the same object and method, so that a disabled saver stops hearing
// notices.
void SaveAndRestore::OnEnable() { StateSaveManager::StateChanged.Add(this, &SaveAndRestore::OnStateChanged); }
void SaveAndRestore::OnDisable() { StateSaveManager::StateChanged.Remove(this, &SaveAndRestore::OnStateChanged); }

FS_REGISTER_COMPONENT(SaveAndRestore) {
  type.Field("ignoreNames", &SaveAndRestore::ignoreNames);
  // Refresh is overloaded, so the cast picks the version taking a bool.
  type.Operation("Init", &SaveAndRestore::Init)
      .Operation("Save", &SaveAndRestore::Save)
      .Operation("Refresh", static_cast<void (SaveAndRestore::*)(bool)>(&SaveAndRestore::Refresh));
}

}  // namespace fs::Database
