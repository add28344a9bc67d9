// Application facts and actions: what the game asks of the app it runs in (platform, identity,
// version, network state, screen) and the two things it may do to it (open a URL, quit).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace fs {

enum class PlatformKind { Desktop, Editor, Phone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Resolution {
  int width = 0, height = 0;
  int refreshRate = 60;
};

class IApplication {
 public:
  virtual ~IApplication() = default;
  virtual PlatformKind platform() const = 0;
  virtual bool isEditor() const = 0;
  virtual std::string identifier() const = 0;  // package identifier, e.g. for store links
  virtual std::string productName() const = 0;
  virtual std::string version() const = 0;
  virtual NetworkReachability internetReachability() const = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual Resolution currentResolution() const = 0;
  // Hands the URL to the system browser; false (with a log line) when refused or not started.
  virtual bool OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
};

// The URL as it may be handed to the browser: http and https as given, market links mapped to the
// store's https page; empty when refused (other schemes, control characters, spaces, no host).
std::string BrowserUrlFor(const std::string& url);

// Whether a non-loopback interface is up and has an address; reads the interface table only.
NetworkReachability MachineReachability();

struct DesktopApplicationSettings {
  std::string identifier = "com.fieldstrip.gunsim";
  std::string productName = "Fieldstrip";
  std::string version;  // the build's version when empty
  bool editorLike = false;  // reports Editor: development runs that want the editor branches
  std::string browserProgram = "xdg-open";
  std::function<void()> quit;  // how the app ends its loop; without one Quit only logs
  // Starts a program (argv[0] looked up on PATH); the process spawner unless a test replaces it.
  std::function<bool(const std::vector<std::string>& argv)> launch;
};

class DesktopApplication : public IApplication {
 public:
  explicit DesktopApplication(DesktopApplicationSettings settings = {});
  PlatformKind platform() const override;
  bool isEditor() const override { return _s.editorLike; }
  std::string identifier() const override { return _s.identifier; }
  std::string productName() const override { return _s.productName; }
  std::string version() const override { return _s.version; }
  NetworkReachability internetReachability() const override { return MachineReachability(); }
  int screenWidth() const override;
  int screenHeight() const override;
  Resolution currentResolution() const override;
  bool OpenURL(const std::string& url) override;
  void Quit() override;

 private:
  DesktopApplicationSettings _s;
};

// The version string the build was configured with.
const char* BuildVersion();

}  // namespace fs
