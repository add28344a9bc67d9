/*
 * Checks generated meshes, textures, materials and icons, and the delivery of captured frames.
 * Meshes are judged from their vertex and index arrays by winding, normals, bounds and area, not
 * against stored copies. Generated patterns are made twice and compared byte for byte, then
 * sampled to see that they have the expected look. The capture tests queue requests first and then
 * answer them by hand. That queue and the screen size are static state, so each capture test ends
 * with nothing pending.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace fs {
namespace {

// Every triangle of a convex shape centred on the origin must face away from the centre, and every
// stored normal must point outward too.
void ExpectOutwardFacing(const Mesh& m) {
  // Both checks keep the loops below inside the arrays. A failed ASSERT leaves only this helper,
  // and the calling test goes on with its next shape.
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles of a sphere
    Vector3 centroid = (a + b + c) / 3.0f;
    // With the centre at the origin, the centroid itself points outward, so a positive dot product
    // means the winding does too.
    EXPECT_GT(Vector3::Dot(n, centroid), 0) << m.name << " triangle " << t / 3;
  }
  // A vertex at the origin has no outward direction to compare with, so it is skipped.
  for (size_t i = 0; i < m.vertices.size(); ++i)
    if (m.vertices[i].sqrMagnitude() > 1e-8f) {
      EXPECT_GT(Vector3::Dot(m.normals[i], m.vertices[i]), -1e-4f) << m.name;
    }
}

TEST(MeshFactory, ConvexShapesFaceOutwardWithTheirSize) {
  ExpectOutwardFacing(*MeshFactory::Box({1, 2, 3}));
  ExpectOutwardFacing(*MeshFactory::RoundedBox({1, 0.5f, 2}, 0.1f));
  ExpectOutwardFacing(*MeshFactory::Cylinder(0.5f, 2));
  ExpectOutwardFacing(*MeshFactory::Sphere(1));
  ExpectOutwardFacing(*MeshFactory::Capsule(0.25f, 1.5f));

  auto box = MeshFactory::Box({1, 2, 3});
  EXPECT_TRUE(box->boundsMax() == (Vector3{0.5f, 1, 1.5f}));
  auto capsule = MeshFactory::Capsule(0.25f, 1.5f);
  // The height includes both round ends: 1.5 / 2 = 0.75. Adding the caps on top would give 1.
  EXPECT_NEAR(capsule->boundsMax().y, 0.75f, 1e-4f);
  auto rounded = MeshFactory::RoundedBox({1, 0.5f, 2}, 0.1f);
  // The rounding is cut out of the given size rather than added to it.
  EXPECT_NEAR(rounded->boundsMax().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rounded->boundsMax().y, 0.25f, 1e-4f);
}

TEST(MeshFactory, TubeHasAHoleAndRejectsBadRadii) {
  auto tube = MeshFactory::Tube(0.5f, 0.4f, 1);
  float minRadius = 1;
  // The tube runs along y, so the distance from the axis uses x and z only. A cap vertex on the
  // axis would bring the minimum to 0.
  for (auto& v : tube->vertices) minRadius = std::min(minRadius, Vector2{v.x, v.z}.magnitude());
  EXPECT_NEAR(minRadius, 0.4f, 1e-4f);
  EXPECT_THROW(MeshFactory::Tube(0.4f, 0.5f, 1), ArgumentException);
}

TEST(MeshFactory, ExtrudedConcaveOutlineCoversItsArea) {
  // An L shape of area 3, given clockwise to check that either orientation works.
  std::vector<Vector2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  auto m = MeshFactory::Extrude(l, 0.5f);
  float capArea = 0;
  for (size_t t = 0; t < m->triangles.size(); t += 3) {
    Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]], c = m->vertices[m->triangles[t + 2]];
    if (std::fabs(a.z - b.z) > 1e-6f || std::fabs(a.z - c.z) > 1e-6f) continue;  // side walls
    capArea += Vector3::Cross(b - a, c - a).magnitude() * 0.5f;
    Vector3 n = Vector3::Cross(b - a, c - a);
    // The solid is centred on z = 0, so its caps lie at z = -0.25 and 0.25. The product is
    // positive only when the normal has the same sign as the cap's own z.
    EXPECT_GT(n.z * a.z, 0);  // each cap faces away from the middle
  }
  // Each cap is a 2 by 2 square less a 1 by 1 corner, so 3. Filling the notch or overlapping
  // triangles would raise the sum above 6.
  EXPECT_NEAR(capArea, 2 * 3.0f, 1e-4f);
  EXPECT_THROW(MeshFactory::Extrude({{0, 0}, {1, 0}}, 1), ArgumentException);
}

TEST(Texture, PngRoundTripKeepsPixelsAndOrientation) {
  // Unequal sides and different colours in opposite corners make a swapped axis or a flipped row
  // show up.
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color::red());    // bottom-left
  t.SetPixel(2, 1, Color::blue());   // top-right
  t.SetPixel(1, 1, Color{0, 1, 0, 0.5f});
  auto png = t.EncodeToPNG();
  // A PNG opens with an 8-byte signature whose second byte is 'P'. The size check also guards the
  // index below.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  auto back = Texture2D::DecodePNG(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rawRGBA(), t.rawRGBA());
  // Bytes that are no PNG give a null texture instead of an exception.
  EXPECT_FALSE(Texture2D::DecodePNG({1, 2, 3}));
}

TEST(Camo, PatternsAreDeterministicAndUseAllFourClasses) {
  for (CamoStyle s : {CamoStyle::Woodland, CamoStyle::Desert, CamoStyle::Urban, CamoStyle::Snow, CamoStyle::Tiger,
                      CamoStyle::Digital}) {
    // The last argument is the seed: equal seeds must repeat the pattern, and 7 and 8 must differ.
    auto a = GenerateCamoPattern(s, 128, 7), b = GenerateCamoPattern(s, 128, 7), c = GenerateCamoPattern(s, 128, 8);
    EXPECT_EQ(a->rawRGBA(), b->rawRGBA()) << CamoStyleName(s);
    EXPECT_NE(a->rawRGBA(), c->rawRGBA()) << CamoStyleName(s);
    int counts[4] = {};
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        Color p = a->GetPixel(x, y);
        // The class is read from the first channel above one half, tested red, green, blue; with
        // none it is class 0. A pixel of (0, 1, 0) counts as class 2.
        counts[p.r > 0.5f ? 1 : p.g > 0.5f ? 2 : p.b > 0.5f ? 3 : 0]++;
      }
    // 16384 / 50 is 327 in whole numbers, so each class must cover about 2% of the pattern.
    for (int k = 0; k < 4; ++k) EXPECT_GT(counts[k], 128 * 128 / 50) << CamoStyleName(s) << " class " << k;
  }
}

TEST(Material, InstancesAreIndependentCopies) {
  Material shared(ShaderKind::Camo);
  EXPECT_TRUE(shared.HasProperty("_CamoRedTint"));
  shared.SetColor(Color::gray());
  // Copying by value must also copy the colours and keywords, or the edits below would reach the
  // shared material.
  Material instance = shared;
  instance.SetColor(Color::red());
  instance.EnableKeyword("_EMISSION");
  EXPECT_TRUE(shared.color() == Color::gray());
  EXPECT_FALSE(shared.IsKeywordEnabled("_EMISSION"));
  // An unknown property reads as 0 rather than failing.
  EXPECT_FLOAT_EQ(shared.GetFloat("_Missing"), 0);
}

}  // namespace
}  // namespace fs

#include "platform/render/MaterialPresets.h"

namespace fs {
namespace {

TEST(MaterialPresets, EveryFinishHasItsLookAndWoodHasGrain) {
  for (auto f : MaterialPresets::All()) {
    auto m = MaterialPresets::Make(f);
    EXPECT_EQ(m->name, MaterialPresets::NameOf(f));
    EXPECT_GE(m->GetFloat("_Glossiness"), 0.0f);
  }
  EXPECT_GT(MaterialPresets::Make(MaterialPresets::Finish::Stainless)->GetFloat("_Metallic"), 0.5f);
  EXPECT_EQ(MaterialPresets::Make(MaterialPresets::Finish::OliveDrab)->GetFloat("_Metallic"), 0.0f);
  auto walnut = MaterialPresets::Make(MaterialPresets::Finish::Walnut);
  ASSERT_TRUE(walnut->mainTexture());
  auto a = MaterialPresets::WoodGrain(64), b = MaterialPresets::WoodGrain(64);
  EXPECT_EQ(a->rawRGBA(), b->rawRGBA());
  // Rings: brightness varies across the grain (v), far more than along it.
  float across = 0, along = 0;
  // Starts at 1 because each step compares with the pixel before it, giving 63 differences in both
  // directions.
  for (int i = 1; i < 64; ++i) {
    across += std::fabs(a->GetPixel(10, i).r - a->GetPixel(10, i - 1).r);
    along += std::fabs(a->GetPixel(i, 10).r - a->GetPixel(i - 1, 10).r);
  }
  EXPECT_GT(across, along);
}

}  // namespace
}  // namespace fs

#include "platform/render/Icons.h"

namespace fs {
namespace {

TEST(Icons, EveryIconIsAShapeWithClearCornersAndIsMadeOnce) {
  auto names = SpriteLibrary::GeneratedNames();
  // Without this check an empty list would pass, as the loop would have nothing to test.
  ASSERT_GE(names.size(), 10u);
  for (const auto& name : names) {
    const Sprite* s = SpriteLibrary::Find(name);
    ASSERT_NE(s, nullptr) << name;
    const Texture2D& t = *s->texture;
    int covered = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) covered += t.GetPixel(x, y).a > 0.5f ? 1 : 0;
    float share = static_cast<float>(covered) / static_cast<float>(t.width() * t.height());
    // The two limits rule out a blank texture and a filled square.
    EXPECT_GT(share, 0.05f) << name;
    EXPECT_LT(share, 0.9f) << name;
    EXPECT_LT(t.GetPixel(0, 0).a, 0.01f) << name;
    // The same pointer on a second lookup shows that the sprite is kept, not generated again.
    EXPECT_EQ(SpriteLibrary::Find(name), s);
  }
  EXPECT_EQ(SpriteLibrary::Find("icon/none"), nullptr);
}

}  // namespace
}  // namespace fs

#include "platform/core/Screen.h"
#include "platform/render/ScreenCapture.h"

namespace fs {
namespace {

TEST(ScreenCapture, RequestsAreAnsweredOnceWithTheFrameAndLaterOnesWait) {
  Screen::SetSize(64, 32);
  int answers = 0, again = 0;
  std::shared_ptr<Texture2D> got;
  ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture2D> t) {
    ++answers;
    got = t;
    // A request made while another is being answered must wait for the next Answer. If it were
    // served in the same pass, a callback that always asks again would never let that pass end.
    ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture2D>) { ++again; });  // for the next frame
  });
  EXPECT_TRUE(ScreenCapture::pending());
  // Answer takes a function that supplies the frame, and the blank one follows the screen size set
  // above.
  ScreenCapture::Answer(&ScreenCapture::BlankFrame);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 64);
  EXPECT_EQ(got->height(), 32);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(again, 0);
  ScreenCapture::Answer(&ScreenCapture::BlankFrame);
  EXPECT_EQ(again, 1);
  EXPECT_FALSE(ScreenCapture::pending());
  // The size outlasts this test, so the small one is not left for the tests that follow.
  Screen::SetSize(1280, 720);
}

TEST(ScreenCapture, APhotoIsAnsweredFromTheSceneAndAScreenshotFromTheWholeFrame) {
  // Two separate textures, so comparing pointers tells which frame each request received.
  auto sceneFrame = std::make_shared<Texture2D>(4, 4), wholeFrame = std::make_shared<Texture2D>(4, 4);
  std::shared_ptr<Texture2D> photo, screenshot;
  ScreenCapture::CaptureSceneAsTexture([&](std::shared_ptr<Texture2D> t) { photo = t; });
  ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture2D> t) { screenshot = t; });
  // This serves only the scene request; the screenshot stays pending until the whole frame is
  // ready.
  ScreenCapture::AnswerScene([&] { return sceneFrame; });
  EXPECT_EQ(photo, sceneFrame);
  EXPECT_FALSE(screenshot);
  EXPECT_TRUE(ScreenCapture::pending());
  ScreenCapture::Answer([&] { return wholeFrame; });
  EXPECT_EQ(screenshot, wholeFrame);
  // The second answer must not call the photo's callback again, which would replace its texture
  // with the whole frame.
  EXPECT_EQ(photo, sceneFrame);
  EXPECT_FALSE(ScreenCapture::pending());
}

}  // namespace
}  // namespace fs
