// Desktop sharing into the Pictures folder; files are written beside their target and renamed,
// so a failed write leaves nothing half-written and an existing picture is never overwritten.
#include "platform/services/Share.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/render/Texture.h"

namespace fs {
namespace {

namespace fsys = std::filesystem;

// The first "<stem><ext>", "<stem> (2)<ext>", ... that does not exist yet.
fsys::path FreeName(const fsys::path& folder, const std::string& stem, const std::string& ext) {
  fsys::path p = folder / (stem + ext);
  for (int n = 2; fsys::exists(p); ++n) p = folder / (stem + " (" + std::to_string(n) + ")" + ext);
  return p;
}

// Writes the bytes to a temporary file in `folder` and links it to a free name there.
fsys::path WriteNew(const fsys::path& folder, const std::string& stem, const std::string& ext,
                    const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  fsys::create_directories(folder, ec);
  if (ec) throw std::runtime_error("Cannot create " + folder.string() + ": " + ec.message());
  fsys::path tmp = folder / (".part-" + std::to_string(::getpid()) + "-" + stem + ext);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      fsys::remove(tmp, ec);
      throw std::runtime_error("Cannot write " + tmp.string());
    }
  }
  // link() refuses an existing name, so a picture saved meanwhile is not replaced.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fsys::path target = FreeName(folder, stem, ext);
    if (::link(tmp.c_str(), target.c_str()) == 0) {
      fsys::remove(tmp, ec);
      return target;
    }
    if (errno != EEXIST) break;
  }
  fsys::remove(tmp, ec);
  throw std::runtime_error("Cannot save into " + folder.string());
}

// ".png", ".jpg" ... as given when short and plain; otherwise none.
std::string SafeExtension(const fsys::path& p) {
  std::string ext = p.extension().string();
  if (ext.size() < 2 || ext.size() > 8) return {};
  for (size_t i = 1; i < ext.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(ext[i]);
    if (!std::isalnum(c)) return {};
  }
  return ext;
}

std::vector<uint8_t> ReadAll(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + p.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

fsys::path DefaultPicturesFolder() {
  if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return fsys::path(x) / "Fieldstrip";
  const char* home = std::getenv("HOME");
  return fsys::path(home && *home ? home : ".") / "Pictures" / "Fieldstrip";
}

std::string SafeFileStem(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= 80) break;
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
                c == '_' || c == '.';
    out.push_back(keep ? static_cast<char>(c) : '_');
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "picture" : out;
}

DesktopShare::DesktopShare(fsys::path picturesFolder) : _folder(std::move(picturesFolder)) {}

ShareOutcome DesktopShare::ShareText(const std::string& subject, const std::string& text) {
  // No share sheet here: the text goes to the log, where a player running from a terminal sees it.
  Debug::Log("Share: " + subject + " - " + text);
  return {true, {}, "Shared text written to the log"};
}

ShareOutcome DesktopShare::ShareFile(const std::string& file, const std::string& subject, const std::string& text,
                                     const std::string& mimeType) {
  (void)mimeType;
  std::string path = file.rfind("file://", 0) == 0 ? file.substr(7) : file;
  std::error_code ec;
  if (path.empty() || !fsys::is_regular_file(path, ec)) {
    ShareOutcome o{false, {}, "Nothing to share: " + file + " is not a file"};
    Debug::LogWarning(o.message);
    return o;
  }
  try {
    fsys::path source(path);
    fsys::path saved =
        WriteNew(_folder, SafeFileStem(source.stem().string()), SafeExtension(source), ReadAll(source));
    ShareOutcome o{true, saved, "Shared to " + saved.string()};
    Debug::Log(o.message + (subject.empty() ? "" : " (" + subject + ": " + text + ")"));
    return o;
  } catch (const std::exception& e) {
    ShareOutcome o{false, {}, e.what()};
    Debug::LogWarning(std::string("Share failed: ") + e.what());
    return o;
  }
}

std::string DesktopShare::SaveImageToGallery(const Texture2D& picture, const std::string& title,
                                             const std::string& description) {
  (void)description;
  fsys::path saved = WriteNew(_folder, SafeFileStem(title), ".png", picture.EncodeToPNG());
  Debug::Log("Saved to the gallery: " + saved.string());
  return "file://" + saved.string();
}

void DesktopVibrator::Vibrate(int64_t milliseconds) {
  ++vibrations;
  lastMilliseconds = milliseconds;
}

void DesktopVibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
  (void)repeat;
  ++vibrations;
  int64_t total = 0;
  for (size_t i = 1; i < pattern.size(); i += 2) total += pattern[i];  // odd entries are the buzzes
  lastMilliseconds = total;
}

}  // namespace fs
