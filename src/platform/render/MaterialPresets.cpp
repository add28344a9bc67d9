/*
 * Builds materials for weapon finishes from one table of recipes. A finish is looked up in the
 * table, and its colour, metallic and gloss values, detail texture and, for woods, a grain texture
 * are put on a new lit material. The detail texture comes from the texture library, which in turn
 * calls WoodGrain here for its own "wood_grain" entry.
 */
#include "platform/render/MaterialPresets.h"

#include <cmath>

#include "platform/render/MaterialAsset.h"

namespace fs::MaterialPresets {
namespace {
using SurfaceDetail::Pattern;

struct Recipe {
  Finish finish;
  const char* name;
  const char* hex;
  float metallic, glossiness;
  bool wood;
  Pattern detail;
  float detailScale;  // tiles over the part's 0...1 UVs
};
// Lookup compares the finish, so rows need not follow the enum's order, but All() returns them in
// this order.
constexpr Recipe kRecipes[] = {
    {Finish::ParkerisedGrey, "parkerised_grey", "4A4D50", 0.7f, 0.35f, false, Pattern::BeadBlasted, 1.5f},
    {Finish::BluedBlack, "blued_black", "1E2228", 0.9f, 0.7f, false, Pattern::Brushed, 1},
    {Finish::Stainless, "stainless", "B8BCC0", 0.95f, 0.8f, false, Pattern::Brushed, 1},
    {Finish::Brass, "brass", "C9A042", 0.95f, 0.75f, false, Pattern::Brushed, 1},
    {Finish::BlackPolymer, "black_polymer", "1C1C1E", 0.0f, 0.25f, false, Pattern::Stipple, 1.5f},
    {Finish::FlatDarkEarth, "flat_dark_earth", "8E7757", 0.0f, 0.2f, false, Pattern::Stipple, 1.5f},
    {Finish::OliveDrab, "olive_drab", "5B5E3A", 0.0f, 0.2f, false, Pattern::Stipple, 1.5f},
    {Finish::CoyoteBrown, "coyote_brown", "81613C", 0.0f, 0.2f, false, Pattern::Stipple, 1.5f},
    {Finish::Walnut, "walnut", "6B4226", 0.0f, 0.45f, true, Pattern::WoodGrain, 1},
    {Finish::Birch, "birch", "C8A77A", 0.0f, 0.4f, true, Pattern::WoodGrain, 1},
    {Finish::Teak, "teak", "A0652F", 0.0f, 0.45f, true, Pattern::WoodGrain, 1},
    {Finish::KnurledSteel, "knurled_steel", "6E7276", 0.9f, 0.55f, false, Pattern::Knurled, 1},
};

const Recipe& RecipeOf(Finish f) {
  for (const Recipe& r : kRecipes)
    if (r.finish == f) return r;
  // A finish without a row gets the first recipe, for its name as well as its material.
  return kRecipes[0];
}
}  // namespace

std::shared_ptr<Texture2D> WoodGrain(int size, uint32_t seed) {
  auto tex = std::make_shared<Texture2D>(size, size);
  tex->name = "wood_grain";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      // Grain runs along u; rings are bands across v.
      float ring = SurfaceDetail::WoodRings(u, v, seed);
      // A different seed from the rings keeps the streaks from following the same noise.
      float streak = SurfaceDetail::TiledNoise(u, v, 2, 64, seed + 2);
      // The weights add up to 1: ring and streak both at 0 give 0.72, both at 0.5 give 0.86 and
      // both at 1 give white, so the grain darkens the material colour without blackening it.
      float g = 0.72f + 0.18f * ring + 0.10f * streak;
      tex->SetPixel(x, y, Color{g, g, g, 1});
    }
  tex->Apply();
  return tex;
}

// Each call returns a new material, which the caller may rename and override without touching
// others of the same finish; the textures are shared.
std::shared_ptr<Material> Make(Finish finish) {
  const Recipe& r = RecipeOf(finish);
  auto m = std::make_shared<Material>(ShaderKind::Lit, r.name);
  // Every hex in the table must parse, because the result is dereferenced directly.
  m->SetColor(*Color::FromHex(r.hex));
  m->SetFloat("_Metallic", r.metallic);
  m->SetFloat("_Glossiness", r.glossiness);
  if (r.wood) {
    static std::shared_ptr<Texture2D> grain = WoodGrain();  // one texture serves every wood
    m->SetMainTexture(grain);
  }
  m->SetTexture("_DetailMap", TextureLibrary::Find(SurfaceDetail::NameOf(r.detail)));
  m->SetFloat("_DetailScale", r.detailScale);
  return m;
}

const char* NameOf(Finish finish) { return RecipeOf(finish).name; }

std::vector<Finish> All() {
  std::vector<Finish> out;
  for (const Recipe& r : kRecipes) out.push_back(r.finish);
  return out;
}

}  // namespace fs::MaterialPresets
