// The shipped target content: every stage names a target manager that can spawn, its points make
// targets whose zones sit on the target layer, and the templates the points name exist.
#include <gtest/gtest.h>

#include <set>

#include "range/LevelsGroup.h"
#include "range/TargetFixture.h"
#include "range/targets/TargetManagerScript.h"

namespace fs::testing {
namespace {

// Follows the content from the level groups of five guns to the manager names, and from each
// manager's points to the targets they make. The names go into a set, so a manager shared by
// several stages is tried once. Every point is asked for a target directly, which reaches
// templates that a random spawn might miss.
TEST_F(TargetTest, EveryStageHasATargetManagerWithTimedPointsAndWorkingTemplates) {
  std::set<std::string> managers;
  for (int gun = 0; gun < 5; ++gun) {
    auto* group = resources.Load<GamePlay::LevelsGroup>("Range/Levels/Gun" + std::to_string(gun));
    ASSERT_NE(group, nullptr) << gun;
    for (const GamePlay::Level& level : group->Levels()) managers.insert(level.MEnvironmentSetup().TargetManagerPref());
  }
  EXPECT_EQ(managers.count(""), 0u);
  for (const std::string& name : managers) {
    SCOPED_TRACE(name);
    const SceneObject* tmpl = resources.Template(name);
    ASSERT_NE(tmpl, nullptr);
    auto& copy = Instantiate(*tmpl);
    auto* manager = copy.GetComponent<GamePlay::TargetManagerScript>();
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->_maxTargetsAtATime, 1);
    manager->Init();
    int timed = 0;
    for (GamePlay::SpawnPoint* point : manager->SpawnPoints()) {
      // The cast gives null for other kinds of point, so the comparison adds 1 per timed point.
      timed += dynamic_cast<GamePlay::TimeOutTargetSpawnnerPoint*>(point) != nullptr;
      GamePlay::Target* target = point->InstantiateTarget();
      ASSERT_NE(target, nullptr);
      std::set<GamePlay::PartType> zones;
      for (GamePlay::Part* part : target->sceneObject().GetComponentsInChildren<GamePlay::Part>()) {
        zones.insert(part->PartType());
        EXPECT_EQ(part->sceneObject().layer(), static_cast<int>(GamePlay::Layer::Target));
        EXPECT_TRUE(part->Active());
      }
      // The set holds kinds, not parts: two parts of one kind count once, and 3 means that each
      // kind is present.
      EXPECT_EQ(zones.size(), 3u) << "head, centre and other";
      EXPECT_NE(target->_anim.Get(), nullptr);
    }
    EXPECT_GE(timed, 1);
    // The copy goes before the next manager is tried, so managers do not pile up in the world.
    Destroy(&copy);
    Step(1);
  }
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

}  // namespace
}  // namespace fs::testing
