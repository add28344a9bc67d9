// GunBuilder: the part builder of one gun (variants, colours and textures are fitted through it).
// For now it only knows its gun; the building itself comes with the build mode.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class Gun;

class GunBuilder final : public Component {
  FS_COMPONENT(GunBuilder)

 public:
  Gun* gun = nullptr;  // set by the gun at its initialisation
};

}  // namespace fs
