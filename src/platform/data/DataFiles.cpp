// Data asset files: {"assets": [{"name", "type", "fields"}, ...]}. Each file stands or falls alone,
// so one broken file costs only its own assets and the references to them.
#include <algorithm>

#include "platform/data/FileLoader.h"
#include "platform/data/JsonReader.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {

using json = nlohmann::ordered_json;

// Reads one file's assets into `batch` (a duplicate name is checked, then kept in `discarded`);
// `names` gets every name the file gives.
void ReadDataFile(FileLoader& loader, std::string_view text, std::vector<std::unique_ptr<DataAsset>>& batch,
                  std::vector<std::unique_ptr<DataAsset>>& discarded, std::vector<std::string>& names) {
  json doc;
  if (!loader.Parse(text, doc)) return;
  if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
    loader.Problem("", "assets", "expected {\"assets\": [{\"name\", \"type\", \"fields\"}, ...]}");
    return;
  }
  loader.CheckKeys(doc, {"assets"}, "", "the file");
  for (auto& a : doc["assets"]) {
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
      loader.Problem("", "assets", "an asset needs a \"name\" string: " + DescribeJson(a));
      continue;
    }
    std::string name = a["name"].get<std::string>();
    names.push_back(name);
    loader.CheckKeys(a, {"name", "type", "fields"}, name, "an asset");
    auto type = a.find("type");
    if (type == a.end() || !type->is_string()) {
      loader.Problem(name, "type", "an asset needs a \"type\" string: the registered asset type's name");
      continue;
    }
    const TypeInfo* info = TypeRegistry::Global().Find(type->get<std::string>());
    if (!info || info->category != TypeCategory::Asset) {
      loader.Problem(name, "type", "unknown data asset type '" + type->get<std::string>() + "'");
      continue;
    }
    bool duplicate = std::any_of(batch.begin(), batch.end(), [&](auto& o) { return o->name() == name; });
    if (duplicate) loader.Problem(name, "name", "another data asset already has this name");
    auto asset = info->createAsset();
    asset->SetName(name);
    if (auto it = a.find("fields"); it != a.end()) loader.ReadRecord(*info, info->self(asset.get()), *it, name, "");
    // a duplicate is still checked; it is kept aside until its references are resolved
    (duplicate ? discarded : batch).push_back(std::move(asset));
  }
}

}  // namespace

DataFilesLoad LoadDataAssetFiles(const std::vector<DataFileText>& files, Resources& resources) {
  // Rounds over the files still standing, until one passes with no new failure: a file that
  // refers to an asset of a file that failed fails in the next round, naming that file.
  DataFilesLoad result;
  std::vector<bool> failed(files.size(), false);
  std::map<std::string, std::string, std::less<>> failedAssets;  // name -> file
  for (;;) {
    std::vector<std::unique_ptr<DataAsset>> batch, discarded;
    std::vector<std::unique_ptr<FileLoader>> loaders(files.size());
    std::vector<std::vector<std::string>> names(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      if (failed[i]) continue;
      loaders[i] = std::make_unique<FileLoader>(files[i].file, &resources);
      loaders[i]->batch = &batch;
      loaders[i]->failedAssets = &failedAssets;
      ReadDataFile(*loaders[i], files[i].text, batch, discarded, names[i]);
    }
    bool newFailure = false;
    for (size_t i = 0; i < files.size(); ++i) {
      if (failed[i]) continue;
      loaders[i]->Resolve();
      if (loaders[i]->problems.empty()) continue;
      failed[i] = newFailure = true;
      for (auto& n : names[i]) failedAssets.emplace(n, files[i].file);
      result.failed.push_back({files[i].file, std::move(loaders[i]->problems), std::move(names[i])});
    }
    if (!newFailure) {
      result.assets = std::move(batch);
      break;
    }
  }
  auto order = [&](const FailedDataFile& f) {
    return std::find_if(files.begin(), files.end(), [&](auto& d) { return d.file == f.file; }) - files.begin();
  };
  std::stable_sort(result.failed.begin(), result.failed.end(), [&](auto& a, auto& b) { return order(a) < order(b); });
  return result;
}

}  // namespace fs
