#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/Mixer.h"

namespace fs {
namespace {

constexpr int kRate = 44100;

std::shared_ptr<const ClipData> Sine(double hz, double seconds, int rate = kRate) {
  auto d = std::make_shared<ClipData>();
  d->frequency = rate;
  const auto n = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < n; ++i)
    d->samples.push_back(static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return d;
}

std::vector<float> Render(Mixer& m, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  m.Render(out.data(), frames);
  return out;
}

int LastAudibleFrame(const std::vector<float>& stereo) {
  for (size_t f = stereo.size() / 2; f-- > 0;)
    if (std::abs(stereo[2 * f]) > 1e-4f) return static_cast<int>(f);
  return -1;
}

int UpwardZeroCrossings(const std::vector<float>& stereo, int frames) {
  int n = 0;
  for (int f = 1; f < frames; ++f) n += stereo[2 * static_cast<size_t>(f) - 2] < 0 && stereo[2 * static_cast<size_t>(f)] >= 0;
  return n;
}

TEST(MixerTest, PitchOneCopiesTheClipExactly) {
  Mixer m(kRate);
  auto clip = Sine(441, 0.1);
  m.Start(clip, {});
  const auto out = Render(m, 4410);
  for (size_t i = 0; i < 4410; ++i) {
    ASSERT_EQ(out[2 * i], clip->samples[i]) << i;
    ASSERT_EQ(out[2 * i + 1], clip->samples[i]) << i;
  }
  EXPECT_EQ(m.voiceCount(), 0u);  // played out
}

// Pitch changes both how long the clip lasts and the tone: 441 Hz over 1 s at pitch p gives
// 1/p seconds at 441·p Hz. A clip at another rate is resampled the same way.
TEST(MixerTest, PitchScalesDurationAndFrequency) {
  struct Case {
    double pitch;
    int clipRate;
  };
  for (const Case c : {Case{1.0, kRate}, Case{2.0, kRate}, Case{0.5, kRate}, Case{1.5, kRate}, Case{1.0, 22050}}) {
    Mixer m(kRate);
    m.Start(Sine(441, 1.0, c.clipRate), {1, 1, static_cast<float>(c.pitch), false, false});
    const auto out = Render(m, 3 * kRate);
    const double expectedFrames = kRate / c.pitch;
    EXPECT_NEAR(LastAudibleFrame(out), expectedFrames, 3) << "pitch " << c.pitch << " rate " << c.clipRate;
    const int frames = static_cast<int>(expectedFrames) - 10;
    EXPECT_NEAR(UpwardZeroCrossings(out, frames), 441, 2) << "pitch " << c.pitch;  // same cycles, squeezed or stretched
  }
}

TEST(MixerTest, ResampledSineStaysClean) {
  Mixer m(kRate);
  m.Start(Sine(441, 1.0), {1, 1, 1.37f, false, false});
  const auto out = Render(m, 20000);
  const double w = 2 * std::numbers::pi * 441 * 1.37 / kRate;
  double worst = 0;
  for (int f = 10; f < 20000; ++f) worst = std::max(worst, std::abs(out[2 * static_cast<size_t>(f)] - 0.5 * std::sin(w * f)));
  EXPECT_LT(worst, 0.002);  // interpolation error well below audibility for a tone
}

TEST(MixerTest, GainsPauseSeekAndLoop) {
  Mixer m(kRate);
  auto dc = std::make_shared<ClipData>();
  dc->samples.assign(1000, 0.5f);
  const auto id = m.Start(dc, {0.5f, 1.0f, 1.0f, true, false});
  auto out = Render(m, 3000);  // loops past its end
  EXPECT_FLOAT_EQ(out[2 * 2999], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 2999 + 1], 0.5f);
  EXPECT_TRUE(m.IsActive(id));

  m.Update(id, {0.0f, 0.0f, 1.0f, true, true});
  out = Render(m, 100);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[199], 0.0f);

  m.Update(id, {1.0f, 1.0f, 1.0f, false, false});
  m.Seek(id, 900);
  out = Render(m, 200);  // gain ramps from 0 over the block, then the clip ends at frame 100
  EXPECT_GT(out[2 * 99], 0.3f);
  EXPECT_EQ(out[2 * 150], 0.0f);
  EXPECT_FALSE(m.IsActive(id));

  m.SetMasterGain(0.5f);
  m.Start(dc, {});
  out = Render(m, 10);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.25f);
}

TEST(MixerTest, StoppingFadesOutWhileSomethingPulls) {
  Mixer m(kRate);
  auto dc = std::make_shared<ClipData>();
  dc->samples.assign(10000, 0.5f);
  const auto id = m.Start(dc, {});
  m.Stop(id);  // nothing has pulled yet: gone at once
  EXPECT_EQ(m.voiceCount(), 0u);
  EXPECT_EQ(Render(m, 4)[0], 0.0f);

  const auto b = m.Start(dc, {});
  Render(m, 100);
  m.Stop(b);
  EXPECT_FALSE(m.IsActive(b));
  EXPECT_EQ(m.voiceCount(), 0u);  // its owner sees it gone
  m.Update(b, {1, 1, 1, true, false});  // and can no longer touch it
  const auto out = Render(m, 400);
  EXPECT_GT(out[0], 0.49f);
  EXPECT_GT(out[2 * 128], 0.2f);
  EXPECT_LT(out[2 * 128], 0.3f);
  EXPECT_LT(out[2 * 254], 0.01f);
  EXPECT_EQ(out[2 * 256], 0.0f);
  EXPECT_EQ(Render(m, 4)[0], 0.0f);
}

TEST(MixerTest, ReleasedVoicesGoAtOnceWhenNothingPulls) {
  Mixer m(kRate);
  const auto a = m.Start(Sine(441, 1.0), {});
  m.Release(a);
  EXPECT_FALSE(m.IsActive(a));
  EXPECT_EQ(m.Start(std::make_shared<ClipData>(), {}), 0u);  // an empty clip is no voice

  m.SetHasConsumer(true);  // the device pulls: the tail still plays
  const auto b = m.Start(Sine(441, 1.0), {1, 1, 1, true, false});
  m.Release(b);
  EXPECT_TRUE(m.IsActive(b));
  Render(m, kRate + 10);
  EXPECT_FALSE(m.IsActive(b));  // and it no longer loops
}

}  // namespace
}  // namespace fs
