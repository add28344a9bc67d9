/*
 * Forwards application requests to the platform service and falls back to fixed answers when that
 * service cannot be obtained. App turns the lookup's exception into a null pointer, which each
 * caller tests.
 */
#include "core/Application.h"

#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"

namespace fs {

namespace {
IApplication* App() {
  try {
    return &Services::application();
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("No application service: ") + e.what());
    return nullptr;
  }
}
}  // namespace

void Application::Quit() {
  // Set before the service is looked up, so the request is remembered even without one.
  s_quit = true;
  if (IApplication* a = App()) a->Quit();
}

std::string Application::version() {
  IApplication* a = App();
  return a ? a->version() : BuildVersion();
}
std::string Application::productName() {
  IApplication* a = App();
  return a ? a->productName() : "Fieldstrip";
}
std::string Application::identifier() {
  IApplication* a = App();
  return a ? a->identifier() : "";
}

bool Application::OpenURL(const std::string& url) {
  IApplication* a = App();
  return a && a->OpenURL(url);
}

}  // namespace fs
