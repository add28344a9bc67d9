// The generated sounds' cache: a hit reads the stored copy untouched, a damaged or foreign file is
// made again, old recipes' copies go, and no folder (or an unusable one) still gives the sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"

namespace fs {
namespace {

namespace stdfs = std::filesystem;

// Every test works in the same folder path and through process-wide settings of SoundCache and
// Debug, so both are set before a test and cleared after it, and the folder is wiped on both
// sides. Warnings are gathered here; other levels are dropped.
class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::remove_all(dir);
    SoundCache::SetFolder(dir);
    Debug::SetSink([this](Debug::Level level, const std::string& m) {
      if (level == Debug::Level::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must go before the fixture is destroyed, or a later
    // warning would be written to a dead vector.
    Debug::SetSink({});
    SoundCache::SetFolder({});
    stdfs::remove_all(dir);
  }
  // Goes through the cache, so a call may also write or replace the stored file.
  static uint64_t Hash(std::string_view name) { return PcmHash(*SoundCache::Load(name)); }
  static std::string Bytes(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The process id keeps test runs going side by side out of each other's folder.
  stdfs::path dir = stdfs::temp_directory_path() / ("fs-soundcache-" + std::to_string(::getpid()));
  std::vector<std::string> warnings;
};

TEST_F(SoundCacheTest, FirstLoadStoresASecondReadsTheCopyUntouched) {
  const stdfs::path file = SoundCache::FileOf("ui_click");
  EXPECT_EQ(file.parent_path(), dir);
  EXPECT_EQ(file.filename().string(), "ui_click-46517824f876d564.sound");
  EXPECT_EQ(Hash("ui_click"), GeneratedSounds::Fingerprint("ui_click"));
  ASSERT_TRUE(stdfs::exists(file));
  const auto written = stdfs::last_write_time(file);
  const auto size = stdfs::file_size(file);
  auto again = SoundCache::Load("ui_click");
  EXPECT_EQ(PcmHash(*again), GeneratedSounds::Fingerprint("ui_click"));
  EXPECT_EQ(again->name(), "ui_click");
  // A rewrite of the same sound would leave the size alone; the unchanged time is what shows that
  // the second load did not store it again.
  EXPECT_EQ(stdfs::last_write_time(file), written);
  EXPECT_EQ(stdfs::file_size(file), size);
  EXPECT_TRUE(warnings.empty());
}

// Cut short, one sample changed, or not a sound file at all: each is made again and replaced.
TEST_F(SoundCacheTest, DamagedCopiesAreMadeAgain) {
  const stdfs::path file = SoundCache::FileOf("coin");
  const std::vector<std::pair<const char*, void (*)(const stdfs::path&)>> damage{
      {"cut short", [](const stdfs::path& f) { stdfs::resize_file(f, stdfs::file_size(f) - 4); }},
      {"sample changed",
       [](const stdfs::path& f) {
         // Opening for both in and out keeps the contents, so four bytes in the middle change and
         // the length stays right: a size check alone would miss this one.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(static_cast<std::streamoff>(stdfs::file_size(f) / 2));
         const float loud = 0.9f;
         io.write(reinterpret_cast<const char*>(&loud), sizeof loud);
       }},
      {"not a sound", [](const stdfs::path& f) { std::ofstream(f, std::ios::trunc) << "hello"; }},
  };
  for (const auto& [what, spoil] : damage) {
    SCOPED_TRACE(what);
    SoundCache::Load("coin");
    const std::string good = Bytes(file);
    spoil(file);
    // Without a real change the checks below would pass for nothing.
    ASSERT_NE(Bytes(file), good);
    EXPECT_EQ(Hash("coin"), GeneratedSounds::Fingerprint("coin"));
    EXPECT_EQ(Bytes(file), good);  // replaced by a good copy
  }
}

TEST_F(SoundCacheTest, CopiesOfEarlierRecipesAreRemoved) {
  stdfs::create_directories(dir);
  std::ofstream(dir / "coin-0000000000000000.sound") << "old";
  // Shares the beginning "coin", so clearing old copies has to match the name right up to the
  // dash.
  std::ofstream(dir / "coin_big-0000000000000000.sound") << "another sound's";
  SoundCache::Load("coin");
  EXPECT_FALSE(stdfs::exists(dir / "coin-0000000000000000.sound"));
  EXPECT_TRUE(stdfs::exists(dir / "coin_big-0000000000000000.sound"));
  EXPECT_TRUE(stdfs::exists(SoundCache::FileOf("coin")));
}

TEST_F(SoundCacheTest, WithoutAUsableFolderTheSoundIsStillMade) {
  SoundCache::SetFolder({});
  EXPECT_EQ(Hash("ui_click"), GeneratedSounds::Fingerprint("ui_click"));
  EXPECT_FALSE(stdfs::exists(dir));
  EXPECT_TRUE(warnings.empty());

  stdfs::create_directories(dir.parent_path());
  // A plain file at this path makes it impossible to create the sounds folder under it.
  std::ofstream(dir) << "a file where the folder should be";
  SoundCache::SetFolder(dir / "sounds");
  EXPECT_EQ(Hash("ui_click"), GeneratedSounds::Fingerprint("ui_click"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot write"), std::string::npos) << warnings[0];
  EXPECT_THROW(SoundCache::Load("kazoo"), std::exception);
}

}  // namespace
}  // namespace fs
