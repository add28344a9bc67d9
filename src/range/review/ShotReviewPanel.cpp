/*
 * Shows the finished shooting beside the main card: a drawing of the target with a dot for each
 * kept hit, and a column of figures. The first Show builds the objects, and every Show then fills
 * them from LevelManager, so building must come before filling. BuildPlot works out one scale and
 * origin from the target template's zones; Fill uses the same pair to place the dots, which keeps
 * dots and zones aligned. Labels are found again by the row names given when they were built.
 */
#include "range/review/ShotReviewPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "range/game/LevelManager.h"
#include "range/targets/Part.h"
#include "ui/UiBuilder.h"

namespace fs::GamePlay {
namespace {

constexpr float kShift = 300;  // each card moves this far from the middle while both show
constexpr Vector2 kPlotSize{230, 430};
constexpr float kPlotMargin = 18;
constexpr float kMark = 11;

constexpr Color kCaption{0.66f, 0.69f, 0.75f, 1};
constexpr Color kValue{0.93f, 0.94f, 0.96f, 1};
constexpr Color kPlotBack{0.07f, 0.08f, 0.11f, 1};
constexpr Color kCardboard{0.80f, 0.68f, 0.50f, 1};
constexpr Color kZoneCardboard{0.70f, 0.58f, 0.41f, 1};

// Legend and hit dots both take their colour from here, so the two cannot drift apart.
Color ZoneColor(PartType zone) {
  switch (zone) {
    case PartType::Head: return {0.90f, 0.22f, 0.20f, 1};
    case PartType::Center: return {0.16f, 0.70f, 0.32f, 1};
    default: return {0.18f, 0.45f, 0.92f, 1};
  }
}

std::string Percent(std::optional<float> share) {
  if (!share) return "-";
  // Rounds to the nearest whole percent: 2 hits in 3 shots give 67%.
  return std::to_string(static_cast<int>(std::lround(*share * 100))) + "%";
}

std::string Seconds(std::optional<float> seconds) {
  if (!seconds) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(*seconds));
  return text;
}

struct ZoneBox {
  PartType zone;
  Vector2 center, size;  // metres in the card's frame
};

// The boxes of the template's hit zones in the frame of the card that carries them.
std::vector<ZoneBox> ZoneBoxesOf(const SceneObject& root) {
  std::vector<ZoneBox> boxes;
  // A lambda cannot call itself by name, so it is passed to itself as the first argument to walk
  // the children.
  auto visit = [&](auto& self, const SceneObject& o) -> void {
    const Part* part = o.GetComponent<Part>();
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    if (part && box) {
      // Adding the local position moves the box from the part's own frame to its parent's, the
      // frame HitMarkOf uses for hits. Rotation and scale are not applied, so this relies on parts
      // that have neither.
      Vector3 c = o.transform().localPosition() + box->center;
      boxes.push_back({part->PartType(), {c.x, c.y}, {box->size.x, box->size.y}});
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, root);
  // The rest of the card underneath, the scoring zones over it.
  std::stable_sort(boxes.begin(), boxes.end(), [](const ZoneBox& a, const ZoneBox& b) {
    // True sorts before false, so Other comes first. The sort is stable, so boxes of the same
    // group keep the order in which they were visited.
    return (a.zone == PartType::Other) > (b.zone == PartType::Other);
  });
  return boxes;
}

}  // namespace

void ShotReviewPanel::Toggle() {
  if (Showing())
    Hide();
  else
    Show();
}

void ShotReviewPanel::Show() {
  sceneObject().SetActive(true);
  EnsureBuilt();
  Fill();
  // The two cards move apart by the same amount, the main one to -300 and this one to +300.
  if (SceneObject* card = _mainCard.Get()) RectTransform::Ensure(*card).anchoredPosition = {-kShift, 0};
  RectTransform::Ensure(sceneObject()).anchoredPosition = {kShift, 0};
  if (_toggleTxt) _toggleTxt->SetText("Hide review");
}

void ShotReviewPanel::Hide() {
  // The built objects are kept, so the next Show only refills them.
  sceneObject().SetActive(false);
  if (SceneObject* card = _mainCard.Get()) RectTransform::Ensure(*card).anchoredPosition = {0, 0};
  if (_toggleTxt) _toggleTxt->SetText("Shot review");
}

void ShotReviewPanel::EnsureBuilt() {
  if (_built) return;
  _built = true;
  SceneObject& card = sceneObject();
  SceneObject& title = UiBuilder::Child(card, "Title");
  UiBuilder::Place(title, {0.5f, 1}, {0.5f, 1}, {0, -50}, {500, 50});
  UiBuilder::AddLabel(title, 36, {0.88f, 0.64f, 0.23f, 1}, "SHOT REVIEW").bold = true;
  BuildPlot(card);
  BuildFigures(card);
}

void ShotReviewPanel::BuildPlot(SceneObject& card) {
  SceneObject& plot = UiBuilder::Child(card, "Plot");
  // Half the plot size is added because the position is that of the centre: x is 30 + 115 = 145
  // and y is -92 - 215 = -307.
  UiBuilder::Place(plot, {0, 1}, {0, 1}, {30 + kPlotSize.x / 2, -92 - kPlotSize.y / 2}, kPlotSize);
  auto& back = plot.AddComponent<Image>();
  back.color = kPlotBack;
  back.type = Image::Type::Sliced;
  back.cornerRadius = 14;
  back.raycastTarget = false;
  _plot = &plot;

  // Without current resources there is no template to ask for. The plot is then left without
  // zones, but the panel still works.
  const SceneObject* target = Resources::HasCurrent() ? Resources::Current().Template(_targetTemplate) : nullptr;
  std::vector<ZoneBox> boxes = target ? ZoneBoxesOf(*target) : std::vector<ZoneBox>{};
  if (boxes.empty()) Debug::LogWarning("Shot review: the target '" + _targetTemplate + "' has no zones to draw");
  // Fit the zones' extent in the plot, keeping the card's proportions.
  Vector2 lo{0, 0}, hi{0, 0};
  for (size_t i = 0; i < boxes.size(); ++i) {
    Vector2 a = boxes[i].center - boxes[i].size * 0.5f, b = boxes[i].center + boxes[i].size * 0.5f;
    // The first box sets the bounds outright. Starting from 0,0 instead would stretch the extent
    // to the card's origin even where no zone reaches it.
    lo = i == 0 ? a : Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = i == 0 ? b : Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  Vector2 extent = hi - lo;
  // The margin comes off both sides, which leaves 230 - 36 = 194 by 430 - 36 = 394.
  Vector2 room = kPlotSize - Vector2{2 * kPlotMargin, 2 * kPlotMargin};
  // The smaller ratio fits both directions. For zones 0.5 m wide and 2 m high the ratios are 388
  // and 197, so 197 pixels stand for one metre. A flat or empty extent falls back to 1, which
  // avoids dividing by zero.
  _plotScale = extent.x > 0 && extent.y > 0 ? std::min(room.x / extent.x, room.y / extent.y) : 1;
  // Plot pixels from its bottom-left corner: the zones' extent centred.
  Vector2 middle = (lo + hi) * 0.5f;
  // Solves origin + middle * scale = plot centre, so a card point p lands at _plotOrigin + p *
  // _plotScale. With 197 pixels per metre and the middle at y = 1, the origin is at 215 - 197 =
  // 18.
  _plotOrigin = kPlotSize * 0.5f - middle * _plotScale;

  for (const ZoneBox& box : boxes) {
    SceneObject& o = UiBuilder::Child(plot, box.zone == PartType::Head ? "Head" : box.zone == PartType::Center ? "Center" : "Body");
    UiBuilder::Place(o, {0, 0}, {0, 0}, _plotOrigin + box.center * _plotScale, box.size * _plotScale);
    auto& img = o.AddComponent<Image>();
    img.color = box.zone == PartType::Other ? kCardboard : kZoneCardboard;
    img.type = Image::Type::Sliced;
    // The centre zone stays almost square; the others are rounded by 22% of their shorter drawn
    // side.
    img.cornerRadius = box.zone == PartType::Center ? 2 : std::min(box.size.x, box.size.y) * _plotScale * 0.22f;
    img.raycastTarget = false;
  }
  SceneObject& marks = UiBuilder::Child(plot, "Marks");
  // Stretched over the whole plot, so dots placed in it use the same bottom-left pixel coordinates
  // as the zones. It is added after the zones to lie over them.
  UiBuilder::Place(marks, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  _marks = &marks;

  // The legend under the plot.
  SceneObject& legend = UiBuilder::Child(card, "Legend");
  UiBuilder::Place(legend, {0, 1}, {0, 1}, {30 + kPlotSize.x / 2, -92 - kPlotSize.y - 26}, {kPlotSize.x, 28});
  const struct {
    PartType zone;
    const char* name;
    float width;  // of the key and its text
  } keys[] = {{PartType::Head, "Head", 70}, {PartType::Center, "Centre", 84}, {PartType::Other, "Other", 70}};
  // Each key starts where the last one's width ends: at 6, 76 and 160. The last ends at 230, the
  // plot's full width, so a wider key or a fourth one would need more room.
  float x = 6;
  for (auto [zone, name, width] : keys) {
    SceneObject& dot = UiBuilder::Child(legend, name);
    UiBuilder::Place(dot, {0, 0.5f}, {0, 0.5f}, {x + kMark / 2, 0}, {kMark, kMark});
    auto& img = dot.AddComponent<Image>();
    img.color = ZoneColor(zone);
    img.type = Image::Type::Sliced;
    img.cornerRadius = kMark / 2;
    img.raycastTarget = false;
    SceneObject& text = UiBuilder::Child(legend, (std::string(name) + "Text").c_str());
    UiBuilder::Place(text, {0, 0.5f}, {0, 0.5f}, {x + kMark + 6 + 30, 0}, {60, 28});
    UiBuilder::AddLabel(text, 18, kCaption, name).alignment = TextAnchor::MiddleLeft;
    x += width;
  }
}

void ShotReviewPanel::BuildFigures(SceneObject& card) {
  SceneObject& figures = UiBuilder::Child(card, "Figures");
  UiBuilder::Place(figures, {1, 1}, {1, 1}, {-30 - 125, -92 - 240}, {250, 480});
  // The row name is also the key under which Fill finds the value label, so the two must be
  // changed together. A heading spans the full width and gets no value label.
  auto row = [&](const char* name, const char* caption, float y, bool heading = false) {
    SceneObject& r = UiBuilder::Child(figures, name);
    // y is the distance from the top of the column to the top of the row, and 18 is half the row
    // height. Shots at 38 is centred on -56 and reaches down to 74, where Hits begins.
    UiBuilder::Place(r, {0, 1}, {1, 1}, {0, -y - 18}, {0, 36});
    SceneObject& c = UiBuilder::Child(r, "Caption");
    UiBuilder::Place(c, {0, 0}, {heading ? 1.0f : 0.62f, 1}, {0, 0}, {0, 0});
    Label& captionLabel = UiBuilder::AddLabel(c, heading ? 22 : 21, heading ? Color{0.88f, 0.64f, 0.23f, 1} : kCaption, caption);
    captionLabel.alignment = TextAnchor::MiddleLeft;
    captionLabel.bold = heading;
    if (heading) return;
    SceneObject& v = UiBuilder::Child(r, "Value");
    UiBuilder::Place(v, {0.62f, 0}, {1, 1}, {0, 0}, {0, 0});
    // The dash stands until Fill writes a figure, and stays if there is no LevelManager.
    Label& value = UiBuilder::AddLabel(v, 24, kValue, "-");
    value.alignment = TextAnchor::MiddleRight;
    value.bold = true;
    _values.emplace_back(name, &value);
  };
  row("StageHeading", "This stage", 0, true);
  row("Shots", "Shots fired", 38);
  row("Hits", "Hits", 74);
  row("Misses", "Misses", 110);
  row("Accuracy", "Accuracy", 146);
  row("HeadShare", "Head hits", 182);
  row("FirstHit", "First hit", 218);
  row("GunHeading", "This gun, all runs", 276, true);
  row("Best", "Best here", 314);
  row("Rounds", "Rounds fired", 350);
  SceneObject& note = UiBuilder::Child(figures, "Note");
  UiBuilder::Place(note, {0, 1}, {1, 1}, {0, -410}, {0, 56});
  Label& noteLabel = UiBuilder::AddLabel(note, 18, kCaption);
  noteLabel.alignment = TextAnchor::UpperLeft;
  // Registered by hand because the note is not made by row, yet Fill sets it in the same way.
  _values.emplace_back("Note", &noteLabel);
}

Label* ShotReviewPanel::Value(const char* row) const {
  for (const auto& [name, label] : _values)
    if (name == row) return label.Get();
  return nullptr;
}

void ShotReviewPanel::Fill() {
  LevelManager* conductor = LevelManager::Instance.Get();
  // Leaves the labels and dots as they were.
  if (!conductor) return;
  const ShotReview& review = conductor->Review();
  auto set = [&](const char* row, const std::string& text) {
    if (Label* label = Value(row)) label->SetText(text);
  };
  set("Shots", std::to_string(review.Shots()));
  set("Hits", std::to_string(review.Hits()));
  set("Misses", std::to_string(review.Misses()));
  set("Accuracy", Percent(review.Accuracy()));
  set("HeadShare", std::to_string(review.HitsIn(PartType::Head)) + " (" + Percent(review.HeadShare()) + ")");
  set("FirstHit", Seconds(review.FirstHitSeconds()));
  const GunRangeStats& stats = conductor->GunStats();
  // Once the game is over these statistics include it, so the best shown here may be the score
  // just made.
  std::optional<int> best = stats.BestScore(conductor->GetLevel().LevelNo());
  set("Best", best ? std::to_string(*best) : "-");
  set("Rounds", std::to_string(stats.Rounds()));
  std::string note;
  std::optional<int> before = conductor->PreviousBest();
  // Compared with the best from before this game, since the updated one would already equal a new
  // record. With 45 before, a score of 45 gets no note and 46 does; on a first play any score
  // above 0 counts.
  if (conductor->CurrentState() == RangeGame::State::Over && (!before || conductor->Score() > *before) && conductor->Score() > 0)
    note = "<color=#7CE07CFF>A new best on this stage!</color>";
  // With 130 hits the note reads "The first 100 of 130 hits are drawn", on a second line if there
  // is a new best.
  if (review.UnplottedHits() > 0) {
    if (!note.empty()) note += "\n";
    note += "The first " + std::to_string(review.Marks().size()) + " of " + std::to_string(review.Hits()) + " hits are drawn";
  }
  set("Note", note);

  SceneObject* marks = _marks.Get();
  // The old dots below must be destroyed at once: the loop waits for childCount to fall, and with
  // a delayed destroy it would never end.
  if (!marks) return;
  while (marks->childCount() > 0) DestroyImmediate(marks->children().back().get());
  const std::vector<HitMark>& hits = review.Marks();
  for (size_t i = 0; i < hits.size(); ++i) {
    SceneObject& mark = UiBuilder::Child(*marks, std::to_string(i).c_str());
    Vector2 at = _plotOrigin + hits[i].onCard * _plotScale;
    // Keeps the dot's centre within the plot, so a hit outside the drawn zones shows at the edge
    // at worst.
    at = {std::clamp(at.x, 0.0f, kPlotSize.x), std::clamp(at.y, 0.0f, kPlotSize.y)};
    UiBuilder::Place(mark, {0, 0}, {0, 0}, at, {kMark, kMark});
    auto& img = mark.AddComponent<Image>();
    img.color = ZoneColor(hits[i].zone);
    img.type = Image::Type::Sliced;
    img.cornerRadius = kMark / 2;
    img.raycastTarget = false;
  }
}

FS_REGISTER_COMPONENT(ShotReviewPanel) {
  // _mainCard and _toggleTxt may be left unset; Show and Hide then skip them.
  type.Field("_mainCard", &ShotReviewPanel::_mainCard)
      .Field("_toggleTxt", &ShotReviewPanel::_toggleTxt)
      .Field("_targetTemplate", &ShotReviewPanel::_targetTemplate);
  type.Operation("Toggle", &ShotReviewPanel::Toggle);
}

}  // namespace fs::GamePlay
