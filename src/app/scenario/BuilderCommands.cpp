/*
 * Carries out the script commands that work a part builder: preview, commit, revert and unlock,
 * with one print and three checks. Each handler finds its builder anew through BuilderAt from the
 * path on the line, so nothing is kept here between commands; the builder itself holds the shown,
 * committed and saved choice. A missing object, builder or item becomes ExpectationFailed, while a
 * lock check whose last word is not true or false is a ScriptError.
 */
#include "app/scenario/BuilderCommands.h"

#include "app/scenario/ScenarioGestures.h"
#include "app/scenario/ScenarioScript.h"
#include "builder/ItemablePartBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"

namespace fs::scenario {
namespace {

using json = nlohmann::ordered_json;

ItemablePartBuilder& BuilderAt(Game& g, const std::string& path) {
  auto* builder = RequireObject(g.world, path).GetComponent<ItemablePartBuilder>();
  if (!builder) throw ExpectationFailed("'" + path + "' has no part builder");
  // Refused here so that no handler below works on a builder before its initialisation.
  if (!builder->Initialized()) throw ExpectationFailed("the part builder on '" + path + "' is not initialised");
  return *builder;
}

IBuildItem& ItemOf(const ItemablePartBuilder& builder, const std::string& path, const std::string& id) {
  IBuildItem* item = builder.GetItem(id);
  if (!item) throw ExpectationFailed("the part builder on '" + path + "' has no item '" + id + "'");
  return *item;
}

json IdOf(const IBuildItem* item) { return item ? json(item->Id()) : json(nullptr); }
// Null comes out both for an absent index and for an index at which the builder has no item.
json IndexJson(std::optional<int> index, const ItemablePartBuilder& b) { return index ? IdOf(b.GetItem(*index)) : json(nullptr); }

// A missing item is compared as the word null, so expecting null passes when the builder has no
// such item.
void ExpectItem(const IBuildItem* got, const std::string& want, const std::string& what) {
  std::string shown = got ? got->Id() : "null";
  if (shown != want) throw ExpectationFailed(what + " is '" + shown + "'");
}

}  // namespace

void PreviewItem(Game& g, const ScriptLine& l) {
  ItemablePartBuilder& builder = BuilderAt(g, l[1]);
  if (!builder.SelectItem(l[2])) throw ExpectationFailed("the part builder on '" + l[1] + "' has no item '" + l[2] + "'");
}

void CommitItem(Game& g, const ScriptLine& l) {
  try {
    BuilderAt(g, l[1]).CommitSelection();
  } catch (const InvalidOperationException& e) {
    // Keeps exactly one space after the colon, whether or not the message begins with its own.
    throw ExpectationFailed(std::string("commit refused:") + (e.what()[0] == ' ' ? "" : " ") + e.what());
  }
}

void RevertPreview(Game& g, const ScriptLine& l) { BuilderAt(g, l[1]).RevertItem(); }

void UnlockItem(Game& g, const ScriptLine& l) {
  ItemablePartBuilder& builder = BuilderAt(g, l[1]);
  // ItemOf has already failed for an unknown id, so the unlock below is reached only for an item
  // that exists and is locked.
  if (!ItemOf(builder, l[1], l[2]).Locked()) throw ExpectationFailed("'" + l[2] + "' is not locked");
  builder.UnlockItem(l[2], {});
}

void PrintBuilder(Game& g, const ScriptLine& l) {
  ItemablePartBuilder& b = BuilderAt(g, l[2]);
  json items = json::array();
  for (IBuildItem* item : b.BuildItems()) {
    const LockDetails* price = item->LockDetails();
    // An item without lock details prints price 0.
    items.push_back({{"id", item->Id()}, {"name", item->Name()}, {"locked", item->Locked()}, {"price", price ? price->Coins() : 0}});
  }
  g.out << Dump(json{{"builder", l[2]},
                     {"shown", IndexJson(b.CurrentlyActive(), b)},
                     {"committed", IndexJson(b.Selected(), b)},
                     {"saved", IndexJson(b.SaveSelected(), b)},
                     {"dirty", b.dirty()},
                     {"items", items}})
        << "\n";
}

void ExpectShown(Game& g, const ScriptLine& l) {
  ItemablePartBuilder& b = BuilderAt(g, l[2]);
  ExpectItem(b.ShownItem(), l[3], "the shown item");
}

void ExpectCommitted(Game& g, const ScriptLine& l) {
  ItemablePartBuilder& b = BuilderAt(g, l[2]);
  ExpectItem(b.SelectedItem(), l[3], "the committed item");
}

void ExpectLocked(Game& g, const ScriptLine& l) {
  if (l[4] != "true" && l[4] != "false") throw ScriptError("usage: expect locked PATH ITEM true|false");
  ItemablePartBuilder& b = BuilderAt(g, l[2]);
  bool locked = ItemOf(b, l[2], l[3]).Locked();
  if (locked != (l[4] == "true")) throw ExpectationFailed("'" + l[3] + "' is " + (locked ? "locked" : "unlocked"));
}

}  // namespace fs::scenario
