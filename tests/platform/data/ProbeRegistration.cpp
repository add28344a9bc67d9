// The test component's registration, written as a game component's would be.
#include "DataFixture.h"

namespace fs::testing {

FS_REGISTER_RECORD(Stats) {
  type.Field("damage", &Stats::damage).Field("spread", &Stats::spread).Field("tiers", &Stats::tiers);
}

FS_REGISTER_COMPONENT(Probe) {
  type.Enum<Mode>({{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  // Each name is the key data files use and the one problems are reported under, such as
  // Probe.curveAsset, so a rename here breaks the test documents as well as the expected messages.
  type.Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("big", &Probe::big)
      .Field("small", &Probe::small)
      .Field("speed", &Probe::speed)
      .Field("precise", &Probe::precise)
      .Field("label", &Probe::label)
      .Field("mode", &Probe::mode)
      .Field("v2", &Probe::v2)
      .Field("v3", &Probe::v3)
      .Field("v4", &Probe::v4)
      .Field("tint", &Probe::tint)
      .Field("rot", &Probe::rot)
      .Field("names", &Probe::names)
      .Field("triple", &Probe::triple)
      .Field("stats", &Probe::stats)
      .Field("statsList", &Probe::statsList)
      .Field("other", &Probe::other)
      .Field("otherTransform", &Probe::otherTransform)
      .Field("anyComponent", &Probe::anyComponent)
      .Field("peer", &Probe::peer)
      .Field("curveAsset", &Probe::curveAsset)
      .Field("curve", &Probe::curve)
      .Field("onClick", &Probe::onClick);
  // Names that a callback entry in onClick can give as its operation; MalformedInputTest asks for
  // Report with an argument too large for it.
  type.Operation("Ping", &Probe::Ping)
      .Operation("Say", &Probe::Say)
      .Operation("SetSpeed", &Probe::SetSpeed)
      .Operation("SetMode", &Probe::SetMode)
      .Operation("Target", &Probe::Target)
      .Operation("Report", &Probe::Report);
}

// Two types under one name: data cannot tell them apart, so neither is found by it.
namespace one {
class Twin : public Component {
  FS_COMPONENT(Twin)
};
// No fields are needed, since the shared name is the point: the clash shows up as problems of the
// file (type registry), which the asset check test filters out.
FS_REGISTER_COMPONENT(Twin) {}
}  // namespace one
namespace two {
class Twin : public Component {
  FS_COMPONENT(Twin)
};
FS_REGISTER_COMPONENT(Twin) {}
}  // namespace two

}  // namespace fs::testing
