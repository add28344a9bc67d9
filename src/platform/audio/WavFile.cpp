/*
 * Turns a clip into the bytes of a WAV file, writes them to disk and hashes a clip's samples.
 * Encoding and hashing both start from the clip's 16-bit PCM, so the hash covers the sample bytes
 * but not the header.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <stdexcept>

namespace fs {
namespace {
// Shifting puts the low byte first on any machine, as WAV requires: 44100 (0xAC44) becomes 44 AC
// 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const std::vector<uint8_t> pcm = clip.ToPcm16();
  const auto channels = static_cast<uint16_t>(clip.channels());
  const auto rate = static_cast<uint32_t>(clip.frequency());
  std::vector<uint8_t> out;
  out.reserve(44 + pcm.size());
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8.
  Put32(out, static_cast<uint32_t>(36 + pcm.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second, then bytes per frame: stereo at 44100 Hz gives 176400 and 4.
  Put32(out, rate * channels * 2u);
  Put16(out, static_cast<uint16_t>(channels * 2u));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, static_cast<uint32_t>(pcm.size()));
  out.resize(44 + pcm.size());
  std::copy(pcm.begin(), pcm.end(), out.begin() + 44);
  return out;
}

void WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
  // Through a temporary file and a rename, so an old file is never left half overwritten.
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    // Checked after the flush, so errors in buffered data are caught before the old file is
    // replaced.
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error("Cannot write " + path.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::filesystem::remove(temp, error);
    throw std::runtime_error("Cannot write " + path.string());
  }
}

// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits, so byte order
// matters. Changing a constant or a step changes the fingerprints, and cached sounds stop
// matching.
uint64_t PcmHash(const AudioClip& clip) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : clip.ToPcm16()) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace fs
