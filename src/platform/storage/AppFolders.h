// Where the game keeps its files: the app data folder, the temporary cache folder and the
// preference store's file. On the desktop they follow the XDG base directories; a profile folder
// (`--profile DIR`) puts all three under one folder.
//
// The preference store never lives inside the app data folder: deleting every file of that folder
// (the key-value store's DeleteAll) must leave the preferences alone.
#pragma once

#include <string>

namespace fs {

class AppFolders {
 public:
  static constexpr char DirectorySeparator = '/';

  // Absolute paths without a trailing separator; the folders are created on first use.
  static std::string persistentDataPath();   // app data folder
  static std::string temporaryCachePath();   // cache folder; its files may vanish between runs
  static std::string preferencesFile();      // the SQLite file of the preference store
  // With a profile, DIR/pictures (shared files and gallery pictures, made when first written);
  // empty without one, where the desktop's own Pictures folder is used.
  static std::string profilePicturesPath();

  // Data in DIR/data, cache in DIR/cache, preferences in DIR/prefs/preferences.sqlite. Relative
  // folders are taken from the working directory. Throws IOException when DIR cannot be made.
  static void UseProfile(const std::string& dir);
  // Back to the XDG folders.
  static void UseDesktopFolders();
  static bool usingProfile();
  // Changes whenever the folders are switched, so holders of open files know to reopen.
  static unsigned generation();

  static constexpr const char* AppName = "fieldstrip";
};

}  // namespace fs
