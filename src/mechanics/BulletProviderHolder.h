// BulletProviderHolder: tells the gun which of its fitted cartridge sources is current (the
// builder fits interchangeable magazines by switching their objects on and off).
#pragma once

#include <vector>

#include "mechanics/BulletProvider.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class BulletProviderHolder : public Component {
  FS_COMPONENT(BulletProviderHolder)

 public:
  BulletProviderHolder() = default;
  BulletProviderHolder(const BulletProviderHolder&) = default;

  std::vector<Ref<BulletProvider>> _bulletProvider;

  // The first source that exists and whose object is active, or nullptr.
  virtual BulletProvider* bulletProvider() const;
};

}  // namespace fs
