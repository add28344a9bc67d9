/*
 * Attaches a pair of hands to the first-person character and lets their own pose and field of view
 * decide how the weapon is seen through both cameras.
 */
#include "range/fps/Player.h"

#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs::GamePlay {

void Player::SetGunHand(GunHand* hand) {
  if (!hand) throw InvalidOperationException("The player needs hands");
  if (_gunHand) throw InvalidOperationException("The player already has hands");
  _gunHand = hand;
  Transform& t = hand->transform();
  // Without a holder the player's own transform is the parent. The pose is local to that parent,
  // so it is set after the parenting.
  t.SetParent(_gunHandHolder ? _gunHandHolder.Get() : &transform(), false);
  t.SetLocalPosition(hand->_normalRelativeTransform.position);
  t.SetLocalEulerAngles(hand->_normalRelativeTransform.eulerAngle);
  hand->mainCamera = _cam;
  hand->wpnCamera = wpnCamera;
  if (_cam) _cam->fieldOfView = hand->_normalFieldOfView;
  if (wpnCamera) wpnCamera->fieldOfView = hand->_normalFieldOfView;
}

FS_REGISTER_COMPONENT(Player) {
  type.Field("_controller", &Player::_controller)
      .Field("_gunHandHolder", &Player::_gunHandHolder)
      .Field("wpnCamera", &Player::wpnCamera)
      .Field("_cam", &Player::_cam)
      .Field("_defaultGunHand", &Player::_defaultGunHand);
}

}  // namespace fs::GamePlay
