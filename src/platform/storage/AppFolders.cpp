/*
 * Works out where the app keeps its data, cache and preferences: under one chosen profile folder,
 * or in the user's XDG folders. Paths are computed afresh on each call, from a copy of the profile
 * taken under the mutex. Switching between the two modes raises a generation number, so code that
 * holds on to a path can compare numbers to notice that it may be out of date.
 */
#include "platform/storage/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/storage/Files.h"

namespace fs {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_profile;  // absolute, normalised
unsigned g_generation = 0;

// A HOME that is unset or relative is passed over for the user's passwd entry; IOException follows
// only when that has no absolute path either.
std::string Home() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  throw IOException("cannot find the home folder: HOME is not set");
}

// One spelling per folder: the store's file list holds full paths and must match them next run.
std::string Normal(const std::filesystem::path& p) {
  // Purely textual, so links are not resolved: "/a/./b//" becomes "/a/b", while "/" keeps its only
  // slash.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// XDG says a relative value is invalid and must be ignored.
std::string XdgBase(const char* variable, const char* fallbackUnderHome) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') return Normal(v);
  return Normal(Home() + "/" + fallbackUnderHome);
}

std::string Made(std::string folder) {
  Files::CreateFolder(folder);
  return folder;
}

// Returns a copy so that the lock is released before any folder is created.
std::optional<std::string> Profile() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_profile;
}

}  // namespace

std::string AppFolders::persistentDataPath() {
  if (auto p = Profile()) return Made(*p + "/data");
  return Made(XdgBase("XDG_DATA_HOME", ".local/share") + "/" + AppName);
}

std::string AppFolders::temporaryCachePath() {
  if (auto p = Profile()) return Made(*p + "/cache");
  return Made(XdgBase("XDG_CACHE_HOME", ".cache") + "/" + AppName);
}

std::string AppFolders::preferencesFile() {
  if (auto p = Profile()) return Made(*p + "/prefs") + "/preferences.sqlite";
  return Made(XdgBase("XDG_CONFIG_HOME", ".config") + "/" + AppName) + "/preferences.sqlite";
}

// Empty without a profile, and unlike the other paths the folder is not created here.
std::string AppFolders::profilePicturesPath() {
  if (auto p = Profile()) return *p + "/pictures";
  return {};
}

void AppFolders::UseProfile(const std::string& dir) {
  if (dir.empty()) throw IOException("the profile folder is empty");
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(dir, ec);
  if (ec) throw IOException("cannot use profile folder '" + dir + "': " + ec.message());
  std::string norm = Normal(abs);
  // Created before the profile is switched, so an exception here leaves the previous choice and
  // generation in place.
  Files::CreateFolder(norm);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_profile = norm;
  ++g_generation;
}

void AppFolders::UseDesktopFolders() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_profile.reset();
  ++g_generation;
}

bool AppFolders::usingProfile() { return Profile().has_value(); }

unsigned AppFolders::generation() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_generation;
}

}  // namespace fs
