/*
 * Applies one of three views to the gun and can undo it. SetView clears the previous view's
 * changes and makes the new ones: see-through flags for x-ray, a camera clip plane and a layer
 * move for the cutaway. What was changed is kept in _madeSeeThrough and _keptWhole, and LateUpdate
 * refreshes the view as the camera and the gun's parts change.
 */
#include "activity/gun/GunViewMode.h"

#include "activity/gun/LevelManagerSim.h"
#include "mechanics/BoltCarrier.h"
#include "mechanics/Bullet.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Label.h"

namespace fs {

namespace {
const char* Title(GunViewMode::View v) {
  switch (v) {
    case GunViewMode::View::Solid: return "View: solid";
    case GunViewMode::View::Cutaway: return "View: cutaway";
    case GunViewMode::View::XRay: return "View: x-ray";
  }
  return "";
}
}  // namespace

Gun* GunViewMode::CurrentGun() const {
  LevelManagerSim* manager = LevelManagerSim::Instance();
  return manager ? manager->gun() : nullptr;
}

void GunViewMode::Cycle() {
  SetView(_view == View::Solid ? View::Cutaway : _view == View::Cutaway ? View::XRay : View::Solid);
}

void GunViewMode::SetView(View view) {
  _view = view;
  ApplyXRay(view == View::XRay);
  KeepMechanismWhole(view == View::Cutaway);
  if (Camera* camera = _camera.Get()) camera->clipPlaneEnabled = view == View::Cutaway;
  UpdateClipPlane();
  for (const Ref<Label>& l : _labels)
    if (Label* label = l.Get()) label->SetText(Title(view));
}

bool GunViewMode::IsMechanism(const MeshRenderer& renderer) {
  const SceneObject& o = renderer.sceneObject();
  return o.GetComponentInParent<BoltCarrier>() != nullptr || o.GetComponentInParent<Bullet>() != nullptr;
}

// Puts back the last round first. Otherwise a refresh would find its own renderers already
// see-through, skip them and lose the record. Parts that were see-through by themselves are not
// recorded, so they stay that way.
void GunViewMode::ApplyXRay(bool on) {
  for (const Ref<MeshRenderer>& r : _madeSeeThrough)
    if (MeshRenderer* renderer = r.Get()) renderer->seeThrough = false;
  _madeSeeThrough.clear();
  Gun* gun = CurrentGun();
  if (!on || !gun) return;
  for (MeshRenderer* r : gun->sceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
    if (r->seeThrough || IsMechanism(*r)) continue;
    r->seeThrough = true;
    _madeSeeThrough.push_back(r);
  }
}

// Restoring first matters here too: a refresh would otherwise record kWholeLayer as the object's
// own layer.
void GunViewMode::KeepMechanismWhole(bool on) {
  for (const Moved& m : _keptWhole)
    if (SceneObject* o = m.object.Get()) o->SetLayer(m.layer);
  _keptWhole.clear();
  Gun* gun = CurrentGun();
  if (!on || !gun) return;
  for (MeshRenderer* r : gun->sceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
    if (!IsMechanism(*r)) continue;
    SceneObject& o = r->sceneObject();
    _keptWhole.push_back({&o, o.layer()});
    o.SetLayer(kWholeLayer);
  }
}

void GunViewMode::UpdateClipPlane() {
  Camera* camera = _camera.Get();
  Gun* gun = CurrentGun();
  if (!camera || !gun || _view != View::Cutaway) return;
  // The plane holds the bore and the gun's up; the half on the camera's side is cut away (negative
  // side), so the cut face looks at the viewer from wherever the camera orbits.
  const Transform& g = gun->transform();
  Vector3 n = g.right();
  // With the gun at x = 3, its right along +x and the camera at x = 5, the dot is 2, so n becomes
  // -x and the distance 3; the camera then lies at -5 + 3 = -2, on the cut side.
  if (Vector3::Dot(camera->transform().position() - g.position(), n) > 0) n = -n;
  camera->clipPlaneNormal = n;
  camera->clipPlaneDistance = -Vector3::Dot(n, g.position());
  // The mask holds just the gun's own layer, which is why moving the mechanism to kWholeLayer
  // spares it.
  camera->clipPlaneLayers = 1u << gun->sceneObject().layer();
}

void GunViewMode::LateUpdate() {
  UpdateClipPlane();
  // Now and then the views take in what changed meanwhile (a new magazine, cartridges fed).
  if (Time::frameCount() % 15 != 0) return;
  if (_view == View::XRay) ApplyXRay(true);
  if (_view == View::Cutaway) KeepMechanismWhole(true);
}

// The camera and the gun may outlive this component, so its changes to them are put back.
void GunViewMode::OnDestroy() {
  ApplyXRay(false);
  KeepMechanismWhole(false);
  if (Camera* camera = _camera.Get()) camera->clipPlaneEnabled = false;
}

FS_REGISTER_COMPONENT(GunViewMode) {
  type.Field("_camera", &GunViewMode::_camera).Field("_labels", &GunViewMode::_labels);
  type.Operation("Cycle", &GunViewMode::Cycle);
}

}  // namespace fs
