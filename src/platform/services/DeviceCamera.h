// The device camera picture: list the cameras, open one at a size, play it and read its frames
// as a Texture2D with their rotation and mirroring. On Linux a V4L2 device is read when one
// works; otherwise a generated moving test picture, labelled as such, stands in.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace fs {

class Texture2D;

struct WebCamDevice {
  std::string name;
  bool isFrontFacing = false;
};

// One opened camera. Releasing it is destroying it (playing stops first).
class ICameraFeed {
 public:
  virtual ~ICameraFeed() = default;
  virtual const std::string& deviceName() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual int width() const = 0;   // the picture's real size, which may differ from the request
  virtual int height() const = 0;
  virtual int videoRotationAngle() const = 0;  // degrees clockwise to turn the picture upright
  virtual bool videoVerticallyMirrored() const = 0;
  // The latest picture; refreshed at most once per frame while playing.
  virtual std::shared_ptr<Texture2D> texture() = 0;
  virtual bool didUpdateThisFrame() const = 0;
};

class ICamera {
 public:
  virtual ~ICamera() = default;
  virtual std::vector<WebCamDevice> devices() = 0;
  // Opens the named device (size 0 picks a default); nullptr for an unknown name.
  virtual std::unique_ptr<ICameraFeed> Open(const std::string& deviceName, int requestedWidth, int requestedHeight) = 0;
};

struct DesktopCameraSettings {
  std::string devicePrefix = "/dev/video";  // /dev/video0 ... /dev/video63
  bool v4l2FrontFacing = true;              // a desktop's webcam faces the user
  bool listGeneratedAlways = false;         // the test pictures even beside real cameras
};

class DesktopCamera : public ICamera {
 public:
  static constexpr const char* kGeneratedFront = "Test picture (front)";
  static constexpr const char* kGeneratedRear = "Test picture (rear)";

  explicit DesktopCamera(DesktopCameraSettings settings = {}) : _s(std::move(settings)) {}
  std::vector<WebCamDevice> devices() override;
  std::unique_ptr<ICameraFeed> Open(const std::string& deviceName, int requestedWidth, int requestedHeight) override;

 private:
  struct Found {
    WebCamDevice device;
    std::string path;  // empty for a generated one
  };
  std::vector<Found> Scan();
  DesktopCameraSettings _s;
};

// The generated picture at time t (seconds): moving colour bars, a sweeping band, and the label
// "TEST PICTURE - NO CAMERA" across the top.
void DrawTestPicture(Texture2D& picture, double t);

}  // namespace fs
