// PartChoicePanel: the build mode's panel of a gun or the soldier. One row per part builder: arrows
// step through its choices (a free preview on the model), and the row's button equips the shown
// choice or, while it is for sale, buys it first. Equipping saves the build and can be undone with
// Back; hiding the panel takes any preview off again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class ItemablePartBuilder;
class Label;
class IBuilder;
class Image;

class PartChoicePanel : public Component {
  FS_COMPONENT(PartChoicePanel)

 public:
  Ref<SceneObject> _rows;  // where the rows go, top down

  PartChoicePanel() = default;
  PartChoicePanel(const PartChoicePanel& o) : Component(o), _rows(o._rows) {}

  // Builds the rows for the builder's item part builders (again: old rows go); saving goes through
  // the builder. Its component must stay alive while the panel shows.
  void Bind(IBuilder* builder);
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

  Ref<Component> _builder;  // the IBuilder
  std::vector<Line> _lines;
};

}  // namespace fs
