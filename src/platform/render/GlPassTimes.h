// Where a windowed frame's time goes, pass by pass. With FIELDSTRIP_PASS_TIMES set in the
// environment, each mark waits for the GL work so far (glFinish) and books the time since the
// previous mark to its pass; the means per frame go to stderr when the process ends. Waiting
// keeps the driver's threads from running one pass under the next, so the figures compare passes
// with each other; together they come to a little more than an unmeasured frame.
#pragma once

#include <cstddef>
#include <string_view>

namespace fs::gl {

struct PassTimes {
  static bool on();
  // A drawn frame begins: the time since the last mark is booked as the time outside drawing.
  static void FrameStart();
  static void Mark(std::string_view pass);
  static void Mark(std::string_view pass, size_t viewIndex);  // "view N: pass"
};

}  // namespace fs::gl
