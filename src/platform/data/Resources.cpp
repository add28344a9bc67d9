/*
 * Looks up templates, data assets and scene entries by name, loading from disk on first request
 * and keeping the results in maps that own them. Templates load one by one, with a stack of names
 * in progress to catch self-inclusion, while the first asset request loads all data files
 * together. An asset lookup tries the loaded assets, then the failed files, then the providers.
 * File text passes through ReadText, which checks the path before opening it. Instances chain
 * through a file-local current pointer, so a newer one hides the one before it until it is
 * destroyed.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"
#include "platform/data/SceneFile.h"

namespace fs {

namespace {
Resources* g_current = nullptr;

// Names from data never leave the assets folder.
bool IsSafeRelative(const std::string& p) {
  // An empty path would name the assets folder itself.
  if (p.empty()) return false;
  std::filesystem::path path(p);
  // On Windows a path such as "C:x" has a root name without being absolute, so both tests are
  // needed.
  if (path.is_absolute() || path.has_root_name()) return false;
  // Refuses ".." as a whole component: "a/../b" fails although it would end inside the folder,
  // while a file called "a..b" passes.
  for (auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)), _previous(g_current) { g_current = this; }

Resources::~Resources() {
  // Restores the earlier instance only while this one is still current, so a newer one keeps its
  // place.
  if (g_current == this) g_current = _previous;
}

Resources& Resources::Current() {
  if (!g_current) throw InvalidOperationException("No resources are loaded");
  return *g_current;
}

bool Resources::HasCurrent() { return g_current != nullptr; }

std::string Resources::ReadText(const std::string& relative) const {
  if (!IsSafeRelative(relative))
    throw LoadError({{relative, "", "", "not a path inside the assets folder"}});
  // Binary mode keeps line endings and bytes as they are on disk.
  std::ifstream in(_root / relative, std::ios::binary);
  if (!in) throw LoadError({{relative, "", "", "cannot open " + (_root / relative).string()}});
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Resources::IndexTemplates() const {
  if (_indexed) return;
  // Set before the scan, so a missing templates folder counts as indexed and is not looked for
  // again until Template clears the flag.
  _indexed = true;
  std::error_code ec;
  auto dir = _root / "templates";
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The key is the path below templates without its extension, with forward slashes on every
    // platform: templates/ui/Button.json becomes "ui/Button".
    auto rel = std::filesystem::relative(it->path(), dir).replace_extension("").generic_string();
    _templateFiles[rel] = "templates/" + rel + ".json";
  }
}

std::vector<std::string> Resources::TemplateNames() const {
  IndexTemplates();
  std::vector<std::string> out;
  for (auto& [n, f] : _templateFiles) out.push_back(n);
  for (auto& [n, t] : _templates)
    if (!_templateFiles.count(n)) out.push_back(n);
  return out;
}

bool Resources::IsLoadingTemplate(std::string_view name) const {
  return std::find(_loading.begin(), _loading.end(), name) != _loading.end();
}

std::string Resources::LoadingChain(std::string_view next) const {
  std::string s;
  for (auto& n : _loading) s += n + " -> ";
  return s + std::string(next);
}

// Trees already held win over files, so one added by code hides a file of the same name. The
// returned pointer stays owned by this object.
const SceneObject* Resources::Template(std::string_view name) {
  if (auto it = _templates.find(name); it != _templates.end()) return it->second.get();
  IndexTemplates();
  auto f = _templateFiles.find(name);
  if (f == _templateFiles.end()) {  // files may have been added since the folder was read
    _indexed = false;
    IndexTemplates();
    f = _templateFiles.find(name);
    if (f == _templateFiles.end()) return nullptr;
  }
  // Tested before the file is read: with A and B loading, a request for A reports "A -> B -> A"
  // instead of recursing without end.
  if (IsLoadingTemplate(name)) throw LoadError({{f->second, "", "", "template includes itself: " + LoadingChain(name)}});
  std::string file = f->second;
  std::string text = ReadText(file);
  _loading.emplace_back(name);
  std::unique_ptr<SceneObject> root;
  try {
    root = LoadTemplateText(file, text, *this);
  } catch (...) {
    // The name must leave the stack on failure too, or the next request would be reported as a
    // template including itself.
    _loading.pop_back();
    throw;
  }
  _loading.pop_back();
  auto* raw = root.get();
  _templates.emplace(std::string(name), std::move(root));
  return raw;
}

// Replacing a template destroys the old tree, and pointers Template returned for it go with it.
void Resources::AddTemplate(std::string name, std::unique_ptr<SceneObject> root) { _templates[std::move(name)] = std::move(root); }

std::vector<std::string> Resources::DataFiles() const {
  std::vector<std::string> out;
  std::error_code ec;
  auto dir = _root / "data";
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back("data/" + std::filesystem::relative(it->path(), dir).generic_string());
  // Directory iteration has no fixed order; sorting gives the same load order on each run.
  std::sort(out.begin(), out.end());
  return out;
}

void Resources::EnsureAssets() {
  // While the data files load, their references to names outside them reach only generated assets.
  if (_assetsLoaded || _assetsLoading) return;
  _assetsLoading = true;
  std::vector<DataFileText> files;
  std::vector<FailedDataFile> unreadable;
  for (auto& f : DataFiles()) {
    try {
      files.push_back({f, ReadText(f)});
    } catch (const LoadError& e) {
      // An unreadable file is recorded without asset names, so FailedDataFileOf cannot match it to
      // a name.
      unreadable.push_back({f, e.problems(), {}});
    }
  }
  DataFilesLoad load = LoadDataAssetFiles(files, *this);
  _assetsLoading = false;
  _assetsLoaded = true;
  // Stored after the whole set has loaded; a data asset replaces one that code added earlier under
  // the same name.
  for (auto& a : load.assets) AddAsset(std::move(a));
  _failedDataFiles = std::move(unreadable);
  for (auto& f : load.failed) _failedDataFiles.push_back(std::move(f));
}

DataAsset* Resources::Asset(std::string_view name) {
  EnsureAssets();
  auto it = _assets.find(name);
  if (it != _assets.end()) return it->second.get();
  if (FailedDataFileOf(name)) return nullptr;  // not made up by a provider either
  for (auto& provide : _providers)
    if (auto made = provide(name)) {
      // The asset takes the requested name, so its own name agrees with its key in the map.
      made->SetName(std::string(name));
      DataAsset* raw = made.get();
      _assets[std::string(name)] = std::move(made);
      return raw;
    }
  return nullptr;
}

const std::vector<FailedDataFile>& Resources::failedDataFiles() {
  EnsureAssets();
  return _failedDataFiles;
}

const FailedDataFile* Resources::FailedDataFileOf(std::string_view assetName) {
  for (auto& f : failedDataFiles())
    if (std::find(f.assetNames.begin(), f.assetNames.end(), assetName) != f.assetNames.end()) return &f;
  return nullptr;
}

void Resources::AddAsset(std::unique_ptr<DataAsset> asset) {
  // The name is copied out before the pointer is moved into the map.
  std::string n = asset->name();
  _assets[n] = std::move(asset);
}

const std::vector<SceneEntry>& Resources::scenes() {
  if (_scenes) return *_scenes;
  std::error_code ec;
  if (!std::filesystem::is_directory(_root, ec))
    throw LoadError({{_root.string(), "", "", "the assets folder does not exist (or is not a folder)"}});
  if (!std::filesystem::exists(_root / "scenes/build.json", ec))
    throw LoadError({{"scenes/build.json", "", "", "the scene list is missing from " + _root.string()}});
  auto list = LoadSceneList("scenes/build.json", ReadText("scenes/build.json"));
  for (auto& e : list)
    if (!IsSafeRelative(e.file))
      throw LoadError({{"scenes/build.json", "", "file", "scene '" + e.name + "': not a path inside the assets folder"}});
  // Kept only after the paths of all entries pass, so a bad list is read again and throws again on
  // the next call.
  _scenes = std::move(list);
  return *_scenes;
}

std::optional<int> Resources::SceneIndex(std::string_view name) {
  auto& list = scenes();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace fs
