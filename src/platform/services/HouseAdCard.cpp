// The house ad card and the desktop advertising service that shows it.
#include "platform/services/HouseAdCard.h"

#include <cmath>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace fs {
namespace {

// Shows a house ad as a full-screen card and reports through a callback how it ended.
// HouseAdvertising::Show refuses a placement that is not ready, answers at once when the settings
// fix an outcome, and otherwise creates a card. The card counts time in Update and ends by running
// out, by Skip or by being destroyed; each of these goes through End, which reports once.
// Initialize must come before Show, or the result is Failed.
RectTransform& Stretch(SceneObject& o, Vector2 min, Vector2 max) {
  auto& r = RectTransform::Ensure(o);
  r.anchorMin = min;
  r.anchorMax = max;
  r.sizeDelta = {0, 0};
  r.anchoredPosition = {0, 0};
  return r;
}

Label& AddLabel(SceneObject& parent, const char* name, std::string text, float size, Vector2 min, Vector2 max) {
  auto& o = SceneObject::Create(name, &parent.transform());
  Stretch(o, min, max);
  auto& l = o.AddComponent<Label>();
  l.text = std::move(text);
  l.fontSize = size;
  l.alignment = TextAnchor::MiddleCenter;
  // Text takes no pointer hits, so the label on the Skip button does not catch the press meant for
  // the button.
  l.raycastTarget = false;
  return l;
}

}  // namespace

HouseAdCard& HouseAdCard::Create(const std::string& placementId, float duration, float skipAfter,
                                 std::function<void(ShowResult)> onEnd) {
  auto& root = SceneObject::Create("House Ad (" + placementId + ")");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 32000;  // over every game canvas

  auto& card = SceneObject::Create("Card", &root.transform());
  Stretch(card, {0, 0}, {1, 1});
  auto& back = card.AddComponent<Image>();
  back.color = {0.08f, 0.09f, 0.11f, 0.97f};  // opaque enough to hide and block the game

  AddLabel(card, "Title", "Fieldstrip", 64, {0.1f, 0.6f}, {0.9f, 0.8f}).bold = true;
  AddLabel(card, "Pitch", "Strip it. Build it. Fire it.\nNew guns and finishes every update.", 30,
           {0.1f, 0.4f}, {0.9f, 0.6f});
  AddLabel(card, "Kind", "House ad", 22, {0.02f, 0.92f}, {0.3f, 0.99f}).alignment = TextAnchor::UpperLeft;
  auto& countdown = AddLabel(card, "Countdown", "", 28, {0.3f, 0.1f}, {0.7f, 0.2f});

  auto& skip = SceneObject::Create("Skip", &card.transform());
  auto& sr = RectTransform::Ensure(skip);
  // Anchors and pivot share the top right corner, so the position below is the button's inset from
  // that corner.
  sr.anchorMin = sr.anchorMax = {1, 1};
  sr.pivot = {1, 1};
  sr.anchoredPosition = {-24, -24};
  sr.sizeDelta = {160, 64};
  auto& skipImage = skip.AddComponent<Image>();
  skipImage.color = {0.85f, 0.85f, 0.85f, 1};
  skipImage.cornerRadius = 12;
  auto& button = skip.AddComponent<Button>();
  AddLabel(skip, "Text", "Skip", 28, {0, 0}, {1, 1}).color = Color::black();
  // Stays hidden until Update finds that skipping is offered.
  skip.SetActive(false);

  auto& ad = root.AddComponent<HouseAdCard>();
  ad.duration = duration;
  ad.skipAfter = skipAfter;
  ad.countdownLabel = &countdown;
  ad.skipButton = &skip;
  ad.onEnd = std::move(onEnd);
  button.onClick.AddPersistentListener<HouseAdCard>(ad, [](HouseAdCard& c) { c.Skip(); });
  // Fills the label before the first Update; it reads duration, skipAfter and countdownLabel, so
  // those are set first.
  ad.ShowCountdown();
  // A scene change during the ad would otherwise destroy the card and report Failed.
  DontDestroyOnLoad(root);
  return ad;
}

// A negative skipAfter means the ad can never be skipped; rewarded ads are created that way.
bool HouseAdCard::skipOffered() const { return skipAfter >= 0 && _elapsed >= skipAfter && !_ended; }

void HouseAdCard::Skip() {
  if (skipOffered()) End(ShowResult::Skipped);
}

void HouseAdCard::Update() {
  if (_ended) return;
  // Unscaled time keeps the ad running while the game's own time is paused or slowed.
  _elapsed += Time::unscaledDeltaTime();
  // Checked before skipping is offered, so an ad whose skip time is not shorter than its duration
  // simply finishes.
  if (_elapsed >= duration) {
    End(ShowResult::Finished);
    return;
  }
  if (auto* s = skipButton.Get(); s && skipOffered() && !s->activeSelf()) s->SetActive(true);
  ShowCountdown();
}

void HouseAdCard::ShowCountdown() {
  if (auto* l = countdownLabel.Get()) {
    // Rounding up shows 5 with 4.2 seconds left and keeps 1 on screen through the last second.
    int left = static_cast<int>(std::ceil(duration - _elapsed));
    l->text = (skipAfter < 0 ? "Reward in " : "Ad ends in ") + std::to_string(left < 0 ? 0 : left);
  }
}

// Covers a card removed from outside, so the caller still gets a result. After a normal end _ended
// is set and nothing more is reported.
void HouseAdCard::OnDestroy() {
  if (!_ended) End(ShowResult::Failed);
}

// The flag is set first, so the OnDestroy that follows from Destroy reports nothing. The callback
// is moved to a local and called last, when isShowing() is already false, so it may show another
// ad.
void HouseAdCard::End(ShowResult result) {
  if (_ended) return;
  _ended = true;
  auto done = std::move(onEnd);
  onEnd = nullptr;
  Destroy(&sceneObject());
  if (done) done(result);
}

// ---- the desktop advertising service ----

bool ParseHouseAdSetting(const std::string& text, HouseAdSettings& settings) {
  // Works on a copy, so an unknown word leaves the caller's settings untouched. Later words win:
  // "failed, play" ends with no fixed outcome.
  HouseAdSettings parsed = settings;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, ',')) {
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (word.empty()) continue;
    if (word == "ready") parsed.ready = true;
    else if (word == "not-ready") parsed.ready = false;
    else if (word == "finished") parsed.outcome = ShowResult::Finished;
    else if (word == "skipped") parsed.outcome = ShowResult::Skipped;
    else if (word == "failed") parsed.outcome = ShowResult::Failed;
    else if (word == "play") parsed.outcome.reset();
    else return false;
  }
  settings = parsed;
  return true;
}

HouseAdvertising::HouseAdvertising(HouseAdSettings settings) : _settings(std::move(settings)) {}

HouseAdvertising::~HouseAdvertising() = default;

void HouseAdvertising::Initialize(const std::string& gameId, bool testMode) {
  _gameId = gameId;
  _initialized = true;
  Debug::Log("Advertising: house ads for game id \"" + gameId + "\"" + (testMode ? " (test mode)" : ""));
}

void HouseAdvertising::SetMetaData(const MetaData& metaData) { _metaData[metaData.category] = metaData; }

MetaData HouseAdvertising::metaData(const std::string& category) const {
  auto it = _metaData.find(category);
  return it == _metaData.end() ? MetaData(category) : it->second;
}

bool HouseAdvertising::IsReady(const std::string& placementId) const {
  if (!_initialized || isShowing()) return false;
  if (placementId != kRewardedPlacement && placementId != kSkippablePlacement) return false;
  auto it = _ready.find(placementId);
  // An entry in _ready for this placement overrides the general setting.
  return it == _ready.end() ? _settings.ready : it->second;
}

bool HouseAdvertising::isShowing() const {
  auto* card = _card.Get();
  // A card that has ended no longer counts, even if its object still exists.
  return card && !card->ended();
}

void HouseAdvertising::Show(const std::string& placementId, ShowOptions options) {
  // Wraps the callback so that every path below can report, whether or not the caller gave one.
  auto report = [cb = std::move(options.resultCallback)](ShowResult r) {
    if (cb) cb(r);
  };
  if (!IsReady(placementId)) {
    Debug::LogWarning("Advertising: placement \"" + placementId + "\" is not ready");
    report(ShowResult::Failed);
    return;
  }
  // With a fixed outcome no card appears, and the callback runs before Show returns.
  if (_settings.outcome) {
    report(*_settings.outcome);
    return;
  }
  bool rewarded = placementId == kRewardedPlacement;
  auto& card = HouseAdCard::Create(placementId, rewarded ? _settings.rewardedSeconds : _settings.videoSeconds,
                                   rewarded ? -1.0f : _settings.skipAfterSeconds, std::move(report));
  _card = &card;
}

}  // namespace fs
