// Pixel checks of the physical shading, shadows, anti-aliasing, render targets and section views.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/paint/ImGuiGlBackend.h"
#include "platform/paint/ImGuiPainter.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/render/SurfaceDetail.h"
#include "PixelFrame.h"

namespace fs {
namespace {

void SavePng(const Texture2D& frame, const char* file) {
  auto png = frame.EncodeToPNG();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

Color PixelAt(const Texture2D& frame, const Camera& camera, Vector3 world) {
  Vector3 s = camera.WorldToScreenPoint(world);
  return frame.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

MeshRenderer& AddShape(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position, std::shared_ptr<Material> m) {
  auto& o = SceneObject::Create(name);
  o.transform().SetPosition(position);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetMaterial(std::move(m));
  return r;
}

// A camera at `eye` looking along `direction`.
Camera& CameraLooking(Vector3 eye, Vector3 direction) {
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition(eye);
  camera.transform().SetRotation(Quaternion::LookRotation(direction.normalized()));
  return camera;
}

std::shared_ptr<Material> Lit(Color c, float metallic, float glossiness) {
  auto m = std::make_shared<Material>(ShaderKind::Lit);
  m->SetColor(c);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", glossiness);
  return m;
}

TEST(Shading, MirrorSphereShowsTheLightBoxWhereItsReflectionFalls) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  // A dark room with one small bright box up and to the right, on the camera's side.
  EnvironmentRecipe room;
  room.zenith = room.horizon = room.ground = Color{0.02f, 0.02f, 0.02f};
  const Vector3 boxDir = Vector3{0.45f, 0.5f, -1.0f}.normalized();
  room.boxes = {{boxDir, Vector3::up(), 0.06f, 0.06f, 0.3f, Color{20, 20, 20}}};
  room.cubeSize = 64;
  RenderSettings::environment = room;
  RenderSettings::shadows = false;

  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  const Vector3 eye{0, 0, -5};
  camera.transform().SetPosition(eye);
  camera.fieldOfView = 40;
  camera.backgroundColor = Color::black();
  SceneObject::Create("sun").AddComponent<Light>().intensity = 0;  // only the environment lights
  AddShape("sphere", MeshFactory::Sphere(1, 64, 32), Vector3::zero(), Lit(Color::white(), 1, 0.97f));

  auto frame = DrawFrame(world, 320, 240, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  ASSERT_TRUE(frame);
  SavePng(*frame, "shading_mirror_sphere.png");

  // Where the mirror reflects the box: the normal halves the angle between the eye and the box.
  Vector3 p = boxDir;
  for (int i = 0; i < 20; ++i) p = (boxDir + (eye - p).normalized()).normalized();
  Vector3 expected = camera.WorldToScreenPoint(p);
  int bestX = 0, bestY = 0;
  float best = -1;
  for (int y = 0; y < frame->height(); ++y)
    for (int x = 0; x < frame->width(); ++x)
      if (float l = Luminance(frame->GetPixel(x, y)); l > best) best = l, bestX = x, bestY = y;
  EXPECT_GT(best, 0.9f);
  EXPECT_NEAR(static_cast<float>(bestX), expected.x, 4.0f);
  EXPECT_NEAR(static_cast<float>(bestY), expected.y, 4.0f);
  // The mirrored point across the centre reflects only the dark room.
  Vector3 across = camera.WorldToScreenPoint({-p.x, -p.y, p.z});
  EXPECT_LT(Luminance(frame->GetPixel(static_cast<int>(across.x), static_cast<int>(across.y))), 0.15f);
}

TEST(Shading, BoxCastsAShadowAsDarkAsTheUnlitFloorAndLeavesTheRestLit) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  Camera& camera = CameraLooking({0, 3, -5}, {0, -3, 4.5f});
  auto& sun = SceneObject::Create("sun").AddComponent<Light>();
  const Vector3 lightDir = Vector3{0.3f, -1, -0.6f}.normalized();  // down and towards the camera
  sun.transform().SetRotation(Quaternion::LookRotation(lightDir));
  auto grey = Lit(Color{0.7f, 0.7f, 0.7f}, 0, 0.3f);
  AddShape("floor", MeshFactory::Plane(10, 10), Vector3::zero(), grey);
  AddShape("box", MeshFactory::Box(Vector3::one()), {0, 0.5f, 0}, grey);

  auto draw = [&] {
    return DrawFrame(world, 320, 240, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  };
  RenderSettings::shadows = true;
  auto shadowed = draw();
  RenderSettings::shadows = false;
  auto unshadowed = draw();
  sun.intensity = 0;
  auto unlit = draw();
  ASSERT_TRUE(shadowed && unshadowed && unlit);
  SavePng(*shadowed, "shading_shadow.png");

  // The top face's centre throws its shadow to (0.3, 0, -0.6); a bit nearer the camera is deep inside.
  const Vector3 inShadow{0.3f, 0, -0.85f}, inLight{-2.5f, 0, -1.5f};
  float shade = Luminance(PixelAt(*shadowed, camera, inShadow));
  float noShadow = Luminance(PixelAt(*unshadowed, camera, inShadow));
  float ambientOnly = Luminance(PixelAt(*unlit, camera, inShadow));
  EXPECT_LT(shade, noShadow - 0.15f);  // clearly darker
  EXPECT_NEAR(shade, ambientOnly, 0.03f);  // only the sun is blocked: the environment still lights it
  EXPECT_NEAR(Luminance(PixelAt(*shadowed, camera, inLight)), Luminance(PixelAt(*unshadowed, camera, inLight)), 0.01f);
  // An object that opts out casts nothing.
  sun.intensity = 1;
  RenderSettings::shadows = true;
  SceneObject::Find("box")->GetComponent<MeshRenderer>()->castShadows = false;
  auto optedOut = draw();
  EXPECT_NEAR(Luminance(PixelAt(*optedOut, camera, inShadow)), noShadow, 0.01f);
}

// Each of a surface's inputs changes what it shows: a plain face, the same with a two-tone main
// texture, the same with a detail map.
TEST(Shading, MainTextureAndDetailMapShowOnPhysicalSurfaces) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -5});
  camera.backgroundColor = Color::black();
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(30, 20, 0));
  auto twoTone = std::make_shared<Texture2D>(2, 1);  // white on the left, mid grey on the right
  twoTone->filterMode = FilterMode::Point;
  twoTone->wrapMode = TextureWrapMode::Clamp;
  twoTone->SetPixel(0, 0, Color::white());
  twoTone->SetPixel(1, 0, Color{0.5f, 0.5f, 0.5f});
  twoTone->Apply();
  auto plain = Lit(Color{0.6f, 0.6f, 0.6f}, 0, 0.3f);
  auto textured = Lit(Color{0.6f, 0.6f, 0.6f}, 0, 0.3f);
  textured->SetMainTexture(twoTone);
  auto detailed = Lit(Color{0.6f, 0.6f, 0.6f}, 0, 0.3f);
  detailed->SetTexture("_DetailMap", SurfaceDetail::Make(SurfaceDetail::Pattern::Knurled, 64));
  detailed->SetFloat("_DetailScale", 2);
  AddShape("plain", MeshFactory::Quad(1.2f, 1.2f), {-1.4f, 0, 0}, plain);
  AddShape("textured", MeshFactory::Quad(1.2f, 1.2f), {0, 0, 0}, textured);
  AddShape("detailed", MeshFactory::Quad(1.2f, 1.2f), {1.4f, 0, 0}, detailed);

  auto frame = DrawFrame(world, 320, 160, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  ASSERT_TRUE(frame);
  auto at = [&](Vector3 p) { return Luminance(PixelAt(*frame, camera, p)); };
  // Luminance spread over a square of the face around `centre`.
  auto spread = [&](Vector3 centre) {
    float lo = 1, hi = 0;
    for (float dy = -0.3f; dy <= 0.3f; dy += 0.05f)
      for (float dx = -0.3f; dx <= 0.3f; dx += 0.05f) {
        float l = at(centre + Vector3{dx, dy, 0});
        lo = std::min(lo, l), hi = std::max(hi, l);
      }
    return hi - lo;
  };
  const float plainLeft = at({-1.4f - 0.3f, 0, 0}), plainRight = at({-1.4f + 0.3f, 0, 0});
  EXPECT_GT(plainLeft, 0.2f);
  // White leaves the colour as it is; the grey half is clearly darker.
  EXPECT_NEAR(at({-0.3f, 0, 0}), plainLeft, 0.02f);
  EXPECT_LT(at({0.3f, 0, 0}), plainRight - 0.1f);
  // The detail map's ridges break up the even shading of the plain face.
  EXPECT_LT(spread({-1.4f, 0, 0}), 0.03f);
  EXPECT_GT(spread({1.4f, 0, 0}), 0.05f);
}

TEST(Shading, AntiAliasingSoftensAnEdgeAndTurnsOff) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.backgroundColor = Color::black();
  auto white = std::make_shared<Material>(ShaderKind::Unlit);
  auto& quad = AddShape("quad", MeshFactory::Quad(2, 2), Vector3::zero(), white);
  quad.transform().SetRotation(Quaternion::Euler(0, 0, 12));  // edges a little off the pixel grid

  auto partial = [&](AntiAliasing mode) {
    RenderSettings::antiAliasing = mode;
    RenderSettings::antiAliasingSamples = 4;
    auto frame = DrawFrame(world, 200, 200, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
    EXPECT_GT(frame->GetPixel(100, 100).r, 0.99f);  // the quad's middle
    EXPECT_LT(frame->GetPixel(2, 2).r, 0.01f);  // the background
    int between = 0;
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x) {
        float v = frame->GetPixel(x, y).r;
        between += v > 0.1f && v < 0.9f ? 1 : 0;
      }
    return between;
  };
  EXPECT_EQ(partial(AntiAliasing::Off), 0);  // hard edges: every pixel is the quad or the background
  // About one blended pixel per row along each of the four edges, or more.
  EXPECT_GT(partial(AntiAliasing::Multisample), 150);
  EXPECT_GT(partial(AntiAliasing::PostProcess), 150);
}

// The smoothing runs only around what the screen's views drew: each view's objects get soft edges
// wherever they sit on the screen, and the rest of each view is its clear colour (to the byte).
TEST(Shading, SmoothingReachesEveryDrawnObjectAndLeavesTheClearsExact) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  RenderSettings::antiAliasing = AntiAliasing::PostProcess;
  World world;
  auto white = std::make_shared<Material>(ShaderKind::Unlit);
  auto& left = SceneObject::Create("left camera").AddComponent<Camera>();
  left.transform().SetPosition({0, 0, -4});
  left.backgroundColor = Color::black();
  auto& right = SceneObject::Create("right camera").AddComponent<Camera>();
  right.transform().SetPosition({20, 0, -4});
  right.backgroundColor = Color{0.2f, 0.3f, 0.6f, 1};
  right.rect = {0.5f, 0, 0.5f, 1};  // drawn over the right half of the left camera's view
  right.depth = 1;
  AddShape("upper left", MeshFactory::Quad(0.6f, 0.6f), {-1.4f, 0.9f, 0}, white).transform().SetRotation(Quaternion::Euler(0, 0, 12));
  AddShape("lower right", MeshFactory::Quad(0.6f, 0.6f), {20.5f, -0.9f, 0}, white).transform().SetRotation(Quaternion::Euler(0, 0, 12));
  auto frame = DrawFrame(world, 320, 200, [&](GlRenderer& r, int w, int h) {
    r.Render({left.renderView(), right.renderView()}, w, h);
  });
  ASSERT_TRUE(frame);
  struct Region { const Camera* camera; Vector3 centre; Color background; int x0, x1; };
  for (const Region& region : {Region{&left, {-1.4f, 0.9f, 0}, Color::black(), 0, 160},
                               Region{&right, {20.5f, -0.9f, 0}, right.backgroundColor, 160, 320}}) {
    SCOPED_TRACE(region.camera->sceneObject().name());
    Vector3 c = region.camera->WorldToScreenPoint(region.centre);
    int softened = 0, wrongBackground = 0;
    for (int y = 0; y < frame->height(); ++y)
      for (int x = region.x0; x < region.x1; ++x) {
        Color p = frame->GetPixel(x, y);
        const bool nearQuad = std::abs(x - c.x) < 40 && std::abs(y - c.y) < 40;
        if (nearQuad) softened += p.r > region.background.r + 0.1f && p.r < 0.9f ? 1 : 0;
        else wrongBackground += std::max({std::abs(p.r - region.background.r), std::abs(p.g - region.background.g),
                                          std::abs(p.b - region.background.b)}) < 0.6f / 255 ? 0 : 1;
      }
    EXPECT_GT(frame->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y)).r, 0.99f);  // the quad is there
    EXPECT_GT(softened, 40);  // about one blended pixel per row along its four edges
    EXPECT_EQ(wrongBackground, 0);
  }
}

// Below full scale the view is drawn smaller and filtered up: the quad covers the same pixels of
// the window (within the blur of its edges), with every anti-aliasing choice; out-of-range scales
// are held to 0.25...1.
TEST(Shading, RenderScaleDrawsTheSameViewFilteredUpToTheWindow) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.backgroundColor = Color::black();
  AddShape("quad", MeshFactory::Quad(2, 1), {0.5f, 0.25f, 0}, std::make_shared<Material>(ShaderKind::Unlit));
  struct Box { int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1; };
  auto covered = [&](float scale, AntiAliasing mode) {
    RenderSettings::renderScale = scale;
    RenderSettings::antiAliasing = mode;
    auto frame = DrawFrame(world, 240, 160, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
    Box b;
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x)
        if (frame->GetPixel(x, y).r > 0.5f) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
  };
  const Box full = covered(1, AntiAliasing::Off);
  ASSERT_GT(full.x1 - full.x0, 40);
  ASSERT_GT(full.y1 - full.y0, 20);
  struct Case { float scale; AntiAliasing mode; int slack; };
  for (Case c : {Case{0.75f, AntiAliasing::Off, 2}, Case{0.5f, AntiAliasing::PostProcess, 2}, Case{0.5f, AntiAliasing::Multisample, 2},
                 Case{0.1f, AntiAliasing::Off, 4}, Case{std::nanf(""), AntiAliasing::Off, 0}, Case{3.0f, AntiAliasing::Off, 0}}) {
    Box b = covered(c.scale, c.mode);
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", mode " << static_cast<int>(c.mode));
    EXPECT_NEAR(b.x0, full.x0, c.slack);
    EXPECT_NEAR(b.y0, full.y0, c.slack);
    EXPECT_NEAR(b.x1, full.x1, c.slack);
    EXPECT_NEAR(b.y1, full.y1, c.slack);
  }
}

TEST(Shading, AViewDrawnOverTheWindowLeavesNoTraceOfTheLastFrame) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.clearFlags = Camera::ClearFlags::Depth;  // draws over whatever is under it
  auto& quad = AddShape("quad", MeshFactory::Quad(1, 1), {-1.5f, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit));
  for (AntiAliasing mode : {AntiAliasing::Off, AntiAliasing::PostProcess, AntiAliasing::Multisample}) {
    RenderSettings::antiAliasing = mode;
    int frame = 0;
    std::shared_ptr<Texture2D> last;
    quad.transform().SetPosition({-1.5f, 0, 0});
    DrawFrames(world, 200, 200, 2, [&](GlRenderer& renderer, int w, int h) {
      renderer.Render({camera.renderView()}, w, h);
      last = renderer.ReadPixels(w, h);
      quad.transform().SetPosition({1.5f, 0, 0});  // the next frame draws it on the right
      ++frame;
    });
    ASSERT_EQ(frame, 2);
    EXPECT_GT(PixelAt(*last, camera, {1.5f, 0, 0}).r, 0.9f) << static_cast<int>(mode);
    EXPECT_LT(PixelAt(*last, camera, {-1.5f, 0, 0}).r, 0.2f) << static_cast<int>(mode);  // gone from the left
  }
}

TEST(Shading, RenderTargetShowsWhatItsCameraSees) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  World world;
  constexpr int kPreviewLayer = 8;
  // The preview camera looks at a green ball that the main camera does not draw.
  auto target = std::make_shared<RenderTexture>(64, 64);
  auto& preview = SceneObject::Create("previewCamera").AddComponent<Camera>();
  preview.transform().SetPosition({10, 0, -3});
  preview.cullingMask = 1u << kPreviewLayer;
  preview.backgroundColor = Color{1, 0, 1};
  preview.targetTexture = target;
  auto& ball = AddShape("ball", MeshFactory::Sphere(0.8f), {10, 0, 0}, Lit(Color{0.1f, 0.8f, 0.1f}, 0, 0.4f));
  ball.sceneObject().SetLayer(kPreviewLayer);
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(30, 20, 0));

  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -3});
  camera.cullingMask = ~(1u << kPreviewLayer);
  camera.backgroundColor = Color::black();
  auto screen = std::make_shared<Material>(ShaderKind::Unlit);
  screen->SetMainTexture(target);
  AddShape("screen", MeshFactory::Quad(2, 2), Vector3::zero(), screen);

  std::shared_ptr<Texture2D> preview2d;
  ImGuiPainter painter;
  auto frame = DrawFrame(world, 240, 240, [&](GlRenderer& r, int w, int h) {
    ImGuiGlBackend backend(painter);
    painter.SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return r.TextureHandle(t); });
    // The screen's camera first in the list: targets still draw before it.
    r.Render({camera.renderView(), preview.renderView()}, w, h);
    preview2d = r.ReadTarget(*target);
    // What a RawImage does with it: the painter draws the texture in a screen rectangle (top left).
    painter.BeginFrame(w, h);
    painter.Image(target, {0, 180, 60, 60}, {0, 0}, {1, 1}, Color::white());
    painter.EndFrame();
    backend.Render();
    painter.SetTextureResolver({});
  });
  ASSERT_TRUE(frame && preview2d);
  SavePng(*frame, "render_target.png");
  Color middle = preview2d->GetPixel(32, 32), corner = preview2d->GetPixel(2, 2);
  EXPECT_GT(middle.g, 0.4f);
  EXPECT_LT(middle.r, middle.g * 0.5f);
  EXPECT_GT(corner.r, 0.95f);  // the preview's own background
  EXPECT_GT(corner.b, 0.95f);
  // The quad shows the same picture.
  Color onQuad = PixelAt(*frame, camera, {0, 0, 0}), quadCorner = PixelAt(*frame, camera, {-0.9f, -0.9f, 0});
  EXPECT_NEAR(onQuad.g, middle.g, 0.08f);
  EXPECT_GT(quadCorner.r, 0.9f);
  EXPECT_GT(quadCorner.b, 0.9f);
  // The painted image shows it too: the ball in its middle, the preview's background at its corner.
  Color painted = frame->GetPixel(30, 210), paintedCorner = frame->GetPixel(2, 182);
  EXPECT_NEAR(painted.g, middle.g, 0.08f);
  EXPECT_GT(paintedCorner.r, 0.9f);
  EXPECT_GT(paintedCorner.b, 0.9f);
  // The ball is not drawn on the screen itself.
  EXPECT_LT(PixelAt(*frame, camera, {1.6f, 0, 0}).g, 0.05f);
}

// A still scene draws its shadow map once and then reuses it, with the same picture; a caster that
// moves (or a light that turns) has it drawn again, and its shadow follows.
TEST(Shading, StillShadowsAreReusedAndRedrawnWhenACasterOrTheLightMoves) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  RenderSettings::shadows = true;
  World world;
  Camera& camera = CameraLooking({0, 3, -5}, {0, -3, 4.5f});
  auto& sun = SceneObject::Create("sun").AddComponent<Light>();
  sun.transform().SetRotation(Quaternion::LookRotation(Vector3{0, -1, 0}));  // straight down
  auto grey = Lit(Color{0.7f, 0.7f, 0.7f}, 0, 0.3f);
  AddShape("floor", MeshFactory::Plane(10, 10), Vector3::zero(), grey);
  auto& box = AddShape("box", MeshFactory::Box({0.6f, 0.6f, 0.6f}), {-1, 0.8f, 0}, grey);
  // Posts either side hold the casters' extent (and so the fitted volume) while the box moves.
  AddShape("left post", MeshFactory::Box({0.2f, 2, 0.2f}), {-2.5f, 1, 0}, grey);
  AddShape("right post", MeshFactory::Box({0.2f, 2, 0.2f}), {2.5f, 1, 0}, grey);
  std::vector<std::shared_ptr<Texture2D>> frames;
  std::vector<RenderStats> stats;
  DrawFrames(world, 320, 240, 4, [&](GlRenderer& renderer, int w, int h) {
    renderer.Render({camera.renderView()}, w, h);
    frames.push_back(renderer.ReadPixels(w, h));
    stats.push_back(renderer.lastFrameStats());
    if (frames.size() == 2) box.transform().SetPosition({1, 0.8f, 0});  // the third frame: moved to the right
    if (frames.size() == 3) sun.transform().SetRotation(Quaternion::LookRotation(Vector3{0.3f, -1, 0}.normalized()));
  });
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_GT(stats[0].shadowDrawCalls, 0);
  EXPECT_EQ(stats[0].shadowMapsReused, 0);
  EXPECT_EQ(stats[1].shadowDrawCalls, 0);  // nothing changed: the map from the first frame
  EXPECT_EQ(stats[1].shadowMapsReused, 1);
  int differing = 0;
  for (int y = 0; y < frames[0]->height(); ++y)
    for (int x = 0; x < frames[0]->width(); ++x) differing += frames[0]->GetPixel(x, y) == frames[1]->GetPixel(x, y) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  // Moved: drawn again, and the shadow is under the box where it is now.
  EXPECT_GT(stats[2].shadowDrawCalls, 0);
  EXPECT_EQ(stats[2].shadowMapsReused, 0);
  const Vector3 left{-1, 0, 0}, right{1, 0, 0};
  EXPECT_LT(Luminance(PixelAt(*frames[1], camera, left)), Luminance(PixelAt(*frames[1], camera, right)) - 0.15f);
  EXPECT_LT(Luminance(PixelAt(*frames[2], camera, right)), Luminance(PixelAt(*frames[2], camera, left)) - 0.15f);
  EXPECT_GT(stats[3].shadowDrawCalls, 0);  // the light turned
  EXPECT_EQ(stats[3].shadowMapsReused, 0);
}

// The depth pre-pass only spares shading: with it and without, every pixel is the same, where
// surfaces cross, where two lie at one depth (the one drawn first still wins) and in a section view.
TEST(Shading, DepthPrePassLeavesEveryPixelAsItWas) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  World world;
  Camera& camera = CameraLooking({0, 2, -4}, {0, -2, 4});
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(50, -30, 0));
  AddShape("floor", MeshFactory::Plane(10, 10), Vector3::zero(), Lit(Color{0.6f, 0.6f, 0.6f}, 0, 0.3f));
  AddShape("sunk box", MeshFactory::Box(Vector3::one()), {0, 0.3f, 0}, Lit(Color{0.7f, 0.3f, 0.2f}, 0.2f, 0.5f));
  AddShape("sphere", MeshFactory::Sphere(0.6f), {0.5f, 0.5f, 0.6f}, Lit(Color{0.8f, 0.8f, 0.85f}, 1, 0.8f));
  // Two squares of different colours in one plane, overlapping: a tie of depths.
  AddShape("first", MeshFactory::Quad(1, 1), {-1.4f, 0.8f, -0.5f}, Lit(Color{0.1f, 0.8f, 0.1f}, 0, 0.3f));
  AddShape("second", MeshFactory::Quad(1, 1), {-1.0f, 0.9f, -0.5f}, Lit(Color{0.1f, 0.1f, 0.9f}, 0, 0.3f));
  RenderSettings::antiAliasing = AntiAliasing::Off;  // the raw frame
  auto draw = [&](bool prePass, bool clip) {
    RenderSettings::depthPrePass = prePass;
    camera.clipPlaneEnabled = clip;
    camera.clipPlaneNormal = {0, 0, 1};
    camera.clipPlaneDistance = -0.2f;
    int prePassCalls = -1;
    auto frame = DrawFrame(world, 320, 240, [&](GlRenderer& r, int w, int h) {
      r.Render({camera.renderView()}, w, h);
      prePassCalls = r.lastFrameStats().prePassDrawCalls;
    });
    return std::pair(frame, prePassCalls);
  };
  for (bool clip : {false, true}) {
    SCOPED_TRACE(clip ? "section view" : "whole view");
    auto [with, callsWith] = draw(true, clip);
    auto [without, callsWithout] = draw(false, clip);
    RenderSettings::depthPrePass = true;
    ASSERT_TRUE(with && without);
    EXPECT_GT(callsWith, 0);
    EXPECT_EQ(callsWithout, 0);
    int differing = 0;
    for (int y = 0; y < with->height(); ++y)
      for (int x = 0; x < with->width(); ++x) differing += with->GetPixel(x, y) == without->GetPixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0);
  }
}

TEST(Shading, ClipPlaneCutsAwayTheNearHalfAndShowsTheCutFace) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.backgroundColor = Color::black();
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(30, 20, 0));
  AddShape("cube", MeshFactory::Box(Vector3::one()), Vector3::zero(), Lit(Color{0.8f, 0.8f, 0.8f}, 0, 0.3f));
  AddShape("core", MeshFactory::Sphere(0.2f), {0, 0, 0.25f}, Lit(Color{0.9f, 0.05f, 0.05f}, 0, 0.3f));

  auto draw = [&](bool clip) {
    camera.clipPlaneEnabled = clip;
    camera.clipPlaneNormal = {0, 0, 1};  // keeps z >= 0: the half away from the camera
    camera.clipPlaneDistance = 0;
    return DrawFrame(world, 320, 240, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  };
  auto whole = draw(false), cut = draw(true);
  ASSERT_TRUE(whole && cut);
  SavePng(*cut, "clip_plane.png");
  // Whole: the front face hides the red core.
  Color front = PixelAt(*whole, camera, {0, 0, -0.5f});
  EXPECT_LT(front.r - front.g, 0.1f);
  // Cut: the core shows in the middle...
  Color core = PixelAt(*cut, camera, {0, 0, 0});
  EXPECT_GT(core.r, 0.4f);
  EXPECT_LT(core.g, 0.2f);
  // ...inside a solid, lit cut face (not the dark inside of the box)...
  Color face = PixelAt(*cut, camera, {0.4f, 0.4f, 0});
  EXPECT_GT(Luminance(face), 0.4f);
  EXPECT_NEAR(face.r, face.g, 0.05f);
  // ...that is smaller on screen than the removed front face was.
  const Vector3 nearEdge{0.47f, 0, -0.5f};
  EXPECT_GT(Luminance(PixelAt(*whole, camera, nearEdge)), 0.3f);
  EXPECT_LT(Luminance(PixelAt(*cut, camera, nearEdge)), 0.02f);
}

TEST(Shading, SeeThroughShellShowsThePartInsideAndAnOutline) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  World world;
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 0, -4});
  camera.backgroundColor = Color::black();
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(30, 20, 0));
  AddShape("core", MeshFactory::Sphere(0.35f), Vector3::zero(), Lit(Color{0.9f, 0.05f, 0.05f}, 0, 0.3f));
  auto& shell = AddShape("shell", MeshFactory::Sphere(1, 48, 24), Vector3::zero(), Lit(Color{0.6f, 0.6f, 0.6f}, 0, 0.3f));

  auto draw = [&](bool seeThrough) {
    shell.seeThrough = seeThrough;
    return DrawFrame(world, 240, 240, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  };
  auto solid = draw(false), xray = draw(true);
  ASSERT_TRUE(solid && xray);
  SavePng(*xray, "see_through_shell.png");
  // Solid, the shell hides the core; as a shell, the core shows through it.
  Color hidden = PixelAt(*solid, camera, {0, 0, -1}), shown = PixelAt(*xray, camera, {0, 0, 0});
  EXPECT_LT(hidden.r - hidden.g, 0.1f);
  EXPECT_GT(shown.r, 0.4f);
  EXPECT_GT(shown.r, shown.g * 2);  // the shell's faint tint over it
  // The shell itself: faint where it faces the eye, an outline where it turns away.
  Vector3 centre = camera.WorldToScreenPoint(Vector3::zero());
  // Seen from 4 units the silhouette lies at x = 1.033 in the plane z = 0; the rim just inside it.
  float radius = camera.WorldToScreenPoint({1.0f, 0, 0}).x - centre.x;
  float face = Luminance(xray->GetPixel(static_cast<int>(centre.x + radius * 0.5f), static_cast<int>(centre.y)));
  float rim = Luminance(xray->GetPixel(static_cast<int>(centre.x + radius), static_cast<int>(centre.y)));
  EXPECT_LT(face, 0.3f);
  EXPECT_GT(rim, face + 0.1f);
}

// A matte plain dielectric takes its reflection from the irradiance instead of the cube: the floor
// must look as it does a hair glossier, where the cube is still read, over the whole view.
TEST(Shading, MatteDielectricLooksTheSameWithoutTheCubeRead) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  RenderSettingsScope keep;
  RenderSettings::shadows = false;
  World world;
  Camera& camera = CameraLooking({0, 0.6f, -5}, {0, -0.6f, 5});
  SceneObject::Create("sun").AddComponent<Light>().intensity = 0;  // the environment alone
  auto floor = Lit(Color{0.8f, 0.8f, 0.8f}, 0, 0.2f);
  AddShape("floor", MeshFactory::Plane(40, 40), Vector3::zero(), floor);
  auto draw = [&] {
    return DrawFrame(world, 320, 240, [&](GlRenderer& r, int w, int h) { r.Render({camera.renderView()}, w, h); });
  };
  auto matte = draw();
  floor->SetFloat("_Glossiness", 0.2001f);
  auto cubeRead = draw();
  ASSERT_TRUE(matte && cubeRead);
  // Near the camera and out towards the grazing far end, where the reflection is strongest.
  for (Vector3 p : {Vector3{0, 0, -3.5f}, Vector3{1.5f, 0, 0}, Vector3{-3, 0, 8}, Vector3{0, 0, 15}}) {
    SCOPED_TRACE(p.z);
    EXPECT_NEAR(Luminance(PixelAt(*matte, camera, p)), Luminance(PixelAt(*cubeRead, camera, p)), 0.012f);
  }
}

}  // namespace
}  // namespace fs
