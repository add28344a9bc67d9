// OutfitPanel: the soldier's build mode. One row per outfit part: arrows step through its choices
// (a free preview on the figure), and the row's button equips the shown choice or, while it is for
// sale, buys it. Equipping saves the outfit and can be undone with Back; hiding the panel takes any
// preview off again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class ItemablePartBuilder;
class Label;
class SolderBuilder;
class Image;

class OutfitPanel : public Component {
  FS_COMPONENT(OutfitPanel)

 public:
  Ref<SceneObject> _rows;  // where the rows go, top down

  OutfitPanel() = default;
  OutfitPanel(const OutfitPanel& o) : Component(o), _rows(o._rows) {}

  // Builds the rows for the builder's parts (again: old rows go).
  void Bind(SolderBuilder* builder);
  size_t rowCount() const { return _lines.size(); }
  void Step(int row, int direction);  // previews the next (+1) or previous (-1) choice
  void Act(int row);                  // equips the shown choice, or buys it first

 protected:
  void OnDisable() override;

 private:
  struct Line {
    Ref<ItemablePartBuilder> builder;
    Ref<Label> choice, action;
    Ref<Image> actionBackground;
  };
  void Refresh();
  void Equip(int row);
  ItemablePartBuilder* BuilderOf(int row) const;

  Ref<SolderBuilder> _builder;
  std::vector<Line> _lines;
};

}  // namespace fs
