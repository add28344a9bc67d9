// The scenes the render benchmarks draw: spinning parts, so every frame moves them.
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MaterialPresets.h"
#include "platform/render/RenderView.h"
#include "platform/render/Renderers.h"

namespace fs {

// Turns its object about the y axis at 30 degrees a second; scaling by the frame's delta time
// keeps that pace the same at any frame rate.
class Spinner final : public Component {
  FS_COMPONENT(Spinner)

 protected:
  void Update() override { transform().Rotate(Vector3{0, 30 * Time::deltaTime(), 0}); }
};

// 40 gun-like parts of about 1,000 triangles each (receivers, barrels, grips) over a floor, in the
// finishes, seen from a camera above and in front.
inline void BuildGunParts() {
  SceneObject::Create("sun").AddComponent<Light>().transform().SetRotation(Quaternion::Euler(50, -30, 0));
  // One mesh of each shape is built here and shared by all the parts that use it.
  auto receiver = MeshFactory::RoundedBox({1.2f, 0.35f, 0.25f}, 0.05f, 4);
  auto barrel = MeshFactory::Tube(0.06f, 0.035f, 1.4f, 64);
  auto grip = MeshFactory::Capsule(0.09f, 0.5f, 40, 10);
  auto floor = std::make_shared<Material>(ShaderKind::Lit);
  floor->SetColor(Color{0.4f, 0.4f, 0.42f});
  auto& f = SceneObject::Create("floor").AddComponent<MeshRenderer>();
  f.mesh = MeshFactory::Plane(40, 40);
  f.SetMaterial(floor);
  f.castShadows = false;
  using MaterialPresets::Finish;
  const Finish finishes[] = {Finish::BluedBlack, Finish::Stainless, Finish::BlackPolymer, Finish::Walnut, Finish::ParkerisedGrey};
  for (int i = 0; i < 40; ++i) {
    auto& o = SceneObject::Create("part");
    // Eight columns by five rows, centred on x: i = 0 lands at x -5.6, z 0 and i = 39 at x 5.6, z
    // 5.6.
    o.transform().SetPosition({static_cast<float>(i % 8) * 1.6f - 5.6f, 0.4f, static_cast<float>(i / 8) * 1.4f});
    // The 90 degree roll uses the same i % 3 == 1 test that picks the barrel mesh below, so the
    // two must change together.
    o.transform().SetRotation(Quaternion::Euler(0, static_cast<float>(i) * 23.0f, i % 3 == 1 ? 90.0f : 0.0f));
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = i % 3 == 0 ? receiver : i % 3 == 1 ? barrel : grip;
    // Shapes repeat every 3 parts and finishes every 5, so the first 15 parts cover every pairing
    // and i = 15 repeats i = 0.
    r.SetMaterial(MaterialPresets::Make(finishes[i % 5]));
    o.AddComponent<Spinner>();
  }
}

inline RenderView GunPartsView() {
  RenderView v;
  Vector3 eye{0, 5, -8};
  // TRS places the camera in the world, and the inverse gives the world-to-camera matrix. The line
  // of sight passes near (0, 0.46, 2.8), the middle of the grid of parts.
  v.worldToCamera = Matrix4x4::TRS(eye, Quaternion::LookRotation(Vector3{0, -4.2f, 10}.normalized()), Vector3::one()).inverse();
  v.fieldOfView = 50;
  return v;
}

}  // namespace fs
