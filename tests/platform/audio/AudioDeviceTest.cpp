#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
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

}  // namespace
}  // namespace fs
