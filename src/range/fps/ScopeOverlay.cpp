/*
 * Draws a round scope view: one generated texture holds the reticle and the dark ring, and four
 * flat dark panels cover what the square field leaves of the screen. Awake builds the parts and
 * lays them out; OnEnable and LateUpdate repeat only the layout, so a resized window is followed
 * without rebuilding anything. The texture is kept in the library under its name, so a later
 * overlay finds it there instead of drawing it again.
 */
#include "range/fps/ScopeOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiBuilder.h"

namespace fs::GamePlay {

namespace {
constexpr Color kDark{0.01f, 0.01f, 0.012f, 1};
constexpr Color kReticle{0.02f, 0.02f, 0.02f, 1};
constexpr Color kDot{0.95f, 0.18f, 0.12f, 1};

// Fractions of the field's radius.
constexpr float kRim = 0.985f;         // the tube's edge: dark beyond it
constexpr float kShadowFrom = 0.86f;   // the edge darkens a little from here in
constexpr float kPostsFrom = 0.62f;    // the heavy posts of the reticle start here
// Texture pixels.
constexpr float kFineLine = 1.6f;  // half width
constexpr float kPost = 5.0f;      // half width
constexpr float kDotRadius = 4.5f;

// Turns a signed distance in pixels, positive inside a shape, into an opacity with a one-pixel
// soft edge: -0.5 gives 0, 0 gives 0.5, and 0.5 or more gives 1.
float Coverage(float distanceInside) { return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f); }

// Blends top over under with colours that are not premultiplied, hence the division by the
// resulting alpha; the early return keeps that from being zero. An opaque top at alpha 0.5 over a
// clear pixel keeps its own colour and gets alpha 0.5.
Color Over(Color top, float alpha, Color under) {
  const float a = alpha * top.a + under.a * (1 - alpha * top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * alpha * top.a + u * under.a * (1 - alpha * top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

std::shared_ptr<Texture2D> MakeScopeTexture() {
  const int n = ScopeOverlay::TEXTURE_SIZE;
  auto texture = std::make_shared<Texture2D>(n, n);
  texture->name = ScopeOverlay::TEXTURE_NAME;
  texture->wrapMode = TextureWrapMode::Clamp;
  const float c = n * 0.5f;
  const float radius = c * kRim;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Measured from pixel centres, so the picture is symmetric about the point between pixels
      // 511 and 512. With n = 1024, c is 512 and radius about 504.
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float r = std::sqrt(dx * dx + dy * dy);
      Color px{0, 0, 0, 0};
      // The reticle: fine lines through the middle, posts toward the rim.
      const float halfWidth = r > radius * kPostsFrom ? kPost : kFineLine;
      const float line = std::max(Coverage(halfWidth - std::fabs(dx)), Coverage(halfWidth - std::fabs(dy)));
      if (line > 0) px = Over(kReticle, line, px);
      const float dot = Coverage(kDotRadius - r);
      if (dot > 0) px = Over(kDot, dot, px);
      // The tube's shadow toward the edge, then the dark outside.
      const float shade = std::clamp((r / radius - kShadowFrom) / (1 - kShadowFrom), 0.0f, 1.0f);
      // Shade runs from 0 at 0.86 of the radius to 1 at the rim, and squaring it makes the
      // darkening start gently: halfway, at 0.93, the alpha is 0.55 * 0.25, about 0.14.
      if (shade > 0) px = Over(kDark, 0.55f * shade * shade, px);
      const float outside = Coverage(r - radius);
      if (outside > 0) px = Over(kDark, outside, px);
      texture->SetPixel(x, y, px);
    }
  }
  texture->Apply();
  return texture;
}
}  // namespace

void ScopeOverlay::Awake() { Build(); }

void ScopeOverlay::Build() {
  if (!TextureLibrary::Find(TEXTURE_NAME)) TextureLibrary::Add(TEXTURE_NAME, MakeScopeTexture());
  SceneObject& field = UiBuilder::Child(sceneObject(), "Field");
  // The zero size is a placeholder until the Layout call at the end of Build.
  UiBuilder::Place(field, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RawImage& image = field.AddComponent<RawImage>();
  image.texture = TEXTURE_NAME;
  image.raycastTarget = false;
  _field = &image;
  const char* names[4] = {"Left", "Right", "Bottom", "Top"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& margin = UiBuilder::Child(sceneObject(), names[i]);
    Image& dark = margin.AddComponent<Image>();
    dark.color = kDark;
    dark.raycastTarget = false;
    _margins[i] = &dark;
  }
  Layout();
}

void ScopeOverlay::OnEnable() { Layout(); }

void ScopeOverlay::LateUpdate() { Layout(); }

void ScopeOverlay::Layout() {
  RawImage* field = _field.Get();
  auto* area = sceneObject().GetComponent<RectTransform>();
  if (!field || !area) return;
  const Vector2 size = area->rect().size();
  const float side = std::min(size.x, size.y);
  UiBuilder::Place(field->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
  // Each margin reaches a pixel under the field, so no seam of the world shows between them.
  const float across = std::max(0.0f, (size.x - side) * 0.5f) + 1;
  // On a 1920 by 1080 area side is 1080, so the left and right margins are 421 wide and the other
  // two 1 high.
  const float upDown = std::max(0.0f, (size.y - side) * 0.5f) + 1;
  const struct {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta;
  } place[4] = {
      {{0, 0}, {0, 1}, {0, 0.5f}, {across, 0}},
      {{1, 0}, {1, 1}, {1, 0.5f}, {across, 0}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, upDown}},
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, upDown}},
  };
  for (int i = 0; i < 4; ++i) {
    Image* margin = _margins[i].Get();
    if (!margin) continue;
    RectTransform& rt = UiBuilder::Place(margin->sceneObject(), place[i].anchorMin, place[i].anchorMax, {0, 0}, place[i].sizeDelta);
    // With the pivot on the screen edge the margin grows inward from it; the anchors already
    // stretch it along that edge.
    rt.pivot = place[i].pivot;
  }
}

FS_REGISTER_COMPONENT(ScopeOverlay) {}

}  // namespace fs::GamePlay
