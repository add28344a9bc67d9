// The fakes' few non-trivial parts.
#include "platform/services/Fakes.h"

#include <stdexcept>

#include "platform/render/Texture.h"
#include "platform/services/Services.h"

namespace fs {

// Every request is recorded, refused ones too. Not being ready comes before `outcome`, which
// answers inside the call; only a ready placement with an empty `outcome` is held.
void FakeAdvertising::Show(const std::string& placement, ShowOptions options) {
  shown.push_back(placement);
  auto cb = std::move(options.resultCallback);
  if (!IsReady(placement)) {
    if (cb) cb(ShowResult::Failed);
    return;
  }
  if (outcome) {
    if (cb) cb(*outcome);
    return;
  }
  // isShowing() and Complete() tell a held show by _held being set, so a show without a callback
  // stores one that does nothing.
  _held = cb ? cb : [](ShowResult) {};
}

bool FakeAdvertising::Complete(ShowResult result) {
  if (!_held) return false;
  auto cb = std::move(_held);
  // A moved-from std::function has an unspecified value, so it is cleared by hand. Doing this
  // before the call lets the callback see isShowing() as false and start another show that is held
  // in turn.
  _held = nullptr;
  cb(result);
  return true;
}

void FakePermissions::RequestUserPermission(const std::string& p, std::function<void(PermissionAnswer)> answered) {
  requested.push_back(p);
  if (holdRequests) {
    _held.push_back({p, std::move(answered)});
    return;
  }
  auto it = answers.find(p);
  PermissionAnswer a = it == answers.end() ? PermissionAnswer::Allowed : it->second;
  // Granted before the callback runs, so a callback that checks the permission already finds it.
  // Any other answer leaves an earlier grant as it was.
  if (a == PermissionAnswer::Allowed) granted[p] = true;
  if (answered) answered(a);
}

bool FakePermissions::Answer(PermissionAnswer answer) {
  if (_held.empty()) return false;
  // Taken out of the queue before its callback runs, because that callback may request again and
  // so change _held. Taking from the front answers requests in the order they came.
  Held h = std::move(_held.front());
  _held.erase(_held.begin());
  if (answer == PermissionAnswer::Allowed) granted[h.permission] = true;
  if (h.answered) h.answered(answer);
  return true;
}

std::string FakeShare::SaveImageToGallery(const Texture2D& picture, const std::string& title,
                                          const std::string& description) {
  // Throws before anything is recorded, so a refused picture does not appear in `gallery`.
  if (fail) throw std::runtime_error("Gallery refused the picture");
  gallery.push_back({picture.width(), picture.height(), title, description});
  // Numbered by the size after the push, so the first picture's address ends in /1.
  return "content://media/external/images/media/" + std::to_string(gallery.size());
}

namespace {

// A feed held in memory whose picture is not redrawn. While playing it reports each frame as
// updated, so code waiting for a new frame goes on.
class FakeFeed : public ICameraFeed {
 public:
  // Width and height fall back separately when zero or negative: 0 by 200 gives 640 by 200.
  FakeFeed(std::string name, int w, int h, int rotation, bool mirrored)
      : _name(std::move(name)), _texture(std::make_shared<Texture2D>(w > 0 ? w : 640, h > 0 ? h : 480)),
        _rotation(rotation), _mirrored(mirrored) {}
  const std::string& deviceName() const override { return _name; }
  void Play() override { _playing = true; }
  void Stop() override { _playing = false; }
  bool isPlaying() const override { return _playing; }
  int width() const override { return _texture->width(); }
  int height() const override { return _texture->height(); }
  int videoRotationAngle() const override { return _rotation; }
  bool videoVerticallyMirrored() const override { return _mirrored; }
  std::shared_ptr<Texture2D> texture() override { return _texture; }
  bool didUpdateThisFrame() const override { return _playing; }

 private:
  std::string _name;
  std::shared_ptr<Texture2D> _texture;
  int _rotation;
  bool _mirrored;
  bool _playing = false;
};

}  // namespace

// Only names in deviceList open, and only those are recorded in `opened`. Rotation and mirroring
// are copied into the feed, so changing them on the camera later affects only feeds opened after
// that.
std::unique_ptr<ICameraFeed> FakeCamera::Open(const std::string& name, int w, int h) {
  for (const auto& d : deviceList) {
    if (d.name != name) continue;
    opened.push_back(name);
    return std::make_unique<FakeFeed>(name, w, h, rotationAngle, verticallyMirrored);
  }
  return nullptr;
}

// Services and the returned struct point to the same objects, so a test can change an answer or
// read a record at any time. Calling it again replaces all of them with new ones.
FakeServices InstallFakeServices() {
  FakeServices f;
  Services::SetApplication(f.application);
  Services::SetAdvertising(f.advertising);
  Services::SetAnalytics(f.analytics);
  Services::SetPermissions(f.permissions);
  Services::SetNotifications(f.notifications);
  Services::SetShare(f.share);
  Services::SetVibrator(f.vibrator);
  Services::SetCamera(f.camera);
  return f;
}

}  // namespace fs
