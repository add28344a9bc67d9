// SaveAndRestore: on the root of a built gun or soldier, captures the look of its object tree
// (variants shown, materials, tints, camouflage, sprites) and stores it under "save_object" + the
// object's name; when the object is placed in a scene again it puts that look back. Recaptures on
// every state-change notice while active. A read-only saver (a preview of a slot) shows the stored
// look and never writes: it carries the slot's name, so a write would overwrite the slot.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Initializable.h"
#include "core/StateSaveManager.h"
#include "persistence/IRefreshable.h"
#include "persistence/SaveSceneObject.h"
#include "platform/core/Component.h"

namespace fs::Database {

class SaveAndRestore final : public Component, public IInitializable<>, public IRefreshable, public ISaveable {
  FS_COMPONENT(SaveAndRestore)

 public:
  SaveAndRestore() = default;
  // A copy keeps the configuration; its tree is captured or read when the copy initialises.
  SaveAndRestore(const SaveAndRestore& o) : Component(o), ignoreNames(o.ignoreNames), _readOnly(o._readOnly) {}

  // Subtrees under these names are neither captured nor restored.
  std::vector<std::string> ignoreNames;

  bool Initialized() const override { return _initialized; }
  // Restores the stored look, or takes the shown one as the current tree (nothing is written).
  void Init() override;
  // Recaptures the whole tree and writes it.
  void Save() override;
  // Reads the stored tree again and re-applies it.
  void Refresh() override { Refresh(false); }
  // true: re-applies the tree held in memory, without reading.
  void Refresh(bool fromMemory);

  // Read-only: notices and Save() neither recapture nor write; Init and Refresh still read.
  bool ReadOnly() const { return _readOnly; }
  void SetReadOnly(bool readOnly) { _readOnly = readOnly; }

  SaveSceneObject* saveSceneObject() const { return _saveSceneObject.get(); }
  // The node captured for the object at this path ("Gun_0_0/Stock"); nullptr when none.
  SaveSceneObject* NodeAt(const std::string& fullPath) const;

  // The capture of one subtree with these factories; nullptr when its name is ignored (any case).
  static std::unique_ptr<SaveSceneObject> ToSave(const SceneObject& object, SaveSceneObject* parent,
                                                 const std::vector<std::string>& ignore,
                                                 const std::vector<SavePartFactory*>& factories, int depth = 0);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStateChanged(const StateSaveManager::Objects& objects, const StateSaveManager::Factories& factories);
  void SetSaveSceneObject(std::unique_ptr<SaveSceneObject> root);
  std::unique_ptr<SaveSceneObject> CaptureAll() const;
  // The stored tree; nullptr when nothing usable is stored (a damaged value is logged, not touched).
  std::unique_ptr<SaveSceneObject> ReadStored() const;
  bool Ignored(const std::string& name) const;  // on restore: exact names
  void Restore(const SaveSceneObject& node, SceneObject& target);
  void RestoreTree();
  void Write();

  std::unique_ptr<SaveSceneObject> _saveSceneObject;
  std::map<std::string, SaveSceneObject*> _pathVSaveDictionary;
  bool _initialized = false;
  bool _readOnly = false;
};

}  // namespace fs::Database
