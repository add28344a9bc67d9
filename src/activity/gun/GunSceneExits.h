// Which of the gun scene's exit buttons show: all of them only in simulation, each when the gun and
// the device can go there.
#pragma once

#include "activity/ActivityMode.h"

namespace fs {

struct ExitFacts {
  Mode mode = Mode::None;
  bool cameraRefusedForGood = false;  // "camera_permission" = 1
  bool gunHasCamera = false;          // the gun may be used in the camera range
  bool gunHasHandModel = false;       // the range can hold the gun in first person
  bool gunHasRapidshot = false;       // the gun has an enabled tap-mode gun
};

struct ExitButtons {
  bool camera = false, shootingRange = false, soldier = false, rapidshot = false;
  friend bool operator==(const ExitButtons&, const ExitButtons&) = default;
};

inline ExitButtons ExitButtonsFor(const ExitFacts& f) {
  const bool simulation = f.mode == Mode::SimulationMode;
  return {simulation && !f.cameraRefusedForGood && f.gunHasCamera, simulation && f.gunHasHandModel, simulation,
          simulation && f.gunHasRapidshot};
}

}  // namespace fs
