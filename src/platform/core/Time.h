// The clock of the frame loop. The loop is handed each frame's unscaled duration, so tests and the
// scenario runner step time exactly; the wall clock behind DateTime::Now() is injectable too.
#pragma once

#include <cstdint>
#include <functional>

namespace fs {

class Time {
 public:
  static float deltaTime();          // scaled duration of this frame (fixed step inside physics calls)
  static float unscaledDeltaTime();  // real duration of this frame
  static double time();              // scaled game time at the start of this frame
  static double unscaledTime();
  static double realtimeSinceStartup();  // sum of unscaled frame times
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are refused
  static float maximumDeltaTime();        // longest scaled frame the loop accepts (slow frames are cut)
  static void SetMaximumDeltaTime(float seconds);
  static int64_t frameCount();
  static bool inFixedTimeStep();

  // Frame-loop side: begins a frame of the given unscaled length; returns the scaled length.
  static float BeginFrame(float unscaledSeconds);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();  // back to the start state (fresh world)
};

// Local date and time as ticks of 100 ns since 0001-01-01 00:00:00.
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t TicksPerSecond = 10'000'000;
  static DateTime Now();  // local time; injectable
  static void SetNowProvider(std::function<DateTime()> provider);  // empty restores the system clock
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  double TotalSecondsSince(DateTime earlier) const {
    return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
  }
  DateTime AddSeconds(double s) const { return {ticks + static_cast<int64_t>(s * TicksPerSecond)}; }
  friend auto operator<=>(DateTime, DateTime) = default;
};

}  // namespace fs
