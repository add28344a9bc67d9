/*
 * Builds the two fixed paths that shared pictures go to and writes a texture as PNG to a given
 * path, so a new share replaces the picture already there.
 */
#include "sharing/ScreenshotFiles.h"

#include <string_view>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"

namespace fs::ScreenshotFiles {

std::string SharedPicturePath() { return AppFolders::persistentDataPath() + "/screenshot.png"; }

std::string QuickSharePicturePath() {
  return AppFolders::temporaryCachePath() + AppFolders::DirectorySeparator + "shared img.png";
}

void WritePng(const Texture2D& picture, const std::string& path) {
  // The string_view below only borrows these bytes, so png has to outlive the WriteAllBytes call.
  std::vector<uint8_t> png = picture.EncodeToPNG();
  // WriteAllBytes writes beside the target and renames over it.
  Files::WriteAllBytes(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace fs::ScreenshotFiles
