// Loading templates and scenes: every field kind, references, instances with overrides, callbacks,
// and the problems bad data reports.
#include <gmock/gmock.h>

#include "DataFixture.h"
#include "platform/data/SceneManager.h"

namespace fs::testing {
namespace {

using ::testing::HasSubstr;

class LoaderTest : public DataTest {};

// Loads one object with a value for nearly every kind of Probe field, then reads each back from
// the built component. References to objects and callbacks have tests of their own below.
TEST_F(LoaderTest, SetsEveryFieldKind) {
  // The asset has to be on disk before the template is loaded, because curveAsset is looked up by
  // name during that load.
  Write("data/curves.json", R"json({"assets": [{"name": "Recoil", "type": "CurveAsset", "fields": {"curve": [[0, 0], [1, 2]]}}]})json");
  auto t = Template(R"json({"template": "T", "objects": [{
    "name": "Root", "layer": 5, "tag": "Gun", "active": false,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{"type": "Probe", "enabled": false, "fields": {
      "flag": true, "count": -7, "big": 9000000000, "small": 255, "speed": 1.5, "precise": 0.25, "label": "hi",
      "mode": "Fast", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "tint": "#FF000080",
      "rot": [0, 0, 0, 2], "names": ["a", "b"], "triple": [1, 2, 3],
      "stats": {"damage": 4, "spread": 0.5, "tiers": [1, 2]}, "statsList": [{"damage": 1}, {"damage": 2}],
      "curveAsset": "Recoil", "curve": [[0, 0, 0, 1], {"time": 2, "value": 2, "inTangent": 1}]}}],
    "children": [{"name": "Child", "components": [{"type": "Probe", "fields": {"mode": 1, "tint": [0, 1, 0]}}]}]
  }]})json");
  // ASSERT stops the test here if nothing was built, as the lines below dereference the result.
  ASSERT_TRUE(t);
  EXPECT_EQ(t->layer(), 5);
  EXPECT_EQ(t->tag(), "Gun");
  EXPECT_FALSE(t->activeSelf());
  EXPECT_EQ(t->transform().localPosition(), Vector3(1, 2, 3));
  // Three numbers for a rotation in a transform are Euler angles in degrees, unlike the four
  // quaternion components that the rot field takes.
  EXPECT_EQ(t->transform().localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(t->transform().localScale(), Vector3(2, 2, 2));
  auto* p = t->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  // Above 2147483647, the largest 32-bit int, so this fails if the value passes through an int on
  // its way.
  EXPECT_EQ(p->big, 9000000000LL);
  // The largest value a uint8_t holds; the bad input cases below use 256 to show the other side of
  // the limit.
  EXPECT_EQ(p->small, 255);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_DOUBLE_EQ(p->precise, 0.25);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mode, Mode::Fast);
  EXPECT_EQ(p->v2, Vector2(1, 2));
  EXPECT_EQ(p->v3, Vector3(1, 2, 3));
  EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
  // Eight hex digits carry alpha in the last pair: 80 is 128, giving 128 / 255, about 0.5.
  EXPECT_EQ(p->tint, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(p->rot, Quaternion::identity());  // normalised
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->triple, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(p->stats.damage, 4);
  EXPECT_FLOAT_EQ(p->stats.spread, 0.5f);
  EXPECT_EQ(p->stats.tiers, (std::vector<int>{1, 2}));
  ASSERT_EQ(p->statsList.size(), 2u);
  EXPECT_EQ(p->statsList[1].damage, 2);
  ASSERT_TRUE(p->curveAsset);
  // Keys given as pairs are time and value. Halfway between 0 and 2 the curve is at 1, whichever
  // tangents the two keys get, as long as they are equal.
  EXPECT_FLOAT_EQ(p->curveAsset->curve.Evaluate(0.5f), 1.0f);
  ASSERT_EQ(p->curve.length(), 2u);
  // Four numbers in a key are time, value, in tangent and out tangent, so the last 1 lands in
  // outTangent. The second key uses the spelled out form and may leave tangents out.
  EXPECT_FLOAT_EQ(p->curve.keys()[0].outTangent, 1.0f);
  EXPECT_FLOAT_EQ(p->curve.keys()[1].inTangent, 1.0f);
  auto* c = t->child(0).GetComponent<Probe>();
  // The child gives the enum as the number 1, the root as a name; both forms are accepted.
  EXPECT_EQ(c->mode, Mode::Slow);
  // Three colour components leave alpha at 1.
  EXPECT_EQ(c->tint, Color(0, 1, 0, 1));
}

// Reads fields back through FieldToJson, whose text follows the forms the loader accepts, though
// not always the very form that was written in the file.
TEST_F(LoaderTest, FieldsReadBackInTheFileFormat) {
  auto t = Template(R"json({"template": "T", "objects": [{"name": "R", "components": [{"type": "Probe", "fields": {
    "mode": "Slow", "names": ["x"], "stats": {"damage": 3}, "peer": "R/C", "other": "R/C"}}],
    "children": [{"name": "C", "components": [{"type": "Probe"}]}]}]})json");
  auto& p = *t->GetComponent<Probe>();
  // Enums are written by member name, even where a number would load just as well.
  EXPECT_EQ(FieldToJson(p, "mode"), R"("Slow")");
  EXPECT_EQ(FieldToJson(p, "names"), R"(["x"])");
  // The file set damage alone; the other members come out with their defaults, and the float keeps
  // its fraction as 0.0.
  EXPECT_EQ(FieldToJson(p, "stats"), R"({"damage":3,"spread":0.0,"tiers":[]})");
  EXPECT_EQ(FieldToJson(p, "other"), R"("R/C")");
  // The file gave just a path and let the field's type pick the component. Written back, the type
  // is spelled out, the form an untyped component reference needs as well.
  EXPECT_EQ(FieldToJson(p, "peer"), R"({"object":"R/C","type":"Probe"})");
  EXPECT_THROW(FieldToJson(p, "nope"), ArgumentException);
}

// Each case: the text of a template file, and what the one problem it gives must name.
struct BadCase {
  // Shown through SCOPED_TRACE, so a failure says which case it belongs to.
  const char* what;
  const char* text;
  // Path of the object from the top one, names joined with '/'; empty when the problem belongs to
  // the file as a whole.
  const char* object;
  // Component type and field joined with dots, with list positions in brackets, as in
  // Probe.names[1]; problems outside a component's fields give a plain key.
  const char* field;
  // Only a part of the message, so the wording around it may change.
  const char* message;
};

// Runs each bad text through Problems and expects exactly one problem, so a mistake may not set
// off follow-up errors elsewhere in the same file.
TEST_F(LoaderTest, BadInputNamesFileObjectAndField) {
  // A valid template for the override case: it has to load, or its own failure would be reported
  // beside the bad override.
  Write("templates/Part.json", R"({"template":"Part","objects":[{"name":"Part"}]})");
  // Most cases break a single field of one Probe. A repeated key is noticed while the text is
  // read, before objects are known, so that case has no object and names the bare key.
  const BadCase cases[] = {
      {"malformed JSON", R"({"template": "T", "objects": [)", "", "", "malformed JSON"},
      {"unknown type", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Nope"}]}]})", "R", "components",
       "unknown component type 'Nope'"},
      {"unknown field", R"({"template":"T","objects":[{"name":"R","children":[{"name":"C","components":[{"type":"Probe","fields":{"cnt":1}}]}]}]})",
       "R/C", "Probe.cnt", "unknown field of Probe"},
      {"unknown record field", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"stats":{"dmg":1}}}]}]})",
       "R", "Probe.stats.dmg", "unknown field of Stats"},
      {"string for int", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"count":"3"}}]}]})",
       "R", "Probe.count", "expected an integer"},
      {"float for int", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"count":1.5}}]}]})",
       "R", "Probe.count", "expected an integer"},
      {"int out of range", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"small":256}}]}]})",
       "R", "Probe.small", "out of range"},
      {"number for bool", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"flag":1}}]}]})",
       "R", "Probe.flag", "expected a bool"},
      {"wrong vector size", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"v3":[1,2]}}]}]})",
       "R", "Probe.v3", "expected a 3-vector"},
      {"list element", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"names":["a",2]}}]}]})",
       "R", "Probe.names[1]", "expected a string"},
      {"array length", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"triple":[1]}}]}]})",
       "R", "Probe.triple", "exactly 3"},
      {"enum member", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"mode":"Medium"}}]}]})",
       "R", "Probe.mode", "unknown member \"Medium\"; one of: Off, Slow, Fast"},
      {"enum number", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"mode":3}}]}]})",
       "R", "Probe.mode", "no enum member has the value 3"},
      {"bad colour", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"tint":"#GG0000"}}]}]})",
       "R", "Probe.tint", "expected a colour"},
      {"unresolved object", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"other":"R/Missing"}}]}]})",
       "R", "Probe.other", "no object at path 'R/Missing'"},
      {"component missing", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"peer":"R/C"}}],"children":[{"name":"C"}]}]})",
       "R", "Probe.peer", "'R/C' has no Probe"},
      {"untyped component", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"anyComponent":"R"}}]}]})",
       "R", "Probe.anyComponent", "needs {\"object\": path, \"type\": name}"},
      {"unknown asset", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"curveAsset":"Nope"}}]}]})",
       "R", "Probe.curveAsset", "unknown asset 'Nope'"},
      {"unknown template", R"({"template":"T","objects":[{"name":"R","children":[{"template":"Nope","name":"X"}]}]})",
       "R/X", "template", "unknown template 'Nope'"},
      {"unknown object key", R"({"template":"T","objects":[{"name":"R","colour":1}]})", "R", "colour", "unknown key of an object"},
      {"callback operation", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"onClick":[{"target":"R","type":"Probe","operation":"Pong"}]}}]}]})",
       "R", "Probe.onClick[0]", "Probe has no operation 'Pong'"},
      {"callback argument kind", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"onClick":[{"target":"R","type":"Probe","operation":"SetSpeed","argument":"fast"}]}}]}]})",
       "R", "Probe.onClick[0].argument", "expected a number"},
      {"callback target", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"onClick":[{"target":"Q","type":"Probe","operation":"Ping"}]}}]}]})",
       "R", "Probe.onClick[0].target", "no object at path 'Q'"},
      {"slash in a name", R"({"template":"T","objects":[{"name":"R","children":[{"name":"a/b"}]}]})", "R/a/b", "name",
       "a name cannot contain '/'"},
      {"duplicate key", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"count":1,"count":2}}]}]})",
       "", "count", "appears twice"},
      {"ambiguous type", R"({"template":"T","objects":[{"name":"R","components":[{"type":"Twin"}]}]})", "R", "components",
       "two registered types share the name 'Twin'"},
      {"override object not a path", R"({"template":"T","objects":[{"name":"R","children":[{"template":"Part","name":"X","overrides":[{"object":3,"type":"Probe"}]}]}]})",
       "R/X", "overrides", "not 3"},
      {"two top objects", R"({"template":"T","objects":[{"name":"A"},{"name":"B"}]})", "", "objects", "exactly one top object"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto problems = Problems(c.text);
    // Must be an ASSERT, because the checks below index the first problem. The first and last
    // problems are printed to show what else was reported.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0].ToString() + " / " + problems.back().ToString());
    // The default name that DataTest::Template passes on; no such file is written in this test.
    EXPECT_EQ(problems[0].file, "templates/T.json");
    EXPECT_EQ(problems[0].object, c.object);
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_THAT(problems[0].message, HasSubstr(c.message));
  }
}

// One bad value does not end the load: both fields of the first component and the unknown type of
// the second are collected before the error is thrown.
TEST_F(LoaderTest, ReportsEveryProblemOfAFile) {
  auto problems = Problems(R"json({"template":"T","objects":[{"name":"R","components":[
    {"type":"Probe","fields":{"count":"x","speed":"y"}}, {"type":"Nope"}]}]})json");
  ASSERT_EQ(problems.size(), 3u);
  // The offending value is quoted as JSON, so the string "x" shows its quotes.
  EXPECT_EQ(problems[0].ToString(), "templates/T.json: object 'R', field 'Probe.count': expected an integer, got \"x\"");
}

TEST_F(LoaderTest, DataAssetsAreFoundByNameAndCheckedByKind) {
  // Kick takes its curve from Base, which comes later in the file, so the order of assets must not
  // matter.
  Write("data/a.json", R"json({"assets": [{"name": "Kick", "type": "CurveAsset", "fields": {"curve": "Base"}},
                                          {"name": "Base", "type": "CurveAsset", "fields": {"curve": [[0, 1], [1, 3]]}}]})json");
  Write("data/b.json", R"json({"assets": [{"name": "Tips", "type": "TextSet", "fields": {"texts": ["one", "two"]}}]})json");
  ASSERT_NE(resources->Load<CurveAsset>("Kick"), nullptr);
  // Base runs from 1 to 3, so its middle is 2.
  EXPECT_FLOAT_EQ(resources->Load<CurveAsset>("Kick")->curve.Evaluate(0.5f), 2.0f);  // copied from the named curve
  EXPECT_EQ(resources->Load<TextSet>("Tips")->texts, (std::vector<std::string>{"one", "two"}));
  // Asking for an existing asset as the wrong kind gives null instead of throwing, just like an
  // unknown name; in a template the same mismatch is a load problem, checked next.
  EXPECT_EQ(resources->Load<CurveAsset>("Tips"), nullptr);
  EXPECT_EQ(resources->Asset("Nope"), nullptr);
  auto problems = Problems(R"json({"template":"T","objects":[{"name":"R","components":[{"type":"Probe","fields":{"curveAsset":"Tips"}}]}]})json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message, "asset 'Tips' is a TextSet, not a CurveAsset");

  // broken data files report their own problems and give none of their assets; the rest load
  Resources other(root / "other");
  // Two assets share the name X, but the unknown type of the second is the one problem this file
  // reports.
  Write("other/data/a.json", R"json({"assets": [{"name": "X", "type": "TextSet"}, {"name": "X", "type": "Nope"}]})json");
  // X is already claimed by a.json, even though that file fails, so this file has two problems:
  // the taken name and a number where a text belongs.
  Write("other/data/b.json", R"json({"assets": [{"name": "X", "type": "TextSet", "fields": {"texts": [1]}}]})json");
  Write("other/data/c.json", R"json({"assets": [{"name": "Fine", "type": "TextSet"}]})json");
  // Neither file that defines X loaded, so the name leads to nothing, while c.json is unaffected
  // by them.
  EXPECT_EQ(other.Asset("X"), nullptr);
  EXPECT_NE(other.Load<TextSet>("Fine"), nullptr);
  const auto& failed = other.failedDataFiles();
  // The failed files are expected in name order, a.json before b.json.
  ASSERT_EQ(failed.size(), 2u);
  ASSERT_EQ(failed[0].problems.size(), 1u);
  EXPECT_EQ(failed[0].problems[0].ToString(), "data/a.json: object 'X', field 'type': unknown data asset type 'Nope'");
  ASSERT_EQ(failed[1].problems.size(), 2u);
  EXPECT_EQ(failed[1].problems[0].ToString(), "data/b.json: object 'X', field 'name': another data asset already has this name");
  EXPECT_EQ(failed[1].problems[1].field, "texts[0]");
  // a template meeting a broken data file many times names it, and reports its problems once
  try {
    // X is used twice, as an asset reference and as the source of a plain curve, while Fine loads
    // but is of the wrong kind.
    LoadTemplateText("templates/U.json", R"json({"template":"U","objects":[{"name":"U","components":[
      {"type":"Probe","fields":{"curveAsset":"X","curve":"X"}}, {"type":"Probe","fields":{"curveAsset":"Fine"}}]}]})json", other);
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    size_t fromData = 0, naming = 0, wrongKind = 0;
    for (auto& p : e.problems()) {
      // Each comparison adds 0 or 1. Searching backwards from position 0 matches just at the
      // start, so this counts problems located in data files.
      fromData += p.file.rfind("data/", 0) == 0;
      naming += p.message == "asset 'X' is in data/a.json, which failed to load";
      wrongKind += p.message == "asset 'Fine' is a TextSet, not a CurveAsset";
    }
    // Both uses of X name a.json, but its single problem is listed once, and the two problems of
    // b.json are not pulled in.
    EXPECT_EQ(fromData, 1u) << e.what();
    EXPECT_EQ(naming, 2u) << e.what();
    EXPECT_EQ(wrongKind, 1u) << e.what();
  }
}

// Loading A needs B, which needs A again; the load must stop with an error instead of recursing
// without end.
TEST_F(LoaderTest, TemplateThatIncludesItselfFails) {
  // The included children carry no name of their own. As the name would come from a template that
  // cannot load, the problem below shows it as '?'.
  Write("templates/A.json", R"({"template":"A","objects":[{"name":"A","children":[{"template":"B"}]}]})");
  Write("templates/B.json", R"({"template":"B","objects":[{"name":"B","children":[{"template":"A"}]}]})");
  try {
    resources->Template("A");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    bool found = false;
    // Searches the list instead of indexing it, because the failure can also be reported for A,
    // which included B.
    for (auto& p : e.problems())
      if (p.file == "templates/B.json" && p.object == "B/?" && p.field == "template" &&
          p.message == "template includes itself: A -> B -> A")
        found = true;
    EXPECT_TRUE(found) << e.what();
  }
  // Leaving through an exception must still end the loading state, so A no longer counts as being
  // loaded.
  EXPECT_FALSE(resources->IsLoadingTemplate("A"));
  Write("templates/C.json", R"({"template":"C","objects":[{"name":"C"}]})");
  EXPECT_NE(resources->Template("C"), nullptr);  // resources stay usable
}

// Paths in a template start at its own top object. After Instantiate the resolved references must
// lead to the matching parts of that copy, whichever kind of reference was used.
TEST_F(LoaderTest, ReferencesInsideATemplatePointInsideEachInstance) {
  Write("templates/Gun.json", R"json({"template": "Gun", "objects": [{"name": "Gun",
    "components": [{"type": "Probe", "fields": {"other": "Gun/Barrel", "otherTransform": "Gun/Barrel",
                    "peer": "Gun/Barrel/Muzzle", "anyComponent": {"object": "Gun/Barrel/Muzzle", "type": "Probe"},
                    "onClick": [{"target": "Gun/Barrel/Muzzle", "type": "Probe", "operation": "Say", "argument": "bang"}]}}],
    "children": [{"name": "Barrel", "children": [{"name": "Muzzle", "components": [{"type": "Probe"}]}]}]}]})json");
  const SceneObject* tpl = resources->Template("Gun");
  ASSERT_TRUE(tpl);
  auto* tp = tpl->GetComponent<Probe>();
  // In the template itself the references point at its own children; this is the starting point
  // the copies are compared with.
  EXPECT_EQ(tp->other.Get(), &tpl->child(0));
  EXPECT_EQ(tp->otherTransform.Get(), &tpl->child(0).transform());
  SceneObject& a = Instantiate(*tpl);
  SceneObject& b = Instantiate(*tpl);
  // Two copies are checked so that a reference leading into the other copy would be caught too,
  // not just one still leading into the template.
  for (SceneObject* inst : {&a, &b}) {
    auto* p = inst->GetComponent<Probe>();
    SceneObject& muzzle = inst->child(0).child(0);
    EXPECT_EQ(p->other.Get(), &inst->child(0));
    EXPECT_EQ(p->otherTransform.Get(), &inst->child(0).transform());
    EXPECT_EQ(p->peer.Get(), muzzle.GetComponent<Probe>());
    EXPECT_EQ(p->anyComponent.Get(), muzzle.GetComponent<Probe>());
    ASSERT_EQ(p->onClick.size(), 1u);
    // The target of a callback is remapped like any other reference, so the text reaches this
    // copy's muzzle and the template's stays empty, as the last check shows.
    EXPECT_TRUE(p->onClick[0].Invoke());
    EXPECT_EQ(muzzle.GetComponent<Probe>()->said, "bang");
  }
  EXPECT_TRUE(tpl->child(0).child(0).GetComponent<Probe>()->said.empty());  // the template never ran
}

TEST_F(LoaderTest, InstancesTakeOverridesAndOuterReferencesReachInside) {
  // This Gun serves both loads below. Its Probe refers to its own Barrel, which shows whether
  // inner references survive renaming the instance.
  Write("templates/Gun.json", R"json({"template": "Gun", "objects": [{"name": "Gun",
    "components": [{"type": "Probe", "fields": {"count": 1, "label": "base", "peer": "Gun/Barrel"}}],
    "children": [{"name": "Barrel", "components": [{"type": "Probe", "fields": {"count": 2}}]}]}]})json");
  // An override without an object applies to the top of the instance, and 'Barrel' is a path
  // inside it. Field values use paths of the outer template instead, so Left's barrel can name
  // Rack/Right, which comes after it.
  auto t = Template(R"json({"template": "Rack", "objects": [{"name": "Rack",
    "components": [{"type": "Probe", "fields": {"peer": "Rack/Left/Barrel", "other": "Rack/Right"}}],
    "children": [
      {"template": "Gun", "name": "Left", "transform": {"position": [-1, 0, 0]},
       "overrides": [{"type": "Probe", "fields": {"label": "left"}},
                     {"object": "Barrel", "type": "Probe", "enabled": false, "fields": {"count": 20, "other": "Rack/Right"}}]},
      {"template": "Gun", "name": "Right", "active": false, "components": [{"type": "Probe", "fields": {"label": "extra"}}]}
    ]}]})json");
  SceneObject& left = t->child(0);
  SceneObject& right = t->child(1);
  EXPECT_EQ(left.name(), "Left");
  EXPECT_EQ(left.transform().localPosition(), Vector3(-1, 0, 0));
  auto* lp = left.GetComponent<Probe>();
  EXPECT_EQ(lp->label, "left");
  EXPECT_EQ(lp->count, 1);  // untouched fields keep the template's values
  // The path was Gun/Barrel in the template, yet it still holds although the instance is now
  // called Left.
  EXPECT_EQ(lp->peer.Get(), left.child(0).GetComponent<Probe>());  // the template's own reference, remapped
  auto* barrel = left.child(0).GetComponent<Probe>();
  EXPECT_EQ(barrel->count, 20);
  EXPECT_FALSE(barrel->enabled());
  EXPECT_EQ(barrel->other.Get(), &right);
  EXPECT_FALSE(right.activeSelf());
  // Components listed next to a template are added to those it brings, so Right has the Gun's
  // Probe and the extra one.
  EXPECT_EQ(right.GetComponents<Probe>().size(), 2u);
  // Left's override set its own barrel to 20; the template and the other instance keep 2.
  EXPECT_EQ(right.child(0).GetComponent<Probe>()->count, 2);
  // The outer template can refer to an object that exists only through the instance, by way of the
  // instance's name.
  EXPECT_EQ(t->GetComponent<Probe>()->peer.Get(), barrel);

  // The instance has no name here and takes the template's, hence X/Gun in the paths. The missing
  // object of the first override does not keep the second from being checked.
  auto problems = Problems(R"json({"template": "X", "objects": [{"name": "X", "children": [
    {"template": "Gun", "overrides": [{"object": "Stock", "type": "Probe"}, {"object": "Barrel", "type": "Probe", "fields": {"count": "many"}}]}]}]})json");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].object, "X/Gun/Stock");
  EXPECT_THAT(problems[0].message, HasSubstr("no object 'Stock' inside the instance"));
  EXPECT_EQ(problems[1].object, "X/Gun/Barrel");
  EXPECT_EQ(problems[1].field, "Probe.count");
}

// All six calls sit on R and act on A, one for each sort of argument: none, a caller's number, an
// enum, an object, a string and an int. They run on the loaded template directly, without an
// instance.
TEST_F(LoaderTest, PersistentCallbacksCallOperationsByName) {
  auto t = Template(R"json({"template": "T", "objects": [{"name": "R", "components": [{"type": "Probe", "fields": {"onClick": [
    {"target": "R/A", "type": "Probe", "operation": "Ping"},
    {"target": "R/A", "type": "Probe", "operation": "SetSpeed"},
    {"target": "R/A", "type": "Probe", "operation": "SetMode", "argument": "Fast"},
    {"target": "R/A", "type": "Probe", "operation": "Target", "argument": "R"},
    {"target": "R/A", "type": "Probe", "operation": "Say", "argument": "configured"},
    {"target": "R/A", "type": "Probe", "operation": "Report", "argument": 3}]}}],
    "children": [{"name": "A", "components": [{"type": "Probe"}]}]}]})json");
  auto& calls = t->GetComponent<Probe>()->onClick;
  auto* a = t->child(0).GetComponent<Probe>();
  // SetSpeed has no configured argument and takes 0.75. Ping needs none, and the other four use
  // their configured values, whose kinds 0.75 would mostly not fit.
  InvokeAll(calls, 0.75);  // the caller's value goes to the call without a configured argument
  EXPECT_EQ(a->pings, 1);
  EXPECT_FLOAT_EQ(a->speed, 0.75f);
  EXPECT_EQ(a->mode, Mode::Fast);
  // The argument "R" was resolved to the top object during loading, so Target receives the object
  // and not its path.
  EXPECT_EQ(a->other.Get(), t.get());
  EXPECT_EQ(a->said, "configured");
  EXPECT_EQ(a->reports, 3);
  // The first 56 characters hold the whole Ping call and the start of the next, enough to show
  // that a call without an argument is written without that key.
  EXPECT_EQ(FieldToJson(*t->GetComponent<Probe>(), "onClick").substr(0, 56),
            R"([{"target":"R/A","type":"Probe","operation":"Ping"},{"ta)");
  // a caller's value of the wrong kind is refused, not converted
  EXPECT_THROW(calls[1].Invoke(std::string("fast")), ArgumentException);
}

}  // namespace
}  // namespace fs::testing
