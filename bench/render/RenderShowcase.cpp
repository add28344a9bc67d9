// Writes reference pictures of the renderer for review: the finishes side by side on one shape, a
// camouflage on a curved part, and a cutaway of a box with a part inside.
// Run under a display: xvfb-run -a bench/render/render_showcase OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MaterialPresets.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {
constexpr int kFloorLayer = 1;  // sections leave the floor whole

MeshRenderer& Add(const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, std::shared_ptr<Material> m) {
  auto& o = SceneObject::Create(name);
  o.transform().SetPosition(at);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetMaterial(std::move(m));
  return r;
}

Camera& Stage(Vector3 eye, Vector3 target, Vector3 sunAngles = {50, -35, 0}) {
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.transform().SetPosition(eye);
  camera.transform().SetRotation(Quaternion::LookRotation((target - eye).normalized()));
  camera.fieldOfView = 35;
  camera.backgroundColor = Color{0.60f, 0.61f, 0.64f};  // the far floor's tone: a seamless studio backdrop
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(sunAngles));
  auto floor = std::make_shared<Material>(ShaderKind::Lit);
  floor->SetColor(Color{0.42f, 0.43f, 0.45f});
  floor->SetFloat("_Glossiness", 0.25f);
  auto& ground = Add("floor", MeshFactory::Plane(30, 30), Vector3::zero(), floor);
  ground.sceneObject().SetLayer(kFloorLayer);
  ground.castShadows = false;  // it only receives: the shadow map then covers just the parts
  return camera;
}

void Shoot(World& world, Camera& camera, const std::filesystem::path& file) {
  DesktopOptions options;
  options.maxFrames = 1;
  DesktopWindow window(options);
  GlRenderer renderer;
  window.Run(world, [&](int w, int h) {
    Screen::SetSize(w, h);
    renderer.Render({camera.renderView()}, w, h);
    auto png = renderer.ReadPixels(w, h)->EncodeToPNG();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  });
  std::printf("wrote %s\n", file.string().c_str());
}

void Finishes(const std::filesystem::path& out) {
  World world;
  Camera& camera = Stage({0, 2.2f, -6.5f}, {0, 0.45f, 0});
  using MaterialPresets::Finish;
  const Finish finishes[] = {Finish::Stainless, Finish::ParkerisedGrey, Finish::KnurledSteel, Finish::BlackPolymer,
                             Finish::Walnut};
  auto shape = MeshFactory::RoundedBox({0.8f, 0.8f, 0.8f}, 0.12f, 3);
  for (int i = 0; i < 5; ++i) {
    auto& r = Add(MaterialPresets::NameOf(finishes[i]), shape, {(static_cast<float>(i) - 2) * 1.15f, 0.4f, 0},
                  MaterialPresets::Make(finishes[i]));
    r.transform().SetRotation(Quaternion::Euler(0, 35, 0));
  }
  Shoot(world, camera, out / "finishes.png");
}

void Camouflage(const std::filesystem::path& out) {
  World world;
  Camera& camera = Stage({0, 1.6f, -4.2f}, {0, 0.6f, 0});
  auto camo = std::make_shared<Material>(ShaderKind::Camo, "woodland");
  camo->SetTexture("_CamoPatternMap", GenerateCamoPattern(CamoStyle::Woodland, 256));
  camo->SetColor("_CamoBlackTint", *Color::FromHex("2B2A22"));
  camo->SetColor("_CamoRedTint", *Color::FromHex("5A4A32"));
  camo->SetColor("_CamoGreenTint", *Color::FromHex("4C5A33"));
  camo->SetColor("_CamoBlueTint", *Color::FromHex("8C8466"));
  camo->SetFloat("_Glossiness", 0.35f);
  auto& stock = Add("stock", MeshFactory::Capsule(0.45f, 2.6f, 48, 12), {0, 0.55f, 0}, camo);
  stock.transform().SetRotation(Quaternion::Euler(0, 20, 90));
  Shoot(world, camera, out / "camouflage.png");
}

void Cutaway(const std::filesystem::path& out) {
  World world;
  // The sun low over the camera's shoulder, shining in through the cut.
  Camera& camera = Stage({1.6f, 2.4f, -4.6f}, {0, 0.6f, 0}, {28, -20, 0});
  camera.clipPlaneEnabled = true;
  camera.clipPlaneNormal = {0, 0, 1};  // cut away the half of the receiver nearer the camera
  camera.clipPlaneDistance = 0;
  camera.clipPlaneLayers = ~(1u << kFloorLayer);
  auto steel = MaterialPresets::Make(MaterialPresets::Finish::BluedBlack);
  // A hollow receiver: four walls and the ends, each a closed box, around a bolt and a cartridge.
  const float w = 2.4f, h = 0.9f, d = 0.9f, t = 0.1f;
  Add("floorWall", MeshFactory::Box({w, t, d}), {0, t / 2 + 0.05f, 0}, steel);
  Add("topWall", MeshFactory::Box({w, t, d}), {0, h - t / 2 + 0.05f, 0}, steel);
  Add("backWall", MeshFactory::Box({w, h, t}), {0, h / 2 + 0.05f, d / 2 - t / 2}, steel);
  Add("frontWall", MeshFactory::Box({w, h, t}), {0, h / 2 + 0.05f, -d / 2 + t / 2}, steel);
  Add("leftEnd", MeshFactory::Box({t, h, d}), {-w / 2 + t / 2, h / 2 + 0.05f, 0}, steel);
  Add("rightEnd", MeshFactory::Box({t, h, d}), {w / 2 - t / 2, h / 2 + 0.05f, 0}, steel);
  auto& bolt = Add("bolt", MeshFactory::Cylinder(0.18f, 1.3f, 32), {-0.35f, 0.5f, 0},
                   MaterialPresets::Make(MaterialPresets::Finish::Stainless));
  bolt.transform().SetRotation(Quaternion::Euler(0, 0, 90));
  auto& round = Add("cartridge", MeshFactory::Cylinder(0.1f, 0.7f, 32), {0.6f, 0.5f, 0},
                    MaterialPresets::Make(MaterialPresets::Finish::Brass));
  round.transform().SetRotation(Quaternion::Euler(0, 0, 90));
  Shoot(world, camera, out / "cutaway.png");
}

}  // namespace
}  // namespace fs

int main(int argc, char** argv) {
  if (!fs::DisplayAvailable()) {
    std::fprintf(stderr, "no display (run under xvfb-run)\n");
    return 1;
  }
  std::filesystem::path out = argc > 1 ? argv[1] : ".";
  std::filesystem::create_directories(out);
  fs::Finishes(out);
  fs::Camouflage(out);
  fs::Cutaway(out);
  return 0;
}
