/*
 * Drives the pop-ups through real clicks, keys and direct calls, and checks what they show, what
 * they answer and when they close. Templates are built in code, instantiated under the canvas and
 * stepped once so that button rectangles are laid out before the pointer aims at them. The panel
 * tests fill buttons from a model; the confirmation tests set a tile first and activate the pop-up
 * afterwards. Answers and actions go into vectors, so a missing or doubled callback shows up as a
 * wrong sequence. The last test covers plain text replacement and needs no scene.
 */
#include "UiTest.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "ui/ConfirmPopUpData.h"
#include "ui/ConfirmationPopUp.h"
#include "ui/PopUpPanel.h"
#include "ui/PopUpTemplates.h"
#include "ui/UiBuilder.h"

namespace fs::testing {
namespace {

class PopUpTest : public UiTest {
 protected:
  // The template stays with the caller and only the copy joins the canvas. The step runs the
  // layout, without which At would read rectangles that are not yet placed.
  SceneObject& Spawn(const SceneObject& tmpl) {
    auto& o = Instantiate(tmpl, &canvasObject->transform());
    Step();
    return o;
  }
  static std::string LabelOf(SceneObject& button) { return ButtonLabel(button)->text; }
  // Centre of an object's rectangle on the screen.
  static Vector2 At(SceneObject& o) { return o.GetComponent<RectTransform>()->screenRect().center(); }
};

TEST_F(PopUpTest, ShowAndHideOnlyActOnAChangeAndOnlyThenCallBack) {
  auto& o = SceneObject::Create("panel");
  auto& s = o.AddComponent<ShowHideable>();
  int done = 0;
  s.Show(true, [&] { ++done; });
  EXPECT_EQ(done, 0);  // already showing
  s.Hide(false, [&] { ++done; });
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(done, 1);
  s.Hide(true, [&] { ++done; });
  EXPECT_EQ(done, 1);
  s.Show(true, {});  // no callback is fine
  EXPECT_TRUE(s.Showing());
  s.Exit();
  EXPECT_FALSE(s.Showing());
}

// The action asks Showing() itself, so the log tells whether the panel was already hidden when the
// action ran. Hiding first matters because an action may open something new on the same panel.
TEST_F(PopUpTest, PanelWithThreeButtonsGivenTwoEntriesShowsTwoAndHidesBeforeTheAction) {
  auto tmpl = MakePopUpPanelTemplate();
  auto& o = Spawn(*tmpl);
  auto& panel = *o.GetComponent<PopUpPanel>();
  ASSERT_EQ(panel._buttons.size(), 3u);
  std::vector<std::string> log;
  panel.SetMViewModel({"Permission", "Allow storage?",
                       {{"Allow", [&] { log.push_back(panel.Showing() ? "allow while shown" : "allow after hide"); }},
                        {"Later", [&] { log.push_back("later"); }}}});
  EXPECT_EQ(panel._titleTxt->text, "Permission");
  EXPECT_EQ(panel._messageTxt->text, "Allow storage?");
  EXPECT_TRUE(panel._buttons[0]->sceneObject().activeSelf());
  EXPECT_TRUE(panel._buttons[1]->sceneObject().activeSelf());
  EXPECT_FALSE(panel._buttons[2]->sceneObject().activeSelf());
  EXPECT_EQ(LabelOf(panel._buttons[1]->sceneObject()), "Later");
  // The model keeps its two entries; the third button is hidden, not matched by an empty entry.
  EXPECT_EQ(panel.MViewModel().Buttons.size(), 2u);

  Step();  // lay the row out
  Click(At(panel._buttons[0]->sceneObject()));
  EXPECT_EQ(log, (std::vector<std::string>{"allow after hide"}));
  EXPECT_FALSE(panel.Showing());

  // Rewriting the model rewires rather than adds: one press, one action.
  panel.Show(true, {});
  panel.SetMViewModel({"t", "m", {{"A", [&] { log.push_back("a"); }}, {"B", [&] { log.push_back("b"); }}}});
  // Replaces two entries by one. If the old handler of the first button were kept, a press would
  // log "a" as well as "a2", and the size check below would see 3 instead of 2.
  panel.SetMViewModel({"t", "m", {{"A", [&] { log.push_back("a2"); }}}});
  EXPECT_FALSE(panel._buttons[1]->sceneObject().activeSelf());
  Step();
  Click(At(panel._buttons[0]->sceneObject()));
  EXPECT_EQ(log.back(), "a2");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PopUpTest, MoreEntriesThanButtonsShowsAllTheButtonsThereAre) {
  auto tmpl = MakePopUpPanelTemplate();
  auto& panel = *Spawn(*tmpl).GetComponent<PopUpPanel>();
  PopUpPanel::ViewModel vm{"t", "m", {}};
  // Five entries, b0 to b4, meet three buttons: b0 to b2 are shown and the rest must be dropped
  // without reaching past the button list. The actions are empty functions, which must not be
  // called.
  for (int i = 0; i < 5; ++i) vm.Buttons.push_back({"b" + std::to_string(i), {}});
  panel.SetMViewModel(vm);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LabelOf(panel._buttons[i]->sceneObject()), "b" + std::to_string(i));
  panel._buttons[2]->Press();  // an entry without an action only hides
  EXPECT_FALSE(panel.Showing());
}

// Opens one confirmation pop-up per test and collects its answers. The pop-up belongs to the
// scene, so popUp is a plain pointer, while the fixture owns the template.
class ConfirmationTest : public PopUpTest {
 protected:
  void SetUp() override {
    PopUpTest::SetUp();
    tmpl = MakeConfirmationPopUpTemplate();
    popUp = Spawn(*tmpl).GetComponent<ConfirmationPopUp>();
  }
  // Empty titles are passed on unchanged, which leaves the choice of default text to the pop-up.
  // The callback captures the fixture, so it is usable only while the test runs.
  ConfirmationPopUp::PopUpDetails Details(bool onlyPositive, std::string yes = "", std::string no = "") {
    return {"Quit the game?", "Quit", [this](bool r) { answers.push_back(r); }, onlyPositive, yes, no};
  }
  void Open(ConfirmationPopUp::PopUpDetails d) {
    // The tile is set before activation so that the pop-up comes up with the new content, and the
    // step then lays out the buttons that the tile shows.
    popUp->SetTile(std::move(d));
    popUp->SetActive(true);
    Step();
  }
  std::unique_ptr<SceneObject> tmpl;
  ConfirmationPopUp* popUp = nullptr;
  std::vector<bool> answers;
};

TEST_F(ConfirmationTest, OnlyPositiveShowsJustOkWithItsOwnLabel) {
  // Titles are given on purpose: with onlyPositive set, neither "Sure" nor "Nope" may reach the OK
  // button.
  Open(Details(true, "Sure", "Nope"));
  EXPECT_FALSE(popUp->yesButton->activeSelf());
  EXPECT_FALSE(popUp->noButton->activeSelf());
  EXPECT_TRUE(popUp->okButton->activeSelf());
  EXPECT_EQ(LabelOf(*popUp->okButton), "OK");
  EXPECT_EQ(popUp->messageTxt->text, "Quit the game?");
  EXPECT_EQ(popUp->topHeaderTxt->text, "Quit");
  Click(At(*popUp->okButton));
  EXPECT_EQ(answers, (std::vector<bool>{true}));
  EXPECT_FALSE(popUp->Active());
}

TEST_F(ConfirmationTest, ADestructiveQuestionWarnsOnYesAndTheNextPlainOneHasTheButtonsOwnColours) {
  auto colourOf = [](const Ref<SceneObject>& button) { return button->GetComponent<Image>()->color; };
  // Read before the first Open, as the reference for the template's own colours.
  const Color yes = colourOf(popUp->yesButton), no = colourOf(popUp->noButton);
  ConfirmationPopUp::PopUpDetails d = Details(false, "Delete", "Cancel");
  d.destructive = true;
  Open(std::move(d));
  EXPECT_EQ(colourOf(popUp->yesButton), UiBuilder::Palette::Negative);
  EXPECT_EQ(colourOf(popUp->noButton), UiBuilder::Palette::Neutral);
  popUp->OnClickNegative();
  // The same pop-up is used again, so the warning colours of the previous question must be undone
  // and not just left unset.
  Open(Details(false));
  EXPECT_EQ(colourOf(popUp->yesButton), yes);
  EXPECT_EQ(colourOf(popUp->noButton), no);
}

TEST_F(ConfirmationTest, YesAndNoTakeTheGivenTitlesOrYesAndNo) {
  // The two titles fall back separately: {"", "Cancel"} shows "Yes" beside "Cancel".
  struct Case {
    std::string yes, no, shownYes, shownNo;
  } cases[] = {{"", "", "Yes", "No"}, {"Watch", "Skip", "Watch", "Skip"}, {"", "Cancel", "Yes", "Cancel"}};
  for (auto& c : cases) {
    Open(Details(false, c.yes, c.no));
    EXPECT_TRUE(popUp->yesButton->activeSelf());
    EXPECT_TRUE(popUp->noButton->activeSelf());
    EXPECT_FALSE(popUp->okButton->activeSelf());
    EXPECT_EQ(LabelOf(*popUp->yesButton), c.shownYes);
    EXPECT_EQ(LabelOf(*popUp->noButton), c.shownNo);
  }
  EXPECT_EQ(popUp->tile().negativeTitle, "Cancel");  // the last tile is kept
}

TEST_F(ConfirmationTest, BackKeyAnswersFalseAndCloses) {
  Open(Details(false));
  input.PressBack();
  Step();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(popUp->Active());
  input.PressBack();  // closed: the key is not its business any more
  Step();
  // Still one answer: a closed pop-up that kept listening would have added a second false.
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConfirmationTest, ButtonsAnswerAndCloseAndAnAnswerMayAskTheNextQuestion) {
  Open(Details(false));
  Click(At(*popUp->noButton));
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_FALSE(popUp->Active());

  // The positive answer opens a follow-up prompt on the same pop-up: it stays open.
  auto d = Details(false);
  // The callback replaces the tile it was called from and then goes on using its capture, so the
  // function being run must outlive the replacement. Closing the pop-up after the callback would
  // also hide the follow-up question just opened.
  d.OnResult = [this](bool r) {
    answers.push_back(r);
    popUp->SetTile(Details(true));
    popUp->SetActive(true);
  };
  Open(d);
  Click(At(*popUp->yesButton));
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(popUp->Active());
  EXPECT_TRUE(popUp->okButton->activeSelf());

  // Answering positively in code leaves it open; repeated presses answer again.
  popUp->OnClickPositive();
  popUp->OnClickPositive();
  // Two answers from the clicks and two from the calls. The calls reach the callback of the
  // follow-up tile, which only records.
  EXPECT_EQ(answers.size(), 4u);
  EXPECT_TRUE(popUp->Active());
}

TEST_F(ConfirmationTest, DrawnOverTheSceneWithEachTitleInsideItsButton) {
  // Something under the pop-up that must not take the press.
  auto& behind = Box("behind", {0, 0}, {1280, 720});
  behind.sceneObject().AddComponent<Image>();
  int pressedBehind = 0;
  behind.sceneObject().AddComponent<Button>().onClick.AddListener([&] { ++pressedBehind; });
  // The box was created after the pop-up and would otherwise be drawn over it and take the
  // presses.
  popUp->transform().SetAsLastSibling();
  Open(Details(false, "Sure"));

  auto cmds = CollectDrawCommands();
  // Returns the first command whose source has this name, or null when nothing by that name is
  // drawn.
  auto find = [&](const std::string& name) -> const UiDrawCommand* {
    for (auto& c : cmds)
      if (c.source->name() == name) return &c;
    return nullptr;
  };
  // Position in the list is drawing order: a higher index lies on top.
  auto index = [&](const UiDrawCommand* c) { return c - cmds.data(); };
  const UiDrawCommand* backdrop = find(popUp->sceneObject().name());
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->rect, (Rect{0, 0, 1280, 720}));
  EXPECT_GT(index(backdrop), index(find("behind")));
  for (const char* button : {"YesButton", "NoButton"}) {
    SceneObject& b = popUp->transform().Find(std::string("Window/Buttons/") + button)->sceneObject();
    const UiDrawCommand* face = find(button);
    ASSERT_NE(face, nullptr) << button;
    EXPECT_EQ(face->rect, b.GetComponent<RectTransform>()->screenRect());
    // Titles share the object name "Text", so the right one is found through its parent button.
    const UiDrawCommand* text = nullptr;
    for (auto& c : cmds)
      if (c.source->parent() == &b && c.kind == UiDrawCommand::Kind::Text) text = &c;
    ASSERT_NE(text, nullptr) << button;
    EXPECT_GT(index(text), index(face));
    EXPECT_TRUE(face->rect.Contains(text->rect.min()) && face->rect.Contains(text->rect.max())) << button;
    EXPECT_GT(face->rect.width, 150) << button;  // the row shares its width between the shown buttons
  }
  // The hidden OK button must produce no command at all. The first "Text" found below is then the
  // title of the yes button.
  EXPECT_EQ(find("OkButton"), nullptr);
  EXPECT_EQ(find("Text")->lines[0][0].text, "Sure");

  Click({100, 100});  // on the backdrop
  EXPECT_EQ(pressedBehind, 0);
}

TEST(ConfirmPopUpDataTest, GetModifiedReplacesSymbolsInTitleAndMessageOnly) {
  ConfirmPopUpData asset;
  asset._data = {"Unlock [NAME]?", "Watch a video to unlock [NAME] now. [NAME]!", "[NAME] yes", "No"};
  auto named = ConfirmPopUpData::GetModified(asset, {{"[NAME]", "Scope"}});
  EXPECT_EQ(named.title, "Unlock Scope?");
  EXPECT_EQ(named.message, "Watch a video to unlock Scope now. Scope!");
  EXPECT_EQ(named.positiveBtnTitle, "[NAME] yes");
  EXPECT_EQ(named.negativeBtnTitle, "No");

  auto empty = ConfirmPopUpData::GetModified(asset.data(), {{"[NAME]", ""}});
  EXPECT_EQ(empty.message, "Watch a video to unlock  now. !");  // the spaces around it stay

  auto none = ConfirmPopUpData::GetModified(asset, {});
  EXPECT_EQ(none.title, asset.data().title);
  EXPECT_EQ(none.message, asset.data().message);

  // Pairs apply in order; a value containing its own symbol does not loop; an empty symbol is ignored.
  auto chained = ConfirmPopUpData::GetModified(asset, {{"[NAME]", "[X][NAME]"}, {"[X]", "A"}, {"", "zzz"}});
  // Traced: "Unlock [NAME]?" becomes "Unlock [X][NAME]?", then the second pair turns [X] into A.
  // The [NAME] put in by the first pair is not looked at again.
  EXPECT_EQ(chained.title, "Unlock A[NAME]?");
}

}  // namespace
}  // namespace fs::testing
