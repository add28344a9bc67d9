#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"

namespace fs {
namespace {
AudioOutput g_output = AudioOutput::Closed;
std::string g_driver;

void Pull(void*, Uint8* stream, int bytes) {
  // Runs on SDL's audio thread; the buffer outlives calls so the callback does not allocate.
  static std::vector<float> mix;
  const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
  if (mix.size() < static_cast<size_t>(2 * frames)) mix.resize(static_cast<size_t>(2 * frames));
  Mixer::Shared().Render(mix.data(), frames);
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int i = 0; i < 2 * frames; ++i)
    out[i] = static_cast<int16_t>(std::clamp(mix[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f);
}

// One attempt with the given driver (empty: SDL's choice); on failure everything is undone.
bool TryOpen(const std::string& driver, const AudioDeviceOptions& o, std::string& error) {
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok) {
    // No format changes allowed: SDL converts to whatever the hardware takes, so the callback
    // always sees 16-bit stereo at the mixer's rate.
    ok = Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, 2, o.bufferFrames, nullptr, 0) == 0;
    if (!ok) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else {
    error = SDL_GetError();
  }
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) return false;
  const char* name = SDL_GetCurrentAudioDriver();
  g_driver = name ? name : "";
  Mixer::Shared().SetHasConsumer(true);
  Mix_HookMusic(&Pull, nullptr);
  return true;
}
}  // namespace

AudioOutput AudioDevice::Open(const AudioDeviceOptions& options) {
  if (g_output != AudioOutput::Closed) return g_output;
  AudioDeviceOptions o = options;
  o.frequency = Mixer::Shared().outputRate();  // the mixer renders at its own rate
  std::string firstError, fallbackError;
  if (TryOpen(o.driver, o, firstError)) {
    g_output = AudioOutput::Device;
    return g_output;
  }
  if (!o.fallbackDriver.empty() && TryOpen(o.fallbackDriver, o, fallbackError)) {
    g_output = AudioOutput::Dummy;
    Debug::LogWarning("Audio: no sound device (" + firstError + "); running silent on SDL's \"" + g_driver + "\" driver");
    return g_output;
  }
  g_output = AudioOutput::Silent;
  Debug::LogWarning("Audio: no audio output (" + (fallbackError.empty() ? firstError : fallbackError) +
                    "); the game runs silent");
  return g_output;
}

void AudioDevice::Close() {
  if (g_output == AudioOutput::Device || g_output == AudioOutput::Dummy) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Mixer::Shared().SetHasConsumer(false);
  }
  g_output = AudioOutput::Closed;
  g_driver.clear();
}

AudioOutput AudioDevice::output() { return g_output; }
const std::string& AudioDevice::driverName() { return g_driver; }

const char* ToString(AudioOutput output) {
  switch (output) {
    case AudioOutput::Closed: return "closed";
    case AudioOutput::Device: return "device";
    case AudioOutput::Dummy: return "dummy";
    case AudioOutput::Silent: return "silent";
  }
  return "?";
}

}  // namespace fs
