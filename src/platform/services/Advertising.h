// Advertising: initialise with the game's id, hand over consent metadata, ask a placement whether it
// is ready and show it with a result. The desktop plays a local "house ad" card built from widgets.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace fs {

class HouseAdCard;

enum class ShowResult { Failed, Skipped, Finished };

// A named record of consent or targeting entries, e.g. "gdpr" with "consent" = "true".
struct MetaData {
  explicit MetaData(std::string category = {}) : category(std::move(category)) {}
  std::string category;
  std::map<std::string, std::string> entries;
  void Set(const std::string& key, const std::string& value) { entries[key] = value; }
};

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // may be empty
};

class IAdvertising {
 public:
  virtual ~IAdvertising() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  virtual void SetMetaData(const MetaData& metaData) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual bool isShowing() const = 0;
  // The callback is called exactly once, on the frame thread (at once when the show cannot start).
  virtual void Show(const std::string& placementId, ShowOptions options) = 0;
};

struct HouseAdSettings {
  float rewardedSeconds = 5.0f;   // "rewardedVideo": no skip button
  float videoSeconds = 5.0f;      // "video"
  float skipAfterSeconds = 3.0f;  // the skip button of "video" appears then
  bool ready = true;              // both placements ready once initialised
  std::optional<ShowResult> outcome;  // when set, shows end at once with it (no card)
};

// Reads "ready" / "not-ready" and "finished" / "skipped" / "failed" words (comma separated) into the
// settings; false on an unknown word, the settings then unchanged.
bool ParseHouseAdSetting(const std::string& text, HouseAdSettings& settings);

// The desktop's advertising: a full-screen card with a countdown, over every canvas, in the
// persistent scene. It runs on unscaled time, so a paused game does not freeze it.
class HouseAdvertising : public IAdvertising {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr const char* kSkippablePlacement = "video";

  explicit HouseAdvertising(HouseAdSettings settings = {});
  ~HouseAdvertising() override;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return _initialized; }
  void SetMetaData(const MetaData& metaData) override;
  bool IsReady(const std::string& placementId) const override;
  bool isShowing() const override;
  void Show(const std::string& placementId, ShowOptions options) override;

  void SetReady(const std::string& placementId, bool ready) { _ready[placementId] = ready; }
  void SetOutcome(std::optional<ShowResult> outcome) { _settings.outcome = outcome; }
  const std::string& gameId() const { return _gameId; }
  // The last metadata handed over under that name (empty entries when none).
  MetaData metaData(const std::string& category) const;
  const HouseAdSettings& settings() const { return _settings; }

 private:
  HouseAdSettings _settings;
  bool _initialized = false;
  std::string _gameId;
  std::map<std::string, MetaData> _metaData;
  std::map<std::string, bool> _ready;
  Ref<HouseAdCard> _card;  // while it is up
};

}  // namespace fs
