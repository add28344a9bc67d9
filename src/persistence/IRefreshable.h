// Capabilities of objects whose look is stored: redraw from what is stored, and store what is shown.
#pragma once

namespace fs {

class IRefreshable {
 public:
  virtual ~IRefreshable() = default;
  virtual void Refresh() = 0;
};

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  // Makes the current state the saved state.
  virtual void Save() = 0;
};

}  // namespace fs
