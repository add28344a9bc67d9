/*
 * Checks JsonLinesAnalytics by reading its file back from a temporary folder. Each event should be
 * one JSON object on its own line, holding the event name, the ticks and the data. The fixture
 * pins the clock to a fixed moment so that ticks compare exactly, and Lines opens the file through
 * its own stream, so it sees only what has left the writer's buffer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"

namespace fs {
namespace {

// A missing file gives an empty list, while a line that is not valid JSON makes parse throw and so
// fails the test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { DateTime::SetNowProvider([] { return DateTime::FromCivil(2026, 3, 1, 12, 0, 0); }); }
  // The provider is static, so leaving it set would freeze the clock for tests that run later.
  void TearDown() override { DateTime::SetNowProvider({}); }
  testing::TempFolder dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineOnDiskWhenTheCallReturns) {
  JsonLinesAnalytics analytics(dir.path / "data");  // created on first use
  EXPECT_EQ(analytics.FirstInteraction(), AnalyticsResult::Ok);
  // Read while `analytics` is still alive, so a flush in its destructor could not make this pass.
  EXPECT_EQ(Lines(analytics.filePath()).size(), 1u);  // flushed, not buffered
  EXPECT_EQ(analytics.CustomEvent("OnGameOver", {{"Level 3", "Score earned = 120PointsNeededToCompleteLevel is 100"}}),
            AnalyticsResult::Ok);
  EXPECT_EQ(analytics.CustomEvent("Mixed", {{"n", 7}, {"x", 2.5}, {"b", true}, {"s", std::string("a\"b\nc")}}),
            AnalyticsResult::Ok);

  auto lines = Lines(analytics.filePath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "first_interaction");
  EXPECT_TRUE(lines[0]["data"].empty());
  EXPECT_EQ(lines[1]["event"], "OnGameOver");
  EXPECT_EQ(lines[1]["data"]["Level 3"], "Score earned = 120PointsNeededToCompleteLevel is 100");
  EXPECT_EQ(lines[1]["ticks"], DateTime::FromCivil(2026, 3, 1, 12, 0, 0).ticks);
  EXPECT_EQ(lines[2]["data"]["n"], 7);
  EXPECT_EQ(lines[2]["data"]["x"], 2.5);
  EXPECT_EQ(lines[2]["data"]["b"], true);
  EXPECT_EQ(lines[2]["data"]["s"], "a\"b\nc");  // escaped: the line stays one line
}

TEST_F(AnalyticsTest, AppendsToWhatEarlierRunsWrote) {
  // Each temporary is destroyed at the end of its statement, so the second one meets an existing
  // file: appending gives two lines, truncating would give one.
  JsonLinesAnalytics(dir.path).CustomEvent("UserSelectGun", {{"GunId", 4}});
  JsonLinesAnalytics(dir.path).CustomEvent("LoadBuildBtnClick", {{"GunId", 4}});
  auto lines = Lines(dir.path / JsonLinesAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "UserSelectGun");
  EXPECT_EQ(lines[1]["event"], "LoadBuildBtnClick");
}

TEST_F(AnalyticsTest, BrokenTextIsReplacedNotLost) {
  JsonLinesAnalytics analytics(dir.path);
  // \xC3 starts a two-byte UTF-8 sequence whose second byte is missing. It comes back as EF BF BD,
  // the replacement character U+FFFD, and the rest of the text is kept.
  EXPECT_EQ(analytics.CustomEvent("Cut", {{"name", std::string("caf\xC3")}}), AnalyticsResult::Ok);
  auto lines = Lines(analytics.filePath());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["data"]["name"], "caf\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, RefusedEventsWriteNothingAndSayWhy) {
  JsonLinesAnalytics analytics(dir.path);
  EXPECT_EQ(analytics.CustomEvent("", {{"a", 1}}), AnalyticsResult::InvalidData);
  // The empty name is refused before the file is even created.
  EXPECT_FALSE(std::filesystem::exists(analytics.filePath()));

  JsonLinesAnalytics noFolder;
  EXPECT_EQ(noFolder.FirstInteraction(), AnalyticsResult::AnalyticsDisabled);

  // A plain file occupies the path where the folder should go, so the folder cannot be made and
  // the call returns Error.
  std::ofstream(dir.path / "blocker") << "a file, not a folder";
  JsonLinesAnalytics blocked(dir.path / "blocker");
  EXPECT_EQ(blocked.FirstInteraction(), AnalyticsResult::Error);
}

}  // namespace
}  // namespace fs
