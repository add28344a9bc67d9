#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"

namespace fs {
namespace {

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetSink([this](Debug::Level, const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    AudioDevice::Close();
    Debug::SetSink({});
  }
  std::vector<std::string> log;
};

// The machines tests run on have no sound card; SDL's dummy driver needs none.
TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverAndSaysSoOnce) {
  EXPECT_EQ(AudioDevice::Open({.driver = "no-such-driver"}), AudioOutput::Dummy);
  EXPECT_EQ(AudioDevice::driverName(), "dummy");
  EXPECT_EQ(AudioDevice::Open({.driver = "no-such-driver"}), AudioOutput::Dummy);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("dummy"), std::string::npos) << log[0];
  AudioDevice::Close();
  EXPECT_EQ(AudioDevice::output(), AudioOutput::Closed);
  EXPECT_EQ(AudioDevice::driverName(), "");
}

TEST_F(AudioDeviceTest, RunsSilentWhenNothingOpens) {
  EXPECT_EQ(AudioDevice::Open({.driver = "no-such-driver", .fallbackDriver = "nor-this-one"}), AudioOutput::Silent);
  EXPECT_EQ(AudioDevice::Open(), AudioOutput::Silent);  // stays silent, says nothing more
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("runs silent"), std::string::npos) << log[0];
}

TEST_F(AudioDeviceTest, DefaultOpenAlwaysGivesAnOutput) {
  const AudioOutput out = AudioDevice::Open();
  EXPECT_TRUE(out == AudioOutput::Device || out == AudioOutput::Dummy) << ToString(out);
  EXPECT_LE(log.size(), 1u);
  EXPECT_FALSE(AudioDevice::driverName().empty());
}

// The device really pulls: a voice started on the shared mixer is played out by the driver's thread.
TEST_F(AudioDeviceTest, TheDriverPlaysVoicesToTheEnd) {
  ASSERT_EQ(AudioDevice::Open({.driver = "dummy"}), AudioOutput::Device);
  const auto clip = GeneratedSounds::Make("ui_click");
  const auto id = Mixer::Shared().Start(clip->shared(), {});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // generous: only a hang fails
  while (Mixer::Shared().IsActive(id) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(Mixer::Shared().IsActive(id));
  AudioDevice::Close();
  const auto held = Mixer::Shared().Start(clip->shared(), {});
  Mixer::Shared().Release(held);  // closed: nothing pulls any more, so released voices go at once
  EXPECT_FALSE(Mixer::Shared().IsActive(held));
}

}  // namespace
}  // namespace fs
