// The platform's debug log: a few diagnostic lines, never a file. Tests can capture and count lines.
#pragma once

#include <functional>
#include <string>

namespace fs {

class Debug {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Log(const std::string& message);         // informational line
  static void LogWarning(const std::string& message);  // something looks wrong, play goes on
  static void LogError(const std::string& message);    // a fault; counted for tests
  static int ErrorCount();                              // errors logged since start or last reset
  static void ResetErrorCount();
  static void SetSink(Sink sink);  // replaces stderr output (empty sink restores it)
  static void SetQuiet(bool quiet);  // drop Info lines (headless runs)
};

}  // namespace fs
