// A camouflaged part on a catalogue gun: a stock whose renderer wears a camouflage material, and a
// material builder on it with four tint groups and three patterns (woodland free, desert and urban
// for sale). The gun's owner object stands in for the gun and names its catalogue entry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/BuilderTest.h"
#include "builder/MaterialBuilder.h"
#include "platform/render/CamoPattern.h"

namespace fs::testing {

// Names the catalogue gun, as the gun does.
class GunOwner : public Component, public IGunDetailsOwner {
  FS_COMPONENT(GunOwner)

 public:
  std::string gunId;
  // The catalogue is asked on each call and a new decorator is made each time, so a changed gunId
  // takes effect at once. An id the catalogue does not know gives null.
  std::shared_ptr<IItem> GunDetails() const override {
    auto details = ResourceManager::GetGunForId(gunId);
    return details ? std::make_shared<ResourceManager::UpdatedGunDetailsDecorator>(*details) : nullptr;
  }
};

// Owns the assets that the placed renderers and builders point to. They are members so that they
// last through the whole test body, and tests may edit them before the builds are made.
class MaterialFixture : public BuilderTest {
 protected:
  // The order of this list is the order of the colour builds, so colorBuilds()[1] is the red tint.
  static constexpr const char* kTints[] = {"_CamoBlackTint", "_CamoRedTint", "_CamoGreenTint", "_CamoBlueTint"};

  void SetUp() override {
    // The base set-up runs first, before anything is registered with the managers.
    BuilderTest::SetUp();
    camo = std::make_unique<MaterialAsset>();
    camo->SetName("Camo");
    camo->shader = ShaderKind::Camo;
    camo->colors = {{"_CamoBlackTint", Color{0.1f, 0.1f, 0.1f}}, {"_CamoRedTint", Color{0.4f, 0.3f, 0.2f}},
                    {"_CamoGreenTint", Color{0.2f, 0.3f, 0.2f}}, {"_CamoBlueTint", Color{0.5f, 0.5f, 0.4f}}};
    camo->textures = {{"_CamoPatternMap", CamoPatternName(CamoStyle::Woodland)}};
    // Comes after the name, shader, colours and textures are filled in, so the registered material
    // is complete.
    ResourceManagerBuild::AddMaterial(camo->material());
    swatches = std::make_unique<ColorSwatchGroup>();
    // The first four swatches equal the four tints of the asset in the same order, so an untouched
    // stock starts on 0, 1, 2 and 3. Sand matches no tint, which makes choosing it a visible
    // change.
    swatches->_colors = {Swatch("Black", {0.1f, 0.1f, 0.1f}), Swatch("Brown", {0.4f, 0.3f, 0.2f}),
                         Swatch("Green", {0.2f, 0.3f, 0.2f}), Swatch("Khaki", {0.5f, 0.5f, 0.4f}),
                         Swatch("Sand", {0.8f, 0.7f, 0.5f})};
    groups = std::make_unique<ColorPropertyGroup>();
    // All four tints share one swatch group, so clearing it empties every colour build.
    for (const char* tint : kTints) groups->_colorProperties.push_back({tint, swatches.get()});
    patterns = std::make_unique<PropertyAndTextureGroupScriptable>();
    patterns->_propertyAndTextureGroup._propertyName = "_CamoPatternMap";
    patterns->_propertyAndTextureGroup.__textures = {Pattern("Woodland", CamoStyle::Woodland, false),
                                                     Pattern("Desert", CamoStyle::Desert, true),
                                                     Pattern("Urban", CamoStyle::Urban, true)};
  }

  static ColorItem Swatch(const std::string& name, Color c) {
    ColorItem item;
    item._name = name;
    item._color = c;
    return item;
  }
  static TextureItem Pattern(const std::string& name, CamoStyle style, bool forSale) {
    TextureItem item;
    item._name = name;
    item._texture = CamoPatternName(style);
    // A pattern not for sale gets the price too, but without this flag it is not locked and the
    // price is not asked.
    item._preLocked = forSale;
    item._lockDetails._coins = 500;
    return item;
  }

  // A gun object named `name` for catalogue gun `gunId` with its camouflaged stock.
  MaterialBuilder& PlaceCamoStock(const std::string& name, const std::string& gunId) {
    SceneObject& root = SceneObject::Create(name);
    root.AddComponent<GunOwner>().gunId = gunId;
    SceneObject& stock = SceneObject::Create("Stock", &root.transform());
    auto& renderer = stock.AddComponent<MeshRenderer>();
    renderer.materialAsset = camo.get();
    auto& builder = stock.AddComponent<MaterialBuilder>();
    builder.colorPropertyGroup = groups.get();
    builder.propertyAndTextureGroupScriptable = patterns.get();
    builder.meshRenderer = &renderer;
    builder.sampleMaterial = camo.get();
    // The owner is set last and Init is not called here, which leaves the test free to change the
    // renderer, the groups or the owner first.
    builder.SetExtra(root.GetComponent<GunOwner>());
    return builder;
  }
  static const Material& Shown(MaterialBuilder& builder) { return *ShownMaterialOf(builder.meshRenderer.Get()); }
  // Gives an empty string when the renderer has no pattern, so a failed comparison shows text
  // instead of reading through null.
  static std::string PatternOf(MaterialBuilder& builder) {
    auto t = Shown(builder).GetTexture("_CamoPatternMap");
    return t ? t->name : "";
  }

  std::unique_ptr<MaterialAsset> camo;
  std::unique_ptr<ColorSwatchGroup> swatches;
  std::unique_ptr<ColorPropertyGroup> groups;
  std::unique_ptr<PropertyAndTextureGroupScriptable> patterns;
};

}  // namespace fs::testing
