// Analytics: custom events (a name and a map of entries) and the standard first-interaction
// event. The desktop appends each event as one JSON line to a file in the folder it is given.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace fs {

// One entry value: text, a whole number, a real number or a flag.
class AnalyticsValue {
 public:
  AnalyticsValue(const char* s) : _v(std::string(s ? s : "")) {}  // NOLINT: literals read as text
  AnalyticsValue(std::string s) : _v(std::move(s)) {}              // NOLINT
  AnalyticsValue(int i) : _v(static_cast<int64_t>(i)) {}           // NOLINT
  AnalyticsValue(int64_t i) : _v(i) {}                             // NOLINT
  AnalyticsValue(double d) : _v(d) {}                              // NOLINT
  AnalyticsValue(float f) : _v(static_cast<double>(f)) {}          // NOLINT
  AnalyticsValue(bool b) : _v(b) {}                                // NOLINT
  const std::variant<std::string, int64_t, double, bool>& value() const { return _v; }
  friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

 private:
  std::variant<std::string, int64_t, double, bool> _v;
};

using AnalyticsData = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult { Ok, InvalidData, AnalyticsDisabled, Error };

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual AnalyticsResult CustomEvent(const std::string& eventName, const AnalyticsData& eventData) = 0;
  virtual AnalyticsResult FirstInteraction() = 0;
};

// Lines look like {"event":"OnGameOver","data":{...},"ticks":...}; the first-interaction event is
// named "first_interaction" with no data. Each line is written and flushed before the call returns.
class JsonLinesAnalytics : public IAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kFirstInteraction = "first_interaction";

  explicit JsonLinesAnalytics(std::filesystem::path folder = {});
  void SetFolder(std::filesystem::path folder) { _folder = std::move(folder); }
  std::filesystem::path filePath() const { return _folder / kFileName; }

  AnalyticsResult CustomEvent(const std::string& eventName, const AnalyticsData& eventData) override;
  AnalyticsResult FirstInteraction() override;

 private:
  AnalyticsResult Append(const std::string& eventName, const AnalyticsData* data);
  std::filesystem::path _folder;
};

}  // namespace fs
