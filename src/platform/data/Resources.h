// Resources: everything data looks up by name under one assets folder — templates
// (templates/<name>.json), data assets (every file under data/), the ordered scene list
// (scenes/build.json) — plus resources made by code (generated textures, sounds) added by name.
// Files are read on first use and kept; a scene or template file that fails to load throws LoadError
// each time it is asked for. Data files stand alone: one that fails gives none of its assets, the
// others load.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SceneFile.h"

namespace fs {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to the assets folder
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);  // becomes the current resources
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;
  static Resources& Current();
  static bool HasCurrent();

  const std::filesystem::path& root() const { return _root; }

  // The ordered scene list; build index = position. Throws LoadError for a bad, missing or empty
  // list, or a missing assets folder: the game cannot start without a first scene.
  const std::vector<SceneEntry>& scenes();
  std::optional<int> SceneIndex(std::string_view name);

  // The template tree of that name, loaded on first use; nullptr when there is none. Throws LoadError.
  const SceneObject* Template(std::string_view name);
  std::vector<std::string> TemplateNames() const;
  bool IsLoadingTemplate(std::string_view name) const;
  std::string LoadingChain(std::string_view next) const;  // "A -> B -> next"

  // The data asset of that name (all data files load on first use); nullptr when there is none.
  DataAsset* Asset(std::string_view name);
  // The data files that failed to load, with their problems; FailedDataFileOf names the one that
  // would have held an asset (nullptr when none did).
  const std::vector<FailedDataFile>& failedDataFiles();
  const FailedDataFile* FailedDataFileOf(std::string_view assetName);
  template <class T>
  T* Load(std::string_view name) {
    return dynamic_cast<T*>(Asset(name));
  }
  std::vector<std::string> DataFiles() const;

  void AddTemplate(std::string name, std::unique_ptr<SceneObject> root);
  void AddAsset(std::unique_ptr<DataAsset> asset);  // replaces one of the same name
  // Makes generated assets (sounds, textures) on first use: asked, in order, for a name no data file
  // has; nullptr means "not mine". What it makes is kept like any other asset.
  using AssetProvider = std::function<std::unique_ptr<DataAsset>(std::string_view name)>;
  void AddAssetProvider(AssetProvider provider) { _providers.push_back(std::move(provider)); }

  // The text of a file under the assets folder; throws LoadError naming it. Refuses paths that
  // leave the folder.
  std::string ReadText(const std::string& relative) const;

 private:
  void IndexTemplates() const;
  void EnsureAssets();

  std::filesystem::path _root;
  mutable bool _indexed = false;
  mutable std::map<std::string, std::string, std::less<>> _templateFiles;  // name -> relative file
  std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> _templates;
  std::vector<std::string> _loading;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> _assets;
  bool _assetsLoaded = false, _assetsLoading = false;
  std::vector<FailedDataFile> _failedDataFiles;
  std::vector<AssetProvider> _providers;
  std::optional<std::vector<SceneEntry>> _scenes;
  Resources* _previous = nullptr;
};

}  // namespace fs
