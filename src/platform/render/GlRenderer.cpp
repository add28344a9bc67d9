/*
 * Draws a frame's views with OpenGL. Render sorts them, then for each one gathers the visible
 * meshes, sprites and particles into item lists, refreshes the shadow map if its contents changed,
 * and draws opaque surfaces, see-through shells, blended items and particles in that order. Views
 * with a target end up in that target's texture; the rest go to the window, directly or through an
 * off-screen frame that is resolved, smoothed or scaled up after the last view. Impl holds what
 * outlives a frame, and the read-back methods copy finished pixels into textures.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <tuple>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlEnvironment.h"
#include "platform/render/GlPassTimes.h"
#include "platform/render/GlResources.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GlShadowMaps.h"
#include "platform/render/GlTargets.h"
#include "platform/render/GlVolumes.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/MeshLod.h"
#include "platform/render/Renderers.h"

namespace fs {
namespace {

using gl::Box;
using gl::DrawMesh;
using gl::GpuMesh;
using gl::GpuTarget;
using gl::FitShadow;
using gl::FrustumPlanes;
using gl::Outside;
using gl::Program;
using gl::Transformed;

// Plain dielectrics this matte (roughness 1 - glossiness) reflect the irradiance in place of the
// prefiltered cube: docs/rendering.md has the measured difference.
constexpr float kRoughEnvGlossiness = 0.2f;

glm::mat4 ToGlm(const Matrix4x4& m) { return glm::make_mat4(m.m.data()); }

// The sRGB decoding curve: a straight piece near black, a power above it. An authored 0.5 becomes
// about 0.214.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is coverage and not light, so it passes through unconverted.
Color ToLinear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }

}  // namespace

// What lives from frame to frame. The off-screen frames and shadow maps are sized by Ensure when a
// frame needs them, and the shadow maps are indexed by a view's place in the sorted list.
struct GlRenderer::Impl {
  gl::SurfacePrograms surfaces;
  Program shadowCaster, depthOnly, edgeSmoothing, edgeSmoothingScaled, edgeMark, edgeMarkScaled, upscale;
  GLuint emptyVao = 0;  // the full-screen pass has no attributes, but core GL wants a VAO bound
  gl::GlFramebuffer postFrame{gl::GlFramebuffer::Kind::ColorTexture};
  gl::GlEnvironment environment;
  gl::GlFramebuffer screenFrame{gl::GlFramebuffer::Kind::Multisampled};
  std::vector<std::unique_ptr<gl::ShadowMap>> shadowMaps;  // one for each view of the frame
  GLint maxSamples = 0;
  gl::GlResources resources;
  std::shared_ptr<Mesh> unitQuad = MeshFactory::Quad(1, 1);
  std::shared_ptr<Texture2D> softParticle = TextureLibrary::Find("particle/soft");
  // Scratch space for fillInstances, kept here so that its capacity is reused from one draw call
  // to the next.
  std::vector<float> instanceData;
};

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {
  Impl& im = *_impl;
  // The common surfaces are linked up front, so a shader fault shows at once; the rest on first use.
  for (unsigned features : {gl::kPhysical | gl::kShadows | gl::kDetail, gl::kPhysical | gl::kShadows, unsigned{gl::kBasic},
                            unsigned{gl::kMainTexture}})
    im.surfaces.Get(features);
  im.shadowCaster = gl::LinkShadowCaster();
  im.depthOnly = gl::LinkDepthOnly();
  im.edgeSmoothing = gl::LinkEdgeSmoothing(false);
  im.edgeSmoothingScaled = gl::LinkEdgeSmoothing(true);
  im.edgeMark = gl::LinkEdgeMark(false);
  im.edgeMarkScaled = gl::LinkEdgeMark(true);
  im.upscale = gl::LinkUpscale();
  // Uniform values stay with their program, so the sampler is set just once. Render must therefore
  // bind the off-screen frame to texture unit 0 before it runs any of these.
  for (Program* p : {&im.edgeSmoothing, &im.edgeSmoothingScaled, &im.edgeMark, &im.edgeMarkScaled, &im.upscale}) {
    glUseProgram(p->id);
    glUniform1i(p->U("uFrame"), 0);
  }
  glGenVertexArrays(1, &im.emptyVao);
  glUseProgram(0);
  glGetIntegerv(GL_MAX_SAMPLES, &im.maxSamples);
}

// Deletes the plain GL names by hand; the environment's textures go afterwards, when Impl itself
// is destroyed. The context has to be current until both are done.
GlRenderer::~GlRenderer() {
  Impl& im = *_impl;
  for (Program* p : {&im.shadowCaster, &im.depthOnly, &im.edgeSmoothing, &im.edgeSmoothingScaled, &im.edgeMark,
                     &im.edgeMarkScaled, &im.upscale})
    glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &im.emptyVao);
}

// Takes the views by value because it sorts them. The context must be current with the window as
// framebuffer 0. Steps inside a view rely on GL state left by the earlier ones, so each block that
// changes culling, depth or blending puts it back before the next view starts.
void GlRenderer::Render(std::vector<RenderView> views, int screenWidth, int screenHeight) {
  _stats = {};
  // These counters run during the frame and are copied into _stats at its end.
  _impl->resources.meshUploads = _impl->resources.textureUploads = 0;
  // False sorts before true, so views with a target come first and their textures are finished
  // before a screen view can show them. Screen views at depth 0 and -1 with a target view at depth
  // 5 run as target, -1, 0. The stable sort keeps the caller's order for equal depths.
  std::stable_sort(views.begin(), views.end(), [](auto& a, auto& b) {
    return std::tuple(a.target == nullptr, a.depth) < std::tuple(b.target == nullptr, b.depth);
  });
  Impl& im = *_impl;
  const bool physical = RenderSettings::shading == ShadingModel::Physical;
  if (physical) im.environment.Ensure(RenderSettings::environment, RenderSettings::cacheFolder);
  const bool multisample = RenderSettings::antiAliasing == AntiAliasing::Multisample;
  // A setting of 1 or less becomes 0, meaning no multisampling, and larger ones are held to the
  // driver's limit: 8 asked for where GL_MAX_SAMPLES is 4 gives 4.
  const int samples = multisample ? std::min(RenderSettings::antiAliasingSamples > 1 ? RenderSettings::antiAliasingSamples : 0,
                                             static_cast<int>(im.maxSamples))
                                  : 0;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen

  Light* light = Light::main();
  Vector3 lightDir = light ? light->transform().forward() : Vector3{0.3f, -1, 0.5f}.normalized();
  Color lightTint = light ? light->color : Color::white();
  // No main light and an inactive one differ: without a light the scene gets white light at full
  // strength from the default direction, while an inactive light gives 0 and leaves it dark but
  // for the ambient and environment light.
  float lightIntensity = !light ? 1.0f : light->sceneObject().activeInHierarchy() ? light->intensity : 0.0f;
  Color lightColor = lightTint * lightIntensity;
  // The physical shading lights in linear space: the light's colour is authored like any colour.
  const Color shadingLight = physical ? ToLinear(lightTint) * lightIntensity : lightColor;
  // The colour sum also rules out an inactive or black light, whose shadow map would cost a pass
  // and change nothing.
  const bool lightCastsShadows = physical && RenderSettings::shadows && light && light->shadows &&
                                 lightColor.r + lightColor.g + lightColor.b > 0;
  Color ambient = RenderSettings::ambientLight;

  // One thing to draw in one view. The mesh and material are borrowed pointers, so the containers
  // they point into must not move their elements until the view is finished.
  struct Item {
    glm::mat4 model;
    const std::shared_ptr<Mesh>* mesh;
    const Material* material;
    Color tint;  // sprite renderers and particles multiply their colour in
    float distance;
    const MeshRenderer* renderer;  // nullptr for sprites and particles
    size_t lod = 0;
  };
  auto modelOf = [](const Transform& t, bool flipX = false, bool flipY = false) {
    glm::mat4 m = ToGlm(t.localToWorldMatrix());
    // Multiplied on the right, the scale acts in the object's own space, so a sprite mirrors about
    // its own origin whatever its rotation.
    if (flipX || flipY) m = glm::scale(m, glm::vec3(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    return m;
  };
  // Static, so that it has one address: renderers without a material then sort together and share
  // instanced calls.
  static const Material kDefaultMaterial;  // for renderers without a material

  // The screen's views draw into one multisampled frame, resolved onto the window at the end.
  // With the post-process pass they draw into a texture that the pass then smooths onto the window.
  // Below full render scale they draw into a smaller frame that the pass also filters up.
  const bool screenMultisampled = samples > 1;
  // A frame with nothing but cleared backgrounds (the menus) has no edges to smooth.
  const bool anythingToDraw =
      !MeshRenderer::all().empty() || !SpriteRenderer::all().empty() || !ParticleSystem::all().empty();
  // Held to 0.25...1; NaN reads as full size.
  const float renderScale = !(RenderSettings::renderScale < 1.0f) ? 1.0f : std::max(0.25f, RenderSettings::renderScale);
  const bool screenScaled = renderScale < 1.0f && anythingToDraw;
  // Rounded and kept to at least one pixel: a 1920x1080 window at scale 0.5 draws into 960x540,
  // and a tiny window still gets a valid frame.
  const int frameWidth = screenScaled ? std::max(1, static_cast<int>(std::lround(screenWidth * renderScale))) : screenWidth;
  const int frameHeight = screenScaled ? std::max(1, static_cast<int>(std::lround(screenHeight * renderScale))) : screenHeight;
  const bool screenSmoothed = RenderSettings::antiAliasing == AntiAliasing::PostProcess && anythingToDraw;
  const bool screenPost = screenSmoothed || screenScaled;
  // Both frames are needed when a multisampled view is also scaled: drawing goes to screenFrame,
  // which is resolved into postFrame at the same size and filtered up from there.
  if (screenMultisampled) im.screenFrame.Ensure(frameWidth, frameHeight, samples);
  if (screenPost) im.postFrame.Ensure(frameWidth, frameHeight);
  // Held as x, y, width, height, whereas PixelRect holds two corners; mind the difference when
  // passing one to the other.
  std::vector<std::array<int, 4>> screenRects;
  // At full scale the smoothing only runs where the screen's views drew something; elsewhere the
  // frame holds nothing but the views' clears, which the window repeats instead.
  struct ScreenClear {
    gl::PixelRect rect;
    Color color;
  };
  std::vector<ScreenClear> screenClears;
  std::vector<gl::PixelRect> drawnRects;
  GpuTarget* currentTarget = nullptr;
  // Closes the target in progress, copying its samples into the texture others read. It runs when
  // the target changes, at a screen view and after the loop, so consecutive views of one target
  // share a single resolve. A target without multisampling was drawn straight into its texture and
  // needs no copy.
  auto finishTarget = [&] {
    if (!currentTarget) return;
    if (currentTarget->multisampled->fbo() && currentTarget->multisampled->samples() > 1) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, currentTarget->multisampled->fbo());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, currentTarget->resolved->fbo());
      int w = currentTarget->resolved->width(), h = currentTarget->resolved->height();
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    currentTarget->drawn = true;
    currentTarget = nullptr;
  };

  for (size_t viewIndex = 0; viewIndex < views.size(); ++viewIndex) {
    const RenderView& view = views[viewIndex];
    int fullW = frameWidth, fullH = frameHeight;
    GLuint drawFbo = screenMultisampled ? im.screenFrame.fbo() : screenPost ? im.postFrame.fbo() : 0;
    if (view.target) {
      GpuTarget& t = im.resources.Target(view.target);
      if (currentTarget != &t) {
        finishTarget();
        currentTarget = &t;
        int s = view.target->antiAliasing ? samples : 0;
        if (s > 1) {
          t.multisampled->Ensure(view.target->width(), view.target->height(), s);
        } else {
          // The choice of drawFbo below goes by whether a multisampled frame exists, so a target
          // that no longer wants one must not keep it.
          t.multisampled->Release();
        }
      }
      fullW = view.target->width(), fullH = view.target->height();
      drawFbo = t.multisampled->fbo() ? t.multisampled->fbo() : t.resolved->fbo();
    } else {
      finishTarget();
    }
    // The viewport is given in fractions of the frame: 0.25 of 1280 is 320 pixels. Width and
    // height stay at 1 or more, which also keeps the aspect ratio below from dividing by zero.
    int vx = static_cast<int>(view.viewport[0] * static_cast<float>(fullW));
    int vy = static_cast<int>(view.viewport[1] * static_cast<float>(fullH));
    int vw = std::max(1, static_cast<int>(view.viewport[2] * static_cast<float>(fullW)));
    int vh = std::max(1, static_cast<int>(view.viewport[3] * static_cast<float>(fullH)));
    if (!view.target) screenRects.push_back({vx, vy, vw, vh});

    glm::mat4 viewM = ToGlm(view.worldToCamera);
    glm::mat4 proj = ToGlm(view.Projection(static_cast<float>(vw) / static_cast<float>(vh)));
    glm::mat4 viewProj = proj * viewM;
    // The inverse view matrix places the camera in the world: its last column is the position, its
    // first three the right, up and forward axes used further down.
    glm::mat4 camToWorld = glm::inverse(viewM);
    Vector3 camPos{camToWorld[3][0], camToWorld[3][1], camToWorld[3][2]};
    auto frustum = FrustumPlanes(viewProj);

    // Pixels one world unit spans at a depth (1 for orthographic views).
    const float pixelsPerUnitAtDepth1 =
        view.orthographic ? static_cast<float>(vh) / (2 * view.orthographicSize)
                          : static_cast<float>(vh) / (2 * std::tan(view.fieldOfView * 0.5f * 0.017453292f));
    const glm::vec3 eye(camPos.x, camPos.y, camPos.z), ahead(camToWorld[2]);
    // Picks a mesh's detail level from its size on screen. The depth is taken at the near side of
    // the bounding sphere, so the estimate leans towards finer levels. Level 0 is used when there
    // is no choice, when the pixel error setting is zero or less, and when the sphere reaches the
    // near plane, where dividing by the depth would make no sense.
    auto LodFor = [&](const GpuMesh& g, const Box& bounds) -> size_t {
      if (g.lods.size() < 2 || RenderSettings::lodPixelError <= 0) return 0;
      glm::vec3 centre = (bounds.min + bounds.max) * 0.5f;
      float radius = glm::length(bounds.max - bounds.min) * 0.5f;
      float depth = view.orthographic ? 1.0f : glm::dot(centre - eye, ahead) - radius;
      if (depth <= view.nearClip) return 0;
      // The mesh's units in world units: the largest axis scale of the box against the mesh's.
      glm::vec3 local = g.boundsMax - g.boundsMin;
      // A mesh 2 units across whose world box is 6 across gives 3. A mesh without extent would
      // divide by zero and takes 1.
      float scale = std::max(local.x, std::max(local.y, local.z)) > 0
                        ? std::max(bounds.max.x - bounds.min.x, std::max(bounds.max.y - bounds.min.y, bounds.max.z - bounds.min.z)) /
                              std::max(local.x, std::max(local.y, local.z))
                        : 1.0f;
      return ChooseLod(g.lods, pixelsPerUnitAtDepth1 / depth * scale, RenderSettings::lodPixelError);
    };
    std::vector<Item> opaque, blended, shells, casters;
    std::vector<Box> casterBoxes;
    Box receivers;
    std::vector<Material> spriteMaterials;
    // Items keep pointers to these materials, so the vector must not reallocate while it fills. At
    // most one is added per sprite renderer, which makes this reserve enough.
    spriteMaterials.reserve(SpriteRenderer::all().size());
    // One mask bit per layer: a mask of binary 101 shows layers 0 and 2.
    auto visible = [&](Component* c) { return (view.cullingMask & (1u << c->sceneObject().layer())) != 0; };
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (!r->mesh || !visible(r)) continue;
      const Material* m = r->sharedMaterial ? r->sharedMaterial.get() : &kDefaultMaterial;
      glm::mat4 model = modelOf(r->transform());
      GpuMesh& g = im.resources.Upload(r->mesh);
      Box bounds = Transformed(model, g.boundsMin, g.boundsMax);
      bool blend = m->shader == ShaderKind::Transparent || m->shader == ShaderKind::Sprite;
      Item item{model, &r->mesh, m, Color::white(), 0, r, LodFor(g, bounds)};
      // Gathered before the frustum test, because an object outside the view can still throw its
      // shadow into it. The item carries the detail level chosen for the camera, so the shadow
      // comes from the same geometry that is drawn.
      if (lightCastsShadows && r->castShadows && !blend && !r->seeThrough &&
          (light->shadowCullingMask & (1u << r->sceneObject().layer())) != 0) {
        casters.push_back(item);
        casterBoxes.push_back(bounds);
      }
      if (Outside(frustum, bounds)) {
        ++_stats.culled;
        continue;
      }
      // The squared distance orders items just as the distance would, without a root. It is
      // measured to the object's origin and not to its nearest point.
      item.distance = (r->transform().position() - camPos).sqrMagnitude();
      if (r->seeThrough) {
        shells.push_back(item);
      } else if (blend) {
        blended.push_back(item);
      } else {
        opaque.push_back(item);
        // Only opaque surfaces in view count here. The box steers the fit of the shadow map, and
        // when it stays empty the shadow pass is skipped.
        if (r->receiveShadows) receivers.Add(bounds);
      }
    }
    for (SpriteRenderer* s : SpriteRenderer::all()) {
      if (!s->sprite || !s->sprite->texture || !visible(s)) continue;
      Material& m = spriteMaterials.emplace_back(ShaderKind::Sprite, "sprite");
      m.SetMainTexture(s->sprite->texture);
      float d = (s->transform().position() - camPos).sqrMagnitude();
      blended.push_back({modelOf(s->transform(), s->flipX, s->flipY), &im.resources.QuadFor(s->sprite), &m, s->color, d, nullptr});
    }
    // Particles: one quad each, facing the camera (or stretched along their motion), drawn after
    // everything else in one call per system.
    std::vector<Item> particles;
    glm::mat3 camRot = glm::mat3(camToWorld);
    // One material for the particles of all systems, so each system can go out as a single
    // instanced call.
    Material particleMaterial(ShaderKind::Sprite, "particle");
    particleMaterial.SetMainTexture(im.softParticle);
    // Start and count of each system's quads, as indices because the particle list still grows and
    // may move. Systems with 30 and 20 live particles give {0, 30} and {30, 20}.
    std::vector<std::pair<size_t, size_t>> particleRuns;
    for (ParticleSystem* ps : ParticleSystem::all()) {
      if (ps->particles().empty() || !visible(ps)) continue;
      size_t start = particles.size();
      const bool local = ps->main.simulationSpace == ParticleSimulationSpace::Local;
      const Matrix4x4& toWorld = ps->transform().localToWorldMatrix();
      for (const Particle& pt : ps->particles()) {
        Vector3 pos = local ? toWorld.MultiplyPoint3x4(pt.position) : pt.position;
        Vector3 vel = local ? toWorld.MultiplyVector(pt.velocity) : pt.velocity;
        glm::mat4 m(1.0f);
        // The small offset keeps normalize from dividing by zero when a particle sits exactly at
        // the camera.
        glm::vec3 toCam = glm::normalize(glm::vec3(camPos.x - pos.x, camPos.y - pos.y, camPos.z - pos.z) + 1e-6f);
        // Stretched quads lie along the velocity and turn about it towards the camera. Below a
        // speed of 0.0001 there is no usable direction, so the particle faces the camera instead.
        if (ps->renderer.renderMode == ParticleRenderMode::Stretch && vel.sqrMagnitude() > 1e-8f) {
          glm::vec3 up = glm::normalize(glm::vec3(vel.x, vel.y, vel.z));
          glm::vec3 side = glm::cross(up, toCam);
          // A particle flying straight at or away from the camera has no sideways direction of its
          // own; the camera's right axis stands in for it.
          if (glm::dot(side, side) < 1e-10f) side = camRot[0];
          side = glm::normalize(side);
          glm::vec3 face = glm::cross(side, up);
          // With size 0.1, length scale 2, speed 5 and velocity scale 0.05 the quad is 0.2 + 0.25
          // = 0.45 long.
          float length = pt.size * ps->renderer.lengthScale + vel.magnitude() * ps->renderer.velocityScale;
          m[0] = glm::vec4(side * pt.size, 0);
          m[1] = glm::vec4(up * length, 0);
          m[2] = glm::vec4(face, 0);
        } else {
          m[0] = glm::vec4(camRot[0] * pt.size, 0);
          m[1] = glm::vec4(camRot[1] * pt.size, 0);
          // The quad is flat, but this column stays a unit vector: zeros would leave the matrix
          // without the inverse that fillInstances takes for the normals.
          m[2] = glm::vec4(camRot[2], 0);
        }
        m[3] = glm::vec4(pos.x, pos.y, pos.z, 1);
        // Distance stays 0: particles are not sorted, neither among themselves nor against the
        // blended items.
        particles.push_back({m, &im.unitQuad, &particleMaterial, pt.color, 0, nullptr});
      }
      particleRuns.push_back({start, particles.size() - start});
    }
    // Blending over what is already there is only right from far to near. Items at equal distance
    // come in no fixed order.
    std::sort(blended.begin(), blended.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
    std::sort(shells.begin(), shells.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
    if (!view.target) {
      const gl::PixelRect viewRect{vx, vy, vx + vw, vy + vh};
      gl::PixelRect drawn;
      for (const auto* items : {&opaque, &blended, &shells, &particles})
        for (const Item& it : *items) {
          const GpuMesh& g = im.resources.Upload(*it.mesh);
          // Two pixels wider: the smoothing looks one pixel around each.
          drawn.Add(gl::ScreenBounds(viewProj, Transformed(it.model, g.boundsMin, g.boundsMax), viewRect, 2));
        }
      if (!drawn.empty()) drawnRects.push_back(drawn);
      // Recorded in drawing order for the smoothing step, which repeats these clears on the
      // window. A later view that does not clear adds nothing, as it draws over the ones before
      // it.
      if (view.clearColor)
        screenClears.push_back({viewRect, view.background});
      else if (screenRects.size() == 1)
        screenClears.push_back({viewRect, RenderView{}.background});  // as the frame starts, below
    }

    // Packs 29 floats per item: 16 for the model matrix, 9 for the normal matrix, 4 for the tint.
    // That order is the instance layout the vertex stage reads, so the two must change together.
    // Each call replaces the previous contents, so the matching draw has to follow before the next
    // fill.
    auto fillInstances = [&](const Item* items, size_t count) {
      auto& data = im.instanceData;
      data.clear();
      for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        const glm::mat4& model = it.model;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
        // model stretched by 2 along x scales normals by 0.5 there. A model scaled to zero on an
        // axis has no such inverse.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const float* m = glm::value_ptr(model);
        const float* n = glm::value_ptr(normal);
        data.insert(data.end(), m, m + 16);
        data.insert(data.end(), n, n + 9);
        data.insert(data.end(), {it.tint.r, it.tint.g, it.tint.b, it.tint.a});
      }
      im.resources.SetInstances(data);
    };
    // Compares all that forEachRun looks at when it splits runs, so items that can share a call
    // end up side by side. Material comes first, which also keeps program and texture changes
    // down.
    auto byMaterialAndMesh = [](const Item& a, const Item& b) {
      bool ra = a.renderer && a.renderer->receiveShadows, rb = b.renderer && b.renderer->receiveShadows;
      return std::tie(a.material, *a.mesh, a.lod, ra) < std::tie(b.material, *b.mesh, b.lod, rb);
    };
    // Runs of items sharing a mesh (and a material, when `sameMaterial`): one instanced call each.
    auto forEachRun = [&](std::vector<Item>& items, bool sameMaterial, auto&& drawRun) {
      // Only neighbours are joined, so the list should be sorted first: meshes A A B A take three
      // calls, A A A B two. Whether an item receives shadows also splits a material's run, because
      // draw picks the program from the run's first item.
      for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        auto receives = [](const Item& it) { return it.renderer && it.renderer->receiveShadows; };
        while (j < items.size() && *items[j].mesh == *items[i].mesh && items[j].lod == items[i].lod &&
               (!sameMaterial || (items[j].material == items[i].material && receives(items[j]) == receives(items[i]))))
          ++j;
        drawRun(&items[i], j - i);
        i = j;
      }
    };

    // The section's plane for an item's program; false when the item is not cut. Outside a section
    // (or for layers it spares) the plane keeps everything: drivers may clip by it even when
    // clipping is off.
    const Vector3 clipN = view.clipNormal.normalized();
    // Sprites and particles carry no renderer and so no layer to test: a section view cuts them
    // all.
    auto isCut = [&](const Item& item) {
      return view.clip && (!item.renderer || (view.clipLayerMask & (1u << item.renderer->sceneObject().layer())) != 0);
    };
    auto SetClipPlane = [&](Program& p, const Item& item) {
      bool cut = isCut(item);
      if (cut)
        glUniform4f(p.U("uClipPlane"), clipN.x, clipN.y, clipN.z, view.clipDistance);
      else
        glUniform4f(p.U("uClipPlane"), 0, 0, 0, 1);
      return cut;
    };

    gl::PassTimes::Mark("culling", viewIndex);
    // Shadow pass: the casters' depth as the light sees them, fitted to this view.
    glm::mat4 shadowViewProj(0);
    gl::GlFramebuffer* shadowDepth = nullptr;
    // Without a caster or a visible receiver the matrix stays zero, which the rest of the view
    // reads as no shadows.
    if (lightCastsShadows && !casters.empty() && !receivers.empty()) {
      std::array<glm::vec3, 8> corners;
      float reach = std::min(view.farClip, RenderSettings::shadowDistance);
      glm::mat4 invViewProj = glm::inverse(viewProj);
      // The bits of i choose the corner: 1 for right, 2 for top, 4 for far, so 5 is bottom right
      // far. The four near corners come first, because each far one looks up its near partner at i
      // & 3.
      for (int i = 0; i < 8; ++i) {
        glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1);
        glm::vec4 w = invViewProj * ndc;
        // Dividing by w undoes the perspective and gives the world position.
        glm::vec3 p = glm::vec3(w) / w.w;
        if (i & 4) {  // pull the far corners in to the shadow distance
          glm::vec3 eye(camPos.x, camPos.y, camPos.z);
          glm::vec3 nearP = corners[static_cast<size_t>(i & 3)];
          glm::vec3 dir = p - nearP;
          float depth = glm::dot(p - eye, glm::vec3(camToWorld[2]));
          float nearDepth = glm::dot(nearP - eye, glm::vec3(camToWorld[2]));
          // Slides the corner along its own edge, so the frustum keeps its side planes. With near
          // depth 1, far depth 101 and a reach of 51 the factor is 50 / 100, and the corner lands
          // halfway. The second test avoids dividing by zero.
          if (depth > reach && depth > nearDepth) p = nearP + dir * ((reach - nearDepth) / (depth - nearDepth));
        }
        corners[static_cast<size_t>(i)] = p;
      }
      // A view's own size wins when it is set, and nothing below 64 is used.
      int mapSize = std::max(64, view.shadowMapSize > 0 ? view.shadowMapSize : RenderSettings::shadowMapSize);
      shadowViewProj = FitShadow(glm::vec3(lightDir.x, lightDir.y, lightDir.z), corners, receivers, casterBoxes, mapSize);
      // FitShadow answers with a zero matrix when there is nothing to fit, and the view is then
      // drawn without shadows.
      if (shadowViewProj != glm::mat4(0)) {
        auto lightFrustum = FrustumPlanes(shadowViewProj);
        std::vector<Item> inside;
        for (size_t i = 0; i < casters.size(); ++i) {
          if (Outside(lightFrustum, casterBoxes[i])) continue;
          inside.push_back(casters[i]);
        }
        // Depth alone is drawn here, so materials do not matter and items group by mesh and detail
        // level only.
        std::sort(inside.begin(), inside.end(),
                  [](const Item& a, const Item& b) { return std::tie(*a.mesh, a.lod) < std::tie(*b.mesh, b.lod); });
        // The key lists what the stored depths depend on: light matrix, map size, section plane,
        // and each caster's mesh, version, detail level, placement and whether it is cut. When it
        // equals the key of the last drawing, the old map is kept. Anything new that affects
        // shadow depths has to join it, or a stale map would be reused.
        gl::ShadowMapKey key{shadowViewProj, mapSize, view.clip ? glm::vec4(clipN.x, clipN.y, clipN.z, view.clipDistance) : glm::vec4(0), {}};
        key.casters.reserve(inside.size());
        for (const Item& it : inside)
          key.casters.push_back({it.mesh->get(), im.resources.Upload(*it.mesh).version, it.lod, it.model, isCut(it)});
        if (im.shadowMaps.size() <= viewIndex) im.shadowMaps.resize(viewIndex + 1);
        // Maps belong to a position in the sorted views. If the order changes, the keys no longer
        // match and the maps are simply drawn again.
        if (!im.shadowMaps[viewIndex]) im.shadowMaps[viewIndex] = std::make_unique<gl::ShadowMap>();
        gl::ShadowMap& map = *im.shadowMaps[viewIndex];
        shadowDepth = &map.depth;
        map.depth.Ensure(mapSize, mapSize);  // a new size changes the key too
        if (key == map.drawnFrom) {
          ++_stats.shadowMapsReused;
        } else {
          map.drawnFrom = std::move(key);
          glBindFramebuffer(GL_FRAMEBUFFER, map.depth.fbo());
          glViewport(0, 0, mapSize, mapSize);
          glClear(GL_DEPTH_BUFFER_BIT);
          glUseProgram(im.shadowCaster.id);
          glUniformMatrix4fv(im.shadowCaster.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadowViewProj));
          glEnable(GL_POLYGON_OFFSET_FILL);
          // Pushes the stored depths away from the light, more on steep slopes, so that a lit
          // surface does not shade itself through rounding.
          glPolygonOffset(1.5f, 2.0f);
          glDisable(GL_CULL_FACE);  // open meshes (planes, quads) cast from both sides
          if (view.clip) glEnable(GL_CLIP_DISTANCE0);
          forEachRun(inside, false, [&](const Item* items, size_t count) {
            fillInstances(items, count);
            SetClipPlane(im.shadowCaster, items[0]);
            DrawMesh(im.resources.Upload(*items[0].mesh), items[0].lod, count);
            ++_stats.shadowDrawCalls;
          });
          glDisable(GL_POLYGON_OFFSET_FILL);
          glDisable(GL_CLIP_DISTANCE0);
          glEnable(GL_CULL_FACE);
        }
      }
    }
    gl::PassTimes::Mark("shadow map", viewIndex);
    const bool shadowsOn = shadowViewProj != glm::mat4(0);
    // From clip space to the shadow map's 0...1 texture and depth range.
    glm::mat4 shadowMatrix = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f)) *
                             shadowViewProj;
    float shadowTexel = 1.0f / static_cast<float>(std::max(1, shadowDepth ? shadowDepth->width() : 1));
    // The length of the matrix's first row is clip units per world unit, and the map spans 2 clip
    // units. A length of 0.1 means 20 world units across, or about 0.01 per texel at 2048.
    float shadowWorldTexel = shadowsOn ? 2.0f / glm::length(glm::vec3(shadowViewProj[0][0], shadowViewProj[1][0],
                                                                      shadowViewProj[2][0])) * shadowTexel
                                       : 0.0f;

    // The shadow pass may have left its own framebuffer and viewport set, so both are set again
    // here.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but respects the scissor, which keeps a view's clear off its
    // neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    if (!view.clearColor && !view.target && drawFbo != 0 && screenRects.size() == 1) {
      // The first screen view draws over what is under it: in the off-screen frame that is the
      // last frame, so start from the window's own clear colour instead.
      Color under = RenderView{}.background;
      glClearColor(under.r, under.g, under.b, under.a);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    if (view.clearColor) {
      glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Depth is cleared even when the colour stays, so this view's surfaces lie over the earlier
      // views instead of being hidden by their depths.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    if (view.clip) glEnable(GL_CLIP_DISTANCE0);

    // Per-view values go to each program once, when the view first uses it.
    Program* current = nullptr;
    std::vector<Program*> prepared;
    // Switches programs only on a change. The prepared list starts empty in each view, since the
    // camera values differ, and holds addresses, so a program must stay where it is while the view
    // is drawn.
    auto use = [&](Program& p, bool physicalProgram) {
      if (current == &p) return;
      current = &p;
      glUseProgram(p.id);
      if (std::find(prepared.begin(), prepared.end(), &p) != prepared.end()) return;
      prepared.push_back(&p);
      const Color lc = shadingLight;
      glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(viewM));
      glUniformMatrix4fv(p.U("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
      glUniform3f(p.U("uLightDir"), lightDir.x, lightDir.y, lightDir.z);
      glUniform3f(p.U("uLightColor"), lc.r, lc.g, lc.b);
      glUniform3f(p.U("uAmbient"), ambient.r, ambient.g, ambient.b);
      glUniform3f(p.U("uCameraPos"), camPos.x, camPos.y, camPos.z);
      if (physicalProgram) {
        glUniform1f(p.U("uSpecularLevels"), im.environment.maxLevel());
        // Passes the nine vectors as one run of 27 floats, which relies on Vector3 being exactly
        // three packed floats.
        glUniform3fv(p.U("uIrradiance"), 9, &im.environment.irradiance()[0].x);
        glUniform1f(p.U("uEnvIntensity"), RenderSettings::environmentIntensity);
        glUniform1f(p.U("uExposure"), RenderSettings::exposure);
        glUniformMatrix4fv(p.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        // One and a half shadow texels in world units, so the offset along the normal shrinks as
        // the map gets finer.
        glUniform1f(p.U("uShadowNormalBias"), shadowWorldTexel * 1.5f);
      }
    };
    // Units 2 to 4 hold for the whole view; draw binds its own textures to 0, 1 and 5 and must
    // leave these alone.
    if (physical) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_CUBE_MAP, im.environment.cube());
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, im.environment.lut());
      glActiveTexture(GL_TEXTURE4);
      // shadowsOn implies that shadowDepth is set, as the matrix only becomes non-zero in the
      // branch that goes on to assign it.
      glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowDepth->texture() : 0);
    }

    // Draws `count` items sharing one mesh and one material in a single instanced call.
    auto draw = [&](const Item* items, size_t count, bool asShell = false) {
      const Item& item = items[0];
      const Material& mat = *item.material;
      const bool lit = mat.shader == ShaderKind::Lit || mat.shader == ShaderKind::Transparent ||
                       mat.shader == ShaderKind::Camo;
      // Lit surfaces are shaded in linear space only under the physical model. Shells, sprites and
      // particles keep their colours as authored.
      const bool linear = lit && physical && !asShell;
      auto tex = mat.mainTexture();
      auto pattern = lit && !asShell && mat.shader == ShaderKind::Camo ? mat.GetTexture("_CamoPatternMap") : nullptr;
      auto detail = linear ? mat.GetTexture("_DetailMap") : nullptr;
      const bool receives = item.renderer && item.renderer->receiveShadows;
      const float glossiness = mat.GetFloat("_Glossiness"), metallic = mat.GetFloat("_Metallic");
      // The bits name the shader variant, and draw must set the same ones the textures and
      // uniforms below provide for. A camouflaged, textured surface that receives shadows under
      // physical shading takes kPhysical, kMainTexture, kCamo and kShadows, and kRoughEnv too if
      // it is matte and not metallic.
      unsigned features = asShell ? gl::kShell : !lit ? 0u : physical ? gl::kPhysical : gl::kBasic;
      if (tex) features |= gl::kMainTexture;
      if (pattern) features |= gl::kCamo;
      if (detail) features |= gl::kDetail;
      if (linear && shadowsOn && receives) features |= gl::kShadows;
      if (linear && !detail && metallic == 0.0f && glossiness <= kRoughEnvGlossiness)
        features |= gl::kRoughEnv;
      Program& p = im.surfaces.Get(features);
      use(p, linear);
      auto colorOf = [&](Color c) { return linear ? ToLinear(c) : c; };
      fillInstances(items, count);
      glUniform1i(p.U("uClipEnabled"), SetClipPlane(p, item) ? 1 : 0);
      Color c = colorOf(mat.color());
      glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
      glUniform1f(p.U("uGlossiness"), glossiness);
      glUniform1f(p.U("uMetallic"), metallic);
      if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, im.resources.Upload(tex));
      }
      if (detail) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, im.resources.Upload(detail));
        float scale = mat.HasProperty("_DetailScale") ? mat.GetFloat("_DetailScale") : 1.0f;
        glUniform1f(p.U("uDetailScale"), scale);
      }
      if (pattern) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, im.resources.Upload(pattern));
        auto tint = [&](const char* uniform, const char* property) {
          Color t = colorOf(mat.GetColor(property));
          glUniform4f(p.U(uniform), t.r, t.g, t.b, t.a);
        };
        tint("uBlackTint", "_CamoBlackTint");
        tint("uRedTint", "_CamoRedTint");
        tint("uGreenTint", "_CamoGreenTint");
        tint("uBlueTint", "_CamoBlueTint");
      }
      const MeshLod& lod = DrawMesh(im.resources.Upload(*item.mesh), item.lod, count);
      ++_stats.drawCalls;
      // Whole triangles times instances: 300 indices drawn 10 times count as 1000.
      _stats.triangles += static_cast<int>(lod.indexCount / 3 * count);
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // A section view shows the insides of cut meshes: their back faces become the cut faces.
    if (view.clip) glDisable(GL_CULL_FACE);
    std::sort(opaque.begin(), opaque.end(), byMaterialAndMesh);
    // Software GL tests depth before shading: with the nearest depths laid down first, the
    // physical shading runs once per pixel instead of once per surface drawn over it.
    const bool prePass = physical && RenderSettings::depthPrePass && !opaque.empty();
    // Colour writes are off and materials ignored, so runs are longer than in the shading pass.
    // The depths must come from the same geometry, detail levels and section plane as the shading
    // below, or its equal-depth test would drop pixels.
    if (prePass) {
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      use(im.depthOnly, false);
      forEachRun(opaque, false, [&](const Item* items, size_t count) {
        fillInstances(items, count);
        SetClipPlane(im.depthOnly, items[0]);
        DrawMesh(im.resources.Upload(*items[0].mesh), items[0].lod, count);
        ++_stats.prePassDrawCalls;
      });
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthFunc(GL_LEQUAL);  // the same vertex stage gives the same depths: equal passes
      glDepthMask(GL_FALSE);
      // Of surfaces at one depth the last drawn now wins, where without the pre-pass the first did:
      // drawn in reverse, the same one wins.
      std::reverse(opaque.begin(), opaque.end());
    }
    forEachRun(opaque, true, [&](const Item* items, size_t count) { draw(items, count); });
    // Back to the default test, which the next view's shadow and depth passes expect as well.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by the opaque depths but write none of their own, so one
    // cannot cut out another lying behind it.
    glDepthMask(GL_FALSE);
    for (auto& it : shells) draw(&it, 1, true);  // far to near, front faces only
    glDisable(GL_CULL_FACE);  // sprites may be flipped by a negative scale
    for (auto& it : blended) draw(&it, 1);  // far to near, one by one
    for (auto [start, count] : particleRuns) draw(&particles[start], count);
    glEnable(GL_CULL_FACE);
    // glClear also obeys the depth mask: left off, the next view's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CLIP_DISTANCE0);
    gl::PassTimes::Mark("surfaces", viewIndex);
  }
  // Needed when no screen view follows the last target, which would otherwise stay unresolved and
  // not count as drawn.
  finishTarget();
  // Views stacked on the same rectangle leave duplicates; sorted and made unique, each area is
  // copied or filtered once.
  std::sort(screenRects.begin(), screenRects.end());
  screenRects.erase(std::unique(screenRects.begin(), screenRects.end()), screenRects.end());
  if (screenMultisampled) {
    // Resolved onto the window, or into the smaller frame that the last pass filters up.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.screenFrame.fbo());
    // A multisampled blit may not change size, so a scaled frame is resolved one to one into
    // postFrame first.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenScaled ? im.postFrame.fbo() : 0);
    for (auto [x, y, w, h] : screenRects)
      glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  if ((screenSmoothed || screenScaled) && !screenRects.empty()) {
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Multisampled frames are smooth already: scaled, they are only filtered up.
    Program& pass = !screenScaled ? im.edgeSmoothing : screenSmoothed && !screenMultisampled ? im.edgeSmoothingScaled : im.upscale;
    // Smoothing in two passes: the cheap look copies every pixel and marks the window's depth where
    // the full look is needed; the depth test then keeps the full look to those pixels.
    Program* mark = &pass == &im.edgeSmoothing ? &im.edgeMark : &pass == &im.edgeSmoothingScaled ? &im.edgeMarkScaled : nullptr;
    for (Program* p : {mark, &pass}) {
      if (!p) continue;
      glUseProgram(p->id);
      // uInvSize is one window pixel while uFrameSize is the size of the frame read from; the two
      // differ only below full scale.
      glUniform2f(p->U("uInvSize"), 1.0f / static_cast<float>(screenWidth), 1.0f / static_cast<float>(screenHeight));
      glUniform2f(p->U("uFrameSize"), static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, im.postFrame.texture());
    glBindVertexArray(im.emptyVao);
    glEnable(GL_SCISSOR_TEST);
    const float toWindowX = static_cast<float>(screenWidth) / static_cast<float>(frameWidth);
    const float toWindowY = static_cast<float>(screenHeight) / static_cast<float>(frameHeight);
    std::vector<gl::PixelRect> passRects;
    // At full scale the window first gets each view's background, and only the rectangles with
    // something in them are then filtered over it. A scaled frame skips this and filters its views
    // whole.
    if (!screenScaled) {
      for (const ScreenClear& c : screenClears) {
        glScissor(c.rect.x0, c.rect.y0, c.rect.x1 - c.rect.x0, c.rect.y1 - c.rect.y0);
        glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      passRects = gl::MergedOverlapping(drawnRects);
    } else {
      // Both edges are scaled and rounded, not the width, so neighbours keep meeting: at half
      // scale, an edge at 320 lands on 640 for the view that ends there and for the one that
      // starts there.
      for (auto [x, y, w, h] : screenRects)  // only where views drew: the rest keeps the window's clear
        passRects.push_back({static_cast<int>(std::lround(x * toWindowX)), static_cast<int>(std::lround(y * toWindowY)),
                             static_cast<int>(std::lround((x + w) * toWindowX)), static_cast<int>(std::lround((y + h) * toWindowY))});
    }
    for (const gl::PixelRect& r : passRects) {
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      if (mark) {
        glEnable(GL_DEPTH_TEST);
        // The test stays on but lets everything through, because GL writes no depth while
        // GL_DEPTH_TEST is disabled, and the marks would be lost.
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        glUseProgram(mark->id);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthFunc(GL_GREATER);  // the full pass lies at depth 0.5: over the marked 0, under the flat 1
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glUseProgram(pass.id);
      // Three vertices without attributes make one large triangle; the scissor cuts it to the
      // rectangle.
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Puts back the state that the next frame's views and clears start from.
    glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Left bound, the frame texture would be sampled-while-drawn next frame, which drivers punish.
    glBindTexture(GL_TEXTURE_2D, 0);
    gl::PassTimes::Mark(screenSmoothed ? "edge smoothing onto the window" : "filtering up onto the window");
  }
  // Frees the maps of views that are gone.
  if (im.shadowMaps.size() > views.size()) im.shadowMaps.resize(views.size());
  _stats.meshUploads = im.resources.meshUploads;
  _stats.textureUploads = im.resources.textureUploads;
  // Leave the state painters expect: no program, the first texture unit active.
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
  glBindVertexArray(0);
  // Comes last, once nothing in this frame uses the GPU copies any more.
  im.resources.PurgeExpired();
}

// Packs the GL texture name into a pointer for interfaces that pass opaque handles. It is a number
// and must not be dereferenced; no texture gives nullptr. The call may upload, so it needs the
// context.
void* GlRenderer::TextureHandle(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(_impl->resources.Upload(texture)));
}

// Reads the window's back buffer, so it belongs after Render and before the buffers are swapped,
// when the contents become undefined.
std::shared_ptr<Texture2D> GlRenderer::ReadPixels(int width, int height) const {
  auto tex = std::make_shared<Texture2D>(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, tex->rawRGBA().data());  // bottom row first
  tex->Apply();
  return tex;
}

// Copies a target's finished image. A target that no frame has drawn yet gives a texture of the
// right size and name with nothing read into it.
std::shared_ptr<Texture2D> GlRenderer::ReadTarget(const RenderTexture& target) {
  auto tex = std::make_shared<Texture2D>(target.width(), target.height());
  tex->name = target.name;
  GpuTarget* drawn = _impl->resources.FindTarget(&target);
  if (!drawn || !drawn->drawn) return tex;
  // The resolved frame is read, since glReadPixels cannot read from a multisampled one.
  glBindFramebuffer(GL_FRAMEBUFFER, drawn->resolved->fbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->rawRGBA().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  tex->Apply();
  return tex;
}

}  // namespace fs
