// The bottom strip of an activity scene is shared: a filler (the build panel's part scroller) holds
// it until a clearable (the material explorer) asks for room, and gets it back when that one is done.
// A mode panel with sub-menus reports them, so the mode buttons can be locked while one is open.
#pragma once

#include "platform/core/Event.h"

namespace fs {

enum class BottomFillerState { NONE = 0, FILLED = 1, CLEARED = 2 };

class IBottomFiller {
 public:
  virtual ~IBottomFiller() = default;
  virtual BottomFillerState bottomFillerState() const = 0;
  virtual void Clear() = 0;
  virtual void Fill() = 0;
};

class IBottomClearable {
 public:
  virtual ~IBottomClearable() = default;
  Event<IBottomClearable*> OnCompleteUseBottomSpace;
};

class ISubMenuContainer {
 public:
  virtual ~ISubMenuContainer() = default;
  virtual bool showingSubMenu() const = 0;
  Event<ISubMenuContainer*, bool> OnSubMenuStateChanged;
};

}  // namespace fs
