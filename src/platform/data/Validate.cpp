/*
 * Tries to load everything an assets folder offers and gathers the problems into one report
 * instead of stopping at the first. It goes from type names and data files to templates and then
 * scenes, each caught separately so that one failure does not hide the next.
 */
#include "platform/data/Validate.h"

#include <algorithm>
#include <set>

#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
// Problems count as equal when their text is equal, so a fault met through several scenes is
// listed once, where it first appeared.
void Add(ValidationReport& r, std::set<std::string>& seen, const LoadError& e) {
  for (auto& p : e.problems())
    if (seen.insert(p.ToString()).second) r.problems.push_back(p);
}
}  // namespace

ValidationReport ValidateAssets(Resources& resources, World& world) {
  ValidationReport report;
  TakeRefusedData();  // only this check's own findings
  std::set<std::string> seen;
  for (const std::string& name : TypeRegistry::Global().ambiguousNames())
    report.problems.push_back({"(type registry)", "", name, "two registered types share this name; data cannot name either"});
  for (const FailedDataFile& f : resources.failedDataFiles()) Add(report, seen, LoadError(f.problems));
  report.dataFiles = static_cast<int>(resources.DataFiles().size());
  for (const std::string& name : resources.TemplateNames()) {
    ++report.templates;
    try {
      // The result is dropped; the call is made for the LoadError it may throw.
      resources.Template(name);
    } catch (const LoadError& e) {
      Add(report, seen, e);
    }
  }
  std::vector<std::string> files;
  try {
    // If the list itself cannot be read, files stays empty and the folder scan below still
    // supplies the scenes.
    for (auto& s : resources.scenes()) files.push_back(s.file);
  } catch (const LoadError& e) {
    Add(report, seen, e);
  }
  // scene files left out of the list are checked too
  std::error_code ec;
  auto dir = resources.root() / "scenes";
  if (std::filesystem::is_directory(dir, ec))
    for (auto& f : std::filesystem::directory_iterator(dir, ec)) {
      // Built in the same "scenes/name.json" form as the listed files, or the search below would
      // not recognise them.
      std::string rel = "scenes/" + f.path().filename().string();
      if (f.path().extension() == ".json" && rel != "scenes/build.json" &&
          std::find(files.begin(), files.end(), rel) == files.end())
        files.push_back(rel);
    }
  for (const std::string& file : files) {
    ++report.scenes;
    Scene& scratch = world.CreateScene("validate " + file);
    try {
      BuildSceneText(file, resources.ReadText(file), scratch, resources);  // held back: nothing runs
    } catch (const LoadError& e) {
      Add(report, seen, e);
    }
    // Reached after a LoadError too, so a half-built scene does not stay in the world.
    world.UnloadScene(scratch);
  }
  for (auto& p : TakeRefusedData())
    if (seen.insert(p.ToString()).second) report.problems.push_back(p);
  return report;
}

}  // namespace fs
