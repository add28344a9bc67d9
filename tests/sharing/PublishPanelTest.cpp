// The publish panel and the quick share over fake device services: what is written, what is shared
// and how, and what keeps the panel open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "UiTest.h"
#include "core/PermissionManager.h"
#include "platform/core/Debug.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/services/Fakes.h"
#include "platform/services/Services.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "sharing/ScreenShotPanel.h"
#include "sharing/ScreenShotPublishPanel.h"
#include "sharing/ScreenshotFiles.h"
#include "sharing/ScreenshotQuickShare.h"
#include "sharing/SharingTemplates.h"

namespace fs::testing {
namespace {

namespace stdfs = std::filesystem;

// The key under which the tests grant, clear and refuse the storage permission.
const std::string kStorage = Permission::ExternalStorageWrite;

// A gallery that answers with a fixed location (empty: it kept nothing) and counts its saves.
class ScriptedGallery : public FakeShare {
 public:
  // Empty until a test sets it, so a fresh gallery keeps nothing.
  std::string answer;
  int saves = 0;
  std::string SaveImageToGallery(const Texture2D&, const std::string&, const std::string&) override {
    // Counted before the answer is given, so an attempt that keeps nothing is counted too.
    ++saves;
    return answer;
  }
};

// Red grows with x and green with y, so the picture is not one flat colour. The tests tell
// pictures apart by their size or by the shared pointer.
std::shared_ptr<Texture2D> Picture(int w, int h) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color{x / float(w), y / float(h), 0.5f, 1});
  t->Apply();
  return t;
}

class PublishPanelTest : public UiTest {
 protected:
  // The profile folder and the fake services are in place before the panel is created, so nothing
  // the panel does reaches the real folders or device services. Storage is granted from the start;
  // the tests about permissions take it away themselves.
  void SetUp() override {
    UiTest::SetUp();
    static int n = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one process apart. Each test thus starts with an empty folder, which the file
    // counts below rely on.
    dir = stdfs::temp_directory_path() / ("fs_sharing_test_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    AppFolders::UseProfile(dir.string());
    fakes = InstallFakeServices();
    fakes.permissions->granted[kStorage] = true;
    tmpl = MakeScreenShotPublishPanelTemplate();
    // The panel is a clone placed under the canvas. The fixture owns the template but holds only a
    // plain pointer to the clone.
    panel = Instantiate(*tmpl, &canvasObject->transform()).GetComponent<ScreenShotPublishPanel>();
    panel->SetTexture(Picture(64, 36));
    panel->Show(true, {});
    Step();
  }
  // The base fixture goes down first, while the fakes and the profile folder are still there.
  // Preferences are closed before the folder is deleted, since the profile is where they would be
  // kept.
  void TearDown() override {
    UiTest::TearDown();
    Services::Reset();
    Preferences::Close();
    AppFolders::UseDesktopFolders();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    stdfs::remove_all(dir, ec);
  }
  std::string Status() const { return panel->_statusTxt->text; }

  stdfs::path dir;
  // The fakes stay reachable here after a test swaps in another share service, which lets it put
  // the first one back.
  FakeServices fakes;
  std::unique_ptr<SceneObject> tmpl;
  ScreenShotPublishPanel* panel = nullptr;
};

TEST_F(PublishPanelTest, ShareWritesOnePngAndSharesItOnceAsAPlainPath) {
  panel->OnClickShare();
  ASSERT_EQ(fakes.share->shares.size(), 1u) << "one share of one file, no chooser after the sheet";
  // A reference into a vector that the second share below makes longer. It must not be used after
  // that, which is why the later read asks for the path again.
  const auto& s = fakes.share->shares[0];
  EXPECT_EQ(s.file, ScreenshotFiles::SharedPicturePath()) << "a path the share service reads, not a file URI";
  EXPECT_EQ(s.file, AppFolders::persistentDataPath() + "/screenshot.png");
  EXPECT_EQ(s.mimeType, "image/png");
  EXPECT_EQ(s.subject, "Subject goes here");
  EXPECT_EQ(s.text, "Hello world!");
  // The file is read back and decoded, so the test covers a complete PNG of the right size and not
  // merely a file that exists.
  std::string bytes = Files::ReadAllBytes(s.file);
  auto decoded = Texture2D::DecodePNG(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 64);
  EXPECT_EQ(decoded->height(), 36);
  EXPECT_EQ(Files::ListFiles(AppFolders::persistentDataPath()).size(), 1u) << "no temporary file left beside it";
  EXPECT_FALSE(panel->Showing());

  // The next share replaces the file with the new picture.
  panel->SetTexture(Picture(32, 18));
  // A successful share closes the panel, so it has to be shown again before the next tap.
  panel->Show(true, {});
  panel->OnClickShare();
  bytes = Files::ReadAllBytes(ScreenshotFiles::SharedPicturePath());
  // 32 and no longer 64 shows that the earlier file was replaced under the same name.
  EXPECT_EQ(Texture2D::DecodePNG(std::vector<uint8_t>(bytes.begin(), bytes.end()))->width(), 32);
  EXPECT_EQ(fakes.share->shares.size(), 2u);
  EXPECT_EQ(Debug::ErrorCount(), 0);
}

// The gallery receives the texture itself, so unlike a share this route must leave the data folder
// empty.
TEST_F(PublishPanelTest, SaveKeepsTheTitleAndDescriptionAndCloses) {
  panel->OnClickGallery();
  ASSERT_EQ(fakes.share->gallery.size(), 1u);
  EXPECT_EQ(fakes.share->gallery[0].title, "Screenshot");
  EXPECT_EQ(fakes.share->gallery[0].description, "Solider Screenshot");
  EXPECT_EQ(fakes.share->gallery[0].width, 64);
  EXPECT_FALSE(panel->Showing());
  EXPECT_TRUE(Files::ListFiles(AppFolders::persistentDataPath()).empty()) << "the gallery needs no file of ours";
}

// Every way a save or share can fail keeps the panel open, says so on it, and logs an error.
TEST_F(PublishPanelTest, FailuresKeepThePanelOpenWithAMessage) {
  // This gallery returns its answer without throwing, so the panel has to judge the returned
  // location. The fake further down covers the failure that arrives as an exception.
  auto gallery = std::make_shared<ScriptedGallery>();
  Services::SetShare(gallery);
  gallery->answer = "";
  panel->OnClickGallery();
  EXPECT_EQ(gallery->saves, 1);
  EXPECT_TRUE(panel->Showing()) << "an empty answer is not a saved picture";
  EXPECT_EQ(Status(), "The screenshot was not saved. Please try again.");
  EXPECT_EQ(Debug::ErrorCount(), 1);

  // Any location that is not empty counts as saved, and the panel closes.
  gallery->answer = "content://media/external/images/media/7";
  panel->OnClickGallery();
  EXPECT_FALSE(panel->Showing());
  panel->Show(true, {});
  EXPECT_EQ(Status(), "") << "a fresh showing starts without the old message";

  Services::SetShare(fakes.share);
  // Two kinds of failure behind one flag: the share gives a failed result, while the gallery's
  // exception must be caught inside the click handler and end in the same message as an empty
  // answer.
  fakes.share->fail = true;  // shares report failure, gallery saves throw
  panel->OnClickShare();
  EXPECT_TRUE(panel->Showing());
  EXPECT_EQ(Status(), "The screenshot was not shared. Please try again.");
  panel->OnClickGallery();
  EXPECT_TRUE(panel->Showing());
  EXPECT_EQ(Status(), "The screenshot was not saved. Please try again.");
  // One error from the empty answer, one from the share and one from the exception. The successful
  // save between them adds none.
  EXPECT_EQ(Debug::ErrorCount(), 3);
}

TEST_F(PublishPanelTest, AnUnwritablePictureFileFailsTheShareBeforeAnythingIsShared) {
  // A directory at the file's own path makes the write fail for any user. Taking away write rights
  // would not stop a test run as root.
  stdfs::create_directories(ScreenshotFiles::SharedPicturePath());  // a folder where the file should go
  panel->OnClickShare();
  EXPECT_TRUE(fakes.share->shares.empty());
  EXPECT_TRUE(panel->Showing());
  EXPECT_EQ(Status(), "The screenshot was not shared. Please try again.");
}

TEST_F(PublishPanelTest, APermissionAskedForOnceRetriesOnlyWhileThePanelIsOpen) {
  // Takes back the grant from SetUp. With holdRequests the question then stays open until Answer
  // is called, so the test decides what happens in between.
  fakes.permissions->granted.clear();
  fakes.permissions->holdRequests = true;
  panel->OnClickGallery();
  panel->OnClickGallery();  // a second tap while the question is open
  Step(2);
  // The second tap joins the open question instead of asking again.
  EXPECT_EQ(fakes.permissions->requested.size(), 1u);
  // The grant is set before the answer is delivered, so that a retry started by the answer finds
  // the permission in place.
  fakes.permissions->granted[kStorage] = true;
  ASSERT_TRUE(fakes.permissions->Answer(PermissionAnswer::Allowed));
  Step(2);
  EXPECT_EQ(fakes.share->gallery.size(), 1u) << "allowed: saved without another tap, and once";
  EXPECT_FALSE(panel->Showing());

  // Closed while the question is open: allowing it afterwards saves nothing.
  fakes.permissions->granted.clear();
  panel->Show(true, {});
  panel->OnClickShare();
  Step();
  // The panel closes while its retry is still waiting. The answer below must not bring that retry
  // to life.
  panel->ClosePanel();
  fakes.permissions->granted[kStorage] = true;
  ASSERT_TRUE(fakes.permissions->Answer(PermissionAnswer::Allowed));
  Step(2);
  EXPECT_TRUE(fakes.share->shares.empty());
}

TEST_F(PublishPanelTest, RefusedForGoodWithoutASharedPopUpSaysSoOnThePanel) {
  fakes.permissions->granted.clear();
  // Sets the stored status that rules out another question, so the panel has to explain itself
  // instead of asking.
  PermissionManager::SetPermissionStatus(kStorage, PermissionStatus::DeniedAndNeverAsk);
  // Called directly to see the return value: false tells the caller to stop. The callback is the
  // retry and must not run, since no answer is expected.
  EXPECT_FALSE(panel->CheckAndAskPermission(ScreenShotPublishPanel::STORAGE_MESSAGE, [] { FAIL() << "no retry"; }));
  panel->OnClickShare();
  EXPECT_TRUE(fakes.permissions->requested.empty()) << "never asked again";
  EXPECT_EQ(Status(), ScreenShotPublishPanel::STORAGE_MESSAGE);
  EXPECT_TRUE(fakes.share->shares.empty());
  // The permission is checked before the picture is written, so a refusal leaves no file behind.
  EXPECT_FALSE(stdfs::exists(ScreenshotFiles::SharedPicturePath()));
}

TEST_F(PublishPanelTest, TheCaptureFillsThePreviewWithTheSceneAloneAndAGoneScreenshotPanelIsSkipped) {
  // SetUp left the panel open; it has to be closed for its opening to mean anything.
  panel->Hide(false, {});
  auto& shooter = SceneObject::Create("Shooter").AddComponent<ScreenShotPanel>();
  shooter._publishPanel = panel;
  shooter.OnClickScreenShot();
  EXPECT_FALSE(panel->Showing()) << "nothing until the frame has been drawn";
  // Answer serves requests for the whole frame and AnswerScene those for the scene without the
  // interface. The panel asked for the second kind, so the first must pass it by.
  ScreenCapture::Answer([] { return Picture(40, 20); });
  EXPECT_FALSE(panel->Showing()) << "the frame with its buttons is not the photo";
  // Kept in a variable so that the checks below can compare the very same object and not just an
  // equal picture.
  auto frame = Picture(40, 20);
  ScreenCapture::AnswerScene([&] { return frame; });
  EXPECT_TRUE(panel->Showing());
  EXPECT_EQ(panel->Texture(), frame);
  // The image widget holds a texture name and not the picture, so two steps are checked: the
  // widget uses the panel's name, and the library finds the captured frame under it.
  EXPECT_EQ(panel->_img->texture, panel->previewTextureName());
  EXPECT_EQ(TextureLibrary::Find(panel->previewTextureName()), frame);

  panel->Hide(false, {});
  // Leaves a capture pending and then destroys the component that asked for it. The Step lets the
  // destruction take effect before the picture arrives. The late answer must neither open the
  // panel nor replace the picture from the first half.
  shooter.OnClickScreenShot();
  Destroy(&shooter.sceneObject());
  Step();
  ScreenCapture::AnswerScene([] { return Picture(8, 8); });
  EXPECT_FALSE(panel->Showing());
  EXPECT_EQ(panel->Texture(), frame);
}

TEST_F(PublishPanelTest, ScreenshotPanelRefusedCameraShowsItsNoticeAtOnce) {
  auto& shooter = SceneObject::Create("Shooter").AddComponent<ScreenShotPanel>();
  auto& notice = SceneObject::Create("Denied");
  notice.SetActive(false);
  shooter._permissionDenied = &notice;
  // Hidden first, so that the Show below is a real opening, which is when the camera permission is
  // looked at.
  shooter.Hide(false, {});
  PermissionManager::SetPermissionStatus(Permission::Camera, PermissionStatus::DeniedAndNeverAsk);
  shooter.Show(true, {});
  EXPECT_TRUE(shooter.Showing());
  // No Step lies between Show and this check: the notice has to appear within the call itself.
  EXPECT_TRUE(notice.activeSelf());
  EXPECT_TRUE(fakes.permissions->requested.empty());
}

TEST_F(PublishPanelTest, QuickShareWritesSharedImgIntoTheCacheAndSharesItOnce) {
  auto& quick = SceneObject::Create("Quick").AddComponent<ScreenshotQuickShare>();
  quick.ShareScreenshot();
  // Unlike the publish panel, the quick share asks for the whole frame, so it is Answer that
  // serves it.
  ScreenCapture::Answer([] { return Picture(20, 10); });
  ASSERT_EQ(fakes.share->shares.size(), 1u);
  const auto& s = fakes.share->shares[0];
  // The cache folder, not the data folder that the publish panel writes to. The space in the name
  // must reach the share service as it is, without escaping.
  EXPECT_EQ(s.file, AppFolders::temporaryCachePath() + "/shared img.png");
  EXPECT_EQ(s.subject, "Check This!");
  EXPECT_EQ(s.text, "Fieldstrip");
  EXPECT_EQ(s.mimeType, "image/png");
  EXPECT_TRUE(Files::Exists(s.file));
}

}  // namespace
}  // namespace fs::testing
