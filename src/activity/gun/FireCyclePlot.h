// FireCyclePlot: the simulate mode's fire-cycle timeline. While open it plots the bolt's travel
// (0 closed ... 1 fully back) over the last seconds of game time, with a mark for each trigger break,
// shot, extraction, ejection, feed and chambering from the gun's mechanism trace, so a player sees
// why automatic fire runs at its rate and what slow motion stretches.
#pragma once

#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace fs {

class Image;
class RectTransform;

class FireCyclePlot : public Component {
  FS_COMPONENT(FireCyclePlot)

 public:
  // Configured.
  Ref<SceneObject> _panel;  // shown and hidden by Toggle
  Ref<RectTransform> _area;  // the plot's rectangle; its dots and marks are made inside it
  float _window = 3;        // seconds of game time across the plot
  int _dots = 120;

  FireCyclePlot() = default;
  FireCyclePlot(const FireCyclePlot& o) : Component(o), _panel(o._panel), _area(o._area), _window(o._window), _dots(o._dots) {}

  void Toggle();
  bool Open() const;

  struct Sample {
    double time;
    float travel;
  };
  const std::deque<Sample>& samples() const { return _samples; }
  // The trace events the plot marks, and their colours.
  static bool Marked(const std::string& event);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void EnsurePool();
  void Draw();

  std::deque<Sample> _samples;
  std::vector<Ref<Image>> _dotPool, _markPool;
};

}  // namespace fs
