/*
 * Slides a stock along one axis by polling the pointer in Update. A press whose ray hits the stock
 * stores its screen depth and its offset from the pointer; while the press lasts, the pointer is
 * projected back at that depth and the result clamped to the bounds. The release ends the drag and
 * lets the button go. The permission to move is one function shared by all stocks.
 */
#include "mechanics/StockMove.h"

#include <algorithm>

#include "mechanics/Silencer.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace fs {

namespace {
// A function-local static is built on first use, so the permission can be set before any stock
// exists.
std::function<bool()>& MovementAllowed() {
  static std::function<bool()> allowed;
  return allowed;
}
}  // namespace

void StockMove::SetMovementAllowed(std::function<bool()> allowed) { MovementAllowed() = std::move(allowed); }

void StockMove::Start() { _targetRot = -stockRotAngle; }

void StockMove::PressButton(bool pressed) {
  Transform* button = stockButton.Get();
  if (!button) return;
  if (moveTypeButton) {
    button->SetLocalPosition(pressed ? endPos : startPos);
    return;
  }
  Vector3 e = button->localEulerAngles();
  // At the default factor 8 the product is 3.032, clamped to 1, so a single call takes the button
  // all the way. Below about 2.64 it covers only part of the angle.
  float factor = Mathf::Clamp01(stockMovementLerbFactor * 0.379f);
  button->SetLocalEulerAngles({e.x, e.y, Mathf::Lerp(e.z, pressed ? _targetRot : 0.0f, factor)});
}

void StockMove::Update() {
  // The first test is for an unset function, which must not be called and means the stock may
  // move.
  if (MovementAllowed() && !MovementAllowed()()) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    auto hit = Physics::Raycast(camera->ScreenPointToRay(pointer), 1000.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide);
    // The ray's hit must belong to this very object, as each stock polls the same pointer.
    if (hit && hit->transform() && &hit->transform()->sceneObject() == &sceneObject()) {
      PressButton(true);
      _isRegisteredClickEvent = _isTouched = true;
      _screenPoint = camera->WorldToScreenPoint(transform().position());
      // The offset keeps the stock from jumping to the pointer. With the stock at x = 2 and the
      // pointer's point at 1.5 it is 0.5, so a pointer moved to 1.8 puts the target at 2.3.
      _offset = transform().position() - camera->ScreenToWorldPoint({pointer.x, pointer.y, _screenPoint.z});
    }
  }
  if (Input::GetMouseButtonUp(0) && _isTouched) {
    _isRegisteredClickEvent = _isTouched = false;
    PressButton(false);
  }
  if (_isRegisteredClickEvent) {
    Vector3 target = camera->ScreenToWorldPoint({pointer.x, pointer.y, _screenPoint.z}) + _offset;
    // The bounds may be given in either order; std::clamp needs the lower one first.
    const float lo = std::min(max, min), hi = std::max(max, min);
    if (Transform* parent = alongParentZ ? transform().parent() : nullptr) {
      // The pointer's point seen from the gun: only its travel along the bore counts.
      Vector3 local = transform().localPosition();
      local.z = std::clamp(parent->InverseTransformPoint(target).z, lo, hi);
      transform().SetLocalPosition(local);
    } else {
      Vector3 p = transform().position();
      // Only x follows the pointer; y and z keep their values.
      transform().SetPosition({std::clamp(target.x, lo, hi), p.y, p.z});
    }
  }
}

FS_REGISTER_COMPONENT(StockMove) {
  type.Field("stockMovementLerbFactor", &StockMove::stockMovementLerbFactor)
      .Field("stockRotAngle", &StockMove::stockRotAngle)
      .Field("moveTypeButton", &StockMove::moveTypeButton)
      .Field("startPos", &StockMove::startPos)
      .Field("endPos", &StockMove::endPos)
      .Field("stockButton", &StockMove::stockButton)
      .Field("min", &StockMove::min)
      .Field("max", &StockMove::max)
      .Field("alongParentZ", &StockMove::alongParentZ);
}

FS_REGISTER_COMPONENT(Silencer) { type.Field("thisSilencerSmokePos", &Silencer::thisSilencerSmokePos); }

}  // namespace fs
