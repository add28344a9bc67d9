// GunViewMode: how the gun scene shows the gun. Solid; cut along its length by the camera's clip
// plane, the half towards the camera taken away, so the bolt, the chamber and the cartridge path show;
// or x-ray, its outer parts see-through and the moving mechanism and the cartridges solid. The view is
// chosen in inspect mode and stays while the player works the parts in simulate mode.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class Camera;
class Gun;
class Label;
class MeshRenderer;

class GunViewMode : public Component {
  FS_COMPONENT(GunViewMode)

 public:
  enum class View { Solid, Cutaway, XRay };

  // Configured.
  Ref<Camera> _camera;
  std::vector<Ref<Label>> _labels;  // each shows the current view ("View: cutaway")

  GunViewMode() = default;
  GunViewMode(const GunViewMode& o) : Component(o), _camera(o._camera), _labels(o._labels) {}

  View view() const { return _view; }
  void SetView(View view);
  void Cycle();  // solid → cutaway → x-ray → solid

  // Renderers the x-ray keeps solid and the cutaway leaves whole: the bolt carrier's moving parts
  // and the cartridges.
  static bool IsMechanism(const MeshRenderer& renderer);
  // Where the cutaway puts the mechanism's objects meanwhile, so that the cut passes them by.
  static constexpr int kWholeLayer = 11;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Gun* CurrentGun() const;
  void ApplyXRay(bool on);
  void KeepMechanismWhole(bool on);
  void UpdateClipPlane();

  View _view = View::Solid;
  std::vector<Ref<MeshRenderer>> _madeSeeThrough;  // to put back exactly what x-ray changed
  struct Moved {
    Ref<SceneObject> object;
    int layer;
  };
  std::vector<Moved> _keptWhole;  // the mechanism's objects and their own layers
};

}  // namespace fs
