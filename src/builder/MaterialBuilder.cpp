/*
 * Lets the player recolour and re-pattern the material of one renderer, with every choice written
 * to that material at once. Init needs the owning gun from Extra, wraps the colour and pattern
 * items for it, and starts each build at the item that matches what the renderer shows. Each build
 * then keeps a current and a confirmed index, and is dirty while they differ. The builder's Save
 * and Revert pass over the dirty builds and then raise one event. colorBuilds and textureBuild
 * call Init themselves, so the owner must be set before either is used.
 */
#include "builder/MaterialBuilder.h"

#include "economy/GlobalHandler.h"
#include "economy/ResourceManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/render/Material.h"

namespace fs {

Material* OwnMaterialOf(MeshRenderer* renderer) {
  if (!renderer) return nullptr;
  // A renderer without a material takes its asset's first, so that the copy made by material()
  // starts from the configured look.
  if (!renderer->sharedMaterial)
    if (MaterialAsset* asset = renderer->materialAsset.Get()) renderer->sharedMaterial = asset->material();
  return &renderer->material();
}

// Only reads: unlike OwnMaterialOf it neither fills in sharedMaterial nor asks for an own copy, so
// looking up the current look leaves the renderer as it was.
const Material* ShownMaterialOf(const MeshRenderer* renderer) {
  if (!renderer) return nullptr;
  if (renderer->sharedMaterial) return renderer->sharedMaterial.get();
  if (MaterialAsset* asset = renderer->materialAsset.Get()) return asset->material().get();
  return nullptr;
}

// ---- colour build ----

void MaterialBuilder::ColorBuild::SetSelected(int selected) {
  int old = _selected;
  // Stored before the material changes and the event is raised, so a listener that asks for the
  // selection gets the new one.
  _selected = selected;
  // An index outside the list (an empty group) has no colour to show.
  if (selected >= 0 && selected < static_cast<int>(_colors.size()))
    if (Material* m = material()) m->SetColor(_propertyName, _colors[selected]->color());
  if (old != selected) _onSelectionChanged.Invoke(selected);
}

void MaterialBuilder::ColorBuild::Save() {
  // Confirmed first, so dirty() is already false when OnSaved listeners run.
  confirmedSelected = _selected;
  OnSaved.Invoke(this);
}

// ---- texture build ----

const TextureItems& MaterialBuilder::MyTextureBuild::Textures() {
  // Tests whether a list was set, not whether it has items: an empty list given to SetTextures is
  // kept.
  if (!_textures) {
    TextureItems items;
    for (const auto& t : __textures) items.push_back(std::make_shared<TextureItem>(t));
    _textures = std::move(items);
  }
  return *_textures;
}

void MaterialBuilder::MyTextureBuild::SetSelected(int selected) {
  int old = _selected;
  _selected = selected;
  const TextureItems& items = Textures();
  if (selected >= 0 && selected < static_cast<int>(items.size()))
    if (Material* m = OwnMaterialOf(_meshRenderer.Get())) m->SetTexture(_propertyName, items[selected]->Texture());
  // As with colours, the texture is written even when the index is unchanged, but the event needs
  // a real change.
  if (old != selected) _selectionChanged.Invoke(selected);
}

// ---- builder ----

std::shared_ptr<IItem> MaterialBuilder::OwningGun() const {
  // A missing owner fails the cast just as one of the wrong type does.
  auto* owner = dynamic_cast<IGunDetailsOwner*>(Extra());
  if (!owner)
    throw InvalidOperationException("The material builder on '" + name() +
                                    "' needs its gun as owner before it builds its colours and patterns");
  return owner->GunDetails();
}

void MaterialBuilder::Init() {
  if (_initialized) return;
  // Throws before anything is built or _initialized is set, so Init can be called again once the
  // owner is there.
  std::shared_ptr<IItem> gun = OwningGun();
  if (!gun)
    Debug::LogWarning("The material builder on '" + name() + "' belongs to no catalogue gun: its items keep their own locks");
  BuildColorBuilds(gun);
  BuildTextureBuild(gun);
  _initialized = true;
}

std::vector<std::shared_ptr<IColorBuild>> MaterialBuilder::colorBuilds() {
  Init();
  return {_colorBuilds.begin(), _colorBuilds.end()};
}

std::shared_ptr<ITextureBuild> MaterialBuilder::textureBuild() {
  Init();
  return _textureBuild;
}

void MaterialBuilder::BuildColorBuilds(const std::shared_ptr<IItem>& gun) {
  std::vector<PropertyAndColorGroup> groups;
  if (ColorPropertyGroup* configured = colorPropertyGroup.Get()) groups = configured->propertyAndColorGroups();
  // The defaults step in both when no group asset is set and when the asset has no groups.
  if (groups.empty()) groups = ResourceManager::defaultPropertyAndColorGroups();
  for (auto& group : groups) {
    const ColorItems& plain = group.colors();
    std::optional<ColorItems> wrapped = GlobalHandler::GetColorItemWithProgressForGun(&plain, gun);
    // Without a wrapped list the plain items are used, along with their own locks.
    ColorItems colors = wrapped ? std::move(*wrapped) : plain;
    int selected = GetSelectedColorIndex(group._propertyName, colors);
    _colorBuilds.push_back(std::make_shared<ColorBuild>(meshRenderer.Get(), group._propertyName, std::move(colors), selected));
  }
}

void MaterialBuilder::BuildTextureBuild(const std::shared_ptr<IItem>& gun) {
  PropertyAndTextureGroupScriptable* source = propertyAndTextureGroupScriptable.Get();
  if (!source) source = ResourceManager::defaultPropertyAndTextureGroup();
  PropertyAndTextureGroup group = source ? source->_propertyAndTextureGroup : PropertyAndTextureGroup{};
  const TextureItems& plain = group.textures();
  std::optional<TextureItems> wrapped = GlobalHandler::GetTextureItemWithProgressForGun(&plain, gun);
  TextureItems textures = wrapped ? std::move(*wrapped) : plain;
  // The index is taken from the same list that SetTextures hands over below, so it stays valid for
  // that build.
  int selected = InitialTextureIndex(group._propertyName, textures);
  _textureBuild = std::make_shared<MyTextureBuild>(group._propertyName, group.__textures, meshRenderer.Get(), selected);
  _textureBuild->SetTextures(std::move(textures));
}

// Read from the renderer, not the sample material: a restored look shows there.
int MaterialBuilder::InitialTextureIndex(const std::string& property, const TextureItems& textures) const {
  const Material* shown = ShownMaterialOf(meshRenderer.Get());
  std::shared_ptr<Texture2D> current = shown ? shown->GetTexture(property) : nullptr;
  // No texture on the material, or none that matches, starts the choice at 0. The material itself
  // is not changed here.
  if (!current) return 0;
  for (size_t i = 0; i < textures.size(); ++i) {
    std::shared_ptr<Texture2D> t = textures[i]->Texture();
    // Equal names also count, so a different texture object with the same name is still
    // recognised.
    if (t && (t == current || t->name == current->name)) return static_cast<int>(i);
  }
  return 0;
}

int MaterialBuilder::GetSelectedColorIndex(const std::string& propertyName, const ColorItems& colors) const {
  const Material* shown = ShownMaterialOf(meshRenderer.Get());
  Color current = shown ? shown->GetColor(propertyName) : Color::white();
  // Larger than any distance between colours with components from 0 to 1, where the squared sum is
  // at most 3.
  float best = 1000;
  int index = 0;
  for (size_t i = 0; i < colors.size(); ++i) {
    Color c = colors[i]->color();
    float dr = c.r - current.r, dg = c.g - current.g, db = c.b - current.b;
    // Squared distance, alpha ignored. Against red (1, 0, 0), blue (0, 0, 1) gives 2 and (0.8, 0,
    // 0) gives 0.04, so the latter wins.
    float d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      index = static_cast<int>(i);
    }
  }
  return index;
}

// Does not call Init, so a builder that has not been initialised has no builds and is clean.
bool MaterialBuilder::dirty() const {
  for (const auto& b : _colorBuilds)
    if (b->dirty()) return true;
  return _textureBuild && _textureBuild->dirty();
}

// A pattern still for sale may be shown (a free preview) but is never saved: it goes back first.
void MaterialBuilder::Save() {
  for (const auto& b : _colorBuilds)
    if (b->dirty()) b->Save();
  if (_textureBuild && _textureBuild->dirty()) {
    const TextureItems& items = _textureBuild->Textures();
    int i = _textureBuild->Selected();
    // With 0 confirmed and a locked 3 shown, Revert puts texture 0 back on the renderer and the
    // build is clean again.
    if (i >= 0 && i < static_cast<int>(items.size()) && items[i]->Locked()) _textureBuild->Revert();
    else _textureBuild->Save();
  }
  // Raised even when no build was dirty, as in Revert, so listeners cannot take it as proof of a
  // change.
  OnSavedOrReverted.Invoke(this);
}

void MaterialBuilder::Revert() {
  for (const auto& b : _colorBuilds)
    if (b->dirty()) b->Revert();
  if (_textureBuild && _textureBuild->dirty()) _textureBuild->Revert();
  OnSavedOrReverted.Invoke(this);
}

}  // namespace fs
