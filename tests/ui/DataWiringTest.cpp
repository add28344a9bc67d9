// Interfaces built from data: widget fields and persistent wiring (clicks, toggles, sliders) as the
// scene files configure them, the object switch, and the confirmation pop-up template as data names it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "ui/ConfirmationPopUp.h"
#include "ui/ObjectSwitch.h"
#include "ui/PopUpTemplates.h"

namespace fs::testing {
namespace {

// Turns JSON text into a template and then into a live object. The template is held in the
// fixture, so it outlives the instance's use in a test; a second Build would replace it.
class DataWiringTest : public WorldTest {
 protected:
  DataWiringTest() : resources(FIELDSTRIP_SOURCE_ASSETS) {}
  SceneObject& Build(const std::string& text) {
    tmpl = LoadTemplateText("templates/W.json", text, resources);
    return Instantiate(*tmpl);
  }
  Resources resources;
  std::unique_ptr<SceneObject> tmpl;
};

// One template holds a chain of widgets, so a single press shows that fields are read, targets are
// found by path from the root "W", and one callback can set off the next.
TEST_F(DataWiringTest, WidgetsTakeTheirFieldsAndCallWhatTheyAreWiredTo) {
  SceneObject& w = Build(R"({"template": "W", "objects": [{"name": "W", "components": [
      {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 3}}],
    "children": [
      {"name": "Say", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -10]}},
        {"type": "Label", "fields": {"text": "idle", "fontSize": 30, "alignment": "MiddleCenter", "color": "#E0A43A"}}]},
      {"name": "Fill", "components": [{"type": "Image", "fields": {"type": "Filled", "cornerRadius": 12, "raycastTarget": false}},
        {"type": "VerticalLayoutGroup", "fields": {"spacing": 12, "padding": {"left": 4, "top": 8}, "childAlignment": "MiddleCenter"}}]},
      {"name": "Press", "components": [
        {"type": "Image"},
        {"type": "Button", "fields": {"interactable": true, "colors": {"pressedColor": "#808080"}, "onClick": [
          {"target": "W/Say", "type": "Label", "operation": "SetText", "argument": "pressed"},
          {"target": "W/Other", "type": "Toggle", "operation": "SetIsOn", "argument": false}]}}]},
      {"name": "Other", "components": [{"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
          {"target": "W/Mirror", "type": "Toggle", "operation": "SetIsOn"}]}}]},
      {"name": "Mirror", "components": [{"type": "Toggle", "fields": {"isOn": true}}]},
      {"name": "Bar", "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 15,
          "wholeNumbers": true, "onValueChanged": [{"target": "W/Fill", "type": "Image", "operation": "SetFillAmount"}]}}]},
      {"name": "Hidden", "active": false},
      {"name": "Switch", "components": [{"type": "ObjectSwitch", "fields": {"target": "W/Hidden"}}]}
    ]}]})");
  Step();
  EXPECT_EQ(w.GetComponent<Canvas>()->sortingOrder, 3);
  // The padding in the data names only left and top, so a partial block has to be accepted.
  auto* group = w.transform().Find("Fill")->sceneObject().GetComponent<VerticalLayoutGroup>();
  EXPECT_EQ(group->padding.top, 8);
  EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
  Label& say = *w.transform().Find("Say")->sceneObject().GetComponent<Label>();
  EXPECT_EQ(say.fontSize, 30);
  EXPECT_EQ(say.rectTransform().anchorMax, (Vector2{1, 1}));
  EXPECT_EQ(say.rectTransform().sizeDelta, (Vector2{-20, -10}));
  Slider& bar = *w.transform().Find("Bar")->sceneObject().GetComponent<Slider>();
  EXPECT_EQ(bar.maxValue(), 10);
  EXPECT_EQ(bar.value(), 10) << "a configured value outside the range is clamped";
  EXPECT_TRUE(bar.wholeNumbers());

  Toggle& other = *w.transform().Find("Other")->sceneObject().GetComponent<Toggle>();
  Toggle& mirror = *w.transform().Find("Mirror")->sceneObject().GetComponent<Toggle>();
  // The press runs its two entries: Say gets the text "pressed", then Other is set to false. That
  // change raises Other's own callback, whose entry has no argument, so Mirror receives Other's
  // new state. Both toggles start on, since setting a toggle to the value it already has would
  // prove nothing.
  w.transform().Find("Press")->sceneObject().GetComponent<Button>()->Press();
  EXPECT_EQ(say.text, "pressed");
  EXPECT_FALSE(other.isOn());
  EXPECT_FALSE(mirror.isOn()) << "a toggle hands its new state to a callback without an argument";

  // The slider stood at 10 in a 0 to 10 range of whole numbers. Both limits have to go before 0.25
  // is set, or the value could not be kept as a fraction. The callback then passes 0.25 on to the
  // Fill image.
  bar.SetRange(0, 1);
  bar.SetWholeNumbers(false);
  bar.SetValue(0.25f);
  EXPECT_FLOAT_EQ(w.transform().Find("Fill")->sceneObject().GetComponent<Image>()->fillAmount(), 0.25f);

  ObjectSwitch& sw = *w.transform().Find("Switch")->sceneObject().GetComponent<ObjectSwitch>();
  // Hidden starts inactive, so the switch must be able to find and turn on an object that is not
  // active.
  SceneObject& hidden = w.transform().Find("Hidden")->sceneObject();
  sw.Toggle();
  EXPECT_TRUE(hidden.activeSelf());
  sw.SetOff();
  EXPECT_FALSE(hidden.activeSelf());
  // Covers the whole test, loading and wiring included, not just the switch.
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(DataWiringTest, TheConfirmationTemplateDataNamesAnswersAndCloses) {
  // Must run before the lookup below, which finds the pop-up by the name that data uses for it.
  ProvidePopUpTemplates(resources);
  const SceneObject* t = resources.Template("UI/ConfirmationPopUp");
  ASSERT_TRUE(t);
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& made = Instantiate(*t, &canvas.transform());
  auto& popUp = *made.GetComponent<ConfirmationPopUp>();
  std::vector<bool> answers;
  // The fields are the message, the title, the answer callback, the flag for a single OK button,
  // and the two button titles.
  popUp.SetTile({"Sure?", "Exit Game?", [&](bool yes) { answers.push_back(yes); }, false, "Yes", "No"});
  popUp.SetActive(true);
  Step();
  EXPECT_EQ(popUp.messageTxt->text, "Sure?");
  // Presses the component directly instead of clicking on the screen, so the result does not
  // depend on where the layout puts the button. The path is relative to the pop-up's root.
  auto press = [&](const char* path) { made.transform().Find(path)->sceneObject().GetComponent<Button>()->Press(); };
  press("Window/Buttons/NoButton");
  EXPECT_FALSE(popUp.Active());
  // Reopened without a new SetTile: the tile given earlier is still in force, so its callback also
  // receives the second answer.
  popUp.SetActive(true);
  press("Window/Buttons/YesButton");
  EXPECT_FALSE(popUp.Active());
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace fs::testing
