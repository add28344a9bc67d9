// WAV (RIFF, 16-bit PCM) encoding of clips, so generated sounds can be listened to and compared.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fs {

std::vector<uint8_t> EncodeWav(const AudioClip& clip);
// Writes the file whole; throws std::runtime_error naming the path when it cannot.
void WriteWav(const std::filesystem::path& path, const AudioClip& clip);
// FNV-1a over the clip's 16-bit PCM bytes: a short fingerprint of exactly what a WAV would hold.
uint64_t PcmHash(const AudioClip& clip);

}  // namespace fs
