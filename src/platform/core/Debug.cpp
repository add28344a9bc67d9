/*
 * All log calls pass through Emit, which counts errors and then hands the line to the installed
 * sink or, when there is none, to stderr. The sink, the error count and the quiet flag are shared
 * by the whole process.
 */
#include "platform/core/Debug.h"

#include <cstdio>

namespace fs {
namespace {
Debug::Sink g_sink;
int g_errors = 0;
bool g_quiet = false;

void Emit(Debug::Level level, const std::string& message) {
  if (level == Debug::Level::Error) ++g_errors;
  // This return precedes the quiet check, so a sink still receives Info lines in quiet mode.
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  if (level == Debug::Level::Info && g_quiet) return;
  const char* prefix = level == Debug::Level::Error ? "error: " : level == Debug::Level::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
}  // namespace

void Debug::Log(const std::string& message) { Emit(Level::Info, message); }
void Debug::LogWarning(const std::string& message) { Emit(Level::Warning, message); }
void Debug::LogError(const std::string& message) { Emit(Level::Error, message); }
int Debug::ErrorCount() { return g_errors; }
void Debug::ResetErrorCount() { g_errors = 0; }
void Debug::SetSink(Sink sink) { g_sink = std::move(sink); }
void Debug::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace fs
