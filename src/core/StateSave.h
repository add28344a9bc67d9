// Snapshots a scene hands over to the next one: each settable produces a snapshot carrying its id,
// and the next scene's settable with the same id applies it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.h"

namespace fs {

class IStateSave {
 public:
  virtual ~IStateSave() = default;
  virtual int objectId() const = 0;  // ObjectId of the settable that produced it
};

class IStateSettable {
 public:
  virtual ~IStateSettable() = default;
  virtual int ObjectId() const = 0;  // unique within a scene
  virtual std::shared_ptr<IStateSave> GetCurrentStateSave() = 0;
  // Applies a snapshot from an object with the same id; another record type is an invalid-type error.
  virtual void SetCurrentStateSave(const IStateSave& save) = 0;
};

// The snapshot as its expected record type, or the invalid-type error.
template <class S>
const S& StateSaveAs(const IStateSave& save) {
  auto* s = dynamic_cast<const S*>(&save);
  if (!s) throw InvalidCastException("The state save is not of the expected type");
  return *s;
}

// Snapshots of every settable, in list order.
std::vector<std::shared_ptr<IStateSave>> CaptureStateSaves(const std::vector<IStateSettable*>& settables);
// Applies each snapshot, in array order, to the first settable with its id; unmatched ones are skipped.
void ApplyStateSaves(const std::vector<IStateSettable*>& settables, const std::vector<std::shared_ptr<IStateSave>>& saves);

}  // namespace fs
