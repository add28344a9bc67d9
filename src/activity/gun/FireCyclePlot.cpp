/*
 * Plots the bolt carrier's travel over the last _window seconds as dots, with coloured bars for
 * the events of the firing cycle. Update samples the carrier each frame, even while the panel is
 * closed, so a freshly opened plot already has a history. Draw merges those samples with the
 * positions in the gun's MechanismTrace, sorts them by time and spreads them over a fixed pool of
 * images. The images are made at the first Draw and afterwards only moved, recoloured or hidden.
 */
#include "activity/gun/FireCyclePlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "activity/gun/LevelManagerSim.h"
#include "mechanics/BoltCarrier.h"
#include "mechanics/MechanismTrace.h"
#include "mechanics/gun/Gun.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiBuilder.h"

namespace fs {

namespace {
constexpr int kMarks = 48;
constexpr float kDot = 3;

// Expects an event that Marked accepts: whatever is not named here gets the chamber colour, so a
// new event needs an entry in both functions.
Color MarkColor(const std::string& event) {
  if (event == "trigger") return {0.93f, 0.94f, 0.96f, 1};
  if (event == "fire") return {0.92f, 0.30f, 0.24f, 1};
  if (event == "extract" || event == "eject") return {0.95f, 0.62f, 0.20f, 1};
  if (event == "feed") return {0.35f, 0.62f, 0.95f, 1};
  return {0.36f, 0.80f, 0.42f, 1};  // chamber
}

BoltCarrier* CarrierOf(Gun* gun) { return gun ? gun->sceneObject().GetComponentInChildren<BoltCarrier>() : nullptr; }
}  // namespace

bool FireCyclePlot::Marked(const std::string& event) {
  // The trigger's break is its "activated" step; the other steps are not marked.
  return event == "fire" || event == "extract" || event == "eject" || event == "feed" || event == "chamber" || event == "trigger";
}

bool FireCyclePlot::Open() const {
  const SceneObject* panel = _panel.Get();
  return panel && panel->activeSelf();
}

void FireCyclePlot::Toggle() {
  SceneObject* panel = _panel.Get();
  if (!panel) return;
  panel->SetActive(!panel->activeSelf());
  // Draws at once, so the panel does not open with the images where the last drawing left them.
  if (panel->activeSelf()) Draw();
}

void FireCyclePlot::OnDisable() {
  // Leaving simulate mode closes the plot; it opens empty-handed next time only if asked.
  if (SceneObject* panel = _panel.Get()) panel->SetActive(false);
}

// Fills both pools once, at the first Draw that finds an area; a filled dot pool makes later calls
// return, so changing _dots after that has no effect.
void FireCyclePlot::EnsurePool() {
  RectTransform* area = _area.Get();
  if (!area || !_dotPool.empty()) return;
  auto make = [&](const char* name, Color color) {
    SceneObject& o = UiBuilder::Child(area->sceneObject(), name);
    UiBuilder::Place(o, {0, 0}, {0, 0}, {0, 0}, {kDot, kDot});
    auto& img = o.AddComponent<Image>();
    img.color = color;
    img.raycastTarget = false;
    o.SetActive(false);
    return Ref<Image>(&img);
  };
  // At least two dots, because Draw divides by the pool size minus one when it thins out the
  // points.
  for (int i = 0; i < std::max(2, _dots); ++i) _dotPool.push_back(make("Dot", {0.88f, 0.64f, 0.23f, 1}));
  for (int i = 0; i < kMarks; ++i) _markPool.push_back(make("Mark", {1, 1, 1, 1}));
}

void FireCyclePlot::Update() {
  const double now = Time::time();
  // The floor of 0.1 seconds keeps a zero or negative setting from reaching the division in Draw,
  // which applies the same floor.
  const float window = _window > 0.1f ? _window : 0.1f;
  // Without a gun or carrier no sample is added, but old ones still expire below, so the curve
  // runs out to the left and is not frozen.
  if (BoltCarrier* carrier = CarrierOf(LevelManagerSim::Instance() ? LevelManagerSim::Instance()->gun() : nullptr))
    _samples.push_back({now, std::clamp(carrier->normalized(), 0.0f, 1.0f)});
  while (!_samples.empty() && _samples.front().time < now - window) _samples.pop_front();
  if (Open()) Draw();
}

void FireCyclePlot::Draw() {
  EnsurePool();
  RectTransform* area = _area.Get();
  if (!area) return;
  const Vector2 size = area->rect().size();
  const double now = Time::time();
  const float window = _window > 0.1f ? _window : 0.1f;
  // Maps a time to the width of the area, oldest at the left. With now 10 and a window of 2, time
  // 9 gives (9 - 8) / 2 = 0.5, the middle. The subtraction is done in double, so small steps
  // survive when the clock has grown large.
  auto xOf = [&](double t) { return static_cast<float>((t - (now - window)) / window) * size.x; };
  // Dots: the frame samples and the positions the trace recorded (a fast cycle goes back and home
  // within one frame, so only the trace holds its rear point), spread evenly over the pool.
  Gun* gun = LevelManagerSim::Instance() ? LevelManagerSim::Instance()->gun() : nullptr;
  MechanismTrace* trace = gun ? gun->sceneObject().GetComponent<MechanismTrace>() : nullptr;
  BoltCarrier* carrier = CarrierOf(gun);
  std::vector<Sample> points(_samples.begin(), _samples.end());
  if (trace && carrier) {
    // Newest first, as far back as the window reaches: the trace keeps thousands of older events.
    const auto& events = trace->events();
    // Stopping at the first event before the window relies on the trace being in time order.
    // Positions that are not finite are skipped because clamp would let a NaN through to the
    // layout.
    for (auto it = events.rbegin(); it != events.rend() && it->time >= now - window; ++it)
      if (it->part == carrier->sceneObject().name() && std::isfinite(it->position))
        points.push_back({it->time, std::clamp(it->position, 0.0f, 1.0f)});
  }
  // The trace points were appended after the samples and newest first, while the thinning below
  // picks by index and needs time order.
  std::stable_sort(points.begin(), points.end(), [](const Sample& a, const Sample& b) { return a.time < b.time; });
  const size_t n = points.size();
  for (size_t i = 0; i < _dotPool.size(); ++i) {
    Image* dot = _dotPool[i].Get();
    if (!dot) continue;
    // With few points each gets its own dot and the spare dots are hidden; this also covers n = 0,
    // so n - 1 cannot wrap. Otherwise the indices are spread with both ends kept: 9 points on 5
    // dots give 0, 2, 4, 6, 8.
    const size_t k = n <= _dotPool.size() ? i : (i * (n - 1)) / (_dotPool.size() - 1);
    if (k >= n) {
      dot->sceneObject().SetActive(false);
      continue;
    }
    const Sample& s = points[k];
    dot->sceneObject().SetActive(true);
    // Travel is scaled to the height less one dot: at height 100, travel 0 lands at 1.5 and travel
    // 1 at 98.5, so dots centred there are not cut off at the edges.
    dot->rectTransform().anchoredPosition = {xOf(s.time), s.travel * (size.y - kDot) + kDot / 2};
  }
  // Marks: the trace's events in the window, newest last, each a thin bar in its colour.
  size_t used = 0;
  if (trace) {
    const auto& events = trace->events();
    // Walks from the newest event back, so when the window holds more marked events than the pool
    // has bars, the oldest go without.
    for (auto it = events.rbegin(); it != events.rend() && used < _markPool.size(); ++it) {
      if (it->time < now - window) break;
      if (!Marked(it->event) || (it->event == "trigger" && it->value != "activated")) continue;
      Image* mark = _markPool[used++].Get();
      if (!mark) continue;
      mark->color = MarkColor(it->event);
      mark->sceneObject().SetActive(true);
      RectTransform& r = mark->rectTransform();
      r.sizeDelta = {2, size.y};
      r.anchoredPosition = {xOf(it->time), size.y / 2};
    }
  }
  // Hides the bars this pass did not use, which may still show events from an earlier drawing.
  for (size_t i = used; i < _markPool.size(); ++i)
    if (Image* mark = _markPool[i].Get()) mark->sceneObject().SetActive(false);
}

FS_REGISTER_COMPONENT(FireCyclePlot) {
  type.Field("_panel", &FireCyclePlot::_panel)
      .Field("_area", &FireCyclePlot::_area)
      .Field("_window", &FireCyclePlot::_window)
      .Field("_dots", &FireCyclePlot::_dots);
  type.Operation("Toggle", &FireCyclePlot::Toggle);
}

}  // namespace fs
