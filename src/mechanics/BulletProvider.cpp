/*
 * Counts cartridges through reloads and shots, passing each change through the virtual
 * SetCurrentBullets so that Magazine can switch its visible top cartridge.
 */
#include "mechanics/BulletProvider.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"

namespace fs {

void BulletProvider::Reload(int bulletsCount) {
  // Limits the single reload first and the total second: with 3 of 5 held and a reload limit of 1,
  // Reload(4) adds 1 and gives 4.
  int amount = bulletsCount == -1 ? maxReloadableBullet() : std::clamp(bulletsCount, 0, maxReloadableBullet());
  SetCurrentBullets(std::clamp(currentBullets() + amount, 0, maxBullets()));
}

bool BulletProvider::TakeBullet() {
  if (currentBullets() <= 0) return false;
  SetCurrentBullets(currentBullets() - 1);
  return true;
}

void BulletProvider::CheckData(std::vector<DataFault>& faults) const {
  if (_maxBullets < 0) faults.push_back({"_maxBullets", "a capacity cannot be negative"});
}

void Magazine::SetCurrentBullets(int count) {
  BulletProvider::SetCurrentBullets(count);
  if (SceneObject* top = dummyBullet.Get()) top->SetActive(count > 0);
}

FS_REGISTER_COMPONENT(Magazine) { type.Field("_maxBullets", &Magazine::_maxBullets).Field("dummyBullet", &Magazine::dummyBullet); }

FS_REGISTER_COMPONENT(SimpleBulletProvider) {
  type.Field("_maxBullets", &SimpleBulletProvider::_maxBullets)
      .Field("_maxReloadableBullet", &SimpleBulletProvider::_maxReloadableBullet);
}

}  // namespace fs
