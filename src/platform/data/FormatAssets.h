// Rewrites the JSON files of an assets folder in the layout they are kept in (FormatFileJson), for
// `fieldstrip --format-assets` after editing by hand or by a tool.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/data/SceneFile.h"

namespace fs {

struct FormatReport {
  int rewritten = 0, unchanged = 0;
  std::vector<LoadProblem> problems;  // files that do not parse, left as they are
};

// Every .json file under `root`; what a file says does not change, only its layout.
FormatReport FormatAssetFiles(const std::filesystem::path& root);

}  // namespace fs
