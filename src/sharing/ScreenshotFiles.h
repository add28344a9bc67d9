// Where screenshots are written before they are handed to the share service, and how: as PNG,
// through a temporary file renamed into place, so a failed write never leaves half a picture.
#pragma once

#include <string>

namespace fs {

class Texture2D;

namespace ScreenshotFiles {

inline constexpr const char* PNG_MIME_TYPE = "image/png";

// The publish panel's picture: the app data folder + "/screenshot.png", replaced on every share.
std::string SharedPicturePath();
// The quick share's picture: "shared img.png" in the cache folder.
std::string QuickSharePicturePath();
// Throws IOException when the file cannot be written.
void WritePng(const Texture2D& picture, const std::string& path);

}  // namespace ScreenshotFiles
}  // namespace fs
