#include "platform/render/MaterialPresets.h"

#include <cmath>

namespace fs::MaterialPresets {
namespace {
struct Recipe {
  Finish finish;
  const char* name;
  const char* hex;
  float metallic, glossiness;
  bool wood;
};
constexpr Recipe kRecipes[] = {
    {Finish::ParkerisedGrey, "parkerised_grey", "4A4D50", 0.7f, 0.35f, false},
    {Finish::BluedBlack, "blued_black", "1E2228", 0.9f, 0.7f, false},
    {Finish::Stainless, "stainless", "B8BCC0", 0.95f, 0.8f, false},
    {Finish::Brass, "brass", "C9A042", 0.95f, 0.75f, false},
    {Finish::BlackPolymer, "black_polymer", "1C1C1E", 0.0f, 0.25f, false},
    {Finish::FlatDarkEarth, "flat_dark_earth", "8E7757", 0.0f, 0.2f, false},
    {Finish::OliveDrab, "olive_drab", "5B5E3A", 0.0f, 0.2f, false},
    {Finish::CoyoteBrown, "coyote_brown", "81613C", 0.0f, 0.2f, false},
    {Finish::Walnut, "walnut", "6B4226", 0.0f, 0.45f, true},
    {Finish::Birch, "birch", "C8A77A", 0.0f, 0.4f, true},
    {Finish::Teak, "teak", "A0652F", 0.0f, 0.45f, true},
};

const Recipe& RecipeOf(Finish f) {
  for (const Recipe& r : kRecipes)
    if (r.finish == f) return r;
  return kRecipes[0];
}

float Noise1(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Smooth(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int ix, int iy) { return Noise1(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
}  // namespace

std::shared_ptr<Texture2D> WoodGrain(int size, uint32_t seed) {
  auto tex = std::make_shared<Texture2D>(size, size);
  tex->name = "wood_grain";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      // Grain runs along u; rings are bands across v bent by low-frequency noise.
      float bend = Smooth(u * 3, v * 3, 3, seed) * 0.8f + Smooth(u * 6, v * 6, 6, seed + 1) * 0.2f;
      float ring = 0.5f + 0.5f * std::sin((v * 14.0f + bend * 3.0f) * 6.28318f);
      float streak = Smooth(u * 2, v * 64, 64, seed + 2);
      float g = 0.72f + 0.18f * ring + 0.10f * streak;
      tex->SetPixel(x, y, Color{g, g, g, 1});
    }
  tex->Apply();
  return tex;
}

std::shared_ptr<Material> Make(Finish finish) {
  const Recipe& r = RecipeOf(finish);
  auto m = std::make_shared<Material>(ShaderKind::Lit, r.name);
  m->SetColor(*Color::FromHex(r.hex));
  m->SetFloat("_Metallic", r.metallic);
  m->SetFloat("_Glossiness", r.glossiness);
  if (r.wood) {
    static std::shared_ptr<Texture2D> grain = WoodGrain();  // one texture serves every wood
    m->SetMainTexture(grain);
  }
  return m;
}

const char* NameOf(Finish finish) { return RecipeOf(finish).name; }

std::vector<Finish> All() {
  std::vector<Finish> out;
  for (const Recipe& r : kRecipes) out.push_back(r.finish);
  return out;
}

}  // namespace fs::MaterialPresets
