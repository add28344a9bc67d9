/*
 * Keeps no queue, filter or state: the service's own result for each event goes straight back to
 * the caller.
 */
#include "economy/AnalyticManager.h"

#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"

namespace fs {

AnalyticsResult AnalyticManager::CustomEvent(const std::string& eventName, const AnalyticsData& eventData) {
  return Services::analytics().CustomEvent(eventName, eventData);
}

FS_REGISTER_COMPONENT(AnalyticManager) {}

}  // namespace fs
