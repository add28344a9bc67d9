/*
 * Makes the chosen catalogue gun in the scene and later puts it in the player's hands. These are
 * separate calls because the gun's set-up is only started by the first; the caller waits for it to
 * finish before calling ArmPlayer.
 */
#include "range/fps/HeldGun.h"

#include "core/GameManager.h"
#include "mechanics/gun/CatalogueGun.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "range/fps/FPSGun.h"

namespace fs::GamePlay {

Gun* CreateBuiltGun(const std::string& gunId, int loadIndex) {
  // Fired by the range's buttons, never by touching its parts (the placement turns touch off).
  Gun* gun = InstantiateCatalogueGun(gunId, BuiltGunName(gunId, loadIndex), nullptr, "Range");
  if (gun) gun->Init();
  return gun;
}

GunHand* ArmPlayer(Player& player, Gun& gun, bool isCamera) {
  GunHand* hand = nullptr;
  // The player's default hands serve only when the gun names no hand object or that object carries
  // no GunHand.
  if (SceneObject* own = gun.SelectedGunFpsData().hand.Get()) hand = own->GetComponent<GunHand>();
  if (!hand) hand = player._defaultGunHand.Get();
  if (!hand) {
    Debug::LogError("Range: neither the gun nor the player has hands to hold it");
    return nullptr;
  }
  hand->transform().SetParent(nullptr, true);
  hand->sceneObject().SetActive(true);
  hand->SetFPSGun(&FPSGun::CreateFrom(gun, isCamera));
  player.SetGunHand(hand);
  return hand;
}

}  // namespace fs::GamePlay
