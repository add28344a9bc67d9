// The command table against docs/scenarios.md, and the reader against any input at all.
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/scenario/ScenarioScript.h"
#include "scenarios/ScenarioFixture.h"  // tests/ is on the include path

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

// The code spans of the first column of the Commands table, `\|` read as `|`.
std::vector<std::string> DocumentedUsages() {
  // The folder comes from a macro that is joined to the file name as a string literal. A failed
  // open is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
  // The caller stops on the short list that results.
  std::ifstream in(FIELDSTRIP_DOCS_DIR "/scenarios.md");
  EXPECT_TRUE(in) << "cannot read docs/scenarios.md";
  std::vector<std::string> usages;
  std::string line;
  bool inCommands = false;
  const std::regex span("`([^`]+)`");
  while (std::getline(in, line)) {
    // Each second-level heading sets the flag anew, so reading ends at the heading after Commands.
    // A "### " heading does not match the prefix and leaves the flag as it was.
    if (line.rfind("## ", 0) == 0) inCommands = line == "## Commands";
    // The table's header and its dashed rule have no code span right after the first bar, so they
    // drop out here.
    if (!inCommands || line.rfind("| `", 0) != 0) continue;
    // Takes the text between the first bar and the next " | ". For "| `help` | Lists |" the
    // separator is found at 8, so 8 - 2 = 6 characters are taken: `help` with its backticks. An
    // escaped bar does not end the cell, because a backslash stands before it and not a space.
    std::string first = line.substr(2, line.find(" | ", 2) - 2);
    // One cell may show several usages, each in its own code span.
    for (std::sregex_iterator it(first.begin(), first.end(), span), end; it != end; ++it) {
      std::string usage = (*it)[1];
      // Erases the backslash and keeps the bar, so "allowed\|denied" becomes "allowed|denied",
      // which can be compared with the table's own text.
      for (size_t at; (at = usage.find("\\|")) != std::string::npos;) usage.erase(at, 1);
      usages.push_back(usage);
    }
  }
  return usages;
}

// Checks both directions: each documented usage must be taken by some command, and each command
// must be documented under its exact usage text.
TEST(ScenarioTableTest, TheDocumentedCommandsAreExactlyTheTable) {
  std::vector<std::string> documented = DocumentedUsages();
  // Guards the parsing above. If the heading or the table layout changed, few or no usages would
  // be found, and the first loop would pass without checking anything.
  ASSERT_GT(documented.size(), 20u);
  std::set<std::string> named;  // the commands the docs' usages pick
  for (const std::string& usage : documented) {
    // The usage is parsed as if it were a script line, placeholders included. Find therefore has
    // to pick the command from its leading words alone.
    const ScenarioRunner::Command* c = ScenarioRunner::Find(scenario::ScriptLine(usage));
    EXPECT_NE(c, nullptr) << "docs/scenarios.md lists `" << usage << "`, which no command of the table takes";
    if (c) named.insert(std::string(c->name));
  }
  std::set<std::string> names;
  for (const auto& c : ScenarioRunner::Commands()) {
    // insert() reports false in .second for a name already present, which is how a duplicate entry
    // is noticed.
    EXPECT_TRUE(names.insert(std::string(c.name)).second) << "the table has '" << c.name << "' twice";
    EXPECT_TRUE(named.count(std::string(c.name))) << "docs/scenarios.md does not list '" << c.name << "'";
    // A command can be picked by a usage whose wording is out of date, so the exact text is looked
    // for as well.
    EXPECT_NE(std::find(documented.begin(), documented.end(), c.usage), documented.end())
        << "docs/scenarios.md does not show the usage `" << c.usage << "`";
    EXPECT_FALSE(c.help.empty()) << c.name;
    EXPECT_EQ(c.usage.find(c.name), 0u) << "the usage of '" << c.name << "' starts with another name";
  }
}

using ScenarioReaderTest = ScenarioRunnerTest;

struct ReaderCase {
  const char* what;
  // A std::string and not a char pointer, because some scripts are built by repetition and one
  // holds a NUL byte.
  std::string script;
  int code;
  std::string message;  // in standard error; empty: nothing there
};

TEST_F(ScenarioReaderTest, AnyInputEndsInAnAnswerNeverACrash) {
  // About 60,000 characters, below the limit of 65536 for a line. It has to stay below, or the
  // answer would be about the line's length instead of the nesting.
  const std::string deep = "expect pref Coins " + std::string(30000, '[') + std::string(30000, ']') + "\n";
  // 12 + 20000 * 2 = 40012 characters before the line end, again within the line limit, so the
  // words are really split and compared with the scene name. That is why this row ends with code 1
  // and not 2.
  const std::string manyWords = [] {
    std::string s = "expect scene";
    for (int i = 0; i < 20000; ++i) s += " a";
    return s + "\n";
  }();
  // Two spellings here matter. The byte-order mark is a literal of its own because the f of
  // "frames" is a hex digit and would otherwise be read into the \xBF escape. The NUL row passes
  // its length, 10, because a string built from a plain literal would end at the NUL and lose the
  // rest of the line.
  const ReaderCase cases[] = {
      {"empty file", "", 0, ""},
      {"only blanks and comments", "  \t\n# note\n\r\n", 0, ""},
      {"byte-order mark", "\xEF\xBB\xBF" "frames 1\n", 0, ""},
      {"a mark later is not skipped", "frames 1\n\xEF\xBB\xBF" "frames 1\n", 2, "t.scenario:2: unknown command"},
      {"CRLF line ends", "frames 1\r\nload #0\r\nexpect scene Gun Activity\r\n", 0, ""},
      {"no end of line at the end", "frames 1", 0, ""},
      {"invalid UTF-8 command", "\xff\xfe\x80\n", 2, "unknown command"},
      {"invalid UTF-8 key printed", "print pref \xff\xc3\n", 0, ""},
      {"invalid UTF-8 scene", "expect scene \xc3\x28\n", 1, "expected scene"},
      {"NUL byte", std::string("frames\0 1\n", 10), 2, "unknown command"},
      {"unclosed quote", "expect scene \"Gun\n", 2, "t.scenario:1: unclosed quote"},
      {"lone quote", "\"\n", 2, "unclosed quote"},
      {"empty quoted command", "\"\" 1\n", 2, "unknown command ''"},
      {"print alone", "print\n", 2, "usage: print clock, scene"},
      {"unknown print", "print weather\n", 2, "unknown print 'weather'"},
      {"huge frame count", "frames 1e300\n", 2, "a frame count is a whole number from 0 to 10000000"},
      {"frame count past int", "frames 99999999999\n", 2, "a frame count is a whole number"},
      {"number too long for a double", "frames 1" + std::string(400, '0') + "\n", 2, "a frame count must be a number"},
      {"huge seconds", "seconds 1e300\n", 2, "seconds must be from 0 to"},
      {"infinite time scale", "timescale inf\n", 2, "a time scale must be a number"},
      {"huge time scale", "timescale 1e39\n", 2, "a time scale must be from 0 to 100"},
      {"huge build index", "load #1e20\n", 2, "a build index is a whole number"},
      {"huge seed", "seed 1e30\n", 2, "a seed is a whole number from 0 to 4294967295"},
      {"huge error count", "expect errors 1e300\n", 2, "an error count is a whole number"},
      {"huge pixel", "touch 1e300 1\n", 2, "a pixel must be from"},
      {"huge gesture frames", "drag 0 0 1 1 1e12\n", 2, "a frame count is a whole number from 0 to 100000"},
      {"huge year", "date 99999999999-01-01\n", 2, "a date is YYYY-MM-DD"},
      {"day past the month", "date 2026-02-30\n", 2, "a date is YYYY-MM-DD"},
      {"time with a sign", "date 2026-02-01 -1:30\n", 2, "a date is YYYY-MM-DD"},
      {"deeply nested JSON", deep, 2, "JSON nested deeper than 64 levels"},
      {"deeply nested field value", "load #0\nset field \"Main Camera\" Probe label " + std::string(5000, '[') + "\n", 2,
       "t.scenario:2: JSON nested deeper than 64 levels"},
      {"line too long", "frames 1\n" + std::string(200000, 'x') + "\nframes 1\n", 2, "t.scenario:2: a line is at most 65536 characters"},
      {"many words on one line", manyWords, 1, "expected scene"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.script), c.code) << err.str();
    // An empty message is a demand for silence, not a row without a check.
    if (c.message.empty())
      EXPECT_EQ(err.str(), "");
    else
      EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
}

// Each line of the output is parsed as one JSON object and matched with the table entry at the
// same position, so a swapped, dropped or repeated entry fails.
TEST_F(ScenarioReaderTest, HelpListsEveryCommandOnceInTableOrder) {
  ASSERT_EQ(Run("help\n"), 0) << err.str();
  std::istringstream lines(out.str());
  std::string line;
  for (const auto& c : ScenarioRunner::Commands()) {
    // ASSERT, because parsing goes on with this line and an empty one would throw.
    ASSERT_TRUE(std::getline(lines, line)) << "no line for " << c.name;
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["usage"], std::string(c.usage));
    EXPECT_EQ(j["help"], std::string(c.help));
  }
  // One read past the table must find nothing, which rules out extra lines at the end.
  EXPECT_FALSE(std::getline(lines, line));
}

// The JSON library throws by default when it writes a string that is not valid UTF-8. Here the
// byte FF must come out as the replacement character U+FFFD, the bytes EF BF BD, with the text
// after it kept. A key that was never stored prints null.
TEST_F(ScenarioReaderTest, InvalidUtf8InOutputIsReplacedNotThrown) {
  ASSERT_EQ(Run("print pref \"\xff key\"\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "{\"pref\":\"\xEF\xBF\xBD key\",\"value\":null}\n");
}

// The eight words are expect, field, P, T, F, then "[1,", "a b" without its quotes, and "]".
// Splitting loses the quotes and the double space that a JSON value needs, so Rest(4) returns the
// raw text after word 4, trimmed at both ends. After the last word, or for an index past it, the
// rest is empty.
TEST_F(ScenarioReaderTest, RestKeepsTheRawTextAfterAWord) {
  scenario::ScriptLine l("  expect  field P T F   [1,  \"a b\"]  ");
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[6], "a b");
  EXPECT_EQ(l.Rest(4), "[1,  \"a b\"]");
  EXPECT_EQ(l.Rest(7), "");
  EXPECT_EQ(l.Rest(99), "");
}

}  // namespace
}  // namespace fs::testing
