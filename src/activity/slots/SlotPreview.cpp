#include "activity/slots/SlotPreview.h"

#include "mechanics/gun/Gun.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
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
}  // namespace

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

  const Gun* model = gun.GetComponent<Gun>();
  // Closer than the gun scene's orbit: the picture is wide and the gun should fill it.
  const float distance = 0.55f * (model ? model->DefaultCameraDistance() : 1.0f);
  SceneObject& eye = SceneObject::Create("Camera", &holder.transform());
  eye.transform().SetLocalPositionAndRotation({0, 0.05f * distance, -distance}, Quaternion::identity());
  Camera& camera = eye.AddComponent<Camera>();
  camera.cullingMask = PREVIEW_LAYER_MASK;
  camera.fieldOfView = 36;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 10;
  camera.backgroundColor = Color{0.11f, 0.13f, 0.16f, 1};
  camera.targetSize = size;
  camera.targetTextureName = textureName;
  preview._camera = &camera;
  holder.SetActive(true);
  return preview;
}

Camera* SlotPreview::camera() const { return _camera.Get(); }

bool SlotPreview::Active() const { return sceneObject().activeSelf(); }
void SlotPreview::SetActive(bool active) { sceneObject().SetActive(active); }

void SlotPreview::Refresh() {
  if (SceneObject* g = _gun.Get())
    if (Gun* model = g->GetComponent<Gun>()) model->Refresh();
}

FS_REGISTER_COMPONENT(SlotPreview) {}

}  // namespace fs
