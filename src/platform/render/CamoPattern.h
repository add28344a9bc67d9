// Generated camouflage: a pattern texture whose pixels are one of four classes (none, red, green,
// blue), which the camouflage shader turns into its four tints; and each style's classic tints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace fs {

enum class CamoStyle { Woodland, Desert, Urban, Snow, Tiger, Digital };

struct CamoPalette {
  Color black, red, green, blue;  // "_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint", "_CamoBlueTint"
};

// Deterministic: the same style, size and seed give the same pixels.
std::shared_ptr<Texture2D> GenerateCamoPattern(CamoStyle style, int size = 256, uint32_t seed = 1);
CamoPalette CamoPaletteOf(CamoStyle style);
const char* CamoStyleName(CamoStyle style);
// The pattern texture's name, which is also its name in the texture library: "camo/woodland".
std::string CamoPatternName(CamoStyle style);

}  // namespace fs
