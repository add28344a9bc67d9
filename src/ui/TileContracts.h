// The two contracts of a tile strip: IPageTile, a tile the step scroller moves to the middle, and
// IInitUI<T>, the user interface of one tile that shows an item of type T.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace fs {

class IPageTile {
 public:
  virtual ~IPageTile() = default;
  // Whether this tile is the committed selection.
  virtual bool isActive() const = 0;
  virtual void SetIsActive(bool active) = 0;
  // Raised when the tile is pressed and asks to be brought to the middle.
  virtual Event<IPageTile*>& OnClickedForNavigation() = 0;
  // Its anchored x position places it along the strip.
  virtual RectTransform& tileRect() = 0;
  virtual float Scale() const = 0;
  virtual void SetScale(float scale) = 0;
};

template <class T>
class IInitUI {
 public:
  virtual ~IInitUI() = default;
  virtual const T& tile() const = 0;
  // Shows `item`; `clicked` runs when the tile is pressed for its item.
  virtual void Init(T item, std::function<void()> clicked) = 0;
  virtual SceneObject& tileObject() const = 0;
};

}  // namespace fs
