/*
 * Draws a model into a named texture. Setup hangs the model under this component's object, moves
 * it to the preview layer and adds a camera for that layer, which Frame then places from the
 * bounds of the shown meshes. DrawOnce starts a countdown that Update advances, first through the
 * waiting frames and then through the drawing frames, after which the whole holder is destroyed.
 * Setup has to come before DrawOnce, which otherwise has no camera to switch on.
 */
#include "platform/render/ModelPicture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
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
// Shown once the model is: every object from it up to the model's root is on (the holder may
// still be off).
bool ShownWithin(const SceneObject& object, const SceneObject& root) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->sceneObject().activeSelf()) return false;
    if (&t->sceneObject() == &root) return true;
  }
  return true;
}
}  // namespace

std::pair<Vector3, Vector3> ModelPicture::ShownBounds(SceneObject& model) {
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  bool any = false;
  for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->mesh || !ShownWithin(r->sceneObject(), model)) continue;
    const Vector3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    // Bits 0, 1 and 2 pick the far side in x, y and z: corner 5 is (b.x, a.y, b.z). Under a
    // rotation a different corner may become the outermost, so all eight are transformed.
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
  const Vector3 root = model.transform().position();
  // With nothing shown, a unit cube around the root stands in for the inverted starting limits.
  if (!any) return {root - Vector3::one() * 0.5f, root + Vector3::one() * 0.5f};
  return {lo, hi};
}

void ModelPicture::Setup(SceneObject& model, const std::string& textureName, const Look& look) {
  _textureName = textureName;
  SceneObject& holder = sceneObject();
  model.transform().SetParent(&holder.transform(), false);
  model.transform().SetLocalPositionAndRotation(Vector3::zero(), look.turn);
  PrepareTree(model, PREVIEW_LAYER);
  _model = &model;

  SceneObject& eye = SceneObject::Create("Camera", &holder.transform());
  Camera& camera = eye.AddComponent<Camera>();
  camera.cullingMask = PREVIEW_LAYER_MASK;
  camera.fieldOfView = FIELD_OF_VIEW;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 20;
  camera.backgroundColor = look.background;
  camera.targetSize = look.size;
  camera.targetTextureName = textureName;
  _camera = &camera;
  Frame();
}

Camera* ModelPicture::camera() const { return _camera.Get(); }

bool ModelPicture::Active() const { return sceneObject().activeSelf(); }
void ModelPicture::SetActive(bool active) { sceneObject().SetActive(active); }

void ModelPicture::DrawOnce(int waitFrames) {
  _waitFrames = std::max(0, waitFrames);
  _framesLeft = DRAW_ONCE_FRAMES;
  if (Camera* c = camera()) c->SetEnabled(_waitFrames == 0);
}

void ModelPicture::Update() {
  if (_framesLeft <= 0) return;
  Camera* c = camera();
  // With a wait of 2, the first call only counts down and the second switches the camera on; the
  // drawing frames are counted from the third.
  if (_waitFrames > 0) {
    if (--_waitFrames == 0 && c) c->SetEnabled(true);
    return;
  }
  // The texture, held by its library, keeps the picture once the camera and model are gone.
  if (--_framesLeft == 0) Destroy(&sceneObject());
}

void ModelPicture::Frame() {
  SceneObject* m = _model.Get();
  Camera* camera = _camera.Get();
  if (!m || !camera) return;
  // From the model's left side, on what it shows, filling the picture's width.
  const auto [lo, hi] = ShownBounds(*m);
  const Vector3 centre = (lo + hi) * 0.5f;
  const float aspect = camera->targetSize.y > 0 ? camera->targetSize.x / camera->targetSize.y : 2.0f;
  // The height is converted to the width it would need: a model 4 wide and 3 high at aspect 2
  // gives max(2, 3) = 3, so the height decides.
  const float halfWidth = std::max(0.5f * (hi.x - lo.x), 0.5f * (hi.y - lo.y) * aspect);
  const float tanHalf = std::tan(0.5f * FIELD_OF_VIEW * Mathf::Deg2Rad) * aspect;
  // Half the depth is added so that the model's nearest face, not its centre, fits the view, with
  // a tenth to spare.
  const float distance = 1.1f * halfWidth / tanHalf + 0.5f * (hi.z - lo.z);
  camera->transform().SetPositionAndRotation(centre + Vector3{0, 0, -distance}, Quaternion::identity());
}

FS_REGISTER_COMPONENT(ModelPicture) {}

}  // namespace fs
