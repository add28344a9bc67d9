// The baked environment (reflection levels, irradiance, split-sum table, cache) and surface detail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/render/Environment.h"
#include "platform/render/SurfaceDetail.h"

namespace fs {
namespace {

EnvironmentRecipe SmallStudio() {
  EnvironmentRecipe r = EnvironmentRecipe::Studio();
  r.cubeSize = 16;
  r.levels = 4;
  r.samples = 64;
  return r;
}

float Sum(Color c) { return c.r + c.g + c.b; }

TEST(Environment, SharpLevelHoldsTheBoxRoughLevelsSpreadItAndDiffuseComesFromAbove) {
  EnvironmentRecipe r = SmallStudio();
  EnvironmentMaps maps = BakeEnvironment(r);
  ASSERT_EQ(maps.specular.size(), 4u);
  EXPECT_EQ(maps.levelSize(3), 2);
  Vector3 key = r.boxes[0].direction;
  // The mirror level shows the box at full radiance; rough levels blur it into its surroundings.
  EXPECT_NEAR(Sum(maps.Specular(key, 0)), Sum(r.Radiance(key)), 0.05f * Sum(r.Radiance(key)));
  EXPECT_LT(Sum(maps.Specular(key, 3)), Sum(maps.Specular(key, 0)) * 0.8f);
  Vector3 below = Vector3::down();
  EXPECT_GT(Sum(maps.Specular(below, 3)), Sum(r.Radiance(below)));
  // Irradiance: lit from above, dark from the floor, never negative.
  EXPECT_GT(Sum(maps.Irradiance(Vector3::up())), 4 * Sum(maps.Irradiance(Vector3::down())));
  EXPECT_GE(maps.Irradiance(Vector3::down()).r, 0.0f);
  // A uniform grey room lights every normal with that grey (the shader's E / pi).
  EnvironmentRecipe grey;
  grey.zenith = grey.horizon = grey.ground = Color{0.5f, 0.5f, 0.5f};
  grey.cubeSize = 4, grey.levels = 2, grey.samples = 16;
  EnvironmentMaps flat = BakeEnvironment(grey);
  for (Vector3 n : {Vector3::up(), Vector3::right(), Vector3{0.3f, -0.8f, 0.5f}.normalized()})
    EXPECT_NEAR(flat.Irradiance(n).g, 0.5f, 0.02f);
}

TEST(Environment, SplitSumTableIsTheKnownShape) {
  EnvironmentMaps maps = BakeEnvironment(SmallStudio());
  Vector2 mirrorHeadOn = maps.Lut(0.99f, 0.01f);
  EXPECT_NEAR(mirrorHeadOn.x, 1.0f, 0.05f);  // all of F0, no Fresnel bias
  EXPECT_NEAR(mirrorHeadOn.y, 0.0f, 0.03f);
  EXPECT_GT(maps.Lut(0.05f, 0.2f).y, maps.Lut(0.9f, 0.2f).y);  // grazing views gain Fresnel
  for (float nv : {0.1f, 0.5f, 0.9f})
    for (float rough : {0.1f, 0.5f, 0.9f}) {
      Vector2 ab = maps.Lut(nv, rough);
      EXPECT_GE(ab.x, 0.0f);
      EXPECT_LE(ab.x + ab.y, 1.02f);  // energy is never created
    }
}

TEST(Environment, CacheIsReusedKeyedByRecipeAndBakedAgainWhenDamaged) {
  auto folder = std::filesystem::temp_directory_path() / ("fs_env_cache_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  EnvironmentRecipe r = SmallStudio();
  EnvironmentMaps first = LoadOrBakeEnvironment(r, folder.string());
  EXPECT_FALSE(first.fromCache);
  std::string file = EnvironmentCacheFile(r, folder.string());
  ASSERT_TRUE(std::filesystem::exists(file));
  EnvironmentMaps second = LoadOrBakeEnvironment(r, folder.string());
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.specular[1][2], first.specular[1][2]);
  EXPECT_EQ(second.brdfLut, first.brdfLut);
  EXPECT_EQ(second.irradiance[4].y, first.irradiance[4].y);

  EnvironmentRecipe changed = r;
  changed.boxes[0].radiance = Color{1, 1, 1};
  EXPECT_NE(EnvironmentCacheFile(changed, folder.string()), file);
  EXPECT_FALSE(LoadOrBakeEnvironment(changed, folder.string()).fromCache);

  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);  // a run stopped mid-write
  EnvironmentMaps rebaked = LoadOrBakeEnvironment(r, folder.string());
  EXPECT_FALSE(rebaked.fromCache);
  EXPECT_EQ(rebaked.specular[1][2], first.specular[1][2]);
  EXPECT_TRUE(LoadOrBakeEnvironment(r, folder.string()).fromCache);  // and written whole again
  std::filesystem::remove_all(folder);
}

TEST(SurfaceDetail, MapsAreDeterministicTileableAndShapedByTheirPattern) {
  using SurfaceDetail::Pattern;
  for (Pattern p : {Pattern::Brushed, Pattern::BeadBlasted, Pattern::Stipple, Pattern::WoodGrain, Pattern::Knurled}) {
    auto a = SurfaceDetail::Make(p, 64), b = SurfaceDetail::Make(p, 64);
    EXPECT_EQ(a->rawRGBA(), b->rawRGBA()) << SurfaceDetail::NameOf(p);
    EXPECT_TRUE(a->mipmaps);
    // Normals point out of the surface, and where one tile meets the next (both ways) the map
    // changes no more than between neighbours inside it.
    float seam = 0, inside = 0;
    for (int y = 0; y < 64; ++y) {
      EXPECT_GT(a->GetPixel(5, y).b, 0.5f);
      for (int c = 0; c < 4; ++c) {  // every channel: normal x, y, z and the roughness
        auto ch = [&](Color k) { return c == 0 ? k.r : c == 1 ? k.g : c == 2 ? k.b : k.a; };
        seam += std::fabs(ch(a->GetPixel(63, y)) - ch(a->GetPixel(0, y))) + std::fabs(ch(a->GetPixel(y, 63)) - ch(a->GetPixel(y, 0)));
        inside += std::fabs(ch(a->GetPixel(31, y)) - ch(a->GetPixel(32, y))) + std::fabs(ch(a->GetPixel(y, 31)) - ch(a->GetPixel(y, 32)));
      }
    }
    EXPECT_LT(seam, inside * 1.5f + 0.2f) << SurfaceDetail::NameOf(p);
  }
  // Brushing: the surface changes across the streaks (v) far more than along them (u).
  auto brushed = SurfaceDetail::Make(Pattern::Brushed, 128);
  float across = 0, along = 0;
  for (int i = 1; i < 128; ++i) {
    across += std::fabs(brushed->GetPixel(20, i).g - brushed->GetPixel(20, i - 1).g);
    along += std::fabs(brushed->GetPixel(i, 20).r - brushed->GetPixel(i - 1, 20).r);
  }
  EXPECT_GT(across, along * 3);
  // Bead blasting is rougher than brushing.
  EXPECT_GT(SurfaceDetail::Make(Pattern::BeadBlasted, 32)->GetPixel(4, 4).a, brushed->GetPixel(4, 4).a);
}

}  // namespace
}  // namespace fs
