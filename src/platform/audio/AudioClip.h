// AudioClip: a sound held in memory as interleaved float samples (mono or stereo) at a sample rate.
// The samples are shared with the mixer's voices, so a clip may go away while it is still heard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataAsset.h"

namespace fs {

struct ClipData {
  std::vector<float> samples;  // interleaved, -1...1
  int channels = 1;
  int frequency = 44100;
  int64_t frames() const { return channels ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// A data asset, so scene data can name one (the generated sounds are provided as "Sounds/<name>").
class AudioClip final : public DataAsset {
  FS_DATA_ASSET(AudioClip)

 public:
  // Throws ArgumentException for a channel count other than 1 or 2, a rate outside 1000...192000,
  // or a sample count that is not a whole number of frames.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

  int channels() const { return _data->channels; }
  int frequency() const { return _data->frequency; }
  int64_t samples() const { return _data->frames(); }  // frames, as the engine counts them
  float length() const;                                 // seconds
  const std::vector<float>& data() const { return _data->samples; }
  std::shared_ptr<const ClipData> shared() const { return _data; }

  // The samples quantised to signed 16-bit little-endian PCM: the bytes a WAV file holds.
  std::vector<uint8_t> ToPcm16() const;

 private:
  std::shared_ptr<const ClipData> _data;
};

}  // namespace fs
