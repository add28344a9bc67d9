// Flat ray casts against 2D colliders: a plain scan, the side-on mode has a handful. Internal.
#pragma once

#include <vector>

#include "platform/physics/Physics2D.h"

namespace fs::detail {

std::vector<RaycastHit2D> Cast2D(const std::vector<Collider2D*>& colliders, Vector2 origin, Vector2 direction,
                                 float distance, int layerMask, bool triggers, bool all);

}  // namespace fs::detail
