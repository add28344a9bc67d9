// Sharing: a text or a file through the share sheet, a picture into the gallery, and the
// vibrator. On the desktop a shared file and a gallery picture are copied into the user's
// Pictures folder (Pictures/Fieldstrip), and the result says where.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs {

class Texture2D;

struct ShareOutcome {
  bool ok = false;
  std::filesystem::path savedTo;  // where the desktop put the file (empty for text)
  std::string message;            // what happened, for the log or a toast
};

class IShare {
 public:
  virtual ~IShare() = default;
  virtual ShareOutcome ShareText(const std::string& subject, const std::string& text) = 0;
  // `file` is a path or a "file://" URI.
  virtual ShareOutcome ShareFile(const std::string& file, const std::string& subject, const std::string& text,
                                 const std::string& mimeType) = 0;
  // Returns the saved picture's URI; throws std::runtime_error when it cannot be saved.
  virtual std::string SaveImageToGallery(const Texture2D& picture, const std::string& title,
                                         const std::string& description) = 0;
};

class IVibrator {
 public:
  virtual ~IVibrator() = default;
  virtual bool HasVibrator() const = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
  virtual void Cancel() = 0;
};

// $XDG_PICTURES_DIR when set, else ~/Pictures; then "Fieldstrip".
std::filesystem::path DefaultPicturesFolder();

// A file name made from free text: letters, digits, space, '-', '_' and '.' kept, others '_';
// never empty, never a dot name, at most 80 characters.
std::string SafeFileStem(const std::string& text);

class DesktopShare : public IShare {
 public:
  explicit DesktopShare(std::filesystem::path picturesFolder = DefaultPicturesFolder());
  void SetFolder(std::filesystem::path folder) { _folder = std::move(folder); }
  const std::filesystem::path& folder() const { return _folder; }

  ShareOutcome ShareText(const std::string& subject, const std::string& text) override;
  ShareOutcome ShareFile(const std::string& file, const std::string& subject, const std::string& text,
                         const std::string& mimeType) override;
  std::string SaveImageToGallery(const Texture2D& picture, const std::string& title,
                                 const std::string& description) override;

 private:
  std::filesystem::path _folder;
};

// The desktop has no vibrator: calls are counted so the settings' vibration toggle can be checked.
class DesktopVibrator : public IVibrator {
 public:
  bool HasVibrator() const override { return false; }
  void Vibrate(int64_t milliseconds) override;
  void Vibrate(const std::vector<int64_t>& pattern, int repeat) override;
  void Cancel() override { ++cancels; }
  int vibrations = 0, cancels = 0;
  int64_t lastMilliseconds = 0;
};

}  // namespace fs
