// Seedable pseudo-random numbers (xoshiro128**), identical on every platform for the same seed.
#pragma once

#include <cstdint>

namespace fs {

class Random {
 public:
  static void InitState(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);         // minInclusive when the range is empty
  static float Range(float minInclusive, float maxInclusive);  // both ends reachable
  static float value();                                        // 0...1 inclusive
  static uint32_t NextUInt();
};

}  // namespace fs
