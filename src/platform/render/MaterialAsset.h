// Materials, meshes and named textures as data: a material asset describes a material (or starts
// from a generated finish) and makes it once; a mesh shape record describes a procedural mesh; the
// texture library names the generated textures ("camo/woodland", "wood_grain") data can use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace fs {

struct NamedColor {
  std::string property;
  Color value;
};
struct NamedFloat {
  std::string property;
  float value = 0;
};
struct NamedTexture {
  std::string property;
  std::string texture;  // a name in the texture library
};

class MaterialAsset : public DataAsset {
  FS_DATA_ASSET(MaterialAsset)

 public:
  std::string finish;  // a generated finish ("walnut", "blued_black" ...) to start from; empty for none
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white();
  std::vector<NamedColor> colors;
  std::vector<NamedFloat> floats;
  std::vector<NamedTexture> textures;
  std::vector<std::string> keywords;

  // The material, made on first use and shared by every renderer that names this asset.
  const std::shared_ptr<Material>& material();

 private:
  std::shared_ptr<Material> _material;
};

enum class MeshShapeKind { None, Box, RoundedBox, Cylinder, Tube, Sphere, Capsule, Plane, Quad, Extrude, Revolve };

// Copies of a shape in a row: `count` of them, `step` apart, centred where the shape was.
struct MeshArray {
  int count = 1;
  Vector3 step = Vector3::zero();
};

struct MeshShape {
  MeshShapeKind kind = MeshShapeKind::None;
  Vector3 size = Vector3::one();     // box, rounded box; plane and quad use x and y (plane: x and z)
  float radius = 0.5f;               // cylinder, tube (outer), sphere, capsule
  float innerRadius = 0.4f;          // tube
  float height = 1;                  // cylinder, tube, capsule
  float cornerRadius = 0.05f;        // rounded box
  int segments = 24;                 // round shapes
  std::vector<Vector2> outline;      // extrude
  float depth = 0.1f;                // extrude
  float bevel = 0;                   // extrude: the rounding of its front and back edges
  int bevelSegments = 3;             // extrude: steps across the rounding
  std::vector<Vector2> profile;      // revolve: (radius, y) points of a closed profile
  float sweep = 360;                 // revolve: degrees turned about Y
  // Applied after the shape is made, in this order: moved by `offset`, repeated by `array`, and
  // joined by its reflection across X = 0 when `mirrorX` (both sides of a symmetric part).
  Vector3 offset = Vector3::zero();
  MeshArray array;
  bool mirrorX = false;

  // Throws ArgumentException for shapes that cannot be made (a crossing outline, a count of 0).
  std::shared_ptr<Mesh> Build() const;  // nullptr for None
  // Every parameter that shapes the mesh, so equal keys make equal meshes.
  std::string Key() const;
};

class TextureLibrary {
 public:
  // The named texture, generated on first use; nullptr for an unknown name.
  static std::shared_ptr<Texture2D> Find(const std::string& name);
  static void Add(const std::string& name, std::shared_ptr<Texture2D> texture);
  // Forgets a texture made at run time (a picture no longer shown); its drawer frees it once unused.
  static void Remove(const std::string& name);
  static std::vector<std::string> GeneratedNames();
};

}  // namespace fs
