/*
 * Picks a gun's first-person data by comparing the items committed in its part builders with an
 * ordered list of conditions.
 */
#include "mechanics/gun/GunFpsData.h"

namespace fs {

bool BuildBaseGunFpsDataProvider::BuildState::Holds() const {
  const ItemablePartBuilder* builder = partBuilder.Get();
  const IBuildItem* committed = builder ? builder->SelectedItem() : nullptr;
  return committed ? committed->Id() == selectedId : selectedId.empty();
}

GunFpsData BuildBaseGunFpsDataProvider::SelectedGunFpsData() const {
  GunFpsData chosen = _defaultData;
  for (const ConditionAndData& entry : _conditionAndData) {
    // Starts true, so an entry with both lists empty matches every build and hides the entries
    // after it.
    bool all = true;
    for (const BuildState& s : entry.satisfyBuildStates) all = all && s.Holds();
    for (const BuildState& s : entry.nonSatisfyBuildStates) all = all && !s.Holds();
    if (all) {
      chosen = entry.data;
      break;
    }
  }
  chosen.hand = _gunHand;
  return chosen;
}

}  // namespace fs
