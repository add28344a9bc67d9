// Cameras, lights and mesh renderers as scene data describe them.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"

namespace fs::testing {
namespace {

// Checks that scene templates written as JSON text turn into working cameras, mesh renderers,
// meshes and materials. The fixture writes a small material catalogue to a temporary directory and
// opens a Resources on it; each test then loads a template against that Resources, instantiates it
// and inspects the resulting components. Template fields refer to materials by asset name, so the
// names in the catalogue and in the templates must stay in step.
class RenderData : public WorldTest {
 protected:
  RenderData() {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    root = std::filesystem::temp_directory_path() / ("fs_render_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    // The stream is a temporary that closes at the end of this statement, so the JSON is fully on
    // disk before Resources is given the directory.
    std::ofstream(root / "data" / "materials.json") << R"({"assets": [
      {"name": "Walnut", "type": "MaterialAsset", "fields": {"finish": "walnut"}},
      {"name": "Woodland", "type": "MaterialAsset", "fields": {"shader": "Camo",
        "textures": [{"property": "_CamoPatternMap", "texture": "camo/woodland"}],
        "colors": [{"property": "_CamoRedTint", "value": "#5B4630"}]}}]})";
    resources = std::make_unique<Resources>(root);
  }
  // Runs after TearDown, so the Resources has already been released when its directory is deleted.
  ~RenderData() override { std::filesystem::remove_all(root); }
  void TearDown() override {
    // The base teardown goes first, while the Resources that the test's objects were loaded
    // through still exists.
    WorldTest::TearDown();
    resources.reset();
  }
  std::filesystem::path root;
  std::unique_ptr<Resources> resources;
};

TEST_F(RenderData, ShapesAndMaterialAssetsBecomeMeshesAndSharedMaterials) {
  auto tmpl = LoadTemplateText("templates/Stock.json", R"({"template": "Stock", "objects": [{
    "name": "Stock", "components": [
      {"type": "Camera", "fields": {"fieldOfView": 40, "clearFlags": "Depth", "rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}}},
      {"type": "Light", "fields": {"intensity": 0.8}},
      {"type": "MeshRenderer", "fields": {"shape": {"kind": "RoundedBox", "size": [0.3, 0.1, 0.05]}, "materialAsset": "Walnut"}}],
    "children": [{"name": "Camo", "components": [
      {"type": "MeshRenderer", "fields": {"shape": {"kind": "Cylinder", "radius": 0.02, "height": 0.4}, "materialAsset": "Woodland"}}]}]}]})",
                                *resources);
  SceneObject& stock = Instantiate(*tmpl);
  auto* camera = stock.GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  EXPECT_EQ(camera->clearFlags, Camera::ClearFlags::Depth);
  // Element 2 of the viewport is its width as a fraction of the screen, here the 0.5 from the
  // template's rect.
  EXPECT_FLOAT_EQ(camera->renderView().viewport[2], 0.5f);

  auto* wood = stock.GetComponent<MeshRenderer>();
  ASSERT_TRUE(wood->mesh);
  // The box is centred on its origin, so a width of 0.3 reaches 0.15 on either side.
  EXPECT_NEAR(wood->mesh->boundsMax().x, 0.15f, 1e-4f);
  ASSERT_TRUE(wood->sharedMaterial);
  EXPECT_EQ(wood->sharedMaterial->name, "Walnut");
  EXPECT_TRUE(wood->sharedMaterial->mainTexture());  // the generated grain

  auto* camo = stock.transform().Find("Camo")->sceneObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(camo->sharedMaterial->shader, ShaderKind::Camo);
  EXPECT_TRUE(camo->sharedMaterial->GetTexture("_CamoPatternMap"));
  // Exact equality works because both colours come from the same hex text.
  EXPECT_TRUE(camo->sharedMaterial->GetColor("_CamoRedTint") == *Color::FromHex("#5B4630"));

  // A second copy shares the asset's material until it asks for its own.
  SceneObject& again = Instantiate(*tmpl);
  EXPECT_EQ(again.GetComponent<MeshRenderer>()->sharedMaterial, wood->sharedMaterial);
  again.GetComponent<MeshRenderer>()->material().SetColor(Color::red());
  EXPECT_FALSE(wood->sharedMaterial->color() == Color::red());
}

TEST_F(RenderData, IdenticalShapesShareOneMeshAndBadShapesAreReportedNotFatal) {
  auto tmpl = LoadTemplateText("templates/Rail.json", R"({"template": "Rail", "objects": [{
    "name": "Rail", "children": [
      {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"shape": {"kind": "Extrude",
        "outline": [[0, 0], [0.02, 0], [0.02, 0.004], [0, 0.004]], "depth": 0.01, "bevel": 0.001, "array": {"count": 12, "step": [0, 0, 0.01]}}}}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"shape": {"kind": "Extrude",
        "outline": [[0, 0], [0.02, 0], [0.02, 0.004], [0, 0.004]], "depth": 0.01, "bevel": 0.001, "array": {"count": 12, "step": [0, 0, 0.01]}}}}]},
      {"name": "Screw", "components": [{"type": "MeshRenderer", "fields": {"shape": {"kind": "Revolve",
        "profile": [[0, 0], [0.003, 0], [0.003, 0.004], [0, 0.005]], "segments": 12, "mirrorX": true, "offset": [0.01, 0, 0]}}}]},
      {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"shape": {"kind": "Extrude",
        "outline": [[0, 0], [1, 1], [1, 0], [0, 1.5]], "depth": 0.01}}}]}]}]})",
                                *resources);
  SceneObject& rail = Instantiate(*tmpl);
  SceneObject& another = Instantiate(*tmpl);
  auto meshOf = [](SceneObject& root, const char* child) {
    return root.transform().Find(child)->sceneObject().GetComponent<MeshRenderer>()->mesh;
  };
  // Two null meshes would also compare equal, so the sharing checks below mean something only once
  // this one is known to exist.
  ASSERT_TRUE(meshOf(rail, "A"));
  EXPECT_EQ(meshOf(rail, "A"), meshOf(rail, "B"));
  EXPECT_EQ(meshOf(rail, "A"), meshOf(another, "A"));
  EXPECT_NE(meshOf(rail, "A"), meshOf(rail, "Screw"));
  // Twelve pieces 0.01 deep at steps of 0.01 span 11 * 0.01 + 0.01 = 0.12, and the row is centred,
  // so it ends at 0.06.
  EXPECT_NEAR(meshOf(rail, "A")->boundsMax().z, 0.06f, 1e-4f);
  // The profile's largest radius is 0.003 and the offset 0.01, so the mirrored copy reaches -(0.01
  // + 0.003) = -0.013.
  EXPECT_NEAR(meshOf(rail, "Screw")->boundsMin().x, -0.013f, 1e-4f);
  // The crossing outline draws nothing and is reported once per renderer, naming its object.
  EXPECT_FALSE(meshOf(rail, "Bad"));
  // Two instances of the template hold one bad renderer each, hence two errors; the good shapes
  // must add none.
  EXPECT_EQ(Debug::ErrorCount(), 2);
}

}  // namespace
}  // namespace fs::testing
