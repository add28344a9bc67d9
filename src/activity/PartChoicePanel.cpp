/*
 * Builds a row for each part builder that has items and keeps its labels in step with that
 * builder. Step selects a preview, Act commits it or unlocks it first, and Equip commits, saves
 * and registers the undo. The panel stores no choice of its own: Refresh reads everything from the
 * builders, so a change must be followed by it. Rows are addressed by their index in _lines, which
 * Bind fills.
 */
#include "activity/PartChoicePanel.h"

#include <memory>
#include <string>

#include "activity/UIManager.h"
#include "activity/UndoCommand.h"
#include "builder/ItemablePartBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "builder/BuilderContracts.h"
#include "persistence/IRefreshable.h"
#include "ui/UiBuilder.h"

namespace fs {

namespace {
// The step from one row to the next; three rows make the frame 3 * 64 + 84 = 276 high.
constexpr float kRowHeight = 64;
constexpr float kFrameExtra = 84;  // the title and the margins
const Color kEquipped{0.20f, 0.24f, 0.30f, 1};
const Color kCoins{0.69f, 0.48f, 0.13f, 1};

// "FaceCover" → "Face cover".
std::string Spaced(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Each capital after the first character starts a new word, so a run of them is split too:
    // "TopAB" becomes "Top a b".
    if (i > 0 && c >= 'A' && c <= 'Z') {
      out += ' ';
      c = static_cast<char>(c - 'A' + 'a');
    }
    out += c;
  }
  return out;
}

// Both anchors are the same point, so the button keeps its size however wide the row is. Callers
// that never change the title pass nullptr for text.
Button& SmallButton(SceneObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                    const char* title, Label** text) {
  SceneObject& b = UiBuilder::Child(parent, name);
  UiBuilder::Place(b, anchor, anchor, pos, size);
  return UiBuilder::MakeButton(b, color, 10, 18, title, text);
}
}  // namespace

void PartChoicePanel::Bind(IBuilder* builder) {
  // Casting a null builder gives null, so Bind(nullptr) simply empties the panel.
  _builder = dynamic_cast<Component*>(builder);
  _lines.clear();
  SceneObject* rows = _rows.Get();
  if (!rows) return;
  // Goes from the last child to the first, so the remaining indices stay valid even if a child
  // leaves the list at once.
  for (size_t i = rows->transform().childCount(); i-- > 0;) Destroy(&rows->transform().GetChild(i).sceneObject());
  if (!builder) return;
  for (IGunPartBuild* part : builder->PartBuilders()) {
    auto* itemable = dynamic_cast<ItemablePartBuilder*>(part);
    if (!itemable || itemable->BuildItems().empty()) continue;
    // Counts the rows made so far, not the part builders, since skipped builders get no row.
    const int index = static_cast<int>(_lines.size());
    const std::string title = itemable->_partName.empty() ? Spaced(itemable->sceneObject().name()) : itemable->_partName;
    SceneObject& row = UiBuilder::Child(*rows, title.c_str());
    // The first row is placed 32 below the top edge and the second 96; a height of 58 leaves a gap
    // of 6 between them.
    UiBuilder::Place(row, {0, 1}, {1, 1}, {0, -kRowHeight * (static_cast<float>(index) + 0.5f)}, {0, kRowHeight - 6});
    SceneObject& caption = UiBuilder::Child(row, "Caption");
    UiBuilder::Place(caption, {0, 1}, {0, 1}, {70, -14}, {140, 24});
    UiBuilder::AddLabel(caption, 17, UiBuilder::Palette::Title, title.c_str()).alignment = TextAnchor::MiddleLeft;
    Line line;
    line.builder = itemable;
    Label* actionText = nullptr;
    Button& action = SmallButton(row, "Action", {1, 1}, {-62, -14}, {116, 26}, kEquipped, "", &actionText);
    line.action = actionText;
    line.actionBackground = action.GetComponent<Image>();
    // The listeners capture the index and not the Line, because _lines may move its elements while
    // it grows.
    action.onClick.AddListener([this, index] { Act(index); });
    SmallButton(row, "Previous", {0, 0}, {20, 18}, {34, 30}, UiBuilder::Palette::Window, "<", nullptr)
        .onClick.AddListener([this, index] { Step(index, -1); });
    SmallButton(row, "Next", {1, 0}, {-20, 18}, {34, 30}, UiBuilder::Palette::Window, ">", nullptr)
        .onClick.AddListener([this, index] { Step(index, +1); });
    SceneObject& choice = UiBuilder::Child(row, "Choice");
    UiBuilder::Place(choice, {0, 0}, {1, 0}, {0, 18}, {-90, 30});
    line.choice = &UiBuilder::AddLabel(choice, 19, UiBuilder::Palette::Text);
    _lines.push_back(line);
  }
  // The panel grows with its rows (its title and margins above and below them).
  if (Transform* frame = rows->transform().parent())
    if (auto* r = frame->sceneObject().GetComponent<RectTransform>())
      r->sizeDelta = {r->sizeDelta.x, kRowHeight * static_cast<float>(_lines.size()) + kFrameExtra};
  Refresh();
}

// Gives nullptr for a row out of range and for a builder that is gone. Act is also a registered
// operation, so its row needn't come from a button.
ItemablePartBuilder* PartChoicePanel::BuilderOf(int row) const {
  return row >= 0 && static_cast<size_t>(row) < _lines.size() ? _lines[static_cast<size_t>(row)].builder.Get() : nullptr;
}

void PartChoicePanel::Step(int row, int direction) {
  ItemablePartBuilder* b = BuilderOf(row);
  if (!b) return;
  const auto items = b->BuildItems();
  if (items.empty()) return;
  const int n = static_cast<int>(items.size());
  const int shown = b->CurrentlyActive().value_or(0);
  // Wraps at both ends. With 5 items, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, and
  // stepping on from 4 gives 0; the added n is needed because % keeps the minus sign.
  const int next = ((shown + direction) % n + n) % n;
  b->SelectItem(items[static_cast<size_t>(next)]->Id());
  Refresh();
}

void PartChoicePanel::Act(int row) {
  ItemablePartBuilder* b = BuilderOf(row);
  IBuildItem* shown = b ? b->ShownItem() : nullptr;
  // Without a pending preview there is nothing to buy or equip, so the button does nothing.
  if (!shown || b->currentState() != ItemablePartBuilder::State::WaitingForCommit) return;
  if (!shown->Locked()) {
    Equip(row);
    return;
  }
  // The answer to the unlock may come after the panel has gone, so the callback holds a Ref and
  // checks it.
  Ref<PartChoicePanel> self(this);
  b->UnlockItem(shown->Id(), [self, row](bool unlocked) {
    PartChoicePanel* panel = self.Get();
    if (!panel) return;
    if (unlocked) panel->Equip(row);
    panel->Refresh();
  });
}

void PartChoicePanel::Equip(int row) {
  ItemablePartBuilder* b = BuilderOf(row);
  auto* builder = dynamic_cast<ISaveable*>(_builder.Get());
  if (!b || !builder) return;
  // Read before CommitSelection, because undo needs the choice that this one replaces. With no
  // earlier choice, no undo step is added.
  IBuildItem* before = b->SelectedItem();
  const std::string previous = before ? before->Id() : std::string();
  b->CommitSelection();
  builder->Save();
  // Back puts the previous choice on again and saves that.
  if (Build::UIManager* ui = Build::UIManager::Instance(); ui && !previous.empty()) {
    // The back stack can keep the command after these objects are gone, so it holds Refs. Without
    // the part or its owner the undo does nothing; without the panel only the redraw is skipped.
    Ref<ItemablePartBuilder> part(b);
    Ref<Component> owner(_builder.Get());
    Ref<PartChoicePanel> self(this);
    ui->AddToBackStack(std::make_shared<UndoCommand>([part, owner, self, previous] {
      ItemablePartBuilder* p = part.Get();
      auto* o = dynamic_cast<ISaveable*>(owner.Get());
      if (!p || !o) return;
      // Works on the part directly and not through Equip, which would put another undo step on the
      // stack.
      p->SelectItem(previous);
      p->CommitSelection();
      o->Save();
      if (PartChoicePanel* panel = self.Get()) panel->Refresh();
    }));
  }
  Refresh();
}

void PartChoicePanel::Refresh() {
  for (Line& line : _lines) {
    ItemablePartBuilder* b = line.builder.Get();
    IBuildItem* shown = b ? b->ShownItem() : nullptr;
    if (Label* choice = line.choice.Get()) choice->SetText(shown ? shown->Name() : "—");
    // Stays in place when no preview is pending, and also when the row has no builder or no item
    // to show.
    std::string action = "Equipped";
    Color color = kEquipped;
    // A shown item implies a live builder, so b needs no test of its own here.
    if (shown && b->currentState() == ItemablePartBuilder::State::WaitingForCommit) {
      const LockDetails* price = shown->LockDetails();
      if (shown->Locked() && price) {
        action = FormatN0(price->Coins()) + " coins";
        color = kCoins;
      } else {
        action = "Equip";
        color = UiBuilder::Palette::Positive;
      }
    }
    if (Label* a = line.action.Get()) a->SetText(action);
    if (Image* bg = line.actionBackground.Get()) bg->color = color;
  }
}

void PartChoicePanel::OnDisable() {
  // Leaving the outfit: what was only being tried on comes off.
  for (Line& line : _lines)
    if (ItemablePartBuilder* b = line.builder.Get(); b && b->currentState() == ItemablePartBuilder::State::WaitingForCommit)
      b->RevertItem();
  // Brings the labels back in line with the reverted choices, ready for the next time the panel
  // shows.
  Refresh();
}

FS_REGISTER_COMPONENT(PartChoicePanel) {
  type.Field("_rows", &PartChoicePanel::_rows);
  type.Operation("Act", &PartChoicePanel::Act);
}

}  // namespace fs
