/*
 * Draws the built-in icons from formulas and keeps them, together with sprites added from outside,
 * in one table by name. Each icon is a signed distance function, put together from a few
 * primitives; Draw samples it once per pixel and turns the distance into alpha. Find looks in the
 * table first and draws a built-in icon only when its name is first asked for, so a sprite added
 * under the same name beforehand takes its place.
 */
#include "platform/render/Icons.h"

#include <cmath>
#include <functional>
#include <map>

namespace fs {
namespace {

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Signed distances in icon units (the icon spans -1...1 on both axes); negative inside.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }
float Box(Vector2 p, Vector2 c, Vector2 half, float round = 0) {
  Vector2 d{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
  Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  // The first term counts outside the shrunken box, the second inside it, where it is minus the
  // distance to the nearest side.
  return outside.magnitude() + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// A line of half-width r with round ends. a and b must differ, as their squared distance is the
// divisor.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).magnitude() - r;
}
// A convex or concave polygon (counter-clockwise): distance to the outline, negative inside.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  // j trails i and starts at the last vertex, which closes the outline.
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[j], v[i], 0));
    // Even-odd test with a ray towards +x: each edge crossed flips the state. Comparing both ends
    // with the same strict > counts a shared vertex once and skips level edges, so the division
    // never meets zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}
float Union(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, so the maximum keeps only what is in a and not in b.
float Subtract(float a, float b) { return std::max(a, -b); }

using Shape = std::function<float(Vector2)>;

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"icon/coin",
       [](Vector2 p) { return Union(Subtract(Circle(p, {}, 0.9f), Circle(p, {}, 0.72f)), Circle(p, {}, 0.58f)); }},
      {"icon/diamond",
       [](Vector2 p) {
         float gem = Polygon(p, {{-0.9f, 0.3f}, {-0.45f, 0.8f}, {0.45f, 0.8f}, {0.9f, 0.3f}, {0, -0.9f}});
         // Cuts a groove 0.1 wide across the gem at its widest level.
         return Subtract(gem, Segment(p, {-0.85f, 0.3f}, {0.85f, 0.3f}, 0.05f));
       }},
      {"icon/lock",
       [](Vector2 p) {
         float body = Box(p, {0, -0.3f}, {0.7f, 0.55f}, 0.12f);
         float arc = Subtract(Circle(p, {0, 0.3f}, 0.5f), Circle(p, {0, 0.3f}, 0.33f));
         arc = std::max(arc, -(p.y - 0.25f));  // upper half only
         // The legs span x 0.33 to 0.5 on either side, the same as the ring's radii, and y 0.05 to
         // 0.35, so they overlap both the arc and the body, whose top is at 0.25.
         float legs = Union(Box(p, {-0.415f, 0.2f}, {0.085f, 0.15f}), Box(p, {0.415f, 0.2f}, {0.085f, 0.15f}));
         return Subtract(Union(body, Union(arc, legs)), Circle(p, {0, -0.3f}, 0.14f));
       }},
      {"icon/gear",
       [](Vector2 p) {
         float a = std::atan2(p.y, p.x);
         // The outer radius switches between 0.72 and 0.88 eight times around the circle; a
         // threshold above 0 makes the teeth narrower than the gaps.
         float teeth = 0.72f + 0.16f * (std::cos(a * 8) > 0.2f ? 1.0f : 0.0f);
         return Subtract(p.magnitude() - teeth, Circle(p, {}, 0.3f));
       }},
      {"icon/info",
       [](Vector2 p) {
         float ring = Subtract(Circle(p, {}, 0.92f), Circle(p, {}, 0.76f));
         return Union(ring, Union(Circle(p, {0, 0.4f}, 0.12f), Segment(p, {0, -0.5f}, {0, 0.1f}, 0.1f)));
       }},
      {"icon/back",
       [](Vector2 p) { return Union(Segment(p, {-0.5f, 0}, {0.3f, 0.75f}, 0.13f), Segment(p, {-0.5f, 0}, {0.3f, -0.75f}, 0.13f)); }},
      {"icon/close",
       [](Vector2 p) { return Union(Segment(p, {-0.65f, -0.65f}, {0.65f, 0.65f}, 0.13f), Segment(p, {-0.65f, 0.65f}, {0.65f, -0.65f}, 0.13f)); }},
      {"icon/check",
       [](Vector2 p) { return Union(Segment(p, {-0.7f, 0}, {-0.2f, -0.55f}, 0.13f), Segment(p, {-0.2f, -0.55f}, {0.75f, 0.6f}, 0.13f)); }},
      {"icon/play", [](Vector2 p) { return Polygon(p, {{-0.55f, -0.8f}, {0.8f, 0}, {-0.55f, 0.8f}}) - 0.05f; }},
      {"icon/star",
       [](Vector2 p) {
         std::vector<Vector2> v;
         for (int i = 0; i < 10; ++i) {
           // Odd points lie on the inner radius, even ones on the outer, 36 degrees apart starting
           // straight up: i = 0 gives (0, 0.92).
           float r = i % 2 ? 0.4f : 0.92f, a = kPi / 2 + static_cast<float>(i) * kPi / 5;
           v.push_back({r * std::cos(a), r * std::sin(a)});
         }
         return Polygon(p, v);
       }},
      {"icon/music",
       [](Vector2 p) {
         float heads = Union(Circle(p, {-0.45f, -0.55f}, 0.25f), Circle(p, {0.5f, -0.4f}, 0.25f));
         // Each stem runs just inside the right edge of its head: -0.45 + 0.25 = -0.2 against a
         // stem centred on -0.24.
         float stems = Union(Segment(p, {-0.24f, -0.55f}, {-0.24f, 0.6f}, 0.07f), Segment(p, {0.71f, -0.4f}, {0.71f, 0.75f}, 0.07f));
         return Union(heads, Union(stems, Segment(p, {-0.24f, 0.6f}, {0.71f, 0.75f}, 0.12f)));
       }},
      {"icon/share",
       [](Vector2 p) {
         float dots = Union(Circle(p, {-0.55f, 0}, 0.22f), Union(Circle(p, {0.55f, 0.55f}, 0.22f), Circle(p, {0.55f, -0.55f}, 0.22f)));
         return Union(dots, Union(Segment(p, {-0.55f, 0}, {0.55f, 0.55f}, 0.07f), Segment(p, {-0.55f, 0}, {0.55f, -0.55f}, 0.07f)));
       }},
      {"icon/crosshair",
       [](Vector2 p) {
         float ring = Subtract(Circle(p, {}, 0.7f), Circle(p, {}, 0.58f));
         float lines = Union(Union(Segment(p, {0, 0.35f}, {0, 0.95f}, 0.06f), Segment(p, {0, -0.35f}, {0, -0.95f}, 0.06f)),
                             Union(Segment(p, {0.35f, 0}, {0.95f, 0}, 0.06f), Segment(p, {-0.35f, 0}, {-0.95f, 0}, 0.06f)));
         return Union(ring, Union(lines, Circle(p, {}, 0.07f)));
       }},
      {"ui/circle", [](Vector2 p) { return Circle(p, {}, 0.98f); }},
  };
  return shapes;
}

std::map<std::string, Sprite>& Library() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static std::map<std::string, Sprite> sprites;
  return sprites;
}

Sprite Draw(const std::string& name, const Shape& shape) {
  auto tex = std::make_shared<Texture2D>(kSize, kSize);
  tex->name = name;
  tex->wrapMode = TextureWrapMode::Clamp;
  const float pixel = 2.0f / kSize;  // one pixel in icon units
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres: x = 0 gives 0.5 / 64 - 1 = -0.9921875. Row 0 is the bottom of
      // the icon, as y points up in the shapes.
      Vector2 p{(static_cast<float>(x) + 0.5f) * pixel - 1, (static_cast<float>(y) + 0.5f) * pixel - 1};
      // The edge becomes a ramp one pixel wide: alpha is 0.5 on the outline, 1 from half a pixel
      // inside and 0 from half a pixel outside.
      float alpha = Mathf::Clamp01(0.5f - shape(p) / pixel);
      // Clear pixels stay white too, so filtering across the edge brings in no dark fringe.
      tex->SetPixel(x, y, Color{1, 1, 1, alpha});
    }
  tex->Apply();
  return Sprite{name, tex, {0, 0}, {kSize, kSize}};
}

}  // namespace

const Sprite* SpriteLibrary::Find(const std::string& name) {
  auto& lib = Library();
  if (auto it = lib.find(name); it != lib.end()) return &it->second;
  auto shape = Shapes().find(name);
  if (shape == Shapes().end()) return nullptr;
  // Map nodes do not move, so the returned pointer stays good while other sprites are added.
  return &lib.emplace(name, Draw(name, shape->second)).first->second;
}

void SpriteLibrary::Add(Sprite sprite) {
  std::string name = sprite.name;
  // Replaces a sprite of the same name in place, so pointers already handed out by Find then show
  // the new one.
  Library()[name] = std::move(sprite);
}

std::vector<std::string> SpriteLibrary::GeneratedNames() {
  std::vector<std::string> out;
  // Lists the built-in shapes in name order, drawn yet or not; names known only through Add are
  // left out.
  for (auto& [name, _] : Shapes()) out.push_back(name);
  return out;
}

}  // namespace fs
