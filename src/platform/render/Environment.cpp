/*
 * Bakes image-based lighting from a procedural recipe and keeps the result on disk. Radiance is
 * the single light source: BakeFace blurs it into cube faces of rising roughness, and
 * BakeIrradiance reduces it to nine coefficients, while BakeLut depends on no recipe at all.
 * LoadOrBakeEnvironment looks for a cache file under the recipe's hash and otherwise runs the bake
 * and stores it. The lookups in EnvironmentMaps rely on the layouts, face order and basis order
 * used by the bake, so each pair must change together.
 */
#include "platform/render/Environment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

namespace fs {
namespace {

// The number goes into the recipe hash, so raising it changes both the file name and the stored
// hash, and older files are no longer picked up.
constexpr uint32_t kFormatVersion = 1;  // bump when the bake's maths or layout changes
constexpr char kMagic[8] = {'F', 'S', 'E', 'N', 'V', 'M', 'A', 'P'};
constexpr float kPi = 3.14159265358979f;

float SmoothStep(float e0, float e1, float x) {
  // e0 and e1 must differ, or this divides by zero; for Radiance that means a box's softness must
  // not be 0.
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Vector2 Hammersley(uint32_t i, uint32_t n) {
  uint32_t bits = i;
  bits = (bits << 16u) | (bits >> 16u);
  bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
  bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
  bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
  bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
  return {static_cast<float>(i) / static_cast<float>(n), static_cast<float>(bits) * 2.3283064365386963e-10f};
}

// A half vector drawn from the GGX distribution of roughness alpha about n.
Vector3 SampleGgx(Vector2 xi, Vector3 n, float alpha) {
  float phi = 2 * kPi * xi.x;
  // With alpha 0 this is 1 and the half vector equals n; a larger alpha tilts it further, for
  // example to 0.707 at alpha 1 and xi.y 0.5.
  float cosTheta = std::sqrt((1 - xi.y) / (1 + (alpha * alpha - 1) * xi.y));
  // Rounding can push cosTheta slightly above 1; the maximum keeps the root real.
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  // The cross product of parallel vectors is zero, so near the poles another helper axis is needed
  // to build the tangents.
  Vector3 up = std::fabs(n.y) < 0.999f ? Vector3::up() : Vector3::right();
  Vector3 tx = Vector3::Cross(up, n).normalized();
  Vector3 ty = Vector3::Cross(n, tx);
  return (tx * (std::cos(phi) * sinTheta) + ty * (std::sin(phi) * sinTheta) + n * cosTheta).normalized();
}

Vector3 ToVector(Color c) { return {c.r, c.g, c.b}; }

void HashBytes(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  // An FNV-1a step per byte: xor, then multiply, so the order of the bytes matters as well as
  // their values.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}
// Hashes the raw memory, so even a change that compares equal, such as 0.0 to -0.0, gives a new
// hash and a new bake.
void HashColor(uint64_t& h, Color c) { HashBytes(h, &c, sizeof c); }
void HashVector(uint64_t& h, Vector3 v) { HashBytes(h, &v, sizeof v); }

std::vector<float> BakeFace(const EnvironmentRecipe& r, int face, int level) {
  // Each level halves the edge down to 1. ReadCache repeats this formula to know how many floats
  // to expect.
  int size = std::max(1, r.cubeSize >> level);
  // Roughness runs evenly from 0 at the first level to 1 at the last: with six levels, level 2 has
  // 0.4 and alpha 0.16.
  float roughness = r.levels > 1 ? static_cast<float>(level) / static_cast<float>(r.levels - 1) : 0.0f;
  float alpha = roughness * roughness;
  std::vector<float> out(static_cast<size_t>(size * size * 3));
  for (int row = 0; row < size; ++row)
    for (int x = 0; x < size; ++x) {
      Vector3 n = CubeTexelDirection(face, x, row, size);
      Vector3 sum;
      // At roughness 0 every sample would be the normal itself, so one lookup gives the exact
      // mirror value.
      if (level == 0) {
        sum = ToVector(r.Radiance(n));
      } else {
        float weight = 0;
        for (int i = 0; i < r.samples; ++i) {
          Vector3 h = SampleGgx(Hammersley(static_cast<uint32_t>(i), static_cast<uint32_t>(r.samples)), n, alpha);
          // Reflects the view about the half vector. The true view is unknown at bake time, hence
          // the assumption that it equals the normal.
          Vector3 l = h * (2 * Vector3::Dot(n, h)) - n;  // view along the normal: v = n = r
          float nl = Vector3::Dot(n, l);
          // Directions below the surface bring no light, and they don't count in the weight
          // either.
          if (nl <= 0) continue;
          sum += ToVector(r.Radiance(l)) * nl;
          weight += nl;
        }
        // Normalising by the summed cosines keeps a uniform environment at its own brightness on
        // every level. If no sample counted, the texel stays at zero.
        if (weight > 0) sum = sum / weight;
      }
      float* p = &out[static_cast<size_t>((row * size + x) * 3)];
      p[0] = sum.x, p[1] = sum.y, p[2] = sum.z;
    }
  return out;
}

// Projects the radiance onto the first nine spherical harmonics, then convolves with the cosine
// lobe (Ramamoorthi and Hanrahan) and divides by pi.
std::array<Vector3, 9> BakeIrradiance(const EnvironmentRecipe& r) {
  std::array<Vector3, 9> sh{};
  const int w = 128, h = 64;
  for (int j = 0; j < h; ++j) {
    float theta = (static_cast<float>(j) + 0.5f) / static_cast<float>(h) * kPi;
    // Solid angle of one grid cell. The sine shrinks cells towards the poles, and together they
    // add up to about 4 pi.
    float dOmega = (2 * kPi / w) * (kPi / h) * std::sin(theta);
    for (int i = 0; i < w; ++i) {
      float phi = (static_cast<float>(i) + 0.5f) / static_cast<float>(w) * 2 * kPi;
      Vector3 d{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      Vector3 L = ToVector(r.Radiance(d)) * dOmega;
      // EnvironmentMaps::Irradiance spells out the same nine functions in the same order; a change
      // to one needs the same change to the other.
      float basis[9] = {0.282095f, 0.488603f * d.y, 0.488603f * d.z, 0.488603f * d.x, 1.092548f * d.x * d.y,
                        1.092548f * d.y * d.z, 0.315392f * (3 * d.z * d.z - 1), 1.092548f * d.x * d.z,
                        0.546274f * (d.x * d.x - d.y * d.y)};
      for (int k = 0; k < 9; ++k) sh[static_cast<size_t>(k)] += L * basis[k];
    }
  }
  // The cosine lobe's factors pi, 2 pi / 3 and pi / 4, already divided by pi. A uniform radiance
  // of 1 therefore comes back as 1: 0.282095 * 4 pi * 0.282095.
  const float band[9] = {1, 2.0f / 3, 2.0f / 3, 2.0f / 3, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
  for (size_t k = 0; k < 9; ++k) sh[k] = sh[k] * band[k];
  return sh;
}

// The second half of the split-sum approximation: for each view angle (column) and roughness (row)
// it stores a scale and a bias, so that specular reflectance is F0 * scale + bias.
std::vector<float> BakeLut(int size) {
  std::vector<float> lut(static_cast<size_t>(size * size * 2));
  const int samples = 256;
  for (int row = 0; row < size; ++row) {
    float roughness = (static_cast<float>(row) + 0.5f) / static_cast<float>(size);
    float alpha = roughness * roughness, k = alpha / 2;
    for (int col = 0; col < size; ++col) {
      // Sampling at texel centres keeps nv above 0, which the division by nh * nv below depends
      // on.
      float nv = (static_cast<float>(col) + 0.5f) / static_cast<float>(size);
      // The lobe is the same all round the normal, so a view in the xz plane stands for every
      // azimuth.
      Vector3 v{std::sqrt(1 - nv * nv), 0, nv}, n{0, 0, 1};
      float a = 0, b = 0;
      for (int i = 0; i < samples; ++i) {
        Vector3 hv = SampleGgx(Hammersley(static_cast<uint32_t>(i), samples), n, alpha);
        float vh = Vector3::Dot(v, hv);
        Vector3 l = hv * (2 * vh) - v;
        float nl = l.z, nh = hv.z;
        if (nl <= 0) continue;
        float g = (nl / (nl * (1 - k) + k)) * (nv / (nv * (1 - k) + k));
        // What is left of the BRDF times cosine after dividing by the density of the GGX samples;
        // the distribution term itself cancels.
        float gVis = g * std::max(vh, 0.0f) / (nh * nv);
        // Schlick's Fresnel weight splits each sample between the part that scales with F0 and the
        // part that doesn't.
        float fc = std::pow(1 - std::max(vh, 0.0f), 5.0f);
        a += (1 - fc) * gVis;
        b += fc * gVis;
      }
      // Skipped samples count as zero here, so the divisor is the full sample count, unlike the
      // weighted mean in BakeFace.
      lut[static_cast<size_t>((row * size + col) * 2)] = a / samples;
      lut[static_cast<size_t>((row * size + col) * 2 + 1)] = b / samples;
    }
  }
  return lut;
}

// Written and read as raw memory, so member order, padding and the machine's byte order are part
// of the file format. Changing a member calls for a new kFormatVersion.
struct Header {
  char magic[8];
  uint64_t hash;
  int32_t cubeSize, levels, lutSize;
};

// Any mismatch or short read returns false, possibly with maps partly filled, so the caller must
// discard maps in that case.
bool ReadCache(const std::string& file, uint64_t hash, EnvironmentMaps& maps) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.hash != hash) return false;
  // Checked before anything is sized from the header, so a damaged file can't ask for huge
  // buffers. Thirteen levels is the full chain for 4096, since 4096 >> 12 is 1.
  if (h.cubeSize <= 0 || h.cubeSize > 4096 || h.levels <= 0 || h.levels > 13 || h.lutSize <= 0 || h.lutSize > 1024)
    return false;
  maps.recipeHash = hash;
  maps.cubeSize = h.cubeSize;
  maps.lutSize = h.lutSize;
  maps.specular.assign(static_cast<size_t>(h.levels), {});
  auto readFloats = [&](std::vector<float>& v, size_t n) {
    v.resize(n);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(float))));
  };
  for (int level = 0; level < h.levels; ++level) {
    size_t s = static_cast<size_t>(std::max(1, h.cubeSize >> level));
    for (auto& face : maps.specular[static_cast<size_t>(level)])
      if (!readFloats(face, s * s * 3)) return false;
  }
  if (!in.read(reinterpret_cast<char*>(maps.irradiance.data()), sizeof(Vector3) * 9)) return false;
  if (!readFloats(maps.brdfLut, static_cast<size_t>(h.lutSize * h.lutSize * 2))) return false;
  char extra;
  if (in.read(&extra, 1)) return false;  // trailing bytes: not a file this version wrote
  maps.fromCache = true;
  return true;
}

// Failures are not reported: without a cache file the next run simply bakes again.
void WriteCache(const std::string& file, const EnvironmentMaps& maps) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Written aside and renamed, so a run stopped halfway never leaves a half file under the real name.
  std::string temp = file + ".part";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.hash = maps.recipeHash;
    h.cubeSize = maps.cubeSize;
    h.levels = static_cast<int32_t>(maps.specular.size());
    h.lutSize = maps.lutSize;
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (auto& level : maps.specular)
      for (auto& face : level)
        out.write(reinterpret_cast<const char*>(face.data()), static_cast<std::streamsize>(face.size() * sizeof(float)));
    out.write(reinterpret_cast<const char*>(maps.irradiance.data()), sizeof(Vector3) * 9);
    out.write(reinterpret_cast<const char*>(maps.brdfLut.data()),
              static_cast<std::streamsize>(maps.brdfLut.size() * sizeof(float)));
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

EnvironmentRecipe EnvironmentRecipe::Studio() {
  EnvironmentRecipe r;
  // Dim enough that the sun stays the key light (shadows read), bright boxes for metal to mirror.
  r.zenith = {0.26f, 0.265f, 0.28f};
  r.horizon = {0.18f, 0.18f, 0.185f};
  r.ground = {0.035f, 0.035f, 0.038f};
  // Radiance values above 1 are intended: the maps hold floats, so bright boxes keep their
  // strength through the blur.
  r.boxes = {
      // Overhead key box, tilted towards the viewer's side (cameras look along +Z).
      {Vector3{0.0f, 1.0f, -0.45f}.normalized(), Vector3{0, 0, 1}, 0.55f, 0.3f, 0.35f, {3.2f, 3.15f, 3.05f}},
      // Tall strips left and right for long highlights along barrels and slides.
      {Vector3{-1.0f, 0.15f, -0.3f}.normalized(), Vector3::up(), 0.1f, 1.1f, 0.4f, {2.2f, 2.2f, 2.3f}},
      {Vector3{1.0f, 0.25f, 0.2f}.normalized(), Vector3::up(), 0.08f, 0.9f, 0.4f, {1.5f, 1.55f, 1.7f}},
      // A cool rim from behind.
      {Vector3{0.2f, 0.35f, 1.0f}.normalized(), Vector3::up(), 0.5f, 0.2f, 0.5f, {0.8f, 0.9f, 1.1f}},
  };
  return r;
}

EnvironmentRecipe EnvironmentRecipe::Sky() {
  EnvironmentRecipe r;
  r.zenith = {0.25f, 0.42f, 0.85f};
  r.horizon = {0.85f, 0.88f, 0.92f};
  r.ground = {0.16f, 0.15f, 0.13f};
  // One small, very bright box acts as the sun; its wide softness fades it out instead of giving a
  // hard square.
  r.boxes = {{Vector3{0.5f, 0.35f, 0.6f}.normalized(), Vector3::up(), 0.08f, 0.08f, 0.8f, {30.0f, 27.0f, 22.0f}}};
  return r;
}

// Identifies a bake by everything in the recipe that shapes it. A new recipe member that affects
// the result must be added here, or stale cache files would be accepted.
uint64_t EnvironmentRecipe::Hash() const {
  uint64_t h = 1469598103934665603ull;
  HashBytes(h, &kFormatVersion, sizeof kFormatVersion);
  HashColor(h, zenith);
  HashColor(h, horizon);
  HashColor(h, ground);
  for (const LightBox& b : boxes) {
    HashVector(h, b.direction);
    HashVector(h, b.up);
    float f[3] = {b.halfWidth, b.halfHeight, b.softness};
    HashBytes(h, f, sizeof f);
    HashColor(h, b.radiance);
  }
  int sizes[3] = {cubeSize, levels, samples};
  HashBytes(h, sizes, sizeof sizes);
  return h;
}

// d must be a unit vector. The square root makes the sky change fastest near the horizon (d.y =
// 0.25 is already halfway to the zenith), while the ground colour is fully reached at d.y = -0.25.
// Both sides give the horizon colour at 0, so there is no seam.
Color EnvironmentRecipe::Radiance(Vector3 d) const {
  Color c = d.y >= 0 ? Color::Lerp(horizon, zenith, std::sqrt(d.y))
                     : Color::Lerp(horizon, ground, SmoothStep(0.0f, 0.25f, -d.y));
  for (const LightBox& b : boxes) {
    float along = Vector3::Dot(d, b.direction);
    // Drops directions behind or nearly beside the box, where the division by along would mirror
    // it or blow up.
    if (along <= 0.05f) continue;
    // The box's up must not be parallel to its direction, or this cross product has no length.
    Vector3 right = Vector3::Cross(b.up, b.direction).normalized();
    Vector3 up = Vector3::Cross(b.direction, right);
    // Projects d onto a plane at distance 1 along the box's direction, so half sizes are tangents:
    // 0.55 reaches about 29 degrees to each side.
    float u = std::fabs(Vector3::Dot(d, right) / along) / b.halfWidth;
    float v = std::fabs(Vector3::Dot(d, up) / along) / b.halfHeight;
    // The larger of u and v gives a rectangle. With softness 0.35 the box is full up to 0.65 of
    // its half size and fades to nothing at 1.
    float edge = 1 - SmoothStep(1 - b.softness, 1, std::max(u, v));
    if (edge > 0) c = c + b.radiance * edge;
  }
  // Adding boxes may have changed alpha as well, so it is set back to opaque.
  c.a = 1;
  return c;
}

Vector3 CubeTexelDirection(int face, int x, int row, int size) {
  // The half addresses the texel's centre: a size of 2 gives -0.5 and 0.5, a size of 1 gives 0.
  float sc = 2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 1;
  float tc = 2 * (static_cast<float>(row) + 0.5f) / static_cast<float>(size) - 1;
  Vector3 d;
  switch (face) {
    case 0: d = {1, -tc, -sc}; break;
    case 1: d = {-1, -tc, sc}; break;
    case 2: d = {sc, 1, tc}; break;
    case 3: d = {sc, -1, -tc}; break;
    case 4: d = {sc, -tc, 1}; break;
    default: d = {-sc, -tc, -1}; break;
  }
  return d.normalized();
}

// Inverse of CubeTexelDirection with nearest-texel lookup and no blending. The largest component
// picks the face, x before y before z on ties. d may have any length but zero, and at least one
// level must exist.
Color EnvironmentMaps::Specular(Vector3 d, int level) const {
  level = std::clamp(level, 0, static_cast<int>(specular.size()) - 1);
  int size = levelSize(level);
  float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  int face;
  float sc, tc, ma;
  if (ax >= ay && ax >= az) {
    face = d.x > 0 ? 0 : 1, ma = ax, sc = d.x > 0 ? -d.z : d.z, tc = -d.y;
  } else if (ay >= az) {
    face = d.y > 0 ? 2 : 3, ma = ay, sc = d.x, tc = d.y > 0 ? d.z : -d.z;
  } else {
    face = d.z > 0 ? 4 : 5, ma = az, sc = d.z > 0 ? d.x : -d.x, tc = -d.y;
  }
  auto texel = [&](float c) {
    // A direction exactly on a face's edge computes to size, one past the end; the clamp brings it
    // back to the last texel.
    return std::clamp(static_cast<int>((c / ma + 1) * 0.5f * static_cast<float>(size)), 0, size - 1);
  };
  const float* p = &specular[static_cast<size_t>(level)][static_cast<size_t>(face)]
                            [static_cast<size_t>((texel(tc) * size + texel(sc)) * 3)];
  return {p[0], p[1], p[2], 1};
}

Color EnvironmentMaps::Irradiance(Vector3 n) const {
  float basis[9] = {0.282095f, 0.488603f * n.y, 0.488603f * n.z, 0.488603f * n.x, 1.092548f * n.x * n.y,
                    1.092548f * n.y * n.z, 0.315392f * (3 * n.z * n.z - 1), 1.092548f * n.x * n.z,
                    0.546274f * (n.x * n.x - n.y * n.y)};
  Vector3 e;
  for (size_t k = 0; k < 9; ++k) e += irradiance[k] * basis[k];
  // Nine terms can undershoot below zero opposite a strong light, and negative light must not
  // reach shading.
  return {std::max(e.x, 0.0f), std::max(e.y, 0.0f), std::max(e.z, 0.0f), 1};
}

Vector2 EnvironmentMaps::Lut(float nDotV, float roughness) const {
  // An nDotV of 1 computes to lutSize, so it is clamped to the last column.
  int col = std::clamp(static_cast<int>(nDotV * static_cast<float>(lutSize)), 0, lutSize - 1);
  int row = std::clamp(static_cast<int>(roughness * static_cast<float>(lutSize)), 0, lutSize - 1);
  const float* p = &brdfLut[static_cast<size_t>((row * lutSize + col) * 2)];
  return {p[0], p[1]};
}

EnvironmentMaps BakeEnvironment(const EnvironmentRecipe& recipe) {
  EnvironmentMaps maps;
  maps.recipeHash = recipe.Hash();
  maps.cubeSize = std::max(1, recipe.cubeSize);
  int levels = std::max(1, recipe.levels);
  maps.specular.resize(static_cast<size_t>(levels));
  // One task per face and level: the rough levels dominate and spread over the cores.
  std::vector<std::future<std::vector<float>>> jobs;
  // Tasks hold a reference to the recipe, so it must neither change nor go away while they run;
  // all results are collected before returning.
  for (int level = 0; level < levels; ++level)
    for (int face = 0; face < 6; ++face)
      jobs.push_back(std::async(std::launch::async, BakeFace, std::cref(recipe), face, level));
  auto irradiance = std::async(std::launch::async, BakeIrradiance, std::cref(recipe));
  // The size is not part of the recipe's hash, so changing it calls for a new kFormatVersion.
  maps.lutSize = 64;
  maps.brdfLut = BakeLut(maps.lutSize);
  // Collects in the order of submission: i equals level * 6 + face, so both loops must keep the
  // same nesting.
  for (int level = 0, i = 0; level < levels; ++level)
    for (int face = 0; face < 6; ++face, ++i)
      maps.specular[static_cast<size_t>(level)][static_cast<size_t>(face)] = jobs[static_cast<size_t>(i)].get();
  maps.irradiance = irradiance.get();
  return maps;
}

std::string EnvironmentCacheFile(const EnvironmentRecipe& recipe, const std::string& folder) {
  char name[40];
  // The name takes 32 characters plus the terminator, which fits the buffer. The cast matches %llx
  // whatever type uint64_t is on the platform.
  std::snprintf(name, sizeof name, "environment-%016llx.bin", static_cast<unsigned long long>(recipe.Hash()));
  return (std::filesystem::path(folder) / name).string();
}

EnvironmentMaps LoadOrBakeEnvironment(const EnvironmentRecipe& recipe, const std::string& folder) {
  // An empty folder turns caching off: nothing is read or written.
  if (folder.empty()) return BakeEnvironment(recipe);
  std::string file = EnvironmentCacheFile(recipe, folder);
  EnvironmentMaps maps;
  if (ReadCache(file, recipe.Hash(), maps)) return maps;
  // Replaces maps as a whole, including anything a failed read left in it.
  maps = BakeEnvironment(recipe);
  WriteCache(file, maps);
  return maps;
}

}  // namespace fs
