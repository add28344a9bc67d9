/*
 * One process-wide state of four words feeds all draws: InitState fills it and NextUInt advances
 * it.
 */
#include "platform/core/Random.h"

namespace fs {
namespace {
uint32_t g_s[4];

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& z) {
  z += 0x9E3779B9u;
  uint32_t r = z;
  r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
  r = (r ^ (r >> 13)) * 0xC2B2AE35u;
  return r ^ (r >> 16);
}

// Seeds during static initialisation, so a run that never calls InitState still gets a fixed
// sequence.
struct Seeder {
  Seeder() { Random::InitState(0x5EED1234u); }
} g_seeder;
}  // namespace

void Random::InitState(uint32_t seed) {
  // SplitMix advances the local seed by reference, so each word differs.
  for (auto& s : g_s) s = SplitMix(seed);
}

uint32_t Random::NextUInt() {
  uint32_t result = Rotl(g_s[1] * 5, 7) * 9;
  uint32_t t = g_s[1] << 9;
  g_s[2] ^= g_s[0];
  g_s[3] ^= g_s[1];
  g_s[1] ^= g_s[2];
  g_s[0] ^= g_s[3];
  g_s[2] ^= t;
  g_s[3] = Rotl(g_s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span can exceed int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // The high half of the product scales the draw: span 6 and 0x80000000 give offset 3.
  return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

// 24 bits fit a float exactly, and this divisor makes 1 reachable.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace fs
