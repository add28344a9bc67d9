// RGBA8 textures in memory (generated patterns, icons, screenshots) and sprites cut from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace fs {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D : public Object {
 public:
  Texture2D(int width, int height);
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  bool mipmaps = false;  // filtered smaller copies on the GPU (tiled surface detail seen from afar)

  int width() const { return _width; }
  int height() const { return _height; }
  // Row 0 is the bottom row, as the screen is read.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  const std::vector<uint8_t>& rawRGBA() const { return _pixels; }
  std::vector<uint8_t>& rawRGBA() { return _pixels; }
  uint64_t version() const { return _version; }
  void Apply() { ++_version; }  // after pixel edits: backends re-upload

  std::vector<uint8_t> EncodeToPNG() const;  // top row first, as image files store it
  static std::shared_ptr<Texture2D> DecodePNG(const std::vector<uint8_t>& bytes);  // nullptr when not a PNG

 private:
  int _width, _height;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
};

// A named rectangle of a texture, in pixels.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Vector2 rectMin, rectSize;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
};

// Named sprites cut from one texture.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::shared_ptr<Texture2D> texture) : _texture(std::move(texture)) {}
  void Add(std::string name, Vector2 rectMin, Vector2 rectSize);
  const Sprite* GetSprite(const std::string& name) const;  // nullptr when absent
  size_t spriteCount() const { return _sprites.size(); }

 private:
  std::shared_ptr<Texture2D> _texture;
  std::vector<Sprite> _sprites;
};

}  // namespace fs
