/*
 * Stores synthesised clips on disk and reads them back on later loads. Load computes the
 * fingerprint, which both names the file and checks its contents, then tries Read; on a miss it
 * synthesises, writes the file and deletes copies with other fingerprints. Read answers null for
 * whatever it cannot accept, and Write only warns, so the caller still gets a clip when the disk
 * fails. The folder is shared by all calls and is best set before the first load.
 */
#include "platform/audio/SoundCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"

namespace fs {

namespace {
namespace stdfs = std::filesystem;

stdfs::path g_folder;

// The file: this header, then the interleaved samples as 32-bit floats in the machine's order
// (a cache is read only where it was written).
struct Header {
  // Read compares these bytes with a default Header, so changing them makes existing files be
  // refused and made again. The struct is written raw: its field order and sizes are the file
  // format.
  char magic[8] = {'F', 'S', 'S', 'O', 'U', 'N', 'D', '1'};
  uint64_t fingerprint = 0;
  uint32_t channels = 0;
  uint32_t frequency = 0;
  uint64_t sampleCount = 0;  // floats, all channels
};

std::unique_ptr<AudioClip> Read(const stdfs::path& file, std::string_view name, uint64_t fingerprint) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  Header h, want;
  // The count is limited to 2^28 floats (1 GiB) before the vector is allocated, so a damaged
  // header cannot demand an enormous buffer.
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, want.magic, sizeof h.magic) != 0 ||
      h.fingerprint != fingerprint || h.sampleCount > (uint64_t{1} << 28))
    return nullptr;
  std::vector<float> samples(h.sampleCount);
  const auto bytes = static_cast<std::streamsize>(h.sampleCount * sizeof(float));
  // The file must end right after the last sample; both a short file and one with extra bytes are
  // refused.
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.peek() != std::char_traits<char>::eof())
    return nullptr;
  std::unique_ptr<AudioClip> clip;
  try {
    clip = std::make_unique<AudioClip>(std::string(name), static_cast<int>(h.channels), static_cast<int>(h.frequency),
                                       std::move(samples));
  } catch (const std::exception&) {
    return nullptr;  // a header no clip can have
  }
  return PcmHash(*clip) == fingerprint ? std::move(clip) : nullptr;
}

void Write(const stdfs::path& file, const AudioClip& clip, uint64_t fingerprint) {
  std::error_code ec;
  stdfs::create_directories(file.parent_path(), ec);
  // Written beside and renamed into place, so a reader never sees half a file.
  const stdfs::path temp = file.string() + ".tmp" + std::to_string(::getpid());
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h;
    h.fingerprint = fingerprint;
    h.channels = static_cast<uint32_t>(clip.channels());
    h.frequency = static_cast<uint32_t>(clip.frequency());
    h.sampleCount = clip.data().size();
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.data().data()), static_cast<std::streamsize>(h.sampleCount * sizeof(float)));
    // Flushing pushes out buffered data, so a failed open, write or flush all show up in this one
    // test.
    if (!out.flush()) {
      out.close();
      stdfs::remove(temp, ec);
      Debug::LogWarning("SoundCache: cannot write '" + file.string() + "'; the sound is made again next time");
      return;
    }
  }
  stdfs::rename(temp, file, ec);
  if (ec) {
    stdfs::remove(temp, ec);
    Debug::LogWarning("SoundCache: cannot store '" + file.string() + "': " + ec.message());
  }
}

// Copies made by earlier recipes of the same sound are of no more use.
void RemoveOlderCopies(const stdfs::path& keep, std::string_view name) {
  std::error_code ec;
  const std::string prefix = std::string(name) + "-";
  for (const auto& entry : stdfs::directory_iterator(keep.parent_path(), ec)) {
    const std::string file = entry.path().filename().string();
    // The dash in the prefix ends the sound's name, so "coin-" matches only that sound's copies.
    // Temporary files end in ".tmp" and a process id, so the extension test passes them by.
    if (entry.path() != keep && file.starts_with(prefix) && entry.path().extension() == ".sound") {
      std::error_code ignored;
      stdfs::remove(entry.path(), ignored);
    }
  }
}
}  // namespace

void SoundCache::SetFolder(stdfs::path folder) { g_folder = std::move(folder); }
const stdfs::path& SoundCache::folder() { return g_folder; }

stdfs::path SoundCache::FileOf(std::string_view name) {
  // Sixteen digits and the terminator; zero padding keeps the length fixed, so 0xab ends in "ab"
  // after fourteen zeros.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(GeneratedSounds::Fingerprint(name)));
  return g_folder / (std::string(name) + "-" + hex + ".sound");
}

std::unique_ptr<AudioClip> SoundCache::Load(std::string_view name) {
  const uint64_t fingerprint = GeneratedSounds::Fingerprint(name);  // refuses an unknown name first
  if (g_folder.empty()) return GeneratedSounds::Make(name);
  const stdfs::path file = FileOf(name);
  if (auto cached = Read(file, name, fingerprint)) return cached;
  auto made = GeneratedSounds::Make(name);
  Write(file, *made, fingerprint);
  // Reached only after a miss, so a cache hit never scans the folder.
  RemoveOlderCopies(file, name);
  return made;
}

}  // namespace fs
