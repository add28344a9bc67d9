// AudioDevice: the sound output, opened through SDL2_mixer and fed from Mixer::Shared(). It tries
// the system's device first, then SDL's "dummy" driver (clips play to completion, nothing is
// heard), and when even that fails the game runs silent. Either fallback says so in one log line.
// Nothing else depends on it: sources keep their state from the frame loop, so headless runs never open it.
#pragma once

#include <string>

namespace fs {

enum class AudioOutput { Closed, Device, Dummy, Silent };

struct AudioDeviceOptions {
  int frequency = 44100;
  int bufferFrames = 1024;
  std::string driver;                    // empty: SDL's own choice (or SDL_AUDIODRIVER)
  std::string fallbackDriver = "dummy";  // empty: no fallback
};

class AudioDevice {
 public:
  // Opens the output once; further calls return the current state until Close.
  static AudioOutput Open(const AudioDeviceOptions& options = {});
  static void Close();
  static AudioOutput output();
  static const std::string& driverName();  // SDL's name of the driver in use; empty when none
};

const char* ToString(AudioOutput output);

}  // namespace fs
