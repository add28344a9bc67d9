// Desktop application facts: identity from settings, version from the build, reachability from the
// interface table, URLs through the system opener without a shell.
#include "platform/services/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"
#include "platform/core/Screen.h"
#include "platform/services/Process.h"
#include "platform/services/ServicesVersion.h"

namespace fs {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The URL as it may appear in a log line: control characters shown as '?', long ones cut.
std::string Printable(const std::string& url) {
  std::string out = url.substr(0, 200);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return url.size() > 200 ? out + "..." : out;
}

}  // namespace

const char* BuildVersion() { return FS_SERVICES_BUILD_VERSION; }

std::string BrowserUrlFor(const std::string& url) {
  if (url.empty() || url.size() > 4096) return {};
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return {};  // spaces and control characters never belong in a link
  }
  size_t colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = Lower(url.substr(0, colon));
  std::string rest = url.substr(colon + 1);
  if (!StartsWith(rest, "//")) return {};
  std::string afterSlashes = rest.substr(2);
  if (scheme == "http" || scheme == "https") {
    if (afterSlashes.empty() || afterSlashes[0] == '/' || afterSlashes[0] == '?' || afterSlashes[0] == '#') return {};
    return url;
  }
  if (scheme == "market") {
    // The store's own app is not here; its web pages show the same listing.
    if (StartsWith(afterSlashes, "details?") && afterSlashes.size() > 8) {
      return "https://play.google.com/store/apps/" + afterSlashes;
    }
    if (StartsWith(afterSlashes, "search?") && afterSlashes.size() > 7) {
      return "https://play.google.com/store/" + afterSlashes;
    }
    return {};
  }
  return {};
}

NetworkReachability MachineReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) up = true;
  }
  freeifaddrs(list);
  // A desktop's link is wired or wireless, never a phone carrier's.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

DesktopApplication::DesktopApplication(DesktopApplicationSettings settings) : _s(std::move(settings)) {
  if (_s.version.empty()) _s.version = BuildVersion();
  if (!_s.launch) _s.launch = SpawnDetached;
}

PlatformKind DesktopApplication::platform() const { return _s.editorLike ? PlatformKind::Editor : PlatformKind::Desktop; }
int DesktopApplication::screenWidth() const { return Screen::width(); }
int DesktopApplication::screenHeight() const { return Screen::height(); }
Resolution DesktopApplication::currentResolution() const { return {Screen::width(), Screen::height(), 60}; }

bool DesktopApplication::OpenURL(const std::string& url) {
  std::string target = BrowserUrlFor(url);
  if (target.empty()) {
    Debug::LogWarning("OpenURL refused \"" + Printable(url) + "\": only http, https and market links are opened");
    return false;
  }
  if (target != url) Debug::Log("OpenURL: " + url + " opens the store page " + target);
  return _s.launch({_s.browserProgram, target});
}

void DesktopApplication::Quit() {
  if (_s.quit) {
    _s.quit();
  } else {
    Debug::Log("Quit requested; no application loop to end");
  }
}

}  // namespace fs
