/*
 * Checks and stores sound samples, and converts them to 16-bit bytes on request. The data is
 * filled in once by the constructor and then held as const, so it can be shared without copying.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"

namespace fs {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved) {
  SetName(name);
  if (channels != 1 && channels != 2)
    throw ArgumentException("AudioClip \"" + name + "\": channels must be 1 or 2, not " + std::to_string(channels));
  if (frequency < 1000 || frequency > 192000)
    throw ArgumentException("AudioClip \"" + name + "\": frequency " + std::to_string(frequency) + " is out of range");
  if (interleaved.size() % static_cast<size_t>(channels) != 0)
    throw ArgumentException("AudioClip \"" + name + "\": sample count is not a whole number of frames");
  // Only non-finite samples are replaced; values beyond -1...1 are kept and clamped in ToPcm16.
  for (float& s : interleaved)
    if (!std::isfinite(s)) s = 0.0f;  // a NaN would poison the whole mix
  auto data = std::make_shared<ClipData>();
  data->samples = std::move(interleaved);
  data->channels = channels;
  data->frequency = frequency;
  _data = std::move(data);
}

float AudioClip::length() const {
  // Divides in double, as a float cannot hold every large frame count exactly.
  return static_cast<float>(static_cast<double>(samples()) / frequency());
}

std::vector<uint8_t> AudioClip::ToPcm16() const {
  const auto& s = _data->samples;
  std::vector<uint8_t> out(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const float c = std::clamp(s[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: -1 becomes -32767, and -32768 is not produced.
    const auto v = static_cast<int16_t>(std::lrint(c * 32767.0f));
    const auto u = static_cast<uint16_t>(v);
    out[2 * i] = static_cast<uint8_t>(u & 0xff);
    out[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return out;
}

}  // namespace fs
