/*
 * Picks the current cartridge source by scanning the list in order, so when several are active the
 * earliest entry wins.
 */
#include "mechanics/BulletProviderHolder.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

BulletProvider* BulletProviderHolder::bulletProvider() const {
  for (auto& p : _bulletProvider)
    if (BulletProvider* b = p.Get(); b && b->sceneObject().activeInHierarchy()) return b;
  return nullptr;
}

FS_REGISTER_COMPONENT(BulletProviderHolder) { type.Field("_bulletProvider", &BulletProviderHolder::_bulletProvider); }

}  // namespace fs
