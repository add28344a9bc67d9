// JSON-lines analytics on the desktop.
#include "platform/services/Analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace fs {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder) : _folder(std::move(folder)) {}

AnalyticsResult JsonLinesAnalytics::CustomEvent(const std::string& eventName, const AnalyticsData& eventData) {
  if (eventName.empty()) {
    Debug::LogWarning("Analytics: an event needs a name");
    return AnalyticsResult::InvalidData;
  }
  return Append(eventName, &eventData);
}

AnalyticsResult JsonLinesAnalytics::FirstInteraction() { return Append(kFirstInteraction, nullptr); }

// Both public calls end here. An event becomes one JSON object on one line, added to the end of
// the file, which is opened and closed for each event.
AnalyticsResult JsonLinesAnalytics::Append(const std::string& eventName, const AnalyticsData* data) {
  if (_folder.empty()) {
    Debug::LogWarning("Analytics: no folder set; \"" + eventName + "\" not recorded");
    return AnalyticsResult::AnalyticsDisabled;
  }
  nlohmann::json line;
  line["event"] = eventName;
  // Starting from an empty object makes an event without data record {} where a default json value
  // would record null.
  nlohmann::json entries = nlohmann::json::object();
  if (data) {
    for (const auto& entry : *data) {
      std::visit([&](const auto& v) { entries[entry.first] = v; }, entry.second.value());
    }
  }
  line["data"] = std::move(entries);
  line["ticks"] = DateTime::Now().ticks;
  // Text from the game may be cut mid-character; replace rather than lose the event.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // With an error code this call does not throw. The code is not read, because a folder that could
  // not be made shows up as a failed fopen.
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  // Append mode keeps earlier events and creates the file if needed.
  FILE* f = std::fopen(filePath().c_str(), "ab");
  if (!f) {
    Debug::LogWarning("Analytics: cannot open " + filePath().string());
    return AnalyticsResult::Error;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may fail to reach the disk only at the flush or close, so both count towards
  // the result. Each call stands left of && so that it runs even after a failure; the other way
  // round, a failed write would leave the file open.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    Debug::LogWarning("Analytics: writing " + filePath().string() + " failed");
    return AnalyticsResult::Error;
  }
  return AnalyticsResult::Ok;
}

}  // namespace fs
