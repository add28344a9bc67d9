// Malformed and borderline documents, as a modder editing the files might write them, fed to every
// reader of outside JSON: none aborts, each bad file is one problem naming it, and the good files
// beside it still load.
#include <gmock/gmock.h>

#include "DataFixture.h"
#include "platform/data/JsonReader.h"
#include "platform/data/Validate.h"

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

// text is a std::string so that a document can hold a NUL byte. BorderlineDocumentsLoad reuses the
// struct with the expected field, such as Probe.v3, in message, and compares it whole.
struct Doc {
  const char* what;
  std::string text;
  const char* message;  // what the one problem says
};

// Nested(3) is [[[]]], valid JSON exactly three arrays deep. levels must not be negative: the cast
// would turn it into a huge length.
std::string Nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

// A tree `levels` objects deep, each the only child of the one above.
std::string Chain(const char* kind, int levels, const std::string& leaf = R"({"name": "a"})") {
  // The loop wraps levels - 1 objects around the leaf, which is the last level itself. An object
  // and its children array each count as nesting, so n objects with a plain leaf make 2 + 2(n - 1)
  // + 1 levels of JSON.
  std::string open, close;
  for (int i = 1; i < levels; ++i) {
    open += R"({"name": "a", "children": [)";
    close += "]}";
  }
  return std::string("{\"") + kind + "\": \"X\", \"objects\": [" + open + leaf + close + "]}";
}

// Each is wrong as any file of the game: no reader may take it.
const std::vector<Doc>& BadDocuments() {
  // The NUL entry passes its length, 9, because a string built from the bare literal would end at
  // the NUL and test only an unclosed object. The position in the 1e999 entry is where the number
  // starts: after the newline and one space.
  static const std::vector<Doc> docs = {
      {"empty file", "", "the text is empty"},
      {"blanks only", " \n\t\r\n", "the text is empty"},
      {"byte-order mark only", "\xEF\xBB\xBF", "the text is empty"},
      {"unclosed object", R"({"assets": [)", "malformed JSON"},
      {"unclosed string", "{\"assets\": \"abc", "malformed JSON"},
      {"unclosed array in a value", "{\"a\": [1, 2,\n 3", "malformed JSON"},
      {"trailing garbage", "{} x", "malformed JSON"},
      {"bad escape", R"({"a": "\x41"})", "malformed JSON"},
      {"short unicode escape", R"({"a": "\u12"})", "malformed JSON"},
      {"lone surrogate", R"({"a": "\ud800"})", "malformed JSON"},
      {"invalid UTF-8 in a string", "{\"a\": \"\xff\xfe\"}", "malformed JSON"},
      {"overlong UTF-8", "{\"a\": \"\xc0\xaf\"}", "malformed JSON"},
      {"invalid UTF-8 outside strings", "{\xff: 1}", "malformed JSON"},
      {"NUL byte", std::string("{\"a\": 1\0}", 9), "malformed JSON"},
      {"number beyond a double", "{\"a\":\n 1e999}", "the number 1e999 is beyond the range of a double (line 2, column 2)"},
      {"negative number beyond a double", "{\"a\": -1e400}", "beyond the range of a double"},
      {"exponent of 400 digits", "{\"a\": 1e" + std::string(400, '9') + "}", "beyond the range of a double"},
      {"deep nesting", "{\"a\": " + Nested(100000) + "}", "nested deeper than 512 levels"},
      {"key given twice", R"({"a": 1, "a": 2})", "this key appears twice"},
  };
  return docs;
}

class MalformedInputTest : public DataTest {
 protected:
  // One problem, in `file`, saying `message`.
  static void ExpectOne(const std::vector<LoadProblem>& problems, const std::string& file, const std::string& message) {
    // An empty list fails too, and the message then avoids problems[0]. The assertion ends only
    // this helper, so the lines below may index the list, while the calling test goes on to its
    // next check.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems[0].ToString() + " / " + problems.back().ToString());
    EXPECT_EQ(problems[0].file, file);
    EXPECT_THAT(problems[0].ToString(), HasSubstr(message));
  }
  // An accepted document gives an empty list, which ExpectOne reports as none. Exceptions other
  // than LoadError are not caught here and fail the test.
  static std::vector<LoadProblem> ProblemsOf(const std::function<void()>& load) {
    try {
      load();
    } catch (const LoadError& e) {
      return e.problems();
    }
    return {};
  }
};

TEST_F(MalformedInputTest, ABadDataFileIsOneProblemAndTheOthersLoad) {
  for (const Doc& d : BadDocuments()) {
    SCOPED_TRACE(d.what);
    std::filesystem::remove_all(root / "data");
    Write("data/a-good.json", R"({"assets": [{"name": "Tips", "type": "TextSet", "fields": {"texts": ["one"]}}]})");
    Write("data/bad.json", d.text);
    // In name order the bad file comes between the good ones, so a loader that stopped at the
    // first failure would lose this one.
    Write("data/z-good.json", R"({"assets": [{"name": "Kick", "type": "CurveAsset", "fields": {"curve": [[0, 0], [1, 1]]}}]})");
    Resources res(root);
    ASSERT_NE(res.Load<TextSet>("Tips"), nullptr);
    ASSERT_NE(res.Load<CurveAsset>("Kick"), nullptr);
    ASSERT_EQ(res.failedDataFiles().size(), 1u);
    ExpectOne(res.failedDataFiles()[0].problems, "data/bad.json", d.message);
  }
}

TEST_F(MalformedInputTest, ABadTemplateOrSceneIsOneProblemNamingIt) {
  Write("templates/Good.json", R"({"template": "Good", "objects": [{"name": "G"}]})");
  for (const Doc& d : BadDocuments()) {
    SCOPED_TRACE(d.what);
    Write("templates/Bad.json", d.text);
    Resources res(root);
    ExpectOne(ProblemsOf([&] { res.Template("Bad"); }), "templates/Bad.json", d.message);
    EXPECT_NE(res.Template("Good"), nullptr);
    Scene& scene = world.CreateScene("scratch");
    ExpectOne(ProblemsOf([&] { BuildSceneText("scenes/Bad.json", d.text, scene, res); }), "scenes/Bad.json", d.message);
    // Built into the scene where the bad document just failed, which must therefore still take
    // objects.
    EXPECT_EQ(BuildSceneText("scenes/Good.json", R"({"scene": "Good", "objects": [{"template": "Good"}]})", scene, res).roots().size(), 1u);
    world.UnloadScene(scene);
    ExpectOne(ProblemsOf([&] { LoadSceneList("scenes/build.json", d.text); }), "scenes/build.json", d.message);
  }
}

TEST_F(MalformedInputTest, TheAssetCheckReportsEachBadFileOnce) {
  // The cascade this guards against: one broken data file made every asset unknown to every scene.
  Write("data/a.json", R"({"assets": [{"name": "Tips", "type": "TextSet", "fields": {"texts": ["one"]}}]})");
  Write("data/huge.json", R"({"assets": [{"name": "Far", "type": "TextSet", "fields": {"texts": [1e999]}}]})");
  Write("data/refers.json", R"({"assets": [{"name": "Kick", "type": "CurveAsset", "fields": {"curve": "Base"}}]})");
  // Base is sound by itself, but Broken has key times 1 and then 0, so its second key, curve[1],
  // is refused and the whole file fails. That makes Base unavailable to the files that name it.
  Write("data/base.json", R"({"assets": [{"name": "Base", "type": "CurveAsset", "fields": {"curve": [[0, 0], [1, 2]]}},
                                         {"name": "Broken", "type": "CurveAsset", "fields": {"curve": [[1, 0], [0, 2]]}}]})");
  // T needs Kick, and Kick needs Base. The expected problem names data/refers.json, the file T
  // needs directly, and not base.json.
  Write("templates/T.json", R"({"template": "T", "objects": [{"name": "T", "components": [{"type": "Probe", "fields": {"curveAsset": "Kick"}}]}]})");
  Write("scenes/build.json", R"({"scenes": [{"name": "Uses", "file": "scenes/Uses.json"}, {"name": "Fine", "file": "scenes/Fine.json"}]})");
  Write("scenes/Uses.json", R"({"scene": "Uses", "objects": [{"name": "P", "components": [{"type": "Probe", "fields": {"curveAsset": "Base", "names": []}}]}]})");
  // Q is good, so the one problem comes from placing T. That object has no name of its own, hence
  // the '?' in the expected line.
  Write("scenes/Fine.json", R"({"scene": "Fine", "objects": [{"name": "Q", "components": [{"type": "Probe", "fields": {"label": "x"}}]}, {"template": "T"}]})");
  // Not listed in build.json, yet expected as a problem after the listed scenes. The opening text
  // and each wrapper take 27 characters and two levels: 255 wrappers reach depth 2 + 2 * 255 = 512
  // at column 27 * 256 = 6912, so the next brace, at column 6913, is refused.
  Write("scenes/Deep.json", Chain("scene", 20000));
  ValidationReport report = ValidateAssets(*resources, world);
  // The comparison below is ordered: data files by name, then the template, then the scenes as
  // build.json lists them, then the unlisted one.
  std::vector<std::string> lines;
  for (auto& p : report.problems)
    if (p.file != "(type registry)") lines.push_back(p.ToString());  // the test types' own twins
  // base.json fails on its own (key times), refers.json because it needs base.json's asset, and
  // every scene or template that reaches base.json's assets fails naming it.
  EXPECT_THAT(lines, ::testing::ElementsAre(
                         "data/base.json: object 'Broken', field 'curve[1]': key times must increase",
                         "data/huge.json: the number 1e999 is beyond the range of a double (line 1, column 69)",
                         "data/refers.json: object 'Kick', field 'curve': asset 'Base' is in data/base.json, which failed to load",
                         "templates/T.json: object 'T', field 'Probe.curveAsset': asset 'Kick' is in data/refers.json, which failed to load",
                         "scenes/Uses.json: object 'P', field 'Probe.curveAsset': asset 'Base' is in data/base.json, which failed to load",
                         "scenes/Fine.json: object '?', field 'template': template 'T' failed to load",
                         "scenes/Deep.json: field 'children': nested deeper than 512 levels of objects and arrays (line 1, column 6913)"));
  EXPECT_NE(resources->Load<TextSet>("Tips"), nullptr);
}

TEST_F(MalformedInputTest, BorderlineDocumentsLoad) {
  Write("data/bom.json", "\xEF\xBB\xBF{\"assets\": [{\"name\": \"Tips\", \"type\": \"TextSet\", \"fields\": {\"texts\": [\"\xc3\xa9t\xc3\xa9 \\u00e9\"]}}]}");
  ASSERT_NE(resources->Load<TextSet>("Tips"), nullptr);
  EXPECT_EQ(resources->Load<TextSet>("Tips")->texts[0], "\xc3\xa9t\xc3\xa9 \xc3\xa9");
  // Values just inside the limits of a double, a float and a signed 64-bit integer. 1e-320 is far
  // below the smallest float, but too small is accepted where too large is refused.
  auto t = Template(R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{
      "precise": 1.7e308, "speed": 3.4e38, "big": -9223372036854775808, "names": [], "v3": [0, -0, 1e-320]}}]}]})");
  auto* p = t->GetComponent<Probe>();
  EXPECT_DOUBLE_EQ(p->precise, 1.7e308);
  EXPECT_FLOAT_EQ(p->speed, 3.4e38f);
  EXPECT_EQ(p->big, std::numeric_limits<int64_t>::min());
  // within JSON's range but not a float's, or an integer's: refused with the field
  const Doc outOfRange[] = {
      {"float field", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"speed":1e300}}]}]})", "Probe.speed"},
      {"vector", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"v3":[0,1e39,0]}}]}]})", "Probe.v3"},
      {"curve key", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"curve":[{"time":0,"value":1e39}]}}]}]})", "Probe.curve[0]"},
      {"integer", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"big":18446744073709551615}}]}]})", "Probe.big"},
      {"enum number", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"mode":18446744073709551615}}]}]})", "Probe.mode"},
      {"callback argument", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"onClick":[{"target":"R","type":"Probe","operation":"Report","argument":18446744073709551615}]}}]}]})", "Probe.onClick[0].argument"},
  };
  // 1e300 and 1e39 pass the reader as doubles but exceed a float's 3.4e38, and
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer. They must be refused
  // when the field is read, not wrapped or turned into infinity.
  for (const Doc& d : outOfRange) {
    SCOPED_TRACE(d.what);
    auto problems = Problems(d.text);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, d.message);
  }
}

TEST_F(MalformedInputTest, ObjectsNestAtMostTheBound) {
  // The bound itself is allowed and one more is not. At 101 objects the JSON is 203 levels deep,
  // well under the reader's 512, so the refusal comes from the object count.
  EXPECT_NE(Template(Chain("template", kMaxObjectDepth)), nullptr);
  auto problems = Problems(Chain("template", kMaxObjectDepth + 1));
  ASSERT_EQ(problems.size(), 1u);
  std::string path = "a";
  // The problem is placed on the deepest object allowed, whose children go too far: 99 rounds
  // after the first name give 100.
  for (int i = 1; i < kMaxObjectDepth; ++i) path += "/a";
  EXPECT_EQ(problems[0].object, path);
  EXPECT_EQ(problems[0].field, "children");
  EXPECT_THAT(problems[0].message, HasSubstr("objects nest deeper than 100 levels"));

  // a template placed so deep that its tree would cross the bound
  Write("templates/Tall.json", Chain("template", 60));
  Scene& scene = world.CreateScene("scratch");
  // The template's root takes the level of the leaf: 40 wrappers and 60 template levels make
  // exactly 100. With 42 the sum is 101, which shows only once the two trees are put together.
  EXPECT_EQ(BuildSceneText("scenes/S.json", Chain("scene", 41, R"({"template": "Tall"})"), scene, *resources).roots().size(), 1u);
  try {
    BuildSceneText("scenes/S.json", Chain("scene", 42, R"({"template": "Tall"})"), scene, *resources);
    ADD_FAILURE() << "built";
  } catch (const LoadError& e) {
    ASSERT_EQ(e.problems().size(), 1u);
    EXPECT_EQ(e.problems()[0].field, "template");
    EXPECT_THAT(e.problems()[0].message, HasSubstr("with template 'Tall' here, objects nest deeper than 100 levels"));
  }
  // 20,000 levels: refused while parsing, before anything walks the tree
  problems = Problems(Chain("template", 20000));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "children");
  EXPECT_THAT(problems[0].message, HasSubstr("nested deeper than 512 levels"));
}

TEST_F(MalformedInputTest, TheReaderNamesTheLineAndNeverThrows) {
  nlohmann::ordered_json doc;
  auto problems = ReadJson("{\n  \"a\": 1,\n  \"b\": [1, 2,, 3]\n}", doc);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_THAT(problems[0].message, HasSubstr("malformed JSON: syntax error"));
  // Repeated keys do not stop the reading: both are reported, in the order of the text, by bare
  // key even when nested.
  problems = ReadJson("{\"a\": {\"b\": 1,\n \"b\": 2}, \"c\": 3, \"c\": 4}", doc);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "b");
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[1].field, "c");
  // With KeepLast a repeated key is no problem and the later value wins, so c is 4.
  EXPECT_TRUE(ReadJson("{\"c\": 3, \"c\": 4}", doc, DuplicateKeys::KeepLast).empty());
  EXPECT_EQ(doc["c"], 4);
  EXPECT_TRUE(ReadJson(Nested(kMaxJsonDepth), doc).empty());
  EXPECT_EQ(ReadJson(Nested(kMaxJsonDepth + 1), doc).size(), 1u);
  // The 800 brackets are cut to 37 characters and three dots, 40 in all.
  EXPECT_EQ(DescribeJson(nlohmann::ordered_json::parse(Nested(400))), std::string(37, '[') + "...");
}

}  // namespace
}  // namespace fs::testing
