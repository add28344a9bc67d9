// Application: the game's short way to the app it runs in — quit, version and identity, opening a
// link — over the application service. It also remembers that the game asked to quit, which
// scenario runs check.
#pragma once

#include <string>

namespace fs {

class Application {
 public:
  // Asks the app to end its loop after the current frame.
  static void Quit();
  static bool quitRequested() { return s_quit; }
  static void ResetQuit() { s_quit = false; }

  static std::string version();
  static std::string productName();
  static std::string identifier();
  // True when the browser took the link; false (logged) when refused or no service is installed.
  static bool OpenURL(const std::string& url);

 private:
  static inline bool s_quit = false;
};

}  // namespace fs
