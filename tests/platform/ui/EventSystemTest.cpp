/*
 * Drives the event system with scripted pointer input and checks which objects react, and in what
 * order. The tests place boxes on the canvas, move or press the pointer, and call Step() to run a
 * frame in which the events are delivered. Recorder components append what they receive to one
 * log, which the fixture owns and publishes through g_log. The later tests use the same clicks to
 * check buttons, toggles, tints and listeners of copied trees. A box at {0, 0} is centred at (640,
 * 360) on the screen.
 */
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace fs::testing {
namespace {

// Lets recorders reach the fixture's log, since AddComponent creates them without arguments. It is
// null outside an EventSystemTest, so a recorder must not receive events there.
std::vector<std::string>* g_log = nullptr;

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  FS_COMPONENT(Recorder)
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }

 private:
  void Note(const char* what) { g_log->push_back(name() + "." + what); }
};

// Implements the drag interfaces alone, so presses and clicks are left to other objects. OnDrag
// also logs the x position cut to a whole number, which shows which move caused the call.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  FS_COMPONENT(DragRecorder)
 public:
  void OnBeginDrag(PointerEventData&) override { g_log->push_back(name() + ".begin"); }
  void OnDrag(PointerEventData& e) override { g_log->push_back(name() + ".drag@" + std::to_string(int(e.position.x))); }
  void OnEndDrag(PointerEventData&) override { g_log->push_back(name() + ".end"); }
};

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_log = &log;
  }
  void TearDown() override {
    // The base tear-down runs while g_log is still set, so a recorder that gets an event during it
    // can still write.
    UiTest::TearDown();
    g_log = nullptr;
  }
  // The Image is what makes the box a target: Raycast returns the Image it hit, so tests compare
  // its address.
  Image& Panel(SceneObject& parent, const char* name, Vector2 pos, Vector2 size) {
    auto& r = Box(parent, name, pos, size);
    return r.sceneObject().AddComponent<Image>();
  }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, HitTestingFindsTheFrontMostTargetInHierarchyOrder) {
  auto& back = Panel(*canvasObject, "back", {0, 0}, {400, 400});
  auto& front = Panel(*canvasObject, "front", {0, 0}, {200, 200});
  auto& child = Panel(back.sceneObject(), "child", {150, 0}, {60, 60});
  EXPECT_EQ(EventSystem::Raycast({640, 360}), &front);          // later sibling is in front
  // The child spans x 760 to 820, beyond the right edge of front at 740, so only back competes
  // with it here.
  EXPECT_EQ(EventSystem::Raycast({790, 360}), &child);          // child over its parent
  EXPECT_EQ(EventSystem::Raycast({640 + 180, 360 + 180}), &back);
  EXPECT_EQ(EventSystem::Raycast({10, 10}), nullptr);
  front.raycastTarget = false;
  EXPECT_EQ(EventSystem::Raycast({640, 360}), &back);
  back.sceneObject().SetActive(false);
  // The child was never switched off itself; its inactive parent takes it out of hit testing.
  EXPECT_EQ(EventSystem::Raycast({790, 360}), nullptr);

  // A canvas with a higher sorting order is hit before the first one.
  auto& overlay = SceneObject::Create("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  auto& cover = Panel(overlay, "cover", {0, 0}, {100, 100});
  // Makes front a candidate again, so that cover has to win by its canvas's sorting order and not
  // for lack of a rival.
  front.raycastTarget = true;
  EXPECT_EQ(EventSystem::Raycast({640, 360}), &cover);
}

TEST_F(EventSystemTest, ClickGoesToTheNearestHandlerUpTheHierarchy) {
  auto& panel = Panel(*canvasObject, "panel", {0, 0}, {400, 400});
  panel.sceneObject().AddComponent<Recorder>();
  auto& icon = Panel(panel.sceneObject(), "icon", {0, 0}, {50, 50});  // no handlers of its own
  (void)icon;
  input.MoveTo({640, 360});
  Step();
  // The hit lands on icon, which has no handler, so the event goes up to its parent.
  EXPECT_EQ(log, (std::vector<std::string>{"panel.enter"}));
  log.clear();
  Click({640, 360});
  EXPECT_EQ(log, (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));
  log.clear();
  input.MoveTo({10, 10});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"panel.exit"}));
}

TEST_F(EventSystemTest, EnterAndExitReachEveryChangedObjectOfTheHoveredChain) {
  auto& a = Panel(*canvasObject, "a", {0, 0}, {400, 400});
  a.sceneObject().AddComponent<Recorder>();
  auto& b = Panel(a.sceneObject(), "b", {-100, 0}, {100, 100});
  b.sceneObject().AddComponent<Recorder>();
  auto& c = Panel(a.sceneObject(), "c", {100, 0}, {100, 100});
  c.sceneObject().AddComponent<Recorder>();
  input.MoveTo({540, 360});
  Step();
  // One move enters both objects, and the chain is walked from the hit object upwards: b first,
  // then its parent a.
  EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "a.enter"}));
  log.clear();
  input.MoveTo({740, 360});  // from b to its sibling: a stays hovered
  Step();
  // The exit comes before the enter, and a gets neither event because it is in both the old and
  // the new chain.
  EXPECT_EQ(log, (std::vector<std::string>{"b.exit", "c.enter"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherObjectIsNoClick) {
  auto& a = Panel(*canvasObject, "a", {-200, 0}, {100, 100});
  a.sceneObject().AddComponent<Recorder>();
  auto& b = Panel(*canvasObject, "b", {200, 0}, {100, 100});
  b.sceneObject().AddComponent<Recorder>();
  input.MoveTo({440, 360});
  input.Press();
  Step();
  input.MoveTo({840, 360});
  input.Release();
  Step();
  // Hover is updated before the buttons in a frame, so a.enter precedes a.down, and a.exit and
  // b.enter precede a.up. The release still goes to a, the object that was pressed, but makes no
  // click because the pointer is now over b.
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.down", "a.exit", "b.enter", "a.up"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
  auto& list = Panel(*canvasObject, "list", {0, 0}, {600, 400});
  list.sceneObject().AddComponent<DragRecorder>();
  auto& item = Panel(list.sceneObject(), "item", {0, 0}, {200, 100});
  item.sceneObject().AddComponent<Recorder>();
  input.MoveTo({640, 360});
  // The press lands on item, which has no drag handler; the drag will have to find list further
  // up.
  input.Press();
  Step();
  input.MoveTo({645, 360});  // under the 10-pixel threshold
  Step();
  input.MoveTo({660, 360});
  Step();
  input.MoveTo({680, 360});
  Step();
  input.Release();
  Step();
  // At 645 the pointer has moved 5 pixels and nothing happens. At 660 it has moved 20, so within
  // one frame list gets begin, item gets its up early, and list gets the first drag. The real
  // release therefore brings only list.end, with no second up and no click on item.
  EXPECT_EQ(log, (std::vector<std::string>{"item.enter", "item.down", "list.begin", "item.up", "list.drag@660",
                                           "list.drag@680", "list.end"}));
}

TEST_F(EventSystemTest, PointerOverUiAndBackKey) {
  Panel(*canvasObject, "panel", {0, 0}, {100, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverUi());  // no pointer yet
  input.MoveTo({640, 360});
  // No Step() comes in between: the query tests the pointer's present position and does not wait
  // for a frame.
  EXPECT_TRUE(EventSystem::IsPointerOverUi());
  input.MoveTo({0, 0});
  EXPECT_FALSE(EventSystem::IsPointerOverUi());

  // A touch exists only while the finger is down.
  input.touchLike = true;
  input.MoveTo({640, 360});
  // The position is over the panel, but a touch-like pointer that is not pressed does not count.
  EXPECT_FALSE(EventSystem::IsPointerOverUi());
  input.Press();
  EXPECT_TRUE(EventSystem::IsPointerOverUi());

  bool seen = false;
  input.PressBack();
  EXPECT_FALSE(EventSystem::BackKeyDown());  // set between frames: counts in the next one
  Step();
  seen = EventSystem::BackKeyDown();
  EXPECT_TRUE(seen);
  Step();
  // The key counts for a single frame; the next Step() clears it.
  EXPECT_FALSE(EventSystem::BackKeyDown());
}

TEST_F(EventSystemTest, ButtonClickListenersAndInteractable) {
  auto& r = Box("button", {0, 0}, {200, 80});
  auto& image = r.sceneObject().AddComponent<Image>();
  auto& button = r.sceneObject().AddComponent<Button>();
  int persistent = 0, runtime = 0;
  button.onClick.AddPersistentListener([&] { ++persistent; });
  auto token = button.onClick.AddListener([&] { ++runtime; });
  Click({640, 360});
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(runtime, 1);

  button.onClick.RemoveListener(token);
  Click({640, 360});
  EXPECT_EQ(runtime, 1);
  // Gives RemoveAllListeners() a runtime listener to remove, as the earlier one is already gone.
  // The click after it must leave runtime at 1 while persistent reaches 3.
  button.onClick.AddListener([&] { ++runtime; });
  button.onClick.RemoveAllListeners();  // runtime ones only
  Click({640, 360});
  EXPECT_EQ(persistent, 3);
  EXPECT_EQ(runtime, 1);

  button.SetInteractable(false);
  // The tint changes inside SetInteractable(), without a frame in between.
  EXPECT_EQ(image.tint(), button.colors.disabledColor);
  Click({640, 360});
  EXPECT_EQ(persistent, 3);
}

TEST_F(EventSystemTest, ADisabledControlsTextFadesButANestedControlKeepsItsOwn) {
  auto& r = Box("tile", {0, 0}, {200, 80});
  r.sceneObject().AddComponent<Image>();
  auto& outer = r.sceneObject().AddComponent<Button>();
  auto& title = Box(r.sceneObject(), "title", {0, 20}, {180, 30}).sceneObject().AddComponent<Label>();
  auto& innerBox = Box(r.sceneObject(), "buy", {0, -20}, {80, 30});
  innerBox.sceneObject().AddComponent<Image>();
  auto& inner = innerBox.sceneObject().AddComponent<Button>();
  auto& price = Box(innerBox.sceneObject(), "price", {0, 0}, {80, 30}).sceneObject().AddComponent<Label>();
  // Fading keeps the white tint and lowers only its alpha.
  const Color faded{1, 1, 1, Selectable::kDisabledTextAlpha};

  outer.SetInteractable(false);
  EXPECT_EQ(title.tint(), faded);
  // The price label sits below outer as well, but the nearest control above it is inner, so inner
  // alone decides its tint.
  EXPECT_EQ(price.tint(), Color::white());
  inner.SetInteractable(false);
  EXPECT_EQ(price.tint(), faded);
  outer.SetInteractable(true);
  EXPECT_EQ(title.tint(), Color::white());
  // Enabling outer again must not revive the text of inner, which is still disabled.
  EXPECT_EQ(price.tint(), faded);
}

TEST_F(EventSystemTest, ColourTransitionsFollowHoverAndPress) {
  auto& r = Box("button", {0, 0}, {200, 80});
  auto& image = r.sceneObject().AddComponent<Image>();
  auto& button = r.sceneObject().AddComponent<Button>();
  button.colors.highlightedColor = Color::yellow();
  button.colors.pressedColor = Color::red();
  EXPECT_EQ(image.tint(), Color::white());
  input.MoveTo({640, 360});
  Step();
  EXPECT_EQ(button.currentState(), Selectable::State::Highlighted);
  // The compare is exact after a single frame, so the colour has to switch at once and not fade
  // over time.
  EXPECT_EQ(image.tint(), Color::yellow());
  input.Press();
  Step();
  EXPECT_EQ(image.tint(), Color::red());
  EXPECT_EQ(image.drawnColor(), Color::red());
  input.Release();
  Step();
  // The pointer still rests on the button after the release, so it returns to the highlighted
  // colour and not to the normal one.
  EXPECT_EQ(image.tint(), Color::yellow());
}

// Copies of a template call the copy's component, not the template's.
class Counter : public Component {
  FS_COMPONENT(Counter)
 public:
  int count = 0;
};

TEST_F(EventSystemTest, PersistentListenersOfACopiedTreeTargetTheCopy) {
  auto tmpl = SceneObject::CreateDetached("tmpl");
  RectTransform::Ensure(*tmpl).sizeDelta = {100, 100};
  auto& counter = tmpl->AddComponent<Counter>();
  auto& button = tmpl->AddComponent<Button>();
  tmpl->AddComponent<Image>();
  // The callback receives its Counter as a parameter. Capturing counter by reference would tie the
  // copied listener to the template's component, and the copy could not be given its own.
  button.onClick.AddPersistentListener<Counter>(counter, [](Counter& c) { ++c.count; });
  auto& copy = Instantiate(*tmpl, &canvasObject->transform());
  Click({640, 360});
  EXPECT_EQ(copy.GetComponent<Counter>()->count, 1);
  EXPECT_EQ(counter.count, 0);
  // A destroyed target is skipped, not called.
  DestroyImmediate(copy.GetComponent<Counter>());
  // Calls Press() directly, without a pointer. There is no count left to compare, so the check is
  // that the call gets past the missing target.
  copy.GetComponent<Button>()->Press();
}

TEST_F(EventSystemTest, ToggleFlipsAndShowsItsCheckMark) {
  auto& r = Box("toggle", {0, 0}, {60, 60});
  r.sceneObject().AddComponent<Image>();
  auto& check = Box(r.sceneObject(), "check", {0, 0}, {40, 40}).sceneObject().AddComponent<Image>();
  check.raycastTarget = false;
  // A switch's knob lies inside its check mark: it must hide with it.
  auto& knob = Box(check.sceneObject(), "knob", {10, 0}, {20, 20}).sceneObject().AddComponent<Image>();
  knob.raycastTarget = false;
  auto& toggle = r.sceneObject().AddComponent<Toggle>();
  toggle.graphic = &check;
  // Brings the check mark in line with the off state; the listener is added afterwards, so changes
  // starts empty.
  toggle.SetIsOnWithoutNotify(false);
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool v) { changes.push_back(v); });
  // The graphic has an object of its own, so the whole object is switched off. Disabling only the
  // Image would leave the knob below it visible.
  EXPECT_FALSE(check.sceneObject().activeSelf());
  EXPECT_FALSE(knob.sceneObject().activeInHierarchy());
  Click({640, 360});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.sceneObject().activeSelf());
  EXPECT_TRUE(check.enabled());
  EXPECT_TRUE(knob.sceneObject().activeInHierarchy());
  toggle.SetIsOn(true);  // unchanged: no notice
  Click({640, 360});
  // The first click gives true and the second false; SetIsOn(true) between them adds nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(EventSystemTest, ACheckMarkOnTheTogglesOwnObjectIsSwitchedAlone) {
  auto& r = Box("toggle", {0, 0}, {60, 60});
  auto& check = r.sceneObject().AddComponent<Image>();
  auto& toggle = r.sceneObject().AddComponent<Toggle>();
  toggle.graphic = &check;
  toggle.SetIsOnWithoutNotify(false);
  // Here the graphic shares the toggle's object. Deactivating that object would take the toggle
  // away with it, so only the Image is disabled.
  EXPECT_FALSE(check.enabled());
  EXPECT_TRUE(r.sceneObject().activeSelf());
  toggle.SetIsOn(true);
  EXPECT_TRUE(check.enabled());
}

}  // namespace
}  // namespace fs::testing
