// Loads every scene, template and data file under an assets folder and collects every problem,
// without running anything of what it builds.
#pragma once

#include <vector>

#include "platform/data/SceneFile.h"

namespace fs {

class Resources;
class World;

struct ValidationReport {
  int scenes = 0, templates = 0, dataFiles = 0;
  std::vector<LoadProblem> problems;  // each once, in the order found
};

ValidationReport ValidateAssets(Resources& resources, World& world);

}  // namespace fs
