// The animation-flag build flow, wired the way scene data wires it: buttons call the controller's
// operations by name, each list is an object with its own animator. The canvas number, the button's
// text and every list's "ItemShow" follow each tap, and leaving a list takes its previews off the gun
// (the saver's capture in memory) while finishing the build does not.
#include <gtest/gtest.h>

#include "activity/build/BuildController.h"
#include "economy/EconomyTest.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {
namespace {

const char* kFlow = R"json({"template": "Flow", "objects": [{"name": "Flow",
  "components": [{"type": "Animator", "fields": {"controller": "Test/BuildCanvas"}},
                 {"type": "BuildController", "fields": {"buildAnimator": "Flow", "buildButtonTxt": "Flow/BuildButton",
                                                        "gunSaveAndRestore": "Flow/Gun"}}],
  "children": [
    {"name": "BuildButton", "components": [{"type": "Label"}, {"type": "Button", "fields": {"onClick": [
      {"target": "Flow", "type": "BuildController", "operation": "ShowHideBuild"}]}}]},
    {"name": "BarrelsButton", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Flow", "type": "BuildController", "operation": "ShowItemSelected", "argument": {"object": "Flow/Barrels", "type": "Animator"}}]}}]},
    {"name": "StocksButton", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Flow", "type": "BuildController", "operation": "ShowItemSelected", "argument": {"object": "Flow/Stocks", "type": "Animator"}}]}}]},
    {"name": "MountButton", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Flow", "type": "BuildController", "operation": "ShowExtraButton", "argument": "Flow/ScopesButton"}]}}]},
    {"name": "ScopesButton", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Flow", "type": "BuildController", "operation": "ShowExtraItemSeleced", "argument": {"object": "Flow/Scopes", "type": "Animator"}}]}}]},
    {"name": "Barrels", "active": false, "components": [{"type": "Animator", "fields": {"controller": "Test/ItemList"}}]},
    {"name": "Stocks", "active": false, "components": [{"type": "Animator", "fields": {"controller": "Test/ItemList"}}]},
    {"name": "Scopes", "active": false, "components": [{"type": "Animator", "fields": {"controller": "Test/ItemList"}}]},
    {"name": "Gun", "components": [{"type": "SaveAndRestore"}], "children": [
      {"name": "Short"}, {"name": "Long", "active": false}]}]}]})json";

std::unique_ptr<AnimatorController> Controller(const char* name, std::vector<AnimatorParameter> parameters) {
  auto c = std::make_unique<AnimatorController>();
  c->SetName(name);
  c->parameters = std::move(parameters);
  return c;
}

class BuildControllerTest : public EconomyTest {
 protected:
  BuildControllerTest() : resources(FIELDSTRIP_SOURCE_ASSETS) {}

  void SetUp() override {
    EconomyTest::SetUp();
    StartManager();
    AnimatorParameter canvas{"CanvasInt", AnimatorParameterType::Int}, build{"Build", AnimatorParameterType::Bool};
    build.defaultBool = true;
    resources.AddAsset(Controller("Test/BuildCanvas", {canvas, build}));
    resources.AddAsset(Controller("Test/ItemList", {{"ItemShow", AnimatorParameterType::Int}}));
    tpl = LoadTemplateText("templates/Flow.json", kFlow, resources);
    flow = &Instantiate(*tpl);
    flow->SetName("Flow");
    controller = flow->GetComponent<BuildController>();
    gun = &flow->transform().Find("Gun")->sceneObject();
    gun->GetComponent<Database::SaveAndRestore>()->Init();
  }

  void Tap(const char* button) { flow->transform().Find(button)->sceneObject().GetComponent<Button>()->Press(); }
  SceneObject& Child(const char* name) { return flow->transform().Find(name)->sceneObject(); }
  int Canvas() { return flow->GetComponent<Animator>()->GetInteger("CanvasInt"); }
  int ItemShow(const char* list) { return Child(list).GetComponent<Animator>()->GetInteger("ItemShow"); }
  // A preview on the gun: the long barrel instead of the short one.
  void Preview() {
    Child("Gun/Short").SetActive(false);
    Child("Gun/Long").SetActive(true);
  }
  bool ShowsSavedLook() { return Child("Gun/Short").activeSelf() && !Child("Gun/Long").activeSelf(); }

  Resources resources;
  std::unique_ptr<SceneObject> tpl;
  SceneObject* flow = nullptr;
  BuildController* controller = nullptr;
  SceneObject* gun = nullptr;
};

TEST_F(BuildControllerTest, EachTapSetsTheCanvasTheLabelAndTheListsFlags) {
  EXPECT_EQ(BuildController::instance(), controller);
  struct Row {
    const char* tap;
    int canvas;
    const char* label;
    bool building, items, extras;
    int barrels, scopes;          // "ItemShow"; 0: never set
    bool barrelsOn, scopesOn, scopesButtonOn;
  };
  const Row rows[] = {
      {"BuildButton", 3, "FINISH", true, false, false, 0, 0, false, false, false},
      {"BarrelsButton", 4, "BACK", false, true, false, 1, 0, true, false, false},
      {"MountButton", 4, "BACK", false, true, false, 1, 0, true, false, true},
      {"ScopesButton", 4, "BACK", false, false, true, 2, 1, false, true, false},
      {"BuildButton", 4, "BACK", false, true, false, 1, 2, true, false, false},   // back to the barrels
      {"MountButton", 4, "BACK", false, true, false, 1, 2, true, false, true},
      {"BuildButton", 3, "FINISH", true, false, false, 2, 2, false, false, false},  // back to the canvas
      {"BarrelsButton", 4, "BACK", false, true, false, 1, 2, true, false, false},
      {"BarrelsButton", 3, "FINISH", true, false, false, 2, 2, false, false, false},  // the same item again
      {"BarrelsButton", 4, "BACK", false, true, false, 1, 2, true, false, false},
      {"StocksButton", 3, "FINISH", true, false, false, 2, 2, false, false, false},  // another item: back too
      {"BuildButton", 0, "", false, false, false, 2, 2, false, false, false},       // finished
      {"BuildButton", 3, "FINISH", true, false, false, 2, 2, false, false, false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(std::to_string(i) + ": " + r.tap);
    Tap(r.tap);
    EXPECT_EQ(Canvas(), r.canvas);
    EXPECT_EQ(Child("BuildButton").GetComponent<Label>()->text, r.label);
    EXPECT_EQ(controller->isBuilding(), r.building);
    EXPECT_EQ(controller->isItemsShowing(), r.items);
    EXPECT_EQ(controller->isItemsExtraShowing(), r.extras);
    EXPECT_EQ(ItemShow("Barrels"), r.barrels);
    EXPECT_EQ(ItemShow("Scopes"), r.scopes);
    EXPECT_EQ(Child("Barrels").activeSelf(), r.barrelsOn);
    EXPECT_EQ(Child("Scopes").activeSelf(), r.scopesOn);
    EXPECT_EQ(Child("ScopesButton").activeSelf(), r.scopesButtonOn);
  }
  EXPECT_EQ(ItemShow("Stocks"), 2);
  EXPECT_FALSE(Child("Stocks").activeSelf());
  // Opening a list clears the canvas's "Build" flag (it starts set).
  EXPECT_FALSE(flow->GetComponent<Animator>()->GetBool("Build"));
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(BuildControllerTest, LeavingAListPutsTheCapturedLookBackFinishingKeepsIt) {
  Tap("BuildButton");
  Tap("BarrelsButton");
  Tap("MountButton");
  Tap("ScopesButton");
  Preview();
  Tap("BuildButton");  // out of the extra list
  EXPECT_TRUE(ShowsSavedLook());
  Preview();
  Tap("BuildButton");  // out of the item list
  EXPECT_TRUE(ShowsSavedLook());
  // The look put back is the newest capture: a save takes a new one.
  Preview();
  gun->GetComponent<Database::SaveAndRestore>()->Save();
  Child("Gun/Short").SetActive(true);
  Child("Gun/Long").SetActive(false);
  Tap("BarrelsButton");
  Tap("BuildButton");
  EXPECT_FALSE(Child("Gun/Short").activeSelf());
  EXPECT_TRUE(Child("Gun/Long").activeSelf());
  // Finishing the build is not leaving a list: what is shown stays.
  Child("Gun/Short").SetActive(true);
  Child("Gun/Long").SetActive(false);
  Tap("BuildButton");
  EXPECT_EQ(Canvas(), 0);
  EXPECT_TRUE(ShowsSavedLook());
  Preview();
  Tap("BuildButton");
  Tap("BuildButton");
  EXPECT_FALSE(ShowsSavedLook());
}

}  // namespace
}  // namespace fs::testing
