#include "core/Application.h"

#include "platform/core/Debug.h"

namespace fs {

bool Application::OpenURL(const std::string& url) {
  if (s_opener && s_opener(url)) return true;
  Debug::LogWarning("No link opener on this platform: " + url);
  return false;
}

}  // namespace fs
