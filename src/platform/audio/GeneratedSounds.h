// GeneratedSounds: the game's sound effects and its background music loop, synthesised from
// recipes in code (noise bursts through filters and envelopes, damped resonant modes for metal,
// swept sines for the low thump, a chord loop for the music). Every recipe seeds its own noise,
// so the same recipe always gives the same samples, byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fs {

class GeneratedSounds {
 public:
  static constexpr int kFrequency = 44100;
  // "shot", "silenced_shot", "bolt_pull", "bolt_release", "trigger_click", "trigger_release",
  // "magazine_out", "magazine_in", "cartridge_drop", "ui_click", "coin", "music_loop".
  static const std::vector<std::string>& Names();
  // Synthesises the named sound; throws ArgumentException for an unknown name.
  static std::unique_ptr<AudioClip> Make(std::string_view name);
  // The PcmHash of what Make gives: names the recipe's output, so a cached copy can be checked.
  static uint64_t Fingerprint(std::string_view name);
};

class Resources;
// Lets scene data name the generated sounds as assets: "Sounds/shot", "Sounds/music_loop" ...
void ProvideGeneratedSounds(Resources& resources);

}  // namespace fs
