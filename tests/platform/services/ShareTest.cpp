/*
 * Covers saving and sharing pictures on the desktop, where both end as files in a pictures folder,
 * and the vibrator that just records its calls. The share tests work in a temporary folder and
 * judge by the returned URI or outcome and by what is on disk. They also pin down how names are
 * made: titles are reduced to a plain file stem, and a taken name gets a number.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/render/Texture.h"
#include "platform/services/Share.h"

namespace fs {
namespace {

// Reads the file as raw bytes; one that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts every entry, subfolders too, and throws if the folder does not exist.
size_t FileCount(const std::filesystem::path& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

class ShareTest : public ::testing::Test {
 protected:
  // Declaration order matters: pictures is built from dir, and share from pictures.
  testing::TempFolder dir;
  std::filesystem::path pictures = dir.path / "Pictures" / "Fieldstrip";
  DesktopShare share{pictures};
};

TEST_F(ShareTest, GallerySaveWritesThePictureAsPngAndNeverOverwrites) {
  // Unequal sides and two coloured opposite corners would show up swapped dimensions or a flipped
  // image.
  Texture2D picture(4, 3);
  picture.SetPixel(0, 0, Color::red());
  picture.SetPixel(3, 2, Color::blue());
  std::string first = share.SaveImageToGallery(picture, "Screenshot", "Solider Screenshot");
  std::string second = share.SaveImageToGallery(picture, "Screenshot", "Solider Screenshot");
  EXPECT_EQ(first, "file://" + (pictures / "Screenshot.png").string());
  EXPECT_EQ(second, "file://" + (pictures / "Screenshot (2).png").string());

  auto decoded = Texture2D::DecodePNG(ReadBytes(pictures / "Screenshot.png"));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 4);
  EXPECT_EQ(decoded->GetPixel(0, 0), Color::red());
  EXPECT_EQ(decoded->GetPixel(3, 2), Color::blue());
  EXPECT_EQ(FileCount(pictures), 2u);  // no temporary left behind
}

TEST_F(ShareTest, TitlesCannotLeaveThePicturesFolder) {
  Texture2D picture(2, 2);
  for (const char* title : {"../../escape", "/etc/cron.d/x", "..", "", "a\nb"}) {
    std::string uri = share.SaveImageToGallery(picture, title, "");
    std::filesystem::path saved = uri.substr(7);
    EXPECT_EQ(saved.parent_path(), pictures) << title;
    EXPECT_TRUE(std::filesystem::exists(saved)) << title;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path / "escape.png"));
  // Slashes become underscores and the leading dots go, so no part can climb a folder.
  EXPECT_EQ(SafeFileStem("../../escape"), "_.._escape");
  // Nothing is left of a title made of dots, so a fixed name steps in.
  EXPECT_EQ(SafeFileStem(".."), "picture");
}

TEST_F(ShareTest, SharedFileIsCopiedAndTheOutcomeSaysWhere) {
  auto source = dir.path / "screenshot.png";
  std::ofstream(source, std::ios::binary) << "png bytes";
  // A file URI and a bare path must lead to the same result.
  for (const std::string& given : {"file://" + source.string(), source.string()}) {
    ShareOutcome o = share.ShareFile(given, "Subject goes here", "Hello world!", "image/jpeg");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(o.savedTo.parent_path(), pictures);
    // The extension follows the source file, not the "image/jpeg" passed above.
    EXPECT_EQ(o.savedTo.extension(), ".png");
    EXPECT_EQ(ReadBytes(o.savedTo), ReadBytes(source));
    EXPECT_NE(o.message.find(o.savedTo.string()), std::string::npos);
  }
  EXPECT_EQ(FileCount(pictures), 2u);  // the second share did not replace the first
}

TEST_F(ShareTest, SharingWhatIsNotAFileFailsClearly) {
  // An empty string, a missing file, a folder, and a URI with no path.
  for (const std::string& given : {std::string(), (dir.path / "missing.png").string(), dir.path.string(),
                                   std::string("file://")}) {
    ShareOutcome o = share.ShareFile(given, "", "", "image/png");
    EXPECT_FALSE(o.ok) << given;
    EXPECT_FALSE(o.message.empty());
  }
  // Failed shares must not even create the pictures folder.
  EXPECT_FALSE(std::filesystem::exists(pictures));
  EXPECT_TRUE(share.ShareText("Subject", "Play Fieldstrip").ok);
}

TEST_F(ShareTest, AnUnwritableFolderThrowsForTheGallery) {
  std::ofstream(dir.path / "file") << "x";
  // The parent is a regular file, so creating the folder fails whatever rights the user has.
  DesktopShare blocked(dir.path / "file" / "Fieldstrip");
  Texture2D picture(2, 2);
  EXPECT_THROW(blocked.SaveImageToGallery(picture, "Screenshot", ""), std::runtime_error);
}

TEST(PicturesFolder, FollowsXdgPicturesDirThenHome) {
  const char* xdg = std::getenv("XDG_PICTURES_DIR");
  // A copy, because setenv may invalidate the pointer from getenv.
  std::string savedXdg = xdg ? xdg : "";
  ::setenv("XDG_PICTURES_DIR", "/tmp/pics", 1);
  EXPECT_EQ(DefaultPicturesFolder(), std::filesystem::path("/tmp/pics/Fieldstrip"));
  ::unsetenv("XDG_PICTURES_DIR");
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(DefaultPicturesFolder(), std::filesystem::path(home) / "Pictures" / "Fieldstrip");
  }
  if (!savedXdg.empty()) ::setenv("XDG_PICTURES_DIR", savedXdg.c_str(), 1);
}

TEST(DesktopVibrator, RecordsTheCalls) {
  DesktopVibrator v;
  EXPECT_FALSE(v.HasVibrator());
  v.Vibrate(250);
  EXPECT_EQ(v.lastMilliseconds, 250);
  v.Vibrate({0, 100, 50, 200}, -1);
  // Entries 1 and 3 of the pattern count, 100 + 200; the pauses 0 and 50 do not.
  EXPECT_EQ(v.lastMilliseconds, 300);
  v.Cancel();
  EXPECT_EQ(v.vibrations, 2);
  EXPECT_EQ(v.cancels, 1);
}

}  // namespace
}  // namespace fs
