#include "range/fps/HeldGun.h"

#include "core/GameManager.h"
#include "economy/ResourceManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "range/fps/FPSGun.h"

namespace fs::GamePlay {

namespace {
std::string TemplateOf(const std::string& gunId) {
  try {
    if (auto details = ResourceManager::GetGunForId(gunId)) {
      if (!details->gunTemplate().empty()) return details->gunTemplate();
    } else {
      Debug::LogError("Range: no catalogue gun has the id '" + gunId + "'");
    }
  } catch (const InvalidOperationException&) {
    Debug::LogWarning("Range: the catalogue is not set up; holding the rig gun");
  }
  return FALLBACK_GUN_TEMPLATE;
}
}  // namespace

Gun* CreateBuiltGun(const std::string& gunId, int loadIndex) {
  const std::string name = TemplateOf(gunId);
  const SceneObject* tmpl = Resources::HasCurrent() ? Resources::Current().Template(name) : nullptr;
  if (!tmpl) {
    Debug::LogError("Range: the gun template '" + name + "' is missing");
    return nullptr;
  }
  SceneObject& placed = Instantiate(*tmpl);
  placed.SetName(BuiltGunName(gunId, loadIndex));
  Gun* gun = placed.GetComponent<Gun>();
  if (!gun) {
    Debug::LogError("Range: the template '" + name + "' holds no gun");
    Destroy(&placed);
    return nullptr;
  }
  // Fired by the range's buttons, never by touching its parts.
  gun->initOnStart = false;
  gun->startWithInteraction = false;
  gun->Init();
  return gun;
}

GunHand* ArmPlayer(Player& player, Gun& gun, bool isCamera) {
  GunHand* hand = nullptr;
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
