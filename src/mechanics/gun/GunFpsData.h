// The first-person data of a gun build: the hands that hold it and how the view zooms with it. A
// gun model may carry a GunFpsDataProvider (FixedGunFpsDataProvider: one set for every build);
// without one the range uses GunFpsData's defaults and its own hands.
#pragma once

#include <string>
#include <vector>

#include "builder/ItemablePartBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector.h"

namespace fs {

// A pose relative to a parent.
struct RelativeTransform {
  Vector3 position;
  Vector3 eulerAngle;  // degrees
  Vector3 scale{1, 1, 1};
  bool isPerspective = false;  // on a zoom pose: the weapon camera turns orthographic once zoomed in
  float ortoSize = 0.2f;       // its orthographic size then
};

struct GunFpsData {
  Ref<SceneObject> hand;  // the gun's own first-person hands; none: the range's hands hold it
  RelativeTransform zoomRelativeTransform{{0, -0.032f, 0.42f}, {}, {1, 1, 1}};  // the hands' pose when zoomed
  float zoomFieldOfView = 25;           // main camera, degrees
  float zoomFieldOfViewWpnCamera = 0;   // weapon camera, degrees; 0 stands for 60
  bool overrideZoomReticle = true;      // keep the crosshair while zoomed (a gun without aligned sights)
  // A magnifying scope: once zoomed in the view is the scope's (the gun and hands are not drawn and
  // the interface shows the scope overlay) until the zoom ends.
  bool scopeOverlay = false;
};

class GunFpsDataProvider : public Component {
 public:
  static constexpr const char* StaticTypeName() { return "GunFpsDataProvider"; }
  virtual GunFpsData SelectedGunFpsData() const = 0;
};

// A provider with one set of data for every build.
class FixedGunFpsDataProvider final : public GunFpsDataProvider {
  FS_COMPONENT(FixedGunFpsDataProvider)

 public:
  GunFpsData _data;
  GunFpsData SelectedGunFpsData() const override { return _data; }
};

// Chooses the data by the gun's build: the first entry whose every `satisfyBuildStates` holds and
// none of whose `nonSatisfyBuildStates` does, else `_defaultData`; the hand is always `_gunHand`. A
// state holds when its part builder's committed item has the id `selectedId` (a builder with nothing
// committed matches only an empty id).
class BuildBaseGunFpsDataProvider final : public GunFpsDataProvider {
  FS_COMPONENT(BuildBaseGunFpsDataProvider)

 public:
  struct BuildState {
    Ref<ItemablePartBuilder> partBuilder;
    std::string selectedId;
    bool Holds() const;
  };
  struct ConditionAndData {
    std::vector<BuildState> satisfyBuildStates, nonSatisfyBuildStates;
    GunFpsData data;
  };

  // Configured.
  Ref<SceneObject> _gunHand;
  GunFpsData _defaultData;
  std::vector<ConditionAndData> _conditionAndData;

  GunFpsData SelectedGunFpsData() const override;
};

}  // namespace fs
