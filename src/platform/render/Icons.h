// Generated interface icons: white shapes on transparent pixels, tinted by the widget that shows
// them, anti-aliased from distance fields. Looked up by name ("icon/coin"); deterministic.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace fs {

class SpriteLibrary {
 public:
  // The named sprite, generated on first use; nullptr for an unknown name.
  static const Sprite* Find(const std::string& name);
  static void Add(Sprite sprite);  // replaces one of the same name
  static std::vector<std::string> GeneratedNames();
};

}  // namespace fs
