/*
 * Keeps the game clock in one shared struct and turns calendar dates into ticks. BeginFrame
 * advances the scaled and unscaled clocks once per frame. Between BeginFixedStep and EndFixedStep,
 * deltaTime and time answer with the fixed-step values instead, so the two calls must be paired.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <ctime>

#include "platform/core/Errors.h"

namespace fs {
namespace {
struct ClockState {
  float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1, maxDelta = 1.0f / 3.0f;
  double time = 0, unscaledTime = 0, fixedTime = 0;
  int64_t frames = 0;
  bool inFixed = false;
  float savedDelta = 0;
};
ClockState g_clock;
std::function<DateTime()> g_nowProvider;

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {  // days since 1970-01-01
  // Years are counted from March, which puts the leap day at the end. January 1970 thus belongs to
  // year 1969: era 4, year 369 of the era, day 306, giving 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 falls in era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
constexpr int64_t kDaysFrom0001To1970 = 719162;
}  // namespace

float Time::deltaTime() { return g_clock.inFixed ? g_clock.fixedDelta : g_clock.delta; }
float Time::unscaledDeltaTime() { return g_clock.unscaledDelta; }
double Time::time() { return g_clock.inFixed ? g_clock.fixedTime : g_clock.time; }
double Time::unscaledTime() { return g_clock.unscaledTime; }
double Time::realtimeSinceStartup() { return g_clock.unscaledTime; }
float Time::fixedDeltaTime() { return g_clock.fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negation so that NaN is refused as well.
  if (!(seconds > 0)) throw ArgumentException("fixedDeltaTime must be positive");
  g_clock.fixedDelta = seconds;
}
float Time::timeScale() { return g_clock.scale; }
void Time::SetTimeScale(float scale) {
  // Zero is allowed and stops scaled time while unscaled time runs on.
  if (!(scale >= 0)) throw ArgumentException("Time Scale is out of range. Needs to be between 0 and 100.");
  g_clock.scale = scale;
}
float Time::maximumDeltaTime() { return g_clock.maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) { g_clock.maxDelta = seconds; }
int64_t Time::frameCount() { return g_clock.frames; }
bool Time::inFixedTimeStep() { return g_clock.inFixed; }

float Time::BeginFrame(float unscaledSeconds) {
  if (unscaledSeconds < 0) unscaledSeconds = 0;
  ++g_clock.frames;
  g_clock.unscaledDelta = unscaledSeconds;
  g_clock.unscaledTime += unscaledSeconds;
  float scaled = unscaledSeconds * g_clock.scale;
  // The cap applies after scaling and to scaled time only. With the default cap and scale 1, a
  // frame of 0.5 s adds 1/3 s to time but 0.5 s to unscaledTime.
  if (scaled > g_clock.maxDelta) scaled = g_clock.maxDelta;
  g_clock.delta = scaled;
  g_clock.time += scaled;
  return scaled;
}

void Time::BeginFixedStep() {
  g_clock.inFixed = true;
  // Advances before the step's calls run, so they already see the new fixed time.
  g_clock.fixedTime += g_clock.fixedDelta;
}
void Time::EndFixedStep() { g_clock.inFixed = false; }

void Time::Reset() {
  float fixed = 0.02f;
  // Replaces only the clock; a provider set for DateTime::Now stays.
  g_clock = ClockState{};
  g_clock.fixedDelta = fixed;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom0001To1970;
  // Parts are summed without range checks, so 23:59:60 becomes midnight of the next day.
  int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return {secs * TicksPerSecond};
}

DateTime DateTime::Now() {
  if (g_nowProvider) return g_nowProvider();
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm holds whole seconds, so the fraction comes from the same `now`: 123456789 ns adds
  // 1234567 ticks.
  auto sub = duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
  if (sub < 0) sub += 1'000'000'000;
  DateTime d = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
  d.ticks += sub / 100;
  return d;
}

void DateTime::SetNowProvider(std::function<DateTime()> provider) { g_nowProvider = std::move(provider); }

}  // namespace fs
