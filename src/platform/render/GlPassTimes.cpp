/*
 * Books wall-clock time to named passes. Each mark closes the interval since the one before it;
 * intervals gather in thisFrame, and the next FrameStart moves them into the totals. The report
 * comes from the static Book's destructor at exit, so the frame still open then is left out.
 */
#include "platform/render/GlPassTimes.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace fs::gl {
namespace {

using Clock = std::chrono::steady_clock;

// The first frames upload meshes and textures and bake the environment: they are not counted.
constexpr int kWarmUpFrames = 10;

using Passes = std::vector<std::pair<std::string, double>>;  // in the order first seen

void AddTo(Passes& passes, std::string_view pass, double ms) {
  for (auto& [name, total] : passes)
    if (name == pass) {
      total += ms;
      return;
    }
  passes.emplace_back(std::string(pass), ms);
}

struct Book {
  Passes passes, thisFrame;  // a frame is counted once it is whole
  Clock::time_point last;
  int frames = 0, warmUp = 0;
  bool started = false;

  void Add(std::string_view pass) {
    glFinish();
    Clock::time_point now = Clock::now();
    AddTo(thisFrame, pass, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }

  void EndFrame() {
    // The first FrameStart only starts the clock, so calls 2 to 11 end the ten warm-up frames and
    // call 12 ends the first counted one.
    if (warmUp < kWarmUpFrames) {
      ++warmUp;
    } else {
      for (auto& [name, ms] : thisFrame) AddTo(passes, name, ms);
      ++frames;
    }
    thisFrame.clear();
  }

  ~Book() {
    if (frames == 0) return;
    std::fprintf(stderr, "pass times over %d frames (ms per frame, each pass finished before the next):\n", frames);
    double sum = 0;
    for (auto& [name, total] : passes) {
      // Divided by all counted frames: a pass that took 4 ms in half of them shows as 2.00.
      std::fprintf(stderr, "  %-44s %7.2f\n", name.c_str(), total / frames);
      sum += total / frames;
    }
    std::fprintf(stderr, "  %-44s %7.2f\n", "whole frame", sum);
  }
};

Book& TheBook() {
  static Book book;
  return book;
}

}  // namespace

bool PassTimes::on() {
  // Looked up once per process; the variable's value is not examined.
  static const bool enabled = std::getenv("FIELDSTRIP_PASS_TIMES") != nullptr;
  return enabled;
}

void PassTimes::FrameStart() {
  if (!on()) return;
  Book& book = TheBook();
  if (book.started) {
    book.Add("outside drawing (the game's step, present)");
    book.EndFrame();
  } else {
    glFinish();
    book.last = Clock::now();
    book.started = true;
  }
}

void PassTimes::Mark(std::string_view pass) {
  // Marks before the first FrameStart are dropped, as there is no earlier time to measure from.
  if (on() && TheBook().started) TheBook().Add(pass);
}

void PassTimes::Mark(std::string_view pass, size_t viewIndex) {
  if (on() && TheBook().started) TheBook().Add("view " + std::to_string(viewIndex) + ": " + std::string(pass));
}

}  // namespace fs::gl
