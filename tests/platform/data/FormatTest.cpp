// The layout files are kept in: short arrays and small records on one line, the rest one entry per
// line; formatting never changes what a file says, and the shipped assets are in this layout.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "DataFixture.h"
#include "platform/data/FormatAssets.h"
#include "platform/data/JsonReader.h"

namespace fs::testing {
namespace {

using json = nlohmann::ordered_json;

// Binary mode keeps line endings as they are on disk, which the byte for byte comparisons below
// need. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FormatTest, ShortValuesStayOnOneLineLongOnesOpen) {
  // The 120 character label cannot fit on a short line, so each container around it has to open,
  // up to the whole document. Its neighbours, the transform and v3, still stay on one line.
  json doc = json::parse(R"({"scene": "S", "objects": [{"name": "A", "transform": {"position": [0, 0.9, 0]},
    "components": [{"type": "Probe", "fields": {"label": ")" + std::string(120, 'x') + R"(", "v3": [1, 2, 3]}}]}]})");
  EXPECT_EQ(FormatFileJson(doc),
            "{\n"
            "  \"scene\": \"S\",\n"
            "  \"objects\": [\n"
            "    {\n"
            "      \"name\": \"A\",\n"
            "      \"transform\": {\"position\": [0, 0.9, 0]},\n"
            "      \"components\": [\n"
            "        {\n"
            "          \"type\": \"Probe\",\n"
            "          \"fields\": {\n"
            "            \"label\": \"" + std::string(120, 'x') + "\",\n"
            "            \"v3\": [1, 2, 3]\n"
            "          }\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
  // The escaped letter comes back as its two UTF-8 bytes while the newline is escaped again, and
  // 1.0 and -0.0 keep their fraction and sign.
  EXPECT_EQ(FormatFileJson(json::parse(R"({"a": [], "b": {}, "c": "\u00e9\n", "d": 1.0, "e": -0.0})")),
            "{\"a\": [], \"b\": {}, \"c\": \"\xc3\xa9\\n\", \"d\": 1.0, \"e\": -0.0}\n");
}

TEST(FormatTest, EveryShippedFileIsKeptInTheLayoutAndReadsBackTheSame) {
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(FS_SOURCE_ASSETS)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    std::string text = ReadFile(entry.path());
    json doc, again;
    // ReadJson returns the problems it met, so an empty result means doc was filled.
    ASSERT_TRUE(ReadJson(text, doc).empty());
    std::string formatted = FormatFileJson(doc);
    ASSERT_TRUE(ReadJson(formatted, again).empty());
    EXPECT_EQ(again, doc);
    // Comparing json values treats 1 and 1.0 as equal, so the dumped text is compared as well.
    EXPECT_EQ(again.dump(), doc.dump());  // number kinds too: 1 stays 1, 1.0 stays 1.0
    EXPECT_EQ(formatted, text) << "run fieldstrip --format-assets";
  }
  // Guards against a wrong or empty folder, where the loop would check nothing and the test would
  // pass.
  EXPECT_GT(files, 10);
}

class FormatFolderTest : public DataTest {};

TEST_F(FormatFolderTest, RewritesLayoutOnlyAndLeavesBrokenFilesAlone) {
  // Short enough for one line, so the spread out layout is rewritten; ok.json already has the
  // layout, including the final newline, and counts as unchanged.
  Write("scenes/A.json", "{\n \"scene\": \"A\",\n \"objects\": [\n  {\n   \"name\": \"X\"\n  }\n ]\n}");
  Write("data/ok.json", "{\"assets\": []}\n");
  Write("templates/Broken.json", "{\"template\": \"Broken\", \"objects\": [");
  // Complete JSON, but the repeated key makes it a problem rather than letting one of the values
  // win silently.
  Write("templates/Twice.json", R"({"template": "T", "template": "U"})");
  FormatReport r = FormatAssetFiles(root);
  EXPECT_EQ(r.rewritten, 1);
  EXPECT_EQ(r.unchanged, 1);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0].file, "templates/Broken.json");
  EXPECT_EQ(r.problems[1].file, "templates/Twice.json");
  EXPECT_EQ(ReadFile(root / "scenes/A.json"), "{\"scene\": \"A\", \"objects\": [{\"name\": \"X\"}]}\n");
  // A file that cannot be read must keep its exact bytes, since formatting it would lose what its
  // author had typed.
  EXPECT_EQ(ReadFile(root / "templates/Broken.json"), "{\"template\": \"Broken\", \"objects\": [");
}

}  // namespace
}  // namespace fs::testing
