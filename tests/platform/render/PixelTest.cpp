// Draws a reference scene in a real window (a virtual X server in CI) and checks pixels of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/paint/ImGuiGlBackend.h"
#include "platform/paint/ImGuiPainter.h"
#include "platform/core/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {


TEST(Renderer, LitBoxAndCamoBlendAppearWhereTheyMust) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.backgroundColor = Color::black();
  auto& sun = SceneObject::Create("sun").AddComponent<Light>();
  sun.transform().SetRotation(Quaternion::Euler(30, 20, 0));  // from behind the camera, slightly above

  auto& box = SceneObject::Create("box");
  box.transform().SetPosition({-1.2f, 0, 0});
  auto& br = box.AddComponent<MeshRenderer>();
  br.mesh = MeshFactory::Box({1, 1, 1});
  br.SetMaterial(std::make_shared<Material>(ShaderKind::Lit));
  br.material().SetColor(Color{0.9f, 0.1f, 0.1f});

  // Left half of the pattern is the red class, right half the blue class.
  auto pattern = std::make_shared<Texture2D>(2, 1);
  pattern->filterMode = FilterMode::Point;
  pattern->wrapMode = TextureWrapMode::Clamp;
  pattern->SetPixel(0, 0, Color::red());
  pattern->SetPixel(1, 0, Color::blue());
  auto& camo = SceneObject::Create("camo");
  camo.transform().SetPosition({1.2f, 0, 0});
  auto& cr = camo.AddComponent<MeshRenderer>();
  cr.mesh = MeshFactory::Quad(1.6f, 1.6f);
  auto camoMat = std::make_shared<Material>(ShaderKind::Camo);
  camoMat->SetTexture("_CamoPatternMap", pattern);
  camoMat->SetColor("_CamoRedTint", Color{1, 1, 0});   // yellow
  camoMat->SetColor("_CamoBlueTint", Color{0, 1, 1});  // cyan
  cr.SetMaterial(camoMat);

  // A sprite cut from the right half of a two-colour texture: only green may show.
  auto sheet = std::make_shared<Texture2D>(2, 1);
  sheet->filterMode = FilterMode::Point;
  sheet->SetPixel(0, 0, Color::red());
  sheet->SetPixel(1, 0, Color::green());
  auto sprite = std::make_shared<Sprite>(Sprite{"green", sheet, {1, 0}, {1, 1}, {0.5f, 0.5f}, 1.25f});
  auto& sp = SceneObject::Create("sprite").AddComponent<SpriteRenderer>();
  sp.sprite = sprite;
  sp.transform().SetPosition({0, 1.4f, 0});

  // One still particle below the middle, drawn as a soft puff facing the camera.
  auto& puff = SceneObject::Create("puff").AddComponent<ParticleSystem>();
  puff.transform().SetPosition({0, -1.3f, 0});
  puff.main.playOnAwake = false;
  puff.main.startSpeed = 0;
  puff.main.startSize = 0.8f;
  puff.main.startLifetime = 100;
  puff.main.startColor = MinMaxColor(Color{0.2f, 0.6f, 1.0f, 1});
  puff.shape.enabled = false;
  puff.Emit(1);

  DesktopOptions options;
  options.width = 320;
  options.height = 180;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  std::shared_ptr<Texture2D> frame;
  window.Run(world, [&](int w, int h) {
    Screen::SetSize(w, h);
    renderer.Render({camera.renderView()}, w, h);
    frame = renderer.ReadPixels(w, h);
  });
  ASSERT_TRUE(frame);
  std::ofstream("render_reference.png", std::ios::binary).write(
      reinterpret_cast<const char*>(frame->EncodeToPNG().data()), static_cast<std::streamsize>(frame->EncodeToPNG().size()));

  // The camera's own conversion says where a world point is drawn.
  auto at = [&](Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    return frame->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  auto px = [&](float fx, float fy) {
    return frame->GetPixel(static_cast<int>(fx * static_cast<float>(frame->width())),
                           static_cast<int>(fy * static_cast<float>(frame->height())));
  };
  Color boxFace = at({-1.2f, 0, -0.5f});
  EXPECT_GT(boxFace.r, 0.4f);
  EXPECT_LT(boxFace.g, 0.2f);
  Color corner = px(0.02f, 0.98f);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.05f);  // background

  Color left = at({1.2f - 0.4f, 0, 0}), right = at({1.2f + 0.4f, 0, 0});
  EXPECT_GT(left.r, 0.3f);  // yellow-ish: red and green, no blue
  EXPECT_GT(left.g, 0.3f);
  EXPECT_LT(left.b, 0.1f);
  EXPECT_LT(right.r, 0.1f);  // cyan-ish: green and blue, no red
  EXPECT_GT(right.b, 0.3f);
  Color spritePixel = at({0, 1.4f, 0});
  // A screen ray through a drawn pixel passes through what is drawn there.
  Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint({1.2f, 0.3f, 0}));
  Vector3 onQuad = ray.GetPoint(-ray.origin.z / ray.direction.z);  // where it meets the plane z = 0
  EXPECT_NEAR(onQuad.x, 1.2f, 1e-3f);
  EXPECT_NEAR(onQuad.y, 0.3f, 1e-3f);
  EXPECT_GT(spritePixel.g, 0.8f);
  EXPECT_LT(spritePixel.r, 0.1f);
  Color puffMiddle = at({0, -1.3f, 0}), puffEdge = at({0.38f, -1.3f, 0});
  EXPECT_GT(puffMiddle.b, 0.8f);
  EXPECT_GT(puffMiddle.g, 0.4f);
  EXPECT_LT(puffEdge.b, puffMiddle.b * 0.5f);  // soft towards its edge
  EXPECT_EQ(renderer.lastFrameStats().drawCalls, 4);
}

}  // namespace
}  // namespace fs

namespace fs {
namespace {

TEST(Painter, RectAndTextAreDrawnOverTheScene) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  World world;
  DesktopOptions options;
  options.width = 320;
  options.height = 180;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  ImGuiPainter painter;
  ImGuiGlBackend backend(painter);
  auto icon = std::make_shared<Texture2D>(1, 1);
  icon->SetPixel(0, 0, Color::blue());
  painter.SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return renderer.TextureHandle(t); });
  std::shared_ptr<Texture2D> frame;
  window.Run(world, [&](int w, int h) {
    renderer.Render({}, w, h);
    painter.BeginFrame(w, h);
    painter.FillRect({20, 20, 100, 40}, Color{0.9f, 0.5f, 0.1f}, 8);  // bottom-left panel
    painter.Image(icon, {200, 20, 40, 40}, {0, 0}, {1, 1}, Color::white());
    painter.Text("WWWW", {20, 160}, 32, Color::white(), 0);  // near the top
    painter.EndFrame();
    backend.Render();
    frame = renderer.ReadPixels(w, h);
  });
  ASSERT_TRUE(frame);
  std::ofstream("paint_reference.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(frame->EncodeToPNG().data()), static_cast<std::streamsize>(frame->EncodeToPNG().size()));
  Color panel = frame->GetPixel(70, 40);
  EXPECT_GT(panel.r, 0.8f);
  EXPECT_NEAR(panel.g, 0.5f, 0.05f);
  Color image = frame->GetPixel(220, 40);
  EXPECT_GT(image.b, 0.9f);
  EXPECT_LT(image.r, 0.1f);
  int lit = 0;  // text: some bright pixels in the band under y = 160
  for (int y = 130; y < 160; ++y)
    for (int x = 20; x < 120; ++x) lit += frame->GetPixel(x, y).r > 0.8f ? 1 : 0;
  EXPECT_GT(lit, 100);
  EXPECT_LT(frame->GetPixel(300, 170).r, 0.3f);  // nothing painted there
}

}  // namespace
}  // namespace fs
