// GunSelectionController: the selection scene's carousel. Every catalogue gun is a model on one strip,
// each named for its last loaded slot so that it shows that slot's saved look. The controller's own
// position is the focus point: the model there is the selected one. A drag moves the strip, the
// release snaps the nearest model to the focus (the selection changes three quarters of the way), and
// the arrow keys step one model. Each model is fitted to a common display size, so a pistol reads as
// well as a rifle; models near the focus are further scaled by their distance from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/ResourceManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Vector.h"

namespace fs {

class Transform;
class TransformRoutine;

class GunSelectionController : public Component {
  FS_COMPONENT(GunSelectionController)

 public:
  using GunDetailsList = std::vector<ResourceManager::UpdatedGunDetailsDecorator>;

  // Models farther than this from the focus point are not rescaled.
  static constexpr float MAX_CONSIDERABLE_WIDTH = 7.0f;
  // Where the snap tween hands the selection over, as a share of its way.
  static constexpr float SELECT_AT = 0.75f;

  Event<int> OnSelectedPositionChanged;

  // Configured.
  Ref<Transform> contentTransform;  // the strip; models are its children along its forward axis
  float extraZoomFactor = 0;         // size change per unit of distance from the focus; <= 0: none
  float setPositionLerpFactor = 4;   // speed of the snap tween
  // The box (length, height; world units) a model is fitted into before the zoom by distance, the
  // length being its longer level side; zero or less: the models at their real size.
  Vector2 displaySize{0, 0};

  GunSelectionController() = default;
  GunSelectionController(const GunSelectionController& o);

  const GunDetailsList& gunDetailsList() const { return gunsDetails; }
  int totalCount() const { return static_cast<int>(gunsTransformList.size()); }
  bool inilized() const { return _inilized; }
  bool dragging() const { return _dragging; }
  bool autoPositioning() const { return _autoPositioning; }
  int currentSelectedPosition() const { return _currentSelectedPosition; }
  const std::vector<Ref<Transform>>& models() const { return gunsTransformList; }
  // The scale model `index` has before the zoom by distance (1 without a display size).
  float displayScale(int index) const;

  // Places the catalogue's guns, jumps to the remembered one and marks the carousel initialised.
  void Populate(GunDetailsList details);
  // Puts one more model at the end of the strip (the start-up's step for each gun).
  void AddModel(Transform& model);

  void SetPosition(int index, bool animate, std::function<void()> onFinished = {});
  void MoveToNextPosition();
  void MoveToPreviousPosition();
  // The model nearest to the focus point; of equal distances the first.
  int GetNearestPosition() const;
  // The strip position that brings the model's place onto the focus point.
  Vector3 GetTargetPositionForGun(const Transform& model) const;
  void MoveContentTransform(Vector3 position);
  // A pointer move of `delta` pixels: a drag across the whole screen moves two models.
  void OnDrag(Vector2 delta);
  void DragEnd();

  // The screen's corners in the world at depth z (bottom-left, top-right); zero without a camera.
  std::pair<Vector3, Vector3> GetWorldRect(float z) const;
  // Spacing of the models: a visible screen width at depth 0 along the strip, plus 1.
  float distance() const;

  void GoToMainScene();
  void GoToSoldierScene();

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  friend struct GunSelectionControllerRegistration;
  void SetCurrentSelectedPosition(int value);
  void StopSnapping();
  Vector3 StripForward() const;
  // The model's place: one spacing after the one before it along the strip. With a display size
  // the model is moved so that the middle of what it shows is there; the strip stops there for it
  // and the distances from the focus (nearest model, zoom) are measured from there.
  float PlaceAlongStrip(const Transform& model) const;
  Vector3 PlaceOnStrip(const Transform& model) const;

  GunDetailsList gunsDetails;
  std::vector<Ref<Transform>> gunsTransformList;
  std::vector<float> displayScales;  // one per model
  std::vector<float> places;         // one per model, along the strip
  bool _inilized = false;
  bool _dragging = false;
  bool _autoPositioning = false;
  Vector2 lastPosition;
  Ref<TransformRoutine> transformRoutine;
  int _currentSelectedPosition = -1;
};

}  // namespace fs
