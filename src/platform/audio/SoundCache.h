// SoundCache: the generated sounds kept in the cache folder between runs, so a start reads the menu
// music (~90 ms of synthesis) instead of making it again. A file is named by the sound and its
// recipe's fingerprint, so a changed recipe never reads an old file; a file whose samples do not hash
// to the fingerprint (cut short, damaged) is made again. Any file trouble falls back to synthesis.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace fs {

class SoundCache {
 public:
  // Where the files go; empty (the default, as in tests) synthesises every time and stores nothing.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();

  // The named generated sound: read from the cache when it holds a good copy, else synthesised and
  // stored. Throws ArgumentException for an unknown name, as GeneratedSounds::Make does.
  static std::unique_ptr<AudioClip> Load(std::string_view name);

  // "<folder>/<name>-<fingerprint in hex>.sound"
  static std::filesystem::path FileOf(std::string_view name);
};

}  // namespace fs
