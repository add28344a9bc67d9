/*
 * Checks the button variants and the activation emitter by logging their callbacks and comparing
 * the log with the expected sequence. The fixture places one button where the pointer clicks at
 * (640, 360), so the order between the base button's events and the variant's own events is tested
 * through real input. The log is cleared between the phases of a test, so a comparison covers the
 * last phase only. The emitter test needs no button and switches an object on and off directly.
 */
#include "UiTest.h"
#include "ui/EventEmitter.h"
#include "ui/GameButtons.h"

namespace fs::testing {
namespace {

class ButtonsTest : public UiTest {
 protected:
  template <class B>
  B& MakeButton() {
    auto& r = Box("button", {0, 0}, {200, 80});
    // The graphic goes on before the button; the tint and drawn colour checks below read this
    // Image.
    r.sceneObject().AddComponent<Image>();
    return r.sceneObject().AddComponent<B>();
  }
  std::vector<std::string> log;
};

TEST_F(ButtonsTest, ToggleButtonClickRunsTheButtonThenFlipsThenReportsTheClick) {
  auto& t = MakeButton<ToggleButton>();
  auto& check = SceneObject::Create("check", &t.transform());
  check.SetActive(false);
  t._checkedGO = &check;
  t.onClick.AddListener([&] { log.push_back("onClick"); });
  // A sender other than t would be logged as "?on" or "?off" and fail the comparison.
  t.ValueChanged.Add([&](ToggleButton* s, bool v) { log.push_back(std::string(s == &t ? "" : "?") + (v ? "on" : "off")); });
  t.Clicked.Add([&](ToggleButton*) { log.push_back("Clicked"); });
  Click({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"onClick", "on", "Clicked"}));
  EXPECT_TRUE(t.IsOn());
  EXPECT_TRUE(check.activeSelf());

  log.clear();
  t.SetIsOn(true);  // the current value: nothing raised
  EXPECT_TRUE(log.empty());
  t.SetIsOn(false);
  EXPECT_EQ(log, (std::vector<std::string>{"off"}));
  EXPECT_FALSE(check.activeSelf());

  log.clear();
  // With AutoControl off a click is still reported but leaves the state as it was, here off.
  t.AutoControl = false;
  Click({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"onClick", "Clicked"}));
  EXPECT_FALSE(t.IsOn());

  log.clear();
  t.SetInteractable(false);
  Click({640, 360});
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonsTest, ToggleButtonWithoutIndicatorKeepsItsOwnState) {
  auto& t = MakeButton<ToggleButton>();
  int changes = 0;
  t.ValueChanged.Add([&](ToggleButton*, bool) { ++changes; });
  t.SetIsOn(true);
  t.SetIsOn(true);
  EXPECT_TRUE(t.IsOn());
  EXPECT_EQ(changes, 1);
}

TEST_F(ButtonsTest, PressButtonReportsDownAndUpAfterTheButtonHandling) {
  auto& b = MakeButton<PressButton>();
  auto& img = *b.GetComponent<Image>();
  // The tint must already be the pressed one when the down event is raised, and the button must
  // already count as released when the up event is.
  b.onPointerDown.AddListener([&] { log.push_back(img.tint() == b.colors.pressedColor ? "down pressed" : "down ?"); });
  b.onPointerUp.AddListener([&] { log.push_back(b.isPointerDown() ? "up ?" : "up released"); });
  b.onClick.AddListener([&] { log.push_back("click"); });
  Click({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"down pressed", "up released", "click"}));
}

TEST_F(ButtonsTest, SelectableButtonOnlyStoresTheFlag) {
  auto& b = MakeButton<SelectableButton>();
  EXPECT_EQ(b.normalColor, Color::white());
  EXPECT_EQ(b.selectedColor, Color::green());
  b.SetSelected(true);
  EXPECT_TRUE(b.selected());
  EXPECT_EQ(b.GetComponent<Image>()->drawnColor(), Color::white());
}

TEST_F(ButtonsTest, EventEmitterReportsActivationWithItsObject) {
  auto& o = SceneObject::Create("o");
  // Inactive before the emitter is added, so both listeners are in place by the first activation.
  o.SetActive(false);
  auto& e = o.AddComponent<EventEmitter>();
  std::vector<std::pair<std::string, SceneObject*>> seen;
  e.OnEnableEvent.Add([&](SceneObject* s) { seen.push_back({"enable", s}); });
  e.OnDisableEvent.Add([&](SceneObject* s) { seen.push_back({"disable", s}); });
  o.SetActive(true);
  o.SetActive(false);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<std::string, SceneObject*>{"enable", &o}));
  EXPECT_EQ(seen[1], (std::pair<std::string, SceneObject*>{"disable", &o}));
}

}  // namespace
}  // namespace fs::testing
