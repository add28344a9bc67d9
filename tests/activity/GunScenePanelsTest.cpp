// The gun scene's rules that are tables: which simulate buttons are enabled, which exit buttons
// show; and the pieces with their own state: the hint queue, the shared bottom strip, the cancel
// panel.
#include <string>
#include <vector>

#include "activity/CameraController.h"
#include "activity/TempInteractionPanel.h"
#include "activity/TutorialHints.h"
#include "activity/UIManager.h"
#include "activity/gun/GunActivityUIManager.h"
#include "activity/gun/GunSceneExits.h"
#include "activity/gun/SimulateModePanelScript.h"
#include "mechanics/gun/Gun.h"
#include "ui/GameButtons.h"
#include "persistence/PrefManager.h"
#include "persistence/StoreTest.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceCamera.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"
#include "ui/ShowHideable.h"

namespace fs::testing {
namespace {

using Facts = SimulateModePanelScript::ButtonFacts;
using States = SimulateModePanelScript::ButtonStates;

// StatesFor is a static function of the facts, so the rules are checked without a panel or a gun.
// Facts and states are filled by position, so reordering the fields of either struct silently
// changes what these rows mean.
TEST(SimulateButtonRules, EachButtonFollowsItsOwnCondition) {
  struct Case {
    const char* what;
    Facts facts;
    States states;
  };
  // The first state is true when either of the first two facts is: the burst row has only the
  // first one set and still keeps its button. The third state needs rounds as well as a free bolt,
  // which is why the two rows with a count of 0 turn it off although the fourth fact is true.
  const Case cases[] = {
      {"idle on safe, magazine in", {false, false, true, false, true, true, 30}, {false, true, false, true}},
      {"ready to fire", {false, true, true, true, true, true, 29}, {true, true, true, true}},
      {"held through a burst while the bolt cycles", {true, false, false, false, false, true, 20}, {true, false, false, false}},
      {"empty magazine: nothing to load though the bolt is free", {false, false, true, true, true, true, 0}, {false, true, false, true}},
      {"no magazine fitted", {false, false, true, true, true, false, 0}, {false, true, false, true}},
      {"busy reloading", {false, false, false, false, false, true, 30}, {false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(SimulateModePanelScript::StatesFor(c.facts), c.states) << c.what;
}

// The build and inspect rows carry the same facts as the full simulation row, so only the mode can
// hide their buttons. The third exit needs nothing but simulation mode and shows in the last row
// too. The first one is blocked in two separate ways, by a stored refusal or by a gun without that
// range.
TEST(ExitButtonRules, OnlySimulationShowsExitsAndEachNeedsItsOwnFact) {
  struct Case {
    const char* what;
    ExitFacts facts;
    ExitButtons shown;
  };
  const Case cases[] = {
      {"build mode hides all", {Mode::BuildMode, false, true, true, true}, {false, false, false, false}},
      {"inspect mode hides all", {Mode::InspectMode, false, true, true, true}, {false, false, false, false}},
      {"simulation with everything", {Mode::SimulationMode, false, true, true, true}, {true, true, true, true}},
      {"camera refused for good", {Mode::SimulationMode, true, true, true, false}, {false, true, true, false}},
      {"a gun without camera range or hands", {Mode::SimulationMode, false, false, false, false}, {false, false, true, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExitButtonsFor(c.facts), c.shown) << c.what;
}

// Builds on the store fixture because dismissing a hint writes a preference. The strip and cancel
// panel tests borrow the same fixture without using its helper.
class HintTest : public StoreTest {
 protected:
  // Makes a hint that starts hidden, so a test that later finds it active knows that the group
  // showed it. The name also forms the stored key, so two hints of one name would share their
  // shown state.
  HighlightTutorial& Hint(SceneObject& parent, const std::string& name) {
    SceneObject& o = SceneObject::Create(name);
    o.transform().SetParent(&parent.transform());
    auto& hint = o.AddComponent<HighlightTutorial>();
    hint._name = name;
    o.SetActive(false);
    return hint;
  }
};

TEST_F(HintTest, DismissingStoresTheKeyAndShowsTheNextOnce) {
  SceneObject& root = SceneObject::Create("Hints");
  auto& group = root.AddComponent<HighlightTutorialGroup>();
  HighlightTutorial& a = Hint(root, "A");
  HighlightTutorial& b = Hint(root, "B");
  group._tutorials = {&a, &b};
  EXPECT_EQ(HighlightTutorial::KeyFor("A"), "Tutorial-A");
  group.StartShowing();
  group.StartShowing();  // a second start queues nothing twice
  EXPECT_EQ(group.CurrentTutorial(), &a);
  // The hint on display does not count as pending: of A and B, A has been taken out and only B
  // waits. A second start that queued again would give more than 1.
  EXPECT_EQ(group.pendingCount(), 1u);
  EXPECT_TRUE(a.sceneObject().activeSelf());
  a.MarkAsShown();
  EXPECT_FALSE(a.sceneObject().activeSelf());
  // The default passed here is true, so reading false proves that the dismissal was stored.
  EXPECT_FALSE(PrefManager::GetBool("Tutorial-A", true));
  EXPECT_EQ(group.CurrentTutorial(), &b);
  EXPECT_TRUE(b.sceneObject().activeSelf());
  // If this repeated call counted, the queue would move past B and B would never be read.
  a.MarkAsShown();  // hidden already: not marked again, nothing moves
  EXPECT_EQ(group.CurrentTutorial(), &b);
  b.MarkAsShown();
  EXPECT_EQ(group.CurrentTutorial(), nullptr);
  EXPECT_FALSE(group.AnyToShow());
}

TEST_F(HintTest, AWithdrawnHintLetsTheQueueMoveOnAndComesBackLater) {
  SceneObject& root = SceneObject::Create("Hints");
  auto& group = root.AddComponent<HighlightTutorialGroup>();
  HighlightTutorial& a = Hint(root, "A");
  HighlightTutorial& b = Hint(root, "B");
  group._tutorials = {&a, &b};
  group.StartShowing();
  // Withdrawing hides the hint without storing its key, so A still has to be shown while the queue
  // goes on to B.
  a.Withdraw();
  EXPECT_EQ(group.CurrentTutorial(), &b);
  EXPECT_TRUE(a.HaveToShow());
  b.MarkAsShown();
  // B is now stored as shown, so the new start finds only A.
  group.StartShowing();
  EXPECT_EQ(group.CurrentTutorial(), &a);
}

TEST_F(HintTest, GroupListStartsTheFirstGroupWithHintsLeft) {
  SceneObject& list = SceneObject::Create("List");
  // The list stays inactive while its groups are filled in, because activating it is what starts a
  // group.
  list.SetActive(false);
  auto& groups = list.AddComponent<HighlightTutorialGroups>();
  SceneObject& first = SceneObject::Create("First");
  auto& g1 = first.AddComponent<HighlightTutorialGroup>();
  HighlightTutorial& a = Hint(first, "A");
  g1._tutorials = {&a};
  SceneObject& second = SceneObject::Create("Second");
  auto& g2 = second.AddComponent<HighlightTutorialGroup>();
  HighlightTutorial& b = Hint(second, "B");
  g2._tutorials = {&b};
  groups._groups = {&g1, &g2};
  list.SetActive(true);
  EXPECT_TRUE(a.sceneObject().activeSelf());
  EXPECT_FALSE(b.sceneObject().activeSelf());
  a.MarkAsShown();
  // The list chooses a group when it is activated, so it is switched off and on to make it look
  // again. The first group has no hints left by then, and the second gets its turn.
  list.SetActive(false);
  list.SetActive(true);
  EXPECT_TRUE(b.sceneObject().activeSelf());
}

// A filler and a clearable that record what they were told.
struct Filler : IBottomFiller {
  // Starts filled because a clear request picks among the filled ones; a filler that began cleared
  // would be passed over.
  BottomFillerState state = BottomFillerState::FILLED;
  BottomFillerState bottomFillerState() const override { return state; }
  void Clear() override { state = BottomFillerState::CLEARED; }
  void Fill() override { state = BottomFillerState::FILLED; }
};
struct Clearable : IBottomClearable {
  // Passes itself along, as the event's listeners receive the clearable that has finished.
  void Done() { OnCompleteUseBottomSpace.Invoke(this); }
};

// A manager with just enough behaviour to be created: the two empty overrides keep everything but
// the inherited strip bookkeeping out of the test.
class StripManager : public Build::UIManager {
  FS_COMPONENT(StripManager)

 public:
  void SetModeButtonInteraction(bool) override {}
  void HideMainAndShowTempInteractionPanel(Condition, std::function<void()>, std::function<void()>) override {}
};

TEST_F(HintTest, TwoClearablesClearOneFillerAndEachCompletionRefillsTheNewestCleared) {
  auto& ui = SceneObject::Create("UI").AddComponent<StripManager>();
  Filler older, newer;
  ui.AddToBottomFillers(&older);
  ui.AddToBottomFillers(&newer);
  ui.AddToBottomFillers(&older);  // no duplicates
  EXPECT_EQ(ui.bottomFillers().size(), 2u);
  Clearable first, second;
  // One request clears one filler, the newest that is still filled. The strip counts as cleared
  // only when no filler is left filled, so one request is not enough here.
  ui.RequestToClearBottom(&first);
  EXPECT_EQ(newer.state, BottomFillerState::CLEARED);
  EXPECT_EQ(older.state, BottomFillerState::FILLED);
  EXPECT_FALSE(ui.bottomCleared());
  ui.RequestToClearBottom(&second);  // the newest FILLED is the older one now
  EXPECT_EQ(older.state, BottomFillerState::CLEARED);
  EXPECT_TRUE(ui.bottomCleared());
  // The order is now newer, older, because each filler moves to the end as it is cleared. A
  // completion refills the last cleared one in that order, not the one its own request cleared:
  // the first clearable took away newer, yet its completion brings back older.
  first.Done();
  EXPECT_EQ(older.state, BottomFillerState::FILLED);  // it moved to the end when it was cleared
  EXPECT_EQ(newer.state, BottomFillerState::CLEARED);
  first.Done();  // the handler was one-shot
  EXPECT_EQ(newer.state, BottomFillerState::CLEARED);
  second.Done();
  EXPECT_EQ(newer.state, BottomFillerState::FILLED);
}

// The panel is given only the button. The label is never handed to it, so the title has to be
// found through the objects below the panel, and the hierarchy built here matters.
TEST_F(HintTest, CancelPanelKeepsOnlyTheLatestActionAndTitle) {
  SceneObject& panel = SceneObject::Create("Temp");
  SceneObject& button = SceneObject::Create("Cancel");
  button.transform().SetParent(&panel.transform());
  auto& b = button.AddComponent<Button>();
  SceneObject& text = SceneObject::Create("Text");
  text.transform().SetParent(&button.transform());
  auto& label = text.AddComponent<Label>();
  auto& temp = panel.AddComponent<TempInteractionPanel>();
  temp.cancelBtn = &b;
  std::vector<std::string> ran;
  temp.Init("Stop", [&] { ran.push_back("first"); });
  temp.Init("Cancel", [&] { ran.push_back("second"); });
  // A single press tells replacing from adding: if the handlers piled up, the list would hold both
  // first and second.
  b.Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  EXPECT_EQ(label.text, "Cancel");
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// A gun with no parts: its fire operation finds no trigger, so only the panel's own state moves.
class SimulatePanelTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    gun = &SceneObject::Create("Gun").AddComponent<Gun>();
    SceneObject& panelObject = SceneObject::Create("Panel");
    SceneObject& fire = SceneObject::Create("Fire");
    fire.transform().SetParent(&panelObject.transform());
    fireBtn = &fire.AddComponent<PressButton>();
    panel = &panelObject.AddComponent<SimulateModePanelScript>();
    panel->fireBtn = fireBtn;
    panel->SetGun(gun);
    // Counts releases, so the tests can tell one release from two as well as from none.
    panel->OnComplete.Add([this](ITaskCompleted*) { ++released; });
    // Gives the panel a frame to take its button states from the gun before a test looks at them.
    Step();
  }
  Gun* gun = nullptr;
  PressButton* fireBtn = nullptr;
  SimulateModePanelScript* panel = nullptr;
  int released = 0;
};

TEST_F(SimulatePanelTest, AHeldFireButtonStaysEnabledAndHidingThePanelLetsGoOnce) {
  EXPECT_FALSE(panel->FireButtonIntractable());  // nothing chambered
  // This gun would never enable the button, so the test does it by hand to get a hold started.
  panel->SetFireButtonIntractable(true);
  panel->ShootStart();
  EXPECT_TRUE(panel->triggering());
  Step(5);  // the gun cannot shoot, yet the held button keeps its release
  EXPECT_TRUE(panel->FireButtonIntractable());
  // No step runs between this call and the checks, so the hold must end inside Hide and not in a
  // later frame.
  panel->Hide(true, {});
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(panel->triggering());
  EXPECT_FALSE(panel->Showing());
  panel->Show(true, {});
  // Stands for a finger lifted after the panel already let go. Without a running hold it must not
  // complete a second time.
  panel->ShootEnd();  // no hold left to end
  EXPECT_EQ(released, 1);
  // With the hold gone, the per-frame refresh applies the gun's state again and the button goes
  // off.
  Step(2);
  EXPECT_FALSE(panel->FireButtonIntractable());
}

// Switching the object off does not go through Hide, so this covers a second way in which a hold
// could be left running.
TEST_F(SimulatePanelTest, DeactivatingThePanelWhileHeldAlsoLetsGo) {
  panel->SetFireButtonIntractable(true);
  panel->ShootStart();
  panel->sceneObject().SetActive(false);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(panel->triggering());
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// A build panel with a sub-menu.
class MenuPanel : public ShowHideable, public ISubMenuContainer {
  FS_COMPONENT(MenuPanel)

 public:
  bool open = false;
  bool showingSubMenu() const override { return open; }
  // The field is set before the event goes out, so a listener that asks showingSubMenu during the
  // call gets the same answer as the argument.
  void SetOpen(bool value) {
    open = value;
    OnSubMenuStateChanged.Invoke(this, value);
  }
};

// Builds the scene's manager with its seven mode and exit buttons, a build panel and a real camera
// controller, but no gun.
class GunUITest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Matches the 0.04 frames stepped in the glide test, so each of those frames covers one
    // physics step. The value is static, so TearDown has to put 0.02 back for the tests that
    // follow.
    Time::SetFixedDeltaTime(0.04f);
    SceneObject& cam = SceneObject::Create("Main Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.AddComponent<Camera>();
    controller = &cam.AddComponent<CameraController>();
    controller->SetRadius(2);
    SceneObject& uiObject = SceneObject::Create("UI");
    // The manager stays inactive until its buttons and build panel are assigned, because it
    // listens to the panel only while active and needs the panel in place when it is switched on.
    uiObject.SetActive(false);
    ui = &uiObject.AddComponent<GunActivityUIManager>();
    // Walks the addresses of the manager's fields, so each one gets its own new button. The order
    // of this list fixes the order in the buttons vector: index 4 is the camera button, which
    // later tests rely on.
    for (auto* b : {&ui->inspectModeBtn, &ui->simulatorBtn, &ui->buildModeBtn, &ui->shootingRangeBtn, &ui->cameraBtn,
                    &ui->rapidshotBtn, &ui->soldierBtn}) {
      *b = &SceneObject::Create("Button").AddComponent<SelectableButton>();
      buttons.push_back(b->Get());
    }
    panel = &SceneObject::Create("BuildPanel").AddComponent<MenuPanel>();
    ui->_buildPanel = panel;
    uiObject.SetActive(true);
    // Only the camera controller is supplied; the first two entries stay null, which is enough for
    // the menu and focus tests.
    ui->Init({nullptr, nullptr, controller});
    Step();
  }
  void TearDown() override {
    StoreTest::TearDown();
    Time::SetFixedDeltaTime(0.02f);
  }
  // Returns the states in the order of the buttons vector, so an expected list can be compared as
  // a whole.
  std::vector<bool> Interactable() const {
    std::vector<bool> out;
    for (SelectableButton* b : buttons) out.push_back(b->interactable());
    return out;
  }
  CameraController* controller = nullptr;
  GunActivityUIManager* ui = nullptr;
  MenuPanel* panel = nullptr;
  std::vector<SelectableButton*> buttons;  // inspect, simulate, build, range, camera, tap, soldier
};

TEST_F(GunUITest, AnOpenSubMenuLocksEveryModeAndExitButtonButTheCameraRange) {
  panel->SetOpen(true);
  // The one true is at index 4, the camera range button.
  EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false, false, true, false, false}));
  panel->SetOpen(false);
  EXPECT_EQ(Interactable(), (std::vector<bool>(7, true)));
  // All seven are enabled at this point, so if the manager still listened, opening the menu would
  // bring the locked pattern back.
  ui->sceneObject().SetActive(false);  // not listening while inactive
  panel->SetOpen(true);
  EXPECT_EQ(Interactable(), (std::vector<bool>(7, true)));
}

TEST_F(GunUITest, PartFocusTurnsToThePartAndGlidesToItsCameraPoint) {
  SceneObject& part = SceneObject::Create("Stock");
  part.transform().SetPosition({-0.4f, 1, 0});
  SceneObject& point = SceneObject::Create("StockCamera");
  point.transform().SetPosition({-0.6f, 1.2f, -0.8f});
  ui->FocusPart(&part.transform(), &point.transform());
  // The centre changes at once, while the camera itself travels there over the following frames.
  EXPECT_EQ(controller->Center(), part.transform().position());
  EXPECT_EQ(controller->CurrentMode(), CameraController::Mode::Auto);
  // The limit of 200 frames, 8 seconds of game time, turns a glide that never ends into a failed
  // position check instead of a hang.
  for (int i = 0; i < 200 && controller->CurrentMode() == CameraController::Mode::Auto; ++i) Step(1, 0.04f);
  // The controller sits on the camera object, so its transform is the camera's. The comparison has
  // no tolerance of its own, as a finished glide lands on its target point.
  EXPECT_TRUE(controller->transform().position() == point.transform().position());
}

}  // namespace
}  // namespace fs::testing

namespace fs::testing {
namespace {

// A device that reports no cameras at all. Open gives null to match, since there is nothing to
// open.
struct NoCameras : ICamera {
  std::vector<WebCamDevice> devices() override { return {}; }
  std::unique_ptr<ICameraFeed> Open(const std::string&, int, int) override { return nullptr; }
};

TEST_F(GunUITest, TheCameraRangeButtonGoesForADeviceWithoutACameraOnlyOnceTheRefusalIsStored) {
  Services::SetCamera(std::make_shared<NoCameras>());
  // The check belongs to a manager's start, so each call makes a fresh manager instead of reusing
  // the fixture's. The button is switched on before the step, so finding it hidden afterwards can
  // only be the work of that start.
  auto start = [this] {
    SceneObject& o = SceneObject::Create("Second UI");
    auto& second = o.AddComponent<GunActivityUIManager>();
    second.cameraBtn = buttons[4];
    buttons[4]->sceneObject().SetActive(true);
    Step();
  };
  start();  // no refusal stored: the button stays for the mode rules to decide
  EXPECT_TRUE(buttons[4]->sceneObject().activeSelf());
  // The device list is the same as before, so this stored value is the only difference between the
  // two starts.
  PrefManager::SetInt(GunActivityUIManager::ON_DENY_FOREVER, 1);
  start();
  EXPECT_FALSE(buttons[4]->sceneObject().activeSelf());
  // Services are shared statics, so the stub is dropped here. The checks above are EXPECT, which
  // carry on after a failure, so this line is reached even when one of them fails.
  Services::Reset();
}

}  // namespace
}  // namespace fs::testing
