// Desktop camera: V4L2 capture (YUYV, memory-mapped buffers, non-blocking) and the generated
// test picture for machines without a working camera.
#include "platform/services/DeviceCamera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"

namespace fs {
namespace {

// Lists cameras and opens one as a feed that fills a Texture2D, either from a V4L2 device or with
// a drawn test picture. Listing and opening each scan the device nodes afresh, so a name is
// matched against what is present at that moment. A feed does its work inside texture(): while
// playing, the first call in a frame fetches or draws a picture and later calls in that frame
// return the same one, so didUpdateThisFrame() can turn true only after texture() was called.
// Pixels are RGBA bytes with row 0 at the bottom.
int Xioctl(int fd, unsigned long request, void* arg) {
  int r;
  // A signal can interrupt the call with EINTR; repeating it keeps that from being taken for a
  // camera failure.
  do r = ::ioctl(fd, request, arg);
  while (r < 0 && errno == EINTR);
  return r;
}

// One missing dimension discards both, so 1280 x 0 becomes 640 x 480. Other sizes are clamped: 8 x
// 5000 becomes 16 x 2160.
void SizeOrDefault(int& w, int& h) {
  if (w <= 0 || h <= 0) w = 640, h = 480;
  w = std::clamp(w, 16, 3840);
  h = std::clamp(h, 16, 2160);
}

// ---- 5 x 7 glyphs for the label ----
struct Glyph {
  char c;
  // One byte per row, top row first; bit 0x10 is the leftmost of the five columns.
  uint8_t rows[7];
};
// Needs an entry for every visible character of kLabel. A character without one, such as the
// space, is left blank but still takes up its cell.
constexpr Glyph kGlyphs[] = {
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};
constexpr const char* kLabel = "TEST PICTURE - NO CAMERA";

const Glyph* FindGlyph(char c) {
  for (const auto& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Does no bounds check, so the caller must keep x and y inside the picture. At width 640, pixel
// (2, 1) starts at byte (640 + 2) * 4 = 2568.
void Put(std::vector<uint8_t>& px, int w, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  size_t i = (static_cast<size_t>(y) * w + x) * 4;
  px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
}

// ---- generated feed ----
class GeneratedFeed : public ICameraFeed {
 public:
  GeneratedFeed(std::string name, int w, int h) : _name(std::move(name)) {
    SizeOrDefault(w, h);
    _texture = std::make_shared<Texture2D>(w, h);
    _texture->name = "Generated test picture";
    DrawTestPicture(*_texture, 0);
  }
  const std::string& deviceName() const override { return _name; }
  void Play() override { _playing = true; }
  void Stop() override { _playing = false; }
  bool isPlaying() const override { return _playing; }
  int width() const override { return _texture->width(); }
  int height() const override { return _texture->height(); }
  int videoRotationAngle() const override { return 0; }
  bool videoVerticallyMirrored() const override { return false; }
  std::shared_ptr<Texture2D> texture() override {
    if (_playing && _frame != Time::frameCount()) {
      _frame = Time::frameCount();
      // Movement follows the clock and not a count of frames, so its speed is the same at any
      // frame rate.
      DrawTestPicture(*_texture, Time::realtimeSinceStartup());
      _texture->Apply();
      _updatedFrame = _frame;
    }
    return _texture;
  }
  bool didUpdateThisFrame() const override { return _updatedFrame == Time::frameCount(); }

 private:
  std::string _name;
  std::shared_ptr<Texture2D> _texture;
  bool _playing = false;
  int64_t _frame = -1, _updatedFrame = -1;
};

// ---- V4L2 feed ----
class V4l2Feed : public ICameraFeed {
 public:
  // A failed Init drops the half-built feed, and the destructor then releases whatever had been
  // acquired. That is why Init can return at any step without cleaning up.
  static std::unique_ptr<V4l2Feed> Open(const std::string& name, const std::string& path, int w, int h) {
    auto feed = std::unique_ptr<V4l2Feed>(new V4l2Feed(name));
    if (!feed->Init(path, w, h)) return nullptr;
    return feed;
  }
  // Streaming stops before the buffers are unmapped and the descriptor is closed. The checks for
  // MAP_FAILED and a negative descriptor let this run after Init failed at any point.
  ~V4l2Feed() override {
    Stop();
    for (auto& b : _buffers)
      if (b.start != MAP_FAILED) ::munmap(b.start, b.length);
    if (_fd >= 0) ::close(_fd);
  }
  const std::string& deviceName() const override { return _name; }
  // A failed start is only logged and leaves the feed stopped, so a caller that needs to know must
  // ask isPlaying().
  void Play() override {
    if (_playing) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(_fd, VIDIOC_STREAMON, &type) == 0) {
      _playing = true;
    } else {
      Debug::LogWarning("Camera " + _name + ": cannot start streaming: " + std::strerror(errno));
    }
  }
  void Stop() override {
    if (!_playing) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Xioctl(_fd, VIDIOC_STREAMOFF, &type);
    _playing = false;
    // STREAMOFF dequeues everything; queue the buffers again for the next Play.
    QueueAll();
  }
  bool isPlaying() const override { return _playing; }
  int width() const override { return _texture->width(); }
  int height() const override { return _texture->height(); }
  int videoRotationAngle() const override { return 0; }
  bool videoVerticallyMirrored() const override { return false; }
  std::shared_ptr<Texture2D> texture() override {
    if (_playing && _frame != Time::frameCount()) {
      _frame = Time::frameCount();
      // The frame was marked before this attempt, so an empty queue is not asked again until the
      // next frame. With a 30 Hz camera in a 60 Hz game, about every second frame has no new
      // picture and keeps the previous one.
      if (Grab()) _updatedFrame = _frame;
    }
    return _texture;
  }
  bool didUpdateThisFrame() const override { return _updatedFrame == Time::frameCount(); }

 private:
  struct Buffer {
    // mmap reports failure as MAP_FAILED and not as null, so this value marks a slot that has
    // nothing to unmap.
    void* start = MAP_FAILED;
    size_t length = 0;
  };
  explicit V4l2Feed(std::string name) : _name(std::move(name)) {}

  // Always returns false, so a caller can log and leave in one statement. The text for errno is
  // added when it is nonzero.
  bool Fail(const std::string& what) {
    Debug::LogWarning("Camera " + _name + ": " + what + (errno ? std::string(": ") + std::strerror(errno) : ""));
    return false;
  }

  // Goes through the steps in the order V4L2 needs: the format is fixed before buffers are
  // requested, and each buffer is mapped before all are queued. On success the device is ready for
  // Play but not yet streaming.
  bool Init(const std::string& path, int w, int h) {
    SizeOrDefault(w, h);
    // Non-blocking mode makes the dequeue in Grab return at once when no picture is ready, where
    // it would otherwise hold up the game's frame.
    _fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) return Fail("cannot open " + path);
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<uint32_t>(w);
    fmt.fmt.pix.height = static_cast<uint32_t>(h);
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (Xioctl(_fd, VIDIOC_S_FMT, &fmt) < 0) return Fail("cannot set the picture format");
    // An unsuitable pixel format is not a system error, so errno is cleared to keep an unrelated
    // error text out of the message.
    errno = 0;
    if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) return Fail("gives no YUYV pictures");
    // The driver may change the requested size and pad its rows, so stride and texture size come
    // from its answer. If it reports no stride, two bytes per pixel are assumed: 640 pixels give
    // 1280 bytes.
    _stride = static_cast<int>(fmt.fmt.pix.bytesperline ? fmt.fmt.pix.bytesperline : fmt.fmt.pix.width * 2);
    _texture = std::make_shared<Texture2D>(static_cast<int>(fmt.fmt.pix.width), static_cast<int>(fmt.fmt.pix.height));
    _texture->name = _name;

    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number than asked for. Two is the least that lets it fill
    // one buffer while another is being read.
    if (Xioctl(_fd, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) return Fail("cannot get capture buffers");
    _buffers.resize(req.count);
    for (uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (Xioctl(_fd, VIDIOC_QUERYBUF, &buf) < 0) return Fail("cannot query a buffer");
      _buffers[i].length = buf.length;
      _buffers[i].start = ::mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, buf.m.offset);
      if (_buffers[i].start == MAP_FAILED) return Fail("cannot map a buffer");
    }
    return QueueAll();
  }

  // The driver fills only queued buffers. This runs when none is queued: at the end of Init and
  // after streaming was turned off.
  bool QueueAll() {
    for (uint32_t i = 0; i < _buffers.size(); ++i) {
      v4l2_buffer buf{};
      buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buf.memory = V4L2_MEMORY_MMAP;
      buf.index = i;
      if (Xioctl(_fd, VIDIOC_QBUF, &buf) < 0) return Fail("cannot queue a buffer");
    }
    return true;
  }

  // Takes the newest filled buffer, if any, into the texture.
  bool Grab() {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (Xioctl(_fd, VIDIOC_DQBUF, &buf) < 0) {
      // EAGAIN only means that no picture is ready yet, which is ordinary, so it is not logged.
      if (errno != EAGAIN) Debug::LogWarning("Camera " + _name + ": " + std::strerror(errno));
      return false;
    }
    if (buf.index < _buffers.size()) Convert(static_cast<const uint8_t*>(_buffers[buf.index].start), buf.bytesused);
    // The buffer goes back only after Convert has copied it, because the driver may overwrite it
    // as soon as it is queued.
    Xioctl(_fd, VIDIOC_QBUF, &buf);
    _texture->Apply();
    return true;
  }

  // Turns YUYV into RGBA. Four bytes hold two pixels: a brightness for each (bytes 0 and 2) and
  // one colour pair, u and v, that they share.
  void Convert(const uint8_t* src, size_t bytes) {
    int w = _texture->width(), h = _texture->height();
    auto& px = _texture->rawRGBA();
    auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (int row = 0; row < h; ++row) {
      size_t offset = static_cast<size_t>(row) * _stride;
      // A short picture fills only its complete rows and leaves the others as they were. With a
      // stride of 1280 and 640 pixels per row, 10000 bytes give 7 rows.
      if (offset + static_cast<size_t>(w) * 2 > bytes) break;
      const uint8_t* s = src + offset;
      int y = h - 1 - row;  // the camera sends the top row first; texture row 0 is the bottom
      for (int x = 0; x + 1 < w; x += 2, s += 4) {
        int u = s[1] - 128, v = s[3] - 128;
        for (int k = 0; k < 2; ++k) {
          // Fixed-point arithmetic with 8 fractional bits; adding 128 rounds. Without colour,
          // brightness 16 gives 0, and 235 gives (219 * 298 + 128) >> 8 = 255.
          int c = (s[k * 2] - 16) * 298;
          Put(px, w, x + k, y, clamp((c + 409 * v + 128) >> 8), clamp((c - 100 * u - 208 * v + 128) >> 8),
              clamp((c + 516 * u + 128) >> 8));
        }
      }
    }
  }

  std::string _name;
  int _fd = -1;
  int _stride = 0;
  std::vector<Buffer> _buffers;
  std::shared_ptr<Texture2D> _texture;
  bool _playing = false;
  int64_t _frame = -1, _updatedFrame = -1;
};

}  // namespace

// Repaints the whole picture, with the label last so that the band never crosses it. Only pixel
// data changes; calling Apply() is left to the caller.
void DrawTestPicture(Texture2D& picture, double t) {
  const int w = picture.width(), h = picture.height();
  auto& px = picture.rawRGBA();
  static constexpr uint8_t bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                         {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
  // Bars drift right, a bright band sweeps up: a frozen picture is easy to tell from a live one.
  const int shift = static_cast<int>(std::fmod(t * 0.25, 1.0) * w);
  // fmod keeps the fraction of a pass: the bars take 4 seconds to cross, the band 2. At t = 5 in
  // 640 x 480, shift is 160 and band is 240.
  const int band = static_cast<int>(std::fmod(t * 0.5, 1.0) * h);
  const int bandHalf = std::max(2, h / 40);
  for (int y = 0; y < h; ++y) {
    bool inBand = std::abs(y - band) <= bandHalf;
    for (int x = 0; x < w; ++x) {
      // The remainder of a negative number is negative in C++, so w is added before the second
      // remainder. With w = 640 and shift = 160, x = 0 becomes 480 and picks bar 6.
      const uint8_t* c = bars[(((x - shift) % w + w) % w) * 8 / w];
      if (inBand) Put(px, w, x, y, 255, 255, 255);
      else Put(px, w, x, y, c[0], c[1], c[2]);
    }
  }
  // The label on a black strip across the top, over the middle half of the width: the picture
  // fills the screen, and the screen's top corners hold controls.
  const int len = static_cast<int>(std::strlen(kLabel));
  // A character cell is 6 units wide, 5 for the glyph and 1 for the gap. For 24 characters in 640
  // x 480 this is min(640 / 146 / 2, 480 / 24) = 2, so the text is 288 pixels wide and starts at x
  // = 176.
  const int scale = std::max(1, std::min(w / (len * 6 + 2) / 2, h / 24));
  // Seven glyph rows plus one unit of margin above and below.
  const int stripH = 9 * scale;
  const int x0 = std::max(0, (w - len * 6 * scale) / 2);
  for (int y = std::max(0, h - stripH); y < h; ++y)
    for (int x = 0; x < w; ++x) Put(px, w, x, y, 0, 0, 0);
  for (int i = 0; i < len; ++i) {
    const Glyph* g = FindGlyph(kLabel[i]);
    if (!g) continue;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx) {
        if (!(g->rows[gy] & (0x10 >> gx))) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int x = x0 + (i * 6 + gx) * scale + sx;
            int y = h - 1 - (scale + gy * scale + sy);  // rows counted from the top
            // The scale never drops below 1, so in a small picture the label can be larger than
            // the picture and must be clipped here.
            if (x >= 0 && x < w && y >= 0 && y < h) Put(px, w, x, y, 255, 255, 255);
          }
      }
  }
}

std::vector<DesktopCamera::Found> DesktopCamera::Scan() {
  std::vector<Found> found;
  for (int i = 0; i < 64; ++i) {
    std::string path = _s.devicePrefix + std::to_string(i);
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    if (Xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
      // The capabilities field covers the whole device, while device_caps covers this node alone.
      // A webcam can have further nodes that deliver no pictures, and those must not be listed.
      uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
      if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
        // The length is bounded by the array, so the name is read correctly even if no terminator
        // is found in it.
        std::string card(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        // The path in the name keeps two cameras of the same model apart, since Open finds a
        // device by name.
        found.push_back({{card + " (" + path + ")", _s.v4l2FrontFacing}, path});
      }
    }
    ::close(fd);
  }
  if (found.empty() || _s.listGeneratedAlways) {
    found.push_back({{kGeneratedFront, true}, {}});
    found.push_back({{kGeneratedRear, false}, {}});
  }
  return found;
}

std::vector<WebCamDevice> DesktopCamera::devices() {
  std::vector<WebCamDevice> out;
  for (auto& f : Scan()) out.push_back(f.device);
  return out;
}

// A test picture's name opens only while Scan lists it, so with a real camera present and
// listGeneratedAlways off it gives nullptr. A feed that replaces a failing camera keeps that
// camera's name.
std::unique_ptr<ICameraFeed> DesktopCamera::Open(const std::string& deviceName, int requestedWidth, int requestedHeight) {
  for (auto& f : Scan()) {
    if (f.device.name != deviceName) continue;
    if (!f.path.empty()) {
      if (auto feed = V4l2Feed::Open(deviceName, f.path, requestedWidth, requestedHeight)) return feed;
      // A camera that will not stream still gets a picture, clearly not the camera's.
      Debug::LogWarning("Camera " + deviceName + " does not work; showing the test picture");
    }
    return std::make_unique<GeneratedFeed>(deviceName, requestedWidth, requestedHeight);
  }
  return nullptr;
}

}  // namespace fs
