// AutoInspector: one automatic tour of the camera. It glides from where the camera is to the gun's
// first inspect point, along all of them, and on to the end position, handing each new position to
// the caller; then it reports the end and removes its object. A tour with no points flies straight.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"
#include "platform/data/AnimationCurve.h"

namespace fs {

class AutoInspectPoints;

class AutoInspector final : public Component {
  FS_COMPONENT(AutoInspector)

 public:
  static constexpr const char* kTemplate = "CameraTour";

  // Speed factors over each leg's progress (0...1); they must start above 0.
  AnimationCurve beforeInspectCurve, inspectCurve, afterInspectCurve;

  AutoInspectPoints* autoInspectPoints = nullptr;
  float speed = 1;

  // From the resources' template; a bare inspector with constant curves when there is none.
  static AutoInspector& Create();
  void Call(Vector3 startPos, Vector3 endPos, AutoInspectPoints* points, std::function<void(Vector3)> onFollow,
            std::function<void()> onFinished);

 private:
  Routine Tour(Vector3 startPos, Vector3 endPos, std::vector<Vector3> points, std::function<void(Vector3)> onFollow,
               std::function<void()> onFinished);
  Routine Straight(Vector3 a, Vector3 b, const AnimationCurve& curve, const std::function<void(Vector3)>& onFollow);
  Routine Polyline(const std::vector<Vector3>& points, const AnimationCurve& curve, const std::function<void(Vector3)>& onFollow);
};

}  // namespace fs
