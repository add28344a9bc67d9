/*
 * Checks the desktop side of the application service: which URLs may reach a browser, how programs
 * are started, where the application's facts come from, and whether the network counts as
 * reachable. URL opening runs against a recorder, so no browser starts. The Process test runs real
 * command-line programs and looks at their exit codes and the files they leave. The reachability
 * test compares the answer with its own reading of the Linux interface table.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/core/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/Process.h"

namespace fs {
namespace {

// Accepted web addresses come back exactly as given, capitals included, and the two known market
// forms turn into their https store pages. Other schemes, a missing host, and blanks or control
// characters inside the address give an empty string.
TEST(BrowserUrl, AcceptsWebAndStoreLinksOnly) {
  struct Case {
    const char* url;
    const char* opened;  // empty: refused
  } cases[] = {
      {"https://example.com/privacy", "https://example.com/privacy"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://Example.com/a?b=c#d", "HTTPS://Example.com/a?b=c#d"},
      {"market://details?id=com.fieldstrip.gunsim", "https://play.google.com/store/apps/details?id=com.fieldstrip.gunsim"},
      {"market://search?q=pub:Fieldstrip", "https://play.google.com/store/search?q=pub:Fieldstrip"},
      {"market://collection/x", ""},
      {"market://details?", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.com", ""},
      {"mailto:a@b.c", ""},
      {"https://", ""},
      {"https:///path", ""},
      {"http:example.com", ""},
      {"https://exa mple.com", ""},
      {"https://example.com/\n--help", ""},
      {"https://example.com/\t", ""},
      {"-https://example.com", ""},
      {"; rm -rf ~", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BrowserUrlFor(c.url), c.opened) << c.url;
}

struct LaunchRecorder {
  std::vector<std::vector<std::string>> calls;
  DesktopApplicationSettings Settings() {
    DesktopApplicationSettings s;
    // The lambda holds `this`, so the recorder must outlive the application built from its
    // settings and must not move meanwhile.
    s.launch = [this](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return true;
    };
    return s;
  }
};

TEST(DesktopApplication, OpensAcceptedUrlsAsOneArgumentAndRefusesTheRest) {
  LaunchRecorder rec;
  DesktopApplication app(rec.Settings());
  // Full of characters a shell would act on; it has to arrive as a single argv element, unchanged.
  const std::string tricky = "https://example.com/?q=$(reboot);`id`|x&y";
  EXPECT_TRUE(app.OpenURL(tricky));
  EXPECT_TRUE(app.OpenURL("market://details?id=com.fieldstrip.gunsim"));
  EXPECT_FALSE(app.OpenURL("file:///home"));
  EXPECT_FALSE(app.OpenURL("https://a.b/ c"));
  // Four calls but two records: the refused addresses never get as far as launch.
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", tricky}));
  EXPECT_EQ(rec.calls[1],
            (std::vector<std::string>{"xdg-open", "https://play.google.com/store/apps/details?id=com.fieldstrip.gunsim"}));
}

TEST(DesktopApplication, FactsComeFromSettingsTheBuildAndTheScreen) {
  DesktopApplicationSettings s;
  s.identifier = "org.example.game";
  s.productName = "Game";
  DesktopApplication app(s);
  EXPECT_EQ(app.identifier(), "org.example.game");
  EXPECT_EQ(app.productName(), "Game");
  // The settings leave version unset here, so the build's version is used; "2.0-dev" further down
  // takes its place.
  EXPECT_EQ(app.version(), FS_TEST_PROJECT_VERSION);
  EXPECT_EQ(app.platform(), PlatformKind::Desktop);
  EXPECT_FALSE(app.isEditor());
  // Changed after `app` was built, so the size has to be read at the time of the call, not stored
  // at construction.
  Screen::SetSize(800, 600);
  EXPECT_EQ(app.screenWidth(), 800);
  EXPECT_EQ(app.currentResolution().height, 600);
  Screen::SetSize(1280, 720);

  s.editorLike = true;
  s.version = "2.0-dev";
  int quits = 0;
  s.quit = [&] { ++quits; };
  DesktopApplication editor(s);
  EXPECT_EQ(editor.platform(), PlatformKind::Editor);
  EXPECT_EQ(editor.version(), "2.0-dev");
  editor.Quit();
  EXPECT_EQ(quits, 1);
}

TEST(Process, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  testing::TempFolder dir;
  // A shell would split this name at the semicolon and run both touch commands, creating b and c.
  // Passed as one argument, it makes a single file with this odd name.
  const auto name = dir.path / "a; touch b $(touch c)";
  ASSERT_EQ(RunProcess({"touch", name.string()}), 0);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "b"));
  EXPECT_FALSE(std::filesystem::exists("c"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);

  // The program sees three separate arguments, so the blanks inside "x y" do not split it. Exit
  // status 1 is the program's own answer, while -1 means it could not be started.
  EXPECT_EQ(RunProcess({"test", "x y", "=", "x y"}), 0);
  EXPECT_EQ(RunProcess({"false"}), 1);
  EXPECT_EQ(RunProcess({"fs-no-such-program-here"}), -1);
  // Even a detached start has to report that the program was not found, and an empty argument list
  // is refused.
  EXPECT_FALSE(SpawnDetached({"fs-no-such-program-here"}));
  EXPECT_FALSE(SpawnDetached({}));
  EXPECT_TRUE(ProgramOnPath("sh"));
  EXPECT_FALSE(ProgramOnPath("fs-no-such-program-here"));
}

TEST(Reachability, AgreesWithTheInterfaceTableInSys) {
  // Independent reading of the same state: an interface other than lo that is up and has a carrier.
  bool expected = false;
  // With an error code the iterator does not throw, so a machine without this folder skips the
  // test instead of failing it.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    if (e.path().filename() == "lo") continue;
    std::ifstream flags(e.path() / "flags");
    std::ifstream carrier(e.path() / "carrier");
    // Both start at 0, so an interface whose files cannot be read counts as down.
    unsigned long f = 0;
    int c = 0;
    // The file holds hexadecimal text: 0x1003, for example, has bit 0 set and so counts as up.
    flags >> std::hex >> f;
    carrier >> c;
    if ((f & 0x1) && c == 1) expected = true;  // IFF_UP and a link
  }
  if (ec) GTEST_SKIP() << "no /sys/class/net here";
  bool reachable = MachineReachability() != NetworkReachability::NotReachable;
  // An up, linked interface may still have no address; only the other direction must hold.
  if (reachable) {
    EXPECT_TRUE(expected);
  }
}

}  // namespace
}  // namespace fs
