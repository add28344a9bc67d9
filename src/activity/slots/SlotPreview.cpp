#include "activity/slots/SlotPreview.h"

#include <algorithm>
#include <cmath>

#include "mechanics/gun/Gun.h"
#include "persistence/SaveAndRestore.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {
// A thumbnail needs no shadows: without casters its view skips the shadow pass, the dearest part of
// drawing it.
void PrepareTree(SceneObject& object, int layer) {
  object.SetLayer(layer);
  if (auto* r = object.GetComponent<MeshRenderer>()) r->castShadows = false;
  for (const auto& child : object.children()) PrepareTree(*child, layer);
}
// Shown once the gun is: every object from it up to the gun's root is on (the preview holder may
// still be off).
bool ShownWithin(const SceneObject& object, const SceneObject& root) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->sceneObject().activeSelf()) return false;
    if (&t->sceneObject() == &root) return true;
  }
  return true;
}
}  // namespace

std::pair<Vector3, Vector3> SlotPreview::ShownBounds(SceneObject& gun) {
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  bool any = false;
  for (MeshRenderer* r : gun.GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->mesh || !ShownWithin(r->sceneObject(), gun)) continue;
    const Vector3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
      const Vector3 w = r->transform().TransformPoint(local);
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], w[k]);
        hi[k] = std::max(hi[k], w[k]);
      }
    }
    any = true;
  }
  const Vector3 root = gun.transform().position();
  if (!any) return {root - Vector3::one() * 0.5f, root + Vector3::one() * 0.5f};
  return {lo, hi};
}

SlotPreview& SlotPreview::Create(SceneObject& gun, const std::string& textureName, Vector3 position, Vector2 size) {
  SceneObject& holder = SceneObject::Create("Preview " + gun.name());
  // Set up inactive: the camera must know its texture before it first enables, or it draws to the screen.
  holder.SetActive(false);
  holder.transform().SetPosition(position);
  SlotPreview& preview = holder.AddComponent<SlotPreview>();
  preview._textureName = textureName;

  // Turned as the gun scene turns its gun, so the picture matches what the player built.
  gun.transform().SetParent(&holder.transform(), false);
  gun.transform().SetLocalPositionAndRotation(Vector3::zero(), Quaternion::Euler({0, 90, 0}));
  PrepareTree(gun, PREVIEW_LAYER);
  preview._gun = &gun;

  SceneObject& eye = SceneObject::Create("Camera", &holder.transform());
  Camera& camera = eye.AddComponent<Camera>();
  camera.cullingMask = PREVIEW_LAYER_MASK;
  camera.fieldOfView = FIELD_OF_VIEW;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 20;
  camera.backgroundColor = Color{0.11f, 0.13f, 0.16f, 1};
  camera.targetSize = size;
  camera.targetTextureName = textureName;
  preview._camera = &camera;
  preview.Frame();
  holder.SetActive(true);
  return preview;
}

Camera* SlotPreview::camera() const { return _camera.Get(); }

bool SlotPreview::Active() const { return sceneObject().activeSelf(); }
void SlotPreview::SetActive(bool active) { sceneObject().SetActive(active); }

void SlotPreview::Refresh() {
  SceneObject* g = _gun.Get();
  if (!g) return;
  if (Gun* model = g->GetComponent<Gun>()) model->Refresh();
  // The stored look has the last word, whether or not the gun lists its saver as refreshable.
  for (auto* saver : g->GetComponentsInChildren<Database::SaveAndRestore>(true)) saver->Refresh();
  Frame();  // a part shown or hidden changes what there is to frame
}

void SlotPreview::Frame() {
  SceneObject* g = _gun.Get();
  Camera* camera = _camera.Get();
  if (!g || !camera) return;
  // From the gun's left side, on what it shows, filling the picture's width.
  const auto [lo, hi] = ShownBounds(*g);
  const Vector3 centre = (lo + hi) * 0.5f;
  const float aspect = camera->targetSize.y > 0 ? camera->targetSize.x / camera->targetSize.y : 2.0f;
  const float halfWidth = std::max(0.5f * (hi.x - lo.x), 0.5f * (hi.y - lo.y) * aspect);
  const float tanHalf = std::tan(0.5f * FIELD_OF_VIEW * Mathf::Deg2Rad) * aspect;
  const float distance = 1.1f * halfWidth / tanHalf + 0.5f * (hi.z - lo.z);
  camera->transform().SetPositionAndRotation(centre + Vector3{0, 0, -distance}, Quaternion::identity());
}

FS_REGISTER_COMPONENT(SlotPreview) {}

}  // namespace fs
