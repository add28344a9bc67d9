// The stored form of a saved look: its exact text, and the reader's refusals.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/SaveSceneObjectJson.h"

namespace fs::Database {
namespace {

// Builds in memory the same tree that kSampleText spells out, so the two have to be changed
// together. It covers a nested node, a disabled flag, both kinds of part and a sprite part left
// mostly at its defaults.
std::unique_ptr<SaveSceneObject> SampleTree() {
  auto root = std::make_unique<SaveSceneObject>();
  root->name = "Gun_0_0";
  auto stock = std::make_unique<SaveSceneObject>();
  stock->name = "Stock";
  stock->isEnabled = false;
  auto material = std::make_unique<MaterialSavePart>();
  material->materialName = "Camo";
  material->propertyAndColors = {{"_CamoRedTint", Color{0.1f, 0.5f, 1.0f, 1.0f}}};
  material->propertyAndTextures = {{"_CamoPatternMap", "camo/woodland"}};
  auto sprite = std::make_unique<SpriteSavePart>();
  sprite->spriteName = "star";
  sprite->isPacked = true;
  sprite->texAtlasName = "Badges";
  auto plain = std::make_unique<SpriteSavePart>();
  plain->spriteName = "icon/coin";
  // material first in the node, sprites after: the stored form still splits them by kind
  stock->saveParts.push_back(std::move(material));
  stock->saveParts.push_back(std::move(sprite));
  stock->saveParts.push_back(std::move(plain));
  // The parent link is set before the node is moved into childs, because stock is null after the
  // move.
  stock->parent = root.get();
  root->childs.push_back(std::move(stock));
  return root;
}

// The expected text in full. Empty lists are written out rather than dropped, unset sprite members
// appear as false and "", and sprite parts precede material parts whatever their order in
// saveParts.
const char* kSampleText =
    R"({"name":"Gun_0_0","isEnabled":true,"childs":[{"name":"Stock","isEnabled":false,"childs":[],)"
    R"("spriteSaveParts":[{"spriteName":"star","isPacked":true,"texAtlasName":"Badges"},)"
    R"({"spriteName":"icon/coin","isPacked":false,"texAtlasName":""}],)"
    R"("materialSaveParts":[{"materialName":"Camo","propertyAndColors":[{"name":"_CamoRedTint","color":{"r":0.1,"g":0.5,"b":1.0,"a":1.0}}],)"
    R"("propertyAndTextures":[{"name":"_CamoPatternMap","textureName":"camo/woodland"}]}]}],)"
    R"("spriteSaveParts":[],"materialSaveParts":[]})";

TEST(SaveSceneObjectJson, WritesTheMembersInOrderWithoutSpaces) {
  EXPECT_EQ(SaveSceneObjectJson(*SampleTree()).ToJson(), kSampleText);
}

TEST(SaveSceneObjectJson, ReadsBackToTheSameTextWithSpritePartsFirst) {
  std::string error;
  auto stored = SaveSceneObjectJson::FromJson(kSampleText, &error);
  ASSERT_TRUE(stored) << error;
  EXPECT_EQ(stored->ToJson(), kSampleText);
  // The stored form keeps two lists, and they are joined with sprites first. SampleTree pushed the
  // material, star and icon/coin, so after the round trip the order is star, icon/coin, material.
  auto tree = stored->GetSaveSceneObject();
  ASSERT_EQ(tree->childs.size(), 1u);
  SaveSceneObject& stock = *tree->childs[0];
  // The text holds neither parent links nor paths; both have to be rebuilt from the nesting.
  EXPECT_EQ(stock.parent, tree.get());
  EXPECT_EQ(stock.fullPath(), "Gun_0_0/Stock");
  ASSERT_EQ(stock.saveParts.size(), 3u);
  EXPECT_NE(dynamic_cast<SpriteSavePart*>(stock.saveParts[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<SpriteSavePart*>(stock.saveParts[1].get()), nullptr);
  auto* material = dynamic_cast<MaterialSavePart*>(stock.saveParts[2].get());
  ASSERT_NE(material, nullptr);
  EXPECT_FLOAT_EQ(material->propertyAndColors[0].color.r, 0.1f);
}

TEST(SaveSceneObjectJson, AbsentListsAndPartMembersReadAsEmpty) {
  // Only name and isEnabled are required of a node. An empty part object takes default members,
  // and the unknown "extra" is skipped.
  auto stored = SaveSceneObjectJson::FromJson(R"({"name":"A","isEnabled":false,"spriteSaveParts":[{}],"extra":1})");
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->isEnabled);
  EXPECT_TRUE(stored->childs.empty());
  ASSERT_EQ(stored->spriteSaveParts.size(), 1u);
  EXPECT_EQ(stored->spriteSaveParts[0].spriteName, "");
}

// Wraps a leaf in the given number of parents, so the leaf sits at exactly that depth with the
// root at 0. Nested(2) gives n, n, leaf.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name":"n","isEnabled":true,"childs":[)";
  text += R"({"name":"leaf","isEnabled":true})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(SaveSceneObjectJson, RefusesWhatIsNotAStoredTree) {
  struct Case {
    const char* what;
    std::string text;
  };
  // An absent list is accepted, but a member of the wrong kind is refused rather than converted,
  // also inside children and parts. The value 1e300 is a valid double but lies beyond the float
  // maximum of about 3.4e38, so it is refused instead of becoming infinity.
  const Case cases[] = {
      {"not JSON", R"({"name":"A","isEnabled":tru)"},
      {"empty", ""},
      {"a list at the top", R"([{"name":"A","isEnabled":true}])"},
      {"no name", R"({"isEnabled":true,"childs":[]})"},
      {"a number as name", R"({"name":7,"isEnabled":true})"},
      {"no flag", R"({"name":"A"})"},
      {"a number as flag", R"({"name":"A","isEnabled":1})"},
      {"childs not a list", R"({"name":"A","isEnabled":true,"childs":{}})"},
      {"a child that is text", R"({"name":"A","isEnabled":true,"childs":["B"]})"},
      {"a child without a name", R"({"name":"A","isEnabled":true,"childs":[{"isEnabled":true}]})"},
      {"text as a colour channel",
       R"({"name":"A","isEnabled":true,"materialSaveParts":[{"materialName":"M","propertyAndColors":[{"name":"_CamoRedTint","color":{"r":"1","g":0,"b":0,"a":1}}]}]})"},
      {"a colour channel out of float range",
       R"({"name":"A","isEnabled":true,"materialSaveParts":[{"propertyAndColors":[{"name":"x","color":{"r":1e300,"g":0,"b":0,"a":1}}]}]})"},
      {"a colour without channels", R"({"name":"A","isEnabled":true,"materialSaveParts":[{"propertyAndColors":[{"name":"x"}]}]})"},
      {"text as isPacked", R"({"name":"A","isEnabled":true,"spriteSaveParts":[{"spriteName":"s","isPacked":"yes"}]})"},
      {"a number as texture name",
       R"({"name":"A","isEnabled":true,"materialSaveParts":[{"propertyAndTextures":[{"name":"p","textureName":3}]}]})"},
      {"10,000 levels deep", Nested(10000)},
      {"one level too deep", Nested(SaveSceneObjectJson::MAX_DEPTH + 1)},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveSceneObjectJson::FromJson(c.text, &error)) << c.what;
    // A refusal must also give a reason, since callers may pass on the error text.
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The bound is inclusive: a leaf at exactly MAX_DEPTH is read, and one level more is refused
  // above.
  EXPECT_TRUE(SaveSceneObjectJson::FromJson(Nested(SaveSceneObjectJson::MAX_DEPTH)));
}

TEST(MaterialSavePart, StoresTheNameWithoutInstanceSuffixOrSpaces) {
  // Repeated suffixes are all removed, and then the inner space goes too: "Camo Steel (Instance)
  // (Instance)" becomes "Camo Steel" and then "CamoSteel".
  EXPECT_EQ(MaterialSavePart::StoredName("Camo Steel (Instance) (Instance)"), "CamoSteel");
  EXPECT_EQ(MaterialSavePart::StoredName("Walnut"), "Walnut");
}

}  // namespace
}  // namespace fs::Database

namespace fs::Database {
namespace {

// Colours are written with the shortest digits that read back to the same float, in the JSON
// serializer's layout for a number of that value.
TEST(SaveSceneObjectJson, WritesColourChannelsAsTheSerializerWouldTheirShortestValue) {
  // The values include zero with both signs, numbers small and large enough to need an exponent,
  // and the largest and smallest normal floats, because the layout of the text changes with the
  // size of the number.
  for (float v : {0.0f, -0.0f, 1.0f, 0.5f, 0.1f, 0.35686275f, 1e-4f, 1.5e-4f, 1e-5f, 2.5e-7f, 12.75f, 1000.0f, 3e15f, 1.5e20f,
                  -3.25f, 3.4028235e38f, 1.17549435e-38f}) {
    SaveSceneObjectJson node;
    node.name = "n";
    MaterialSavePart m;
    m.propertyAndColors = {{"c", Color{v, v, v, v}}};
    node.materialSaveParts = {m};
    nlohmann::ordered_json channel;
    // to_chars writes no terminator, so it is offered 31 of the 32 bytes and the last stays free
    // for the zero that strtod needs.
    char shortest[32];
    *std::to_chars(shortest, shortest + 31, v).ptr = '\0';
    // The float goes through its shortest text to reach the right double. 0.1f becomes "0.1" and
    // dumps as 0.1, whereas widening it directly would dump as 0.10000000149011612.
    channel = std::strtod(shortest, nullptr);
    // The member name and the trailing comma enclose the number, so a longer run of digits that
    // merely starts the same way does not match.
    std::string want = "\"r\":" + channel.dump() + ",";
    EXPECT_NE(node.ToJson().find(want), std::string::npos) << v << " should be written as " << want << " in " << node.ToJson();
    auto back = SaveSceneObjectJson::FromJson(node.ToJson());
    ASSERT_TRUE(back) << v;
    // Exact equality is required here, with no tolerance. Since -0.0 compares equal to 0.0, the
    // sign of zero is checked only by the text comparison above.
    EXPECT_EQ(back->materialSaveParts[0].propertyAndColors[0].color.r, v);
  }
}

TEST(SaveSceneObjectJson, EscapesNamesAsJsonText) {
  SaveSceneObjectJson node;
  // Mixes a quote, a backslash, a tab, a control character and non-ASCII letters, which JSON text
  // treats in different ways.
  node.name = "a \"quoted\" back\\slash\ttab\x01 ünï";
  auto back = SaveSceneObjectJson::FromJson(node.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, node.name);
  const std::string serialized = nlohmann::ordered_json{{"name", node.name}}.dump();
  // The last character of serialized is its closing brace, while the node's text continues with a
  // comma and isEnabled. It is cut off so that only the shared start is compared.
  EXPECT_EQ(node.ToJson().substr(0, serialized.size() - 1), serialized.substr(0, serialized.size() - 1));
}

}  // namespace
}  // namespace fs::Database

#include "platform/render/CamoPattern.h"
#include "platform/render/MaterialAsset.h"

namespace fs {
namespace {

// A captured pattern is stored by its texture's name and looked up again by it.
TEST(SavedLookNames, EveryCamouflagePatternIsFoundByTheNameItCarries) {
  for (CamoStyle style : {CamoStyle::Woodland, CamoStyle::Desert, CamoStyle::Urban, CamoStyle::Snow, CamoStyle::Tiger,
                          CamoStyle::Digital}) {
    auto found = TextureLibrary::Find(CamoPatternName(style));
    ASSERT_NE(found, nullptr) << CamoStyleName(style);
    // Compared by pointer: looking up the name a texture carries must lead back to the same
    // object, not to a lookalike.
    EXPECT_EQ(TextureLibrary::Find(found->name), found);
    // A pattern generated separately, here at size 16, must carry the same name as the library's,
    // since a saved look records nothing but that name.
    EXPECT_EQ(GenerateCamoPattern(style, 16)->name, found->name);
  }
  for (const auto& name : TextureLibrary::GeneratedNames()) EXPECT_EQ(TextureLibrary::Find(name)->name, name);
}

// A shader's declared properties count whether set or not; others never do.
TEST(SavedLookNames, MaterialsAnswerByTheirShadersDeclaredProperties) {
  Material lit(ShaderKind::Lit);
  lit.SetColor("_CamoRedTint", Color::red());
  EXPECT_FALSE(lit.HasProperty("_CamoRedTint"));
  EXPECT_TRUE(lit.HasProperty("_Glossiness"));  // unset, declared
  EXPECT_FALSE(lit.HasProperty("_CamoPatternMap"));
  Material camo(ShaderKind::Camo);
  // An unset pattern reads as null while the property still counts as declared, so a caller can
  // tell an empty slot from one the shader does not have.
  EXPECT_EQ(camo.GetTexture("_CamoPatternMap"), nullptr);
  EXPECT_TRUE(camo.HasProperty("_CamoPatternMap"));
  Material sprite(ShaderKind::Sprite);
  EXPECT_TRUE(sprite.HasProperty("_MainTex"));
  EXPECT_FALSE(sprite.HasProperty("_Metallic"));
}

}  // namespace
}  // namespace fs
