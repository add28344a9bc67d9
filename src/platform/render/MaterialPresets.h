// Generated finishes for gun parts: metals, polymers and woods, each a material recipe with its
// generated surface detail (and a grain texture for wood). Deterministic: a recipe gives the same
// material every time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/SurfaceDetail.h"

namespace fs::MaterialPresets {

enum class Finish {
  ParkerisedGrey,
  BluedBlack,
  Stainless,
  Brass,
  BlackPolymer,
  FlatDarkEarth,
  OliveDrab,
  CoyoteBrown,
  Walnut,
  Birch,
  Teak,
  KnurledSteel,
};

std::shared_ptr<Material> Make(Finish finish);
const char* NameOf(Finish finish);
std::vector<Finish> All();

// Wood grain in greys (multiplied by the material colour): rings bent by noise, with fine streaks.
std::shared_ptr<Texture2D> WoodGrain(int size = 256, uint32_t seed = 3);

}  // namespace fs::MaterialPresets
