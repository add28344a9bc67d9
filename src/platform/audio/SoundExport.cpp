// fs_sound_export DIR: writes every generated sound as DIR/<name>.wav, to listen to the recipes.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/WavFile.h"

// Returns 2 for a wrong argument count, 1 when anything throws and 0 on success. The first failure
// ends the run, leaving the files already written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    for (const auto& name : fs::GeneratedSounds::Names()) {
      // Calls Make directly, not the cache, so each file comes from the recipe as built. The hash
      // printed below matches the sound's fingerprint.
      const auto clip = fs::GeneratedSounds::Make(name);
      const auto path = dir / (name + ".wav");
      fs::WriteWav(path, *clip);
      std::printf("%-16s %d ch %6.3f s  pcm %016llx  %s\n", name.c_str(), clip->channels(), clip->length(),
                  static_cast<unsigned long long>(fs::PcmHash(*clip)), path.string().c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fs_sound_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
