// Application: what the game asks of the app around it — to quit, its version and identity, and
// opening a link in the system browser (through an opener the platform installs; without one the
// link is reported as not openable, never pretended opened).
#pragma once

#include <functional>
#include <string>

namespace fs {

class Application {
 public:
  // Asks the frame loop to end after the current frame.
  static void Quit() { s_quit = true; }
  static bool quitRequested() { return s_quit; }
  static void ResetQuit() { s_quit = false; }

  static const std::string& version() { return s_version; }
  static void SetVersion(std::string version) { s_version = std::move(version); }
  static const char* productName() { return "Fieldstrip"; }
  static const char* identifier() { return "com.fieldstrip.game"; }

  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener) { s_opener = std::move(opener); }
  // True when the opener took the link; false (with a warning) when there is none or it refused.
  static bool OpenURL(const std::string& url);

 private:
  static inline bool s_quit = false;
  static inline std::string s_version = "0.0.0";
  static inline UrlOpener s_opener;
};

}  // namespace fs
