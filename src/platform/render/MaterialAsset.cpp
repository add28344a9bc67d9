/*
 * Turns data records into render objects: materials, procedural meshes and named textures. A
 * material starts from a generated finish or a plain shader and colour, then takes the asset's own
 * properties on top, fetching its textures by name from the library. A mesh shape is built by the
 * mesh factory and then moved, repeated and mirrored. Materials and textures are kept after the
 * first request, while Build makes a mesh on each call and Key gives a string to compare shapes
 * by. The registrations at the end name the fields for the data system.
 */
#include "platform/render/MaterialAsset.h"

#include <map>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/CamoPattern.h"
#include "platform/render/MaterialPresets.h"
#include "platform/render/SurfaceDetail.h"

namespace fs {

const std::shared_ptr<Material>& MaterialAsset::material() {
  // Once made, the material is returned as it stands, so later changes to the asset's fields do
  // not reach it.
  if (_material) return _material;
  // A known finish takes the place of `shader` and `color`, which are read just when no finish was
  // made. An unknown finish logs a warning and falls through to them.
  if (!finish.empty()) {
    for (auto f : MaterialPresets::All())
      if (finish == MaterialPresets::NameOf(f)) _material = MaterialPresets::Make(f);
    if (!_material) Debug::LogWarning("Material '" + name() + "' names an unknown finish '" + finish + "'");
  }
  if (!_material) {
    _material = std::make_shared<Material>(shader, name());
    _material->SetColor(color);
  }
  // A finish arrives with its recipe's name, so the asset's name is put back here.
  _material->name = name();
  // The lists go last so they override the finish or `color`: an entry for "_Color" wins over
  // both, and of two entries for one property the later wins.
  for (auto& c : colors) _material->SetColor(c.property, c.value);
  for (auto& f : floats) _material->SetFloat(f.property, f.value);
  for (auto& t : textures) {
    auto tex = TextureLibrary::Find(t.texture);
    if (!tex) Debug::LogWarning("Material '" + name() + "' names an unknown texture '" + t.texture + "'");
    // Set even when the texture was not found: the property then holds nullptr, which also
    // displaces a texture the finish had put there.
    _material->SetTexture(t.property, tex);
  }
  for (auto& k : keywords) _material->EnableKeyword(k);
  return _material;
}

namespace {
std::shared_ptr<Mesh> BuildBase(const MeshShape& s) {
  switch (s.kind) {
    case MeshShapeKind::None: return nullptr;
    case MeshShapeKind::Box: return MeshFactory::Box(s.size);
    case MeshShapeKind::RoundedBox: return MeshFactory::RoundedBox(s.size, s.cornerRadius);
    case MeshShapeKind::Cylinder: return MeshFactory::Cylinder(s.radius, s.height, s.segments);
    case MeshShapeKind::Tube: return MeshFactory::Tube(s.radius, s.innerRadius, s.height, s.segments);
    // Half as many rings as segments keeps the cells about square, since the rings span 180
    // degrees and the segments 360. 24 segments give 12 rings; 6 would give 3 and are raised to 4.
    case MeshShapeKind::Sphere: return MeshFactory::Sphere(s.radius, s.segments, std::max(4, s.segments / 2));
    case MeshShapeKind::Capsule: return MeshFactory::Capsule(s.radius, s.height, s.segments);
    case MeshShapeKind::Plane: return MeshFactory::Plane(s.size.x, s.size.z);
    case MeshShapeKind::Quad: return MeshFactory::Quad(s.size.x, s.size.y);
    case MeshShapeKind::Extrude:
      return MeshFactory::BevelExtrude(s.outline, s.depth, s.bevel, s.bevelSegments);
    case MeshShapeKind::Revolve: return MeshFactory::Revolve(s.profile, s.sweep, s.segments);
  }
  return nullptr;
}
}  // namespace

std::shared_ptr<Mesh> MeshShape::Build() const {
  std::shared_ptr<Mesh> mesh = BuildBase(*this);
  if (!mesh) return nullptr;
  // The order matters: with an offset of x = 2, mirroring afterwards puts the second copy at x =
  // -2. Mirroring first would move both halves the same way.
  if (offset.sqrMagnitude() > 0) mesh = MeshOps::Translate(*mesh, offset);
  // Tests for exactly 1, so a count of 0 goes on to MeshOps::Array instead of passing as a single
  // shape.
  if (array.count != 1) mesh = MeshOps::Array(*mesh, array.count, array.step);
  if (mirrorX) mesh = MeshOps::MirrorX(*mesh);
  return mesh;
}

// Writes every field, including those the kind does not use, so two spheres that differ in
// cornerRadius alone get different keys. A field added to MeshShape must be added here too, or
// shapes that differ in it would share a key.
std::string MeshShape::Key() const {
  std::ostringstream k;
  // Nine significant digits are enough to tell any two different floats apart; the stream's
  // default of six is not.
  k.precision(9);
  auto v3 = [&](Vector3 v) { k << v.x << ',' << v.y << ',' << v.z << ';'; };
  auto points = [&](const std::vector<Vector2>& ps) {
    // The count comes first so that points cannot slide between the outline and the profile and
    // still give the same text.
    k << ps.size() << ':';
    for (auto& p : ps) k << p.x << ',' << p.y << ';';
  };
  k << static_cast<int>(kind) << '|';
  v3(size);
  k << radius << ';' << innerRadius << ';' << height << ';' << cornerRadius << ';' << segments << ';' << depth << ';'
    << bevel << ';' << bevelSegments << ';' << sweep << ';';
  points(outline);
  points(profile);
  v3(offset);
  k << array.count << ';';
  v3(array.step);
  k << mirrorX;
  return k.str();
}

namespace {
std::map<std::string, std::shared_ptr<Texture2D>>& Library() {
  // Built on the first call, so the library can be used from other files' static initialisers,
  // whatever order they run in.
  static std::map<std::string, std::shared_ptr<Texture2D>> textures;
  return textures;
}
constexpr CamoStyle kStyles[] = {CamoStyle::Woodland, CamoStyle::Desert, CamoStyle::Urban,
                                 CamoStyle::Snow,     CamoStyle::Tiger,  CamoStyle::Digital};
constexpr SurfaceDetail::Pattern kDetails[] = {SurfaceDetail::Pattern::Brushed, SurfaceDetail::Pattern::BeadBlasted,
                                               SurfaceDetail::Pattern::Stipple, SurfaceDetail::Pattern::WoodGrain,
                                               SurfaceDetail::Pattern::Knurled};
}  // namespace

std::shared_ptr<Texture2D> TextureLibrary::Find(const std::string& name) {
  auto& lib = Library();
  // Stored textures come first, so one given to Add under a generated name is used instead of the
  // generated one.
  if (auto it = lib.find(name); it != lib.end()) return it->second;
  std::shared_ptr<Texture2D> made;
  for (CamoStyle s : kStyles)
    if (name == CamoPatternName(s)) made = GenerateCamoPattern(s);
  if (name == "wood_grain") made = MaterialPresets::WoodGrain();
  for (SurfaceDetail::Pattern p : kDetails)
    if (name == SurfaceDetail::NameOf(p)) made = SurfaceDetail::Make(p);
  if (name == "particle/soft") {  // a round puff, brightest in the middle
    made = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Distance from the pixel's centre to the image's centre, in units of the 32-pixel radius.
        // The corners lie beyond 1 and clamp to zero alpha.
        float d = Vector2::Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, {32, 32}) / 32;
        float a = Mathf::Clamp01(1 - d);
        // Smoothstep falloff: a = 0.5 gives 0.25 * 2 = 0.5 and a = 0.25 gives about 0.16, so the
        // puff fades out without a visible rim.
        made->SetPixel(x, y, Color{1, 1, 1, a * a * (3 - 2 * a)});
      }
    // Clamped so that filtering at one edge does not pick up pixels from the opposite edge.
    made->wrapMode = TextureWrapMode::Clamp;
    made->Apply();
  }
  // An unknown name is not stored, so a texture added under it later will be found.
  if (made) {
    made->name = name;  // a texture found by name is stored by that same name
    lib[name] = made;
  }
  return made;
}

void TextureLibrary::Add(const std::string& name, std::shared_ptr<Texture2D> texture) { Library()[name] = std::move(texture); }

// Removing a generated name drops the stored copy, and the next Find makes a new one. Holders of
// the old pointer keep their texture.
void TextureLibrary::Remove(const std::string& name) { Library().erase(name); }

// Lists what Find can generate, not what Add has stored. Styles and details come from the tables
// Find searches; a texture with its own branch there needs its own line here.
std::vector<std::string> TextureLibrary::GeneratedNames() {
  std::vector<std::string> out;
  for (CamoStyle s : kStyles) out.push_back(CamoPatternName(s));
  out.push_back("wood_grain");
  out.push_back("particle/soft");
  for (SurfaceDetail::Pattern p : kDetails) out.push_back(SurfaceDetail::NameOf(p));
  return out;
}

FS_REGISTER_RECORD(NamedColor) { type.Field("property", &NamedColor::property).Field("value", &NamedColor::value); }
FS_REGISTER_RECORD(NamedFloat) { type.Field("property", &NamedFloat::property).Field("value", &NamedFloat::value); }
FS_REGISTER_RECORD(NamedTexture) { type.Field("property", &NamedTexture::property).Field("texture", &NamedTexture::texture); }

FS_REGISTER_ASSET(MaterialAsset) {
  // Pairs each shader kind with its text name; a new ShaderKind needs a pair here. The cached
  // `_material` is left out of the fields below because it is derived from them.
  type.Enum<ShaderKind>({{"Lit", ShaderKind::Lit},
                         {"Unlit", ShaderKind::Unlit},
                         {"Transparent", ShaderKind::Transparent},
                         {"Sprite", ShaderKind::Sprite},
                         {"Camo", ShaderKind::Camo}});
  type.Field("finish", &MaterialAsset::finish)
      .Field("shader", &MaterialAsset::shader)
      .Field("color", &MaterialAsset::color)
      .Field("colors", &MaterialAsset::colors)
      .Field("floats", &MaterialAsset::floats)
      .Field("textures", &MaterialAsset::textures)
      .Field("keywords", &MaterialAsset::keywords);
}

FS_REGISTER_RECORD(MeshArray) { type.Field("count", &MeshArray::count).Field("step", &MeshArray::step); }

FS_REGISTER_RECORD(MeshShape) {
  type.Enum<MeshShapeKind>({{"None", MeshShapeKind::None},
                            {"Box", MeshShapeKind::Box},
                            {"RoundedBox", MeshShapeKind::RoundedBox},
                            {"Cylinder", MeshShapeKind::Cylinder},
                            {"Tube", MeshShapeKind::Tube},
                            {"Sphere", MeshShapeKind::Sphere},
                            {"Capsule", MeshShapeKind::Capsule},
                            {"Plane", MeshShapeKind::Plane},
                            {"Quad", MeshShapeKind::Quad},
                            {"Extrude", MeshShapeKind::Extrude},
                            {"Revolve", MeshShapeKind::Revolve}});
  type.Field("kind", &MeshShape::kind)
      .Field("size", &MeshShape::size)
      .Field("radius", &MeshShape::radius)
      .Field("innerRadius", &MeshShape::innerRadius)
      .Field("height", &MeshShape::height)
      .Field("cornerRadius", &MeshShape::cornerRadius)
      .Field("segments", &MeshShape::segments)
      .Field("outline", &MeshShape::outline)
      .Field("depth", &MeshShape::depth)
      .Field("bevel", &MeshShape::bevel)
      .Field("bevelSegments", &MeshShape::bevelSegments)
      .Field("profile", &MeshShape::profile)
      .Field("sweep", &MeshShape::sweep)
      .Field("offset", &MeshShape::offset)
      .Field("array", &MeshShape::array)
      .Field("mirrorX", &MeshShape::mirrorX);
}

}  // namespace fs
