// The lineup of catalogue guns: each gun with a model is placed one step after the last, unscaled;
// a gun without a model is left out quietly, and one naming a template that does not exist is an
// error and is left out.
#include "economy/Catalogue.h"
#include "mechanics/RigFixture.h"
#include "mechanics/rig/GunLineup.h"

namespace fs::testing {
namespace {

class GunLineupTest : public RigTest {};

TEST_F(GunLineupTest, PlacesEachModelOneStepApartAndSkipsGunsWithout) {
  auto catalogue = std::make_unique<GunsScriptable>();
  catalogue->SetName("Test/Guns");
  auto gun = [](const char* id, const char* model) {
    GunDetails d;
    d._id = id;
    d._gunTemplate = model;
    return d;
  };
  catalogue->_gunDetailsList = {gun("0", ""), gun("1", "Guns/Carbine"), gun("2", "Guns/NoSuchModel"), gun("3", ""),
                                gun("4", "Guns/AssaultRifle")};
  resources->AddAsset(std::move(catalogue));

  std::vector<std::string> errors;
  Debug::SetSink([&](Debug::Level level, const std::string& line) {
    if (level == Debug::Level::Error) errors.push_back(line);
  });
  SceneObject& row = SceneObject::Create("Lineup");
  row.transform().SetPosition({0, 1, 0});
  auto& lineup = row.AddComponent<GunLineup>();
  lineup.catalogue = "Test/Guns";
  lineup.step = {0, -0.3f, 0};
  Step(2);
  Debug::SetSink({});

  ASSERT_EQ(lineup.placed().size(), 2u);
  SceneObject* carbine = lineup.placed()[0].Get();
  SceneObject* rifle = lineup.placed()[1].Get();
  ASSERT_TRUE(carbine && rifle);
  EXPECT_EQ(carbine->name(), "Lineup_1");
  EXPECT_EQ(rifle->name(), "Lineup_4");
  EXPECT_LT(Vector3::Distance(carbine->transform().position(), {0, 1, 0}), 1e-5f);
  EXPECT_LT(Vector3::Distance(rifle->transform().position(), {0, 0.7f, 0}), 1e-5f) << "the next place, not the next id's";
  EXPECT_EQ(rifle->transform().localScale(), Vector3::one());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Guns/NoSuchModel"), std::string::npos);
}

}  // namespace
}  // namespace fs::testing
