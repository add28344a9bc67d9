// AnalyticManager: forwards the game's custom events to the analytics service.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "platform/services/Analytics.h"

namespace fs {

class AnalyticManager : public Singleton<AnalyticManager> {
  FS_COMPONENT(AnalyticManager)

 public:
  static AnalyticsResult CustomEvent(const std::string& eventName, const AnalyticsData& eventData);
};

}  // namespace fs
