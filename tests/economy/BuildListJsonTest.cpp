// The stored build lists are outside text too: any malformed or borderline list reads as "nothing
// saved" (the catalogue's slots stay), never an abort; a good list beside them still reads.
#include <gtest/gtest.h>

#include "economy/BuildUtils.h"
#include "platform/core/Debug.h"

namespace fs {
namespace {

TEST(BuildListJsonTest, MalformedListsReadAsNothingSaved) {
  std::string deep = "{\"gunBuilds\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string bad[] = {
      "",
      "\xEF\xBB\xBF",
      R"({"gunBuilds": [)",
      R"({"gunBuilds": [{"name": "a\q", "locked": false}]})",
      "{\"gunBuilds\": [{\"name\": \"\xff\", \"locked\": false}]}",
      R"({"gunBuilds": [{"name": "\ud800", "locked": false}]})",
      "{\"gunBuilds\": [{\"name\": \"a\", \"locked\": false, \"n\": 1e999}]}",
      "{\"gunBuilds\": [{\"name\": \"a\", \"locked\": false, \"n\": 1e" + std::string(400, '9') + "}]}",
      deep,
      R"({"gunBuilds": [1e308]})",
      R"({"gunBuilds": [{"name": "a", "locked": false}]} trailing)",
  };
  int warnings = 0;
  Debug::SetSink([&](Debug::Level level, const std::string& line) {
    if (level == Debug::Level::Warning && line.find("gunBuilds of '2' unreadable") != std::string::npos) ++warnings;
  });
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(GunBuildsJson::FromJson(text, "2"), std::nullopt);
    EXPECT_EQ(SoliderBuildsJson::FromJson(text, "7"), std::nullopt);
  }
  Debug::SetSink({});
  EXPECT_EQ(warnings, static_cast<int>(std::size(bad)));

  // borderline but sound: a byte-order mark, escapes, a key given twice (the last counts, as ever)
  auto good = GunBuildsJson::FromJson("\xEF\xBB\xBF{\"gunBuilds\": [{\"name\": \"\\u00e9t\\u00e9\", \"locked\": true, \"locked\": false}]}", "2");
  ASSERT_TRUE(good.has_value());
  ASSERT_EQ(good->size(), 1u);
  EXPECT_EQ((*good)[0].name, "\xc3\xa9t\xc3\xa9");
  EXPECT_FALSE((*good)[0].locked);
}

}  // namespace
}  // namespace fs
