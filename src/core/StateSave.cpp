/*
 * Captures and reapplies snapshots by id; null settables and null snapshots are passed over in
 * both directions.
 */
#include "core/StateSave.h"

namespace fs {

std::vector<std::shared_ptr<IStateSave>> CaptureStateSaves(const std::vector<IStateSettable*>& settables) {
  std::vector<std::shared_ptr<IStateSave>> out;
  for (auto* s : settables)
    if (s) out.push_back(s->GetCurrentStateSave());
  return out;
}

void ApplyStateSaves(const std::vector<IStateSettable*>& settables, const std::vector<std::shared_ptr<IStateSave>>& saves) {
  for (auto& save : saves) {
    if (!save) continue;
    for (auto* s : settables) {
      if (s && s->ObjectId() == save->objectId()) {
        s->SetCurrentStateSave(*save);
        // Stops at the first match, so a later settable sharing the id stays untouched.
        break;
      }
    }
  }
}

}  // namespace fs
