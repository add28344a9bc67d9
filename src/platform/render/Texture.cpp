/*
 * Stores pixels as four bytes each, bottom row first, and converts to and from PNG, whose rows
 * start at the top. Both directions therefore flip the rows, and an encoded picture decodes the
 * right way up. The sprite atlas only records rectangles on its shared texture and copies no
 * pixels.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Errors.h"

namespace fs {

Texture2D::Texture2D(int width, int height) : _width(width), _height(height) {
  if (width <= 0 || height <= 0) throw ArgumentException("A texture needs a positive size");
  // A new texture is opaque white.
  _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
}

Color Texture2D::GetPixel(int x, int y) const {
  // Reading outside the texture returns the nearest edge pixel, while SetPixel ignores such a
  // position.
  x = std::clamp(x, 0, _width - 1);
  y = std::clamp(y, 0, _height - 1);
  const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  // Clamping comes first, as a value over 1 would wrap in a byte. Precision is 8 bits: 0.11 is
  // stored as 28 and reads back as about 0.1098.
  auto byte = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> out;
  const int stride = _width * 4;
  // Our row 0 is the bottom row; image files start at the top.
  const uint8_t* lastRow = _pixels.data() + static_cast<size_t>(_height - 1) * static_cast<size_t>(stride);
  // The negative stride makes the writer step backwards from the last row in memory, so the flip
  // needs no second buffer.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, _width, _height, 4, lastRow, -stride);
  return out;
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, matching the four bytes per pixel copied
  // below; n receives the file's own channel count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) return nullptr;
  auto tex = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4,
                tex->_pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  stbi_image_free(data);
  return tex;
}

void SpriteAtlas::Add(std::string name, Vector2 rectMin, Vector2 rectSize) {
  _sprites.push_back({std::move(name), _texture, rectMin, rectSize});
}

// The first sprite of that name wins. The pointer leads into the vector, so a later Add may
// invalidate it.
const Sprite* SpriteAtlas::GetSprite(const std::string& name) const {
  for (auto& s : _sprites)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace fs
