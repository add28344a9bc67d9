// Levels of detail: coarser levels of the same vertices, with growing errors, chosen by screen size.
#include <gtest/gtest.h>

#include "platform/render/MeshLod.h"

namespace fs {
namespace {

TEST(MeshLod, SmoothShapesGetCoarserLevelsAndTheChoiceFollowsScreenSize) {
  for (auto mesh : {MeshFactory::Sphere(1, 64, 32), MeshFactory::RoundedBox({0.6f, 0.4f, 0.8f}, 0.05f),
                    MeshFactory::Capsule(0.1f, 0.5f, 40, 10)}) {
    std::vector<uint32_t> indices;
    auto lods = BuildLods(*mesh, indices);
    ASSERT_GE(lods.size(), 2u) << mesh->triangles.size() << " triangles";
    EXPECT_EQ(lods[0].indexCount, mesh->triangles.size());
    for (size_t i = 1; i < lods.size(); ++i) {
      EXPECT_LT(lods[i].indexCount, lods[i - 1].indexCount);
      EXPECT_GT(lods[i].error, lods[i - 1].error);
      EXPECT_EQ(lods[i].indexCount % 3, 0u);
      EXPECT_LE(lods[i].firstIndex + lods[i].indexCount, indices.size());
    }
    for (uint32_t v : indices) ASSERT_LT(v, mesh->vertices.size());
    EXPECT_EQ(ChooseLod(lods, 1e6f, 1), 0u);  // filling the screen: the full mesh
    EXPECT_EQ(ChooseLod(lods, 1e-3f, 1), lods.size() - 1);  // a speck: the coarsest
    // In between, the chosen level's error is under the pixel limit and the next one's is not.
    float ppu = 1.0f / lods[1].error;
    size_t chosen = ChooseLod(lods, ppu, 1.0f);
    EXPECT_LE(lods[chosen].error * ppu, 1.0f);
    if (chosen + 1 < lods.size()) {
      EXPECT_GT(lods[chosen + 1].error * ppu, 1.0f);
    }
  }
  std::vector<uint32_t> indices;
  EXPECT_EQ(BuildLods(*MeshFactory::Box(), indices).size(), 1u);  // twelve triangles stay as they are
}

}  // namespace
}  // namespace fs
