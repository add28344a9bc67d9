#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Errors.h"

namespace fs {
namespace {

// Root mean square of the first channel over [from, to) seconds.
double Rms(const AudioClip& c, double from, double to) {
  const auto a = static_cast<size_t>(from * c.frequency()), b = std::min<size_t>(static_cast<size_t>(to * c.frequency()), static_cast<size_t>(c.samples()));
  double sum = 0;
  for (size_t i = a; i < b; ++i) {
    const double x = c.data()[i * static_cast<size_t>(c.channels())];
    sum += x * x;
  }
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

double Peak(const AudioClip& c) {
  double m = 0;
  for (float x : c.data()) m = std::max(m, static_cast<double>(std::abs(x)));
  return m;
}

TEST(GeneratedSoundsTest, SameRecipeSameBytes) {
  std::set<uint64_t> distinct;
  for (const auto& name : GeneratedSounds::Names()) {
    const auto a = GeneratedSounds::Make(name), b = GeneratedSounds::Make(name);
    EXPECT_EQ(a->name(), name);
    EXPECT_EQ(a->frequency(), GeneratedSounds::kFrequency);
    EXPECT_EQ(PcmHash(*a), PcmHash(*b)) << name;
    EXPECT_EQ(EncodeWav(*a), EncodeWav(*b)) << name;
    distinct.insert(PcmHash(*a));
  }
  EXPECT_EQ(distinct.size(), GeneratedSounds::Names().size());  // no two recipes collapse to one sound
  EXPECT_EQ(GeneratedSounds::Names().size(), 20u);
  EXPECT_THROW(GeneratedSounds::Make("kazoo"), ArgumentException);
}

// Each recipe gives exactly its pinned fingerprint (the same under g++ and clang++, optimised or
// not). The pin is the recipe's cache key too: a changed sound must come with a new fingerprint,
// or an old cached copy would still be played.
TEST(GeneratedSoundsTest, RecipesKeepTheirFingerprints) {
  for (const auto& name : GeneratedSounds::Names())
    EXPECT_EQ(PcmHash(*GeneratedSounds::Make(name)), GeneratedSounds::Fingerprint(name)) << name;
  EXPECT_EQ(GeneratedSounds::Fingerprint("music_loop"), 0xd2d3bc1f3bc21d8eull);  // the table is the one in use
  EXPECT_THROW(GeneratedSounds::Fingerprint("kazoo"), ArgumentException);
}

// Every effect starts at once, stays in range, and has died away by its end (no cut-off tail).
TEST(GeneratedSoundsTest, EffectsAreShapedLikeEffects) {
  for (const auto& name : GeneratedSounds::Names()) {
    if (name == "music_loop") continue;
    const auto c = GeneratedSounds::Make(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(c->channels(), 1);
    EXPECT_GT(c->length(), 0.04f);
    EXPECT_LE(c->length(), 1.5f);
    EXPECT_LE(Peak(*c), 1.0);
    EXPECT_GT(Peak(*c), 0.3);
    EXPECT_GT(Rms(*c, 0, 0.01), 0.01);  // audible from the first 10 ms
    const double tail = Rms(*c, c->length() - 0.01, c->length());
    EXPECT_LT(tail, 0.02 * Peak(*c));
    EXPECT_EQ(c->data().back(), 0.0f);
  }
}

TEST(GeneratedSoundsTest, ShotIsLoudAtOnceAndDecays) {
  const auto shot = GeneratedSounds::Make("shot"), silenced = GeneratedSounds::Make("silenced_shot");
  EXPECT_GT(Peak(*shot), 0.9);
  const double first = Rms(*shot, 0, 0.02);
  EXPECT_GT(first, 0.3);
  double previous = first;
  for (double t = 0.1; t < 1.0; t += 0.1) {  // each later window quieter than the one before
    const double r = Rms(*shot, t, t + 0.1);
    EXPECT_LT(r, previous) << t;
    previous = r;
  }
  EXPECT_LT(Rms(*shot, 0.9, 1.0), 0.05 * first);
  EXPECT_LT(Rms(*silenced, 0, 0.05), 0.5 * Rms(*shot, 0, 0.05));  // the suppressor works
  EXPECT_LT(silenced->length(), shot->length());
}

// The handgun's crack: as loud at once as the rifle's report, but over sooner.
TEST(GeneratedSoundsTest, PistolShotIsAShorterCrackThanTheRifle) {
  const auto pistol = GeneratedSounds::Make("pistol_shot"), rifle = GeneratedSounds::Make("shot");
  EXPECT_GT(Peak(*pistol), 0.9);
  const double first = Rms(*pistol, 0, 0.02);
  EXPECT_GT(first, 0.3);
  EXPECT_LT(pistol->length(), rifle->length());
  // A quarter of a second on, the rifle still rolls; the pistol has nearly died away.
  EXPECT_LT(Rms(*pistol, 0.25, 0.35) / first, 0.5 * Rms(*rifle, 0.25, 0.35) / Rms(*rifle, 0, 0.02));
  EXPECT_LT(Rms(*pistol, 0.6, 0.7), 0.02 * first);
}

TEST(GeneratedSoundsTest, MusicIsAStereoSeamlessLoop) {
  const auto m = GeneratedSounds::Make("music_loop");
  EXPECT_EQ(m->channels(), 2);
  EXPECT_GE(m->length(), 8.0f);
  const auto& d = m->data();
  const size_t n = static_cast<size_t>(m->samples());
  // Across the loop point the wave moves no more than it does between any two neighbours inside.
  double largestStep = 0;
  for (size_t i = 1; i < n; ++i) largestStep = std::max(largestStep, static_cast<double>(std::abs(d[2 * i] - d[2 * i - 2])));
  EXPECT_LE(std::abs(d[0] - d[2 * (n - 1)]), largestStep);
  EXPECT_LE(std::abs(d[1] - d[2 * n - 1]), largestStep);
  double difference = 0;  // the sides differ (detuned pad, panned arpeggio)
  for (size_t i = 0; i < n; ++i) difference += std::abs(d[2 * i] - d[2 * i + 1]);
  EXPECT_GT(difference / static_cast<double>(n), 1e-3);
  for (int bar = 0; bar < 4; ++bar) EXPECT_GT(Rms(*m, bar * 2.5, bar * 2.5 + 2.5), 0.05) << bar;  // never falls silent
}

TEST(GeneratedSoundsTest, WavFileHoldsThePcm) {
  const auto c = GeneratedSounds::Make("coin");
  const auto dir = std::filesystem::temp_directory_path() / ("fs_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteWav(dir / "coin.wav", *c);
  std::ifstream in(dir / "coin.wav", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(bytes.size(), 44 + 2 * static_cast<size_t>(c->samples()));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24; };
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(40), 2 * static_cast<uint32_t>(c->samples()));
  const auto pcm = c->ToPcm16();
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), bytes.begin() + 44));

  EXPECT_THROW(WriteWav(dir / "missing" / "x.wav", *c), std::runtime_error);
}

TEST(AudioClipTest, RejectsMalformedSamples) {
  EXPECT_THROW(AudioClip("a", 3, 44100, std::vector<float>(6)), ArgumentException);
  EXPECT_THROW(AudioClip("a", 2, 44100, std::vector<float>(5)), ArgumentException);
  EXPECT_THROW(AudioClip("a", 1, 0, std::vector<float>(5)), ArgumentException);
  const AudioClip c("a", 2, 22050, {0.5f, -0.5f, std::nanf(""), 2.0f});
  EXPECT_EQ(c.samples(), 2);
  EXPECT_FLOAT_EQ(c.length(), 2.0f / 22050);
  EXPECT_EQ(c.data()[2], 0.0f);  // NaN dropped
  const auto pcm = c.ToPcm16();
  EXPECT_EQ(pcm[6] | pcm[7] << 8, 32767);  // clipped, not wrapped
}

}  // namespace
}  // namespace fs
