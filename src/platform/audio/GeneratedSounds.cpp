/*
 * Synthesises the game's sound effects and a music loop in code, from filtered noise, decaying
 * sines and falling thumps. A recipe fills a buffer of doubles by adding layers at given start
 * times, bends some of them through Saturate, and ends in Finish, which sets the peak and converts
 * to float; MusicLoop mixes into two rings and does its own scaling. kRecipes ties each public
 * name to its recipe, and the public methods work from that table. Noise runs on fixed seeds, so a
 * recipe draws the same noise on each run.
 */
#include "platform/audio/GeneratedSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>

#include "platform/core/Errors.h"

namespace fs {
namespace {

constexpr double kRate = GeneratedSounds::kFrequency;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0); }
size_t At(double seconds) { return static_cast<size_t>(std::max(0L, std::lround(seconds * kRate))); }

// Our own generator (not <random>'s distributions, whose output differs between libraries).
class Noise {
 public:
  // The odd multiplier gives each seed its own starting state, so layers with different seeds
  // don't start on the same noise.
  explicit Noise(uint32_t seed) : _state(seed * 2654435761u + 0x9e3779b9u) {}
  double Next() {  // uniform in [-1, 1)
    // Xorshift: a nonzero state never becomes 0. Dividing by 2^31 puts it between 0 and 2, and
    // taking 1 away centres it: 0x80000000 gives 0, 0xffffffff just under 1.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t _state;
};

// RBJ cookbook biquad, direct form I.
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double cutoff, double q) : _kind(kind), _q(q) { Tune(cutoff); }
  // Recomputes only the coefficients and leaves the last inputs and outputs alone, so a filter can
  // be retuned between samples without starting over. The clamp keeps the cutoff away from 0 and
  // from half the sample rate, where sin(w) and with it alpha would fall to 0.
  void Tune(double cutoff) {
    const double w = kTwoPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * _q), c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (_kind) {
      case LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    // Divided by a0 here so that Process needn't; a low-pass then has gain 1 at 0 Hz, since both
    // coefficient sums come to 2 - 2c.
    _b0 = b0 / a0; _b1 = b1 / a0; _b2 = b2 / a0;
    _a1 = -2 * c / a0; _a2 = (1 - alpha) / a0;
  }
  double Process(double x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1; _x1 = x; _y2 = _y1; _y1 = y;
    return y;
  }

 private:
  Kind _kind;
  double _q;
  double _b0 = 0, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Linear attack, flat hold, exponential decay (time constant tau).
struct Envelope {
  double attack = 0.001, hold = 0.0, tau = 0.05;
  double At(double t) const {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1;
    return std::exp(-(t - attack - hold) / tau);
  }
  double Length() const { return attack + hold + tau * 11.5; }  // down to 1e-5
};

struct Filter {
  Biquad::Kind kind = Biquad::BandPass;
  double from = 1000, to = 1000;  // cutoff sweeps exponentially from `from` toward `to`
  double sweepTau = 0.05;
  double q = 0.707;
};

// Filtered white noise shaped by an envelope, starting at t0.
void AddNoise(Buffer& b, double t0, uint32_t seed, const Envelope& env, std::initializer_list<Filter> filters,
              double gain) {
  Noise noise(seed);
  std::vector<Biquad> chain;
  for (const auto& f : filters) chain.emplace_back(f.kind, f.from, f.q);
  // A layer that would outrun the buffer is cut at its end, so a recipe's Silence length has the
  // last word.
  const size_t start = At(t0), end = std::min(b.size(), start + At(env.Length()));
  for (size_t n = start; n < end; ++n) {
    const double t = static_cast<double>(n - start) / kRate;
    double x = noise.Next();
    size_t i = 0;
    for (const auto& f : filters) {
      // A sweep of 5000 to 250 with sweepTau 0.06 is at 250 + 4750 × 0.368 = 1997 Hz after 0.06 s.
      // Equal from and to skip the retuning, and sweepTau then has no effect.
      if (f.from != f.to) chain[i].Tune(f.to + (f.from - f.to) * std::exp(-t / f.sweepTau));
      x = chain[i++].Process(x);
    }
    b[n] += gain * env.At(t) * x;
  }
}

// A struck piece of metal: damped sinusoids at its (inharmonic) resonances.
struct Mode {
  double frequency, amplitude, tau;
};
void AddModes(Buffer& b, double t0, std::initializer_list<Mode> modes, double gain, double detune = 1.0) {
  double longest = 0;
  for (const auto& m : modes) longest = std::max(longest, m.tau);
  const size_t start = At(t0), end = std::min(b.size(), start + At(longest * 11.5));
  for (size_t n = start; n < end; ++n) {
    const double t = static_cast<double>(n - start) / kRate;
    double s = 0;
    // Each sine starts at phase 0, so a strike begins without a jump. Detune scales the
    // frequencies but not the decay times.
    for (const auto& m : modes) s += m.amplitude * std::exp(-t / m.tau) * std::sin(kTwoPi * m.frequency * detune * t);
    b[n] += gain * s;
  }
}

// A low body thump: a sine whose pitch falls from f0 toward f1.
void AddThump(Buffer& b, double t0, double f0, double f1, double sweepTau, double tau, double gain) {
  const size_t start = At(t0), end = std::min(b.size(), start + At(tau * 11.5));
  double phase = 0;
  for (size_t n = start; n < end; ++n) {
    const double t = static_cast<double>(n - start) / kRate;
    const double f = f1 + (f0 - f1) * std::exp(-t / sweepTau);
    const double attack = std::min(1.0, t / 0.0015);
    b[n] += gain * attack * std::exp(-t / tau) * std::sin(phase);
    // The phase is summed up sample by sample because the pitch moves: sin(2π f t) with a falling
    // f would sound lower than f while the sweep lasts.
    phase += kTwoPi * f / kRate;
  }
}

void Saturate(Buffer& b, double drive) {
  // Dividing by tanh(drive) keeps ±1 in place. With drive 1.8 a small sample grows about 1.9 times
  // while 2.0 comes down to 1.05, which raises the quiet tail against the peak.
  for (double& x : b) x = std::tanh(drive * x) / std::tanh(drive);
}

// Scales to the given peak and fades the last milliseconds so the clip never ends on a click.
std::vector<float> Finish(Buffer& b, double peak) {
  double m = 0;
  for (double x : b) m = std::max(m, std::abs(x));
  const double scale = m > 0 ? peak / m : 0;
  const size_t fade = std::min(b.size(), At(0.004));
  std::vector<float> out(b.size());
  for (size_t n = 0; n < b.size(); ++n) {
    const size_t left = b.size() - n;
    // left counts down to 1 at the last sample, so the factor ends at exactly 0.
    const double f = left <= fade ? static_cast<double>(left - 1) / static_cast<double>(fade) : 1.0;
    out[n] = static_cast<float>(b[n] * scale * f);
  }
  return out;
}

// ---- recipes (mono unless said) ----

std::vector<float> Shot() {
  // Saturate has to come after all the layers, as it bends their sum, and before Finish, which
  // measures the peak. The room tail alone would last over 3 s; 1.1 s cuts it at about 2% of its
  // level, and Finish fades out what is left.
  Buffer b = Silence(1.1);
  AddNoise(b, 0.0, 101, {0.0002, 0.0, 0.006}, {{Biquad::HighPass, 2000, 2000, 1, 0.7}}, 1.0);   // supersonic crack
  AddNoise(b, 0.0, 102, {0.0008, 0.004, 0.07},                                                    // muzzle blast
           {{Biquad::LowPass, 5000, 250, 0.06, 0.9}, {Biquad::LowPass, 7000, 400, 0.06, 0.7}}, 1.8);
  AddThump(b, 0.0, 120, 42, 0.03, 0.09, 0.9);
  AddNoise(b, 0.006, 103, {0.015, 0.0, 0.28}, {{Biquad::LowPass, 1100, 500, 0.3, 0.7}, {Biquad::LowPass, 1500, 1500, 1, 0.7}}, 0.25);  // room tail
  AddModes(b, 0.012, {{1900, 0.5, 0.012}, {3400, 0.35, 0.008}, {5600, 0.2, 0.005}}, 0.12);       // action cycling
  Saturate(b, 1.8);
  return Finish(b, 0.97);
}

// A handgun: a shorter, brighter crack than the rifle's, less body, a quick slide slap after it.
std::vector<float> PistolShot() {
  Buffer b = Silence(0.8);
  AddNoise(b, 0.0, 111, {0.0001, 0.0, 0.004}, {{Biquad::HighPass, 2800, 2800, 1, 0.7}}, 1.2);  // crack
  AddNoise(b, 0.0, 112, {0.0005, 0.002, 0.035},                                                 // muzzle blast
           {{Biquad::LowPass, 8000, 600, 0.03, 0.8}, {Biquad::HighPass, 180, 180, 1, 0.7}}, 1.5);
  AddThump(b, 0.0, 190, 70, 0.015, 0.045, 0.6);
  AddNoise(b, 0.004, 113, {0.01, 0.0, 0.16}, {{Biquad::LowPass, 1600, 700, 0.2, 0.7}}, 0.18);  // room tail
  AddModes(b, 0.009, {{2400, 0.5, 0.008}, {4100, 0.35, 0.006}, {6300, 0.2, 0.004}}, 0.16);    // slide cycling
  Saturate(b, 2.2);
  return Finish(b, 0.95);
}

// The blast is a band-pass falling from 1400 toward 600 Hz, with no crack at time 0 and no
// Saturate, so the metal at 11 ms stands out. The peak of 0.6 keeps it quieter than Shot at 0.97.
std::vector<float> SilencedShot() {
  Buffer b = Silence(0.5);
  AddNoise(b, 0.0, 201, {0.0006, 0.002, 0.028}, {{Biquad::BandPass, 1400, 600, 0.03, 0.8}}, 1.0);
  AddThump(b, 0.0, 170, 70, 0.02, 0.045, 0.55);
  AddModes(b, 0.011, {{2100, 0.3, 0.012}, {3700, 0.22, 0.008}, {5900, 0.12, 0.006}}, 0.5);
  AddNoise(b, 0.011, 202, {0.0002, 0.0, 0.002}, {{Biquad::HighPass, 3000, 3000, 1, 0.7}}, 0.15);
  return Finish(b, 0.6);
}

std::vector<float> BoltPull() {
  Buffer b = Silence(0.42);
  AddModes(b, 0.0, {{2600, 0.5, 0.005}, {4400, 0.35, 0.004}, {7100, 0.2, 0.003}}, 0.6);  // unlock
  // The scrape holds its level until 0.012 + 0.06 + 0.12 = 0.192 s and is dying away when the stop
  // is struck at 0.21. Changing one of these times means moving the other.
  AddNoise(b, 0.012, 301, {0.06, 0.12, 0.02}, {{Biquad::BandPass, 2400, 3600, 0.15, 2.0}}, 0.9);  // scrape, rising
  AddModes(b, 0.21, {{1700, 0.6, 0.014}, {2900, 0.4, 0.010}, {4600, 0.3, 0.008}, {6800, 0.2, 0.005}}, 1.0);
  AddNoise(b, 0.21, 302, {0.0002, 0.0, 0.002}, {{Biquad::HighPass, 3000, 3000, 1, 0.7}}, 0.4);
  return Finish(b, 0.8);
}

std::vector<float> BoltRelease() {
  Buffer b = Silence(0.36);
  AddNoise(b, 0.0, 401, {0.005, 0.04, 0.012}, {{Biquad::BandPass, 3000, 2200, 0.05, 1.5}}, 0.6);  // slide home
  // The impact is three layers at one start time, 0.058: ringing metal, a thump and a noise burst.
  // They have to move together to be heard as one blow.
  AddModes(b, 0.058, {{1200, 0.8, 0.018}, {2300, 0.5, 0.012}, {3900, 0.4, 0.009}, {6100, 0.25, 0.006}}, 1.0);
  AddThump(b, 0.058, 230, 90, 0.01, 0.025, 0.6);
  AddNoise(b, 0.058, 402, {0.0002, 0.0, 0.003}, {{Biquad::HighPass, 2000, 2000, 1, 0.7}}, 0.6);
  return Finish(b, 0.9);
}

std::vector<float> TriggerClick() {
  Buffer b = Silence(0.1);
  AddModes(b, 0.0, {{3300, 0.6, 0.004}, {5600, 0.4, 0.003}, {8900, 0.25, 0.002}}, 1.0);
  AddNoise(b, 0.0, 501, {0.0001, 0.0, 0.0015}, {{Biquad::HighPass, 4000, 4000, 1, 0.7}}, 0.4);
  return Finish(b, 0.5);
}

// Same build as TriggerClick with lower modes and a lower peak, so the two can be told apart.
std::vector<float> TriggerRelease() {
  Buffer b = Silence(0.1);
  AddModes(b, 0.0, {{2200, 0.6, 0.005}, {4100, 0.35, 0.0035}, {6700, 0.2, 0.0025}}, 1.0);
  AddNoise(b, 0.0, 601, {0.0001, 0.0, 0.001}, {{Biquad::HighPass, 3000, 3000, 1, 0.7}}, 0.3);
  return Finish(b, 0.4);
}

std::vector<float> MagazineOut() {
  Buffer b = Silence(0.5);
  AddModes(b, 0.0, {{2800, 0.5, 0.004}, {5000, 0.3, 0.003}}, 0.8);  // release button
  AddNoise(b, 0.02, 701, {0.02, 0.12, 0.04}, {{Biquad::BandPass, 1500, 2100, 0.1, 1.2}}, 0.7);
  AddModes(b, 0.17, {{900, 0.3, 0.03}, {2200, 0.25, 0.02}, {3400, 0.15, 0.015}}, 0.7);  // leaves the well
  return Finish(b, 0.7);
}

std::vector<float> MagazineIn() {
  Buffer b = Silence(0.45);
  AddNoise(b, 0.0, 801, {0.015, 0.06, 0.015}, {{Biquad::BandPass, 1800, 1300, 0.05, 1.2}}, 0.6);
  AddThump(b, 0.1, 180, 100, 0.01, 0.02, 0.5);  // seats
  AddModes(b, 0.1, {{1100, 0.5, 0.015}, {2600, 0.4, 0.010}, {4200, 0.3, 0.007}}, 0.9);
  AddModes(b, 0.125, {{3100, 0.5, 0.004}, {5300, 0.35, 0.003}}, 0.8);  // latch catches
  return Finish(b, 0.85);
}

std::vector<float> CartridgeDrop() {
  Buffer b = Silence(0.8);
  Noise jitter(901);
  // Times and gains are paired by index: the gaps shrink from 0.17 to 0.05 s, and each bounce has
  // a little over half the gain of the one before. Detuning puts the 3900 Hz mode between 3822 and
  // 3978 Hz.
  const std::array<double, 5> times{0.0, 0.17, 0.29, 0.37, 0.42}, gains{1.0, 0.55, 0.32, 0.18, 0.1};
  for (size_t i = 0; i < times.size(); ++i) {
    const double detune = 1.0 + 0.02 * jitter.Next();  // each bounce strikes the case a little differently
    AddModes(b, times[i], {{3900, 0.6, 0.06}, {6700, 0.4, 0.04}, {9400, 0.25, 0.025}, {12100, 0.15, 0.015}},
             gains[i], detune);
    AddNoise(b, times[i], 902 + static_cast<uint32_t>(i), {0.0001, 0.0, 0.001},
             {{Biquad::HighPass, 5000, 5000, 1, 0.7}}, 0.3 * gains[i]);
  }
  return Finish(b, 0.6);
}

std::vector<float> UiClick() {
  Buffer b = Silence(0.06);
  AddModes(b, 0.0, {{1800, 0.7, 0.008}, {3600, 0.25, 0.004}}, 1.0);
  AddNoise(b, 0.0, 1001, {0.0001, 0.0, 0.0008}, {{Biquad::HighPass, 6000, 6000, 1, 0.7}}, 0.15);
  return Finish(b, 0.5);
}

std::vector<float> Coin() {
  Buffer b = Silence(1.2);
  const double b5 = 987.77, e6 = 1318.51;
  // Each note has whole-number overtones that die sooner the higher they are. The second note is
  // 1318.51 / 987.77 = 1.335 times the first, a fourth up, and enters while about a quarter of the
  // first is left.
  AddModes(b, 0.0, {{b5, 1.0, 0.06}, {2 * b5, 0.35, 0.04}, {3 * b5, 0.15, 0.02}}, 0.8);
  AddModes(b, 0.08, {{e6, 1.0, 0.22}, {2 * e6, 0.35, 0.12}, {3 * e6, 0.15, 0.06}}, 1.0);
  return Finish(b, 0.6);
}

// A rifle's report: a harder crack and a longer, lower blast than the pistol-calibre shot.
std::vector<float> RifleShot() {
  Buffer b = Silence(1.4);
  AddNoise(b, 0.0, 1201, {0.0001, 0.0, 0.004}, {{Biquad::HighPass, 2500, 2500, 1, 0.7}}, 1.3);  // supersonic crack
  AddNoise(b, 0.001, 1202, {0.0006, 0.006, 0.09},                                                 // muzzle blast
           {{Biquad::LowPass, 4200, 180, 0.07, 0.9}, {Biquad::LowPass, 6000, 320, 0.07, 0.7}}, 2.2);
  AddThump(b, 0.0, 95, 34, 0.035, 0.12, 1.1);
  AddNoise(b, 0.02, 1203, {0.02, 0.0, 0.36}, {{Biquad::LowPass, 900, 380, 0.35, 0.7}}, 0.3);  // echo off the range
  AddModes(b, 0.01, {{1500, 0.5, 0.016}, {2800, 0.35, 0.011}, {4700, 0.2, 0.007}}, 0.14);  // carrier cycling
  Saturate(b, 2.2);
  return Finish(b, 0.98);
}

// A selector lever stepping into its detent: a heavier, lower click than the trigger's.
std::vector<float> SelectorClick() {
  Buffer b = Silence(0.16);
  // Holds until 14 ms and has decayed to about a quarter when the detent strikes at 22 ms.
  AddNoise(b, 0.0, 1301, {0.002, 0.012, 0.006}, {{Biquad::BandPass, 2600, 1800, 0.01, 1.4}}, 0.35);  // lever turning
  AddModes(b, 0.022, {{1400, 0.7, 0.009}, {2900, 0.45, 0.006}, {5200, 0.25, 0.004}}, 1.0);         // the detent
  AddNoise(b, 0.022, 1302, {0.0001, 0.0, 0.0012}, {{Biquad::HighPass, 3500, 3500, 1, 0.7}}, 0.35);
  return Finish(b, 0.55);
}

// A loop of four bars (Am, F, C, G at 96 beats a minute): pad chords, bass, arpeggio, soft kick
// and hats. Everything is written into a ring, so notes ringing past the end continue at the start
// and the loop is seamless.
std::vector<float> MusicLoop() {
  // A beat is 0.625 s and a bar 2.5 s, so the ring is 10 s long.
  constexpr double beat = 60.0 / 96.0, bar = 4 * beat;
  const size_t frames = At(4 * bar);
  Buffer left(frames, 0.0), right(frames, 0.0);
  // A note still sounding at 10.4 s lands at 0.4 s. Whatever is added to the loop must go through
  // put to wrap like this.
  auto put = [&](size_t n, double l, double r) {
    left[n % frames] += l;
    right[n % frames] += r;
  };
  // Band-limited soft saw as a single-cycle table: cheap to read, nothing aliases.
  constexpr int table = 2048;
  // One entry more than the table has steps: wave reads i + 1, which reaches 2048 when i is 2047.
  // That entry repeats the first, as the cycle closes.
  std::vector<double> saw(table + 1);
  for (int i = 0; i <= table; ++i) {
    double s = 0;
    // Six harmonics: the highest pad note, 64 or about 330 Hz, tops out near 2 kHz.
    for (int k = 1; k <= 6; ++k) s += std::sin(kTwoPi * k * i / table) / k;
    saw[static_cast<size_t>(i)] = s * 0.5;
  }
  auto wave = [&](double phase) {  // phase in cycles
    const double p = (phase - std::floor(phase)) * table;
    const auto i = static_cast<size_t>(p);
    return saw[i] + (saw[i + 1] - saw[i]) * (p - static_cast<double>(i));
  };
  auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // The chords stay close together, with G as the lowest note of the C chord, while roots gives
  // the bass its true root. Both arrays are indexed by bar.
  const std::array<std::array<int, 3>, 4> chords{{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
  const std::array<int, 4> roots{45, 41, 48, 43};

  for (size_t c = 0; c < chords.size(); ++c) {
    const double t0 = static_cast<double>(c) * bar;
    // Pad: two detuned copies per note, one per side, swelling in and dying away past the bar line.
    const size_t len = At(bar + 1.6);
    for (int note : chords[c]) {
      const double f = hz(note);
      for (size_t n = 0; n < len; ++n) {
        const double t = static_cast<double>(n) / kRate;
        // Full from 0.35 s to 2.35 s, then it fades with tau 0.25. At the bar line it is still at
        // 0.55, overlapping the next chord, and 1.6 s later it is under 0.1%.
        const double env = std::min(1.0, t / 0.35) * (t < bar - 0.15 ? 1.0 : std::exp(-(t - bar + 0.15) / 0.25));
        put(At(t0) + n, 0.05 * env * wave(f * 0.997 * t), 0.05 * env * wave(f * 1.003 * t));
      }
    }
    // Bass: plucked root on beats one and three and the last off-beat.
    for (double at : {0.0, 2 * beat, 3.5 * beat}) {
      const double f = hz(roots[c] - 12);
      const size_t len2 = At(1.2);
      for (size_t n = 0; n < len2; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double s = std::min(1.0, t / 0.004) * std::exp(-t / 0.3) *
                         (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t));
        put(At(t0 + at) + n, 0.22 * s, 0.22 * s);
      }
    }
    // Arpeggio: chord tones an octave up in eighths, alternating sides.
    for (int step = 0; step < 8; ++step) {
      // Steps 0-2 and 6-7 add 0 here and steps 3-5 add 12; the next line adds one more octave.
      // Over the first chord that gives 69, 72, 76, 81, 84, 88, 69, 72.
      const int note = chords[c][static_cast<size_t>(step % 3)] + 12 * (step / 3 % 2 + 1) - 12;
      const double f = hz(note + 12);
      const double pan = step % 2 ? 0.7 : 0.3;
      const size_t len3 = At(0.6);
      for (size_t n = 0; n < len3; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double s = std::min(1.0, t / 0.003) * std::exp(-t / 0.12) * std::sin(kTwoPi * f * t);
        put(At(t0 + step * beat / 2) + n, 0.08 * s * (1 - pan), 0.08 * s * pan);
      }
    }
    // Kick on one and three, hats on the off-beats.
    for (double at : {0.0, 2 * beat}) {
      // Built in a buffer of its own because AddThump cuts at a buffer's end and doesn't wrap; put
      // then folds it into the ring. The hats below do the same.
      Buffer k = Silence(0.5);
      AddThump(k, 0.0, 110, 48, 0.03, 0.1, 0.35);
      for (size_t n = 0; n < k.size(); ++n) put(At(t0 + at) + n, k[n], k[n]);
    }
    for (int step = 0; step < 4; ++step) {
      Buffer h = Silence(0.15);
      AddNoise(h, 0.0, 1100 + static_cast<uint32_t>(c * 4 + static_cast<size_t>(step)), {0.001, 0.0, 0.02},
               {{Biquad::HighPass, 7000, 7000, 1, 0.7}}, 0.05);
      for (size_t n = 0; n < h.size(); ++n) put(At(t0 + (step + 0.5) * beat) + n, h[n] * 0.8, h[n]);
    }
  }
  double peak = 0;
  // One scale for both sides keeps the balance between them. Finish isn't used here: its fade to
  // zero would make a gap at the loop point.
  for (size_t n = 0; n < frames; ++n) peak = std::max({peak, std::abs(left[n]), std::abs(right[n])});
  const double scale = peak > 0 ? 0.7 / peak : 0;
  std::vector<float> out(2 * frames);
  for (size_t n = 0; n < frames; ++n) {
    out[2 * n] = static_cast<float>(left[n] * scale);
    out[2 * n + 1] = static_cast<float>(right[n] * scale);
  }
  return out;
}

std::vector<float> ShotgunShot() {
  // A slower attack than RifleShot's blast (1.2 against 0.6 ms), a longer hold and decay, and a
  // high-passed edge at gain 0.35 instead of 1.3 make this one duller and wider.
  Buffer b = Silence(1.4);
  AddNoise(b, 0.0, 1201, {0.0012, 0.008, 0.11},  // wide, low muzzle blast of a large bore
           {{Biquad::LowPass, 3500, 180, 0.08, 0.9}, {Biquad::LowPass, 5000, 300, 0.08, 0.7}}, 2.0);
  AddThump(b, 0.0, 95, 34, 0.04, 0.14, 1.1);
  AddNoise(b, 0.0, 1202, {0.0004, 0.0, 0.004}, {{Biquad::HighPass, 1500, 1500, 1, 0.7}}, 0.35);  // no supersonic crack, a short edge
  AddNoise(b, 0.01, 1203, {0.02, 0.0, 0.38}, {{Biquad::LowPass, 900, 380, 0.4, 0.7}, {Biquad::LowPass, 1200, 1200, 1, 0.7}}, 0.3);  // room tail
  Saturate(b, 2.2);
  return Finish(b, 0.98);
}

std::vector<float> BoltLift() {
  Buffer b = Silence(0.22);
  AddModes(b, 0.0, {{2100, 0.5, 0.006}, {3800, 0.35, 0.004}, {6200, 0.2, 0.003}}, 0.7);  // lugs unlock
  // Holds until 0.066 s, so the second click at 0.075 closes the movement.
  AddNoise(b, 0.006, 1301, {0.01, 0.05, 0.012}, {{Biquad::BandPass, 1800, 2600, 0.04, 1.6}}, 0.6);  // cam on the cocking piece
  AddModes(b, 0.075, {{2900, 0.4, 0.005}, {5100, 0.25, 0.004}}, 0.5);
  return Finish(b, 0.7);
}

std::vector<float> BoltDrop() {
  Buffer b = Silence(0.2);
  AddNoise(b, 0.0, 1401, {0.004, 0.025, 0.01}, {{Biquad::BandPass, 2600, 1900, 0.03, 1.4}}, 0.5);
  AddModes(b, 0.032, {{1500, 0.7, 0.014}, {2700, 0.45, 0.01}, {4300, 0.3, 0.007}}, 1.0);  // handle seats in its notch
  AddThump(b, 0.032, 260, 120, 0.008, 0.018, 0.45);
  return Finish(b, 0.8);
}

std::vector<float> ShellIn() {
  Buffer b = Silence(0.3);
  AddNoise(b, 0.0, 1501, {0.01, 0.05, 0.015}, {{Biquad::BandPass, 900, 1400, 0.04, 1.0}}, 0.5);  // plastic hull slides past the lifter
  AddModes(b, 0.07, {{1900, 0.5, 0.01}, {3500, 0.3, 0.006}}, 0.8);  // shell latch clicks behind the rim
  AddThump(b, 0.07, 200, 110, 0.01, 0.02, 0.35);
  return Finish(b, 0.7);
}

std::vector<float> PumpRack() {
  Buffer b = Silence(0.5);
  AddModes(b, 0.0, {{1700, 0.5, 0.008}, {3100, 0.3, 0.006}}, 0.6);  // action unlocks
  // The slide holds until 0.01 + 0.02 + 0.07 = 0.10 s, then the stop and its thump land together
  // at 0.11. A longer hold would blur the stop.
  AddNoise(b, 0.01, 1601, {0.02, 0.07, 0.02}, {{Biquad::BandPass, 1300, 2100, 0.08, 1.3}}, 0.8);  // bars slide back
  AddModes(b, 0.11, {{900, 0.6, 0.02}, {1800, 0.45, 0.015}, {3300, 0.3, 0.01}}, 1.0);  // fore-end stops at the rear
  AddThump(b, 0.11, 180, 80, 0.01, 0.03, 0.6);
  return Finish(b, 0.85);
}

// Make hands channels and the samples to AudioClip side by side, so channels must match the layout
// make() returns: 2 means left and right alternate.
struct Recipe {
  const char* name;
  int channels;
  std::vector<float> (*make)();
  uint64_t fingerprint;  // PcmHash of what make() gives; changes with the recipe (pinned by the tests)
};
// Lookups take the first match, so names must be unique. The size has to match the number of rows:
// a larger one would leave rows with a null name and a null make.
constexpr std::array<Recipe, 20> kRecipes{{
    {"shot", 1, Shot, 0xb75e0d8082d96448ull},
    {"pistol_shot", 1, PistolShot, 0x29c71b687c4788cbull},
    {"silenced_shot", 1, SilencedShot, 0x93115c3e37678f39ull},
    {"bolt_pull", 1, BoltPull, 0x93234d82b278f0afull},
    {"bolt_release", 1, BoltRelease, 0xd75040a2b418d3e9ull},
    {"trigger_click", 1, TriggerClick, 0x583f60e5281f19f8ull},
    {"trigger_release", 1, TriggerRelease, 0x6f84bc314e60b2b2ull},
    {"magazine_out", 1, MagazineOut, 0x78df3ce60045f505ull},
    {"magazine_in", 1, MagazineIn, 0x4de14fa621f05aa7ull},
    {"cartridge_drop", 1, CartridgeDrop, 0xdba5dd6fad00d68cull},
    {"ui_click", 1, UiClick, 0x46517824f876d564ull},
    {"coin", 1, Coin, 0x02b0391d64e0c835ull},
    {"music_loop", 2, MusicLoop, 0xd2d3bc1f3bc21d8eull},
    {"shotgun_shot", 1, ShotgunShot, 0x06ab269d04e2f4cbull},
    {"bolt_lift", 1, BoltLift, 0x563520cd4ef2291bull},
    {"bolt_drop", 1, BoltDrop, 0xc796de7211d254daull},
    {"shell_in", 1, ShellIn, 0xcc867d5a92831be6ull},
    {"pump_rack", 1, PumpRack, 0xf5ee388d6718b74full},
    {"rifle_shot", 1, RifleShot, 0x065a9ab8858fab42ull},
    {"selector_click", 1, SelectorClick, 0x9fd6ec658ea47fadull},
}};

}  // namespace

const std::vector<std::string>& GeneratedSounds::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

// Returns the stored number without building the sound; an unknown name throws.
uint64_t GeneratedSounds::Fingerprint(std::string_view name) {
  for (const auto& r : kRecipes)
    if (name == r.name) return r.fingerprint;
  throw ArgumentException("No generated sound is called \"" + std::string(name) + "\"");
}

// Runs the whole recipe on each call, so the caller gets a new clip of its own and should keep it
// if it's needed often. Names must match exactly, case included.
std::unique_ptr<AudioClip> GeneratedSounds::Make(std::string_view name) {
  for (const auto& r : kRecipes)
    if (name == r.name) return std::make_unique<AudioClip>(r.name, r.channels, kFrequency, r.make());
  throw ArgumentException("No generated sound is called \"" + std::string(name) + "\"");
}

}  // namespace fs
