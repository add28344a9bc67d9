/*
 * Carries out the script commands that change or check how objects look, and the ones that write
 * preferences and raise the state-change notice. The set commands work on the renderer's
 * material(), while the print and expect commands go through ShownMaterial, which only reads.
 * Values are parsed and library names looked up before the target object is searched for, so a bad
 * value is reported even when the path is wrong too. Nothing is stored here between commands.
 */
#include "app/scenario/LookCommands.h"

#include <climits>
#include <cmath>
#include <ostream>

#include "app/scenario/ScenarioGestures.h"
#include "app/scenario/ScenarioScript.h"
#include "core/StateSaveManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/render/Icons.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderers.h"
#include "platform/storage/PreferenceStore.h"

namespace fs::scenario {
namespace {

using json = nlohmann::ordered_json;

Color ColorOf(const json& v) {
  bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
  // The loop stops at the first element that is not a number or lies beyond a million either way,
  // and ok then leads to the throw below.
  for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number() && std::fabs(v[i].get<double>()) <= 1e6;
  if (!ok) throw ScriptError("a colour is [r, g, b] or [r, g, b, a]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}
json ColorJson(Color c) {
  // Rounding in double to six decimals hides float noise: 0.1f widens to about 0.10000000149,
  // becomes 100000 after scaling and rounding, and prints as 0.1.
  auto six = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
  return json::array({six(c.r), six(c.g), six(c.b), six(c.a)});
}

MeshRenderer& RendererAt(Game& g, const std::string& path) {
  auto* renderer = RequireObject(g.world, path).GetComponent<MeshRenderer>();
  if (!renderer) throw ExpectationFailed("'" + path + "' has no MeshRenderer");
  return *renderer;
}
SpriteRenderer& SpriteRendererAt(Game& g, const std::string& path) {
  auto* renderer = RequireObject(g.world, path).GetComponent<SpriteRenderer>();
  if (!renderer) throw ExpectationFailed("'" + path + "' has no SpriteRenderer");
  return *renderer;
}
// What the renderer shows (a renderer never activated has not made its material yet).
const Material& ShownMaterial(Game& g, const std::string& path) {
  MeshRenderer& renderer = RendererAt(g, path);
  // The renderer's current material wins over the asset it was set up with; the asset answers only
  // while there is no current one.
  if (renderer.sharedMaterial) return *renderer.sharedMaterial;
  if (MaterialAsset* asset = renderer.materialAsset.Get()) return *asset->material();
  throw ExpectationFailed("'" + path + "' shows no material");
}

}  // namespace

void SpawnTemplate(Game&, const ScriptLine& l) {
  const SceneObject* original = Resources::Current().Template(l[1]);
  if (!original) throw ExpectationFailed("no template '" + l[1] + "'");
  Instantiate(*original).SetName(l[2]);
}

void SetActive(Game& g, const ScriptLine& l) {
  if (l[3] != "true" && l[3] != "false") throw ScriptError("usage: set active PATH true|false");
  RequireObject(g.world, l[2]).SetActive(l[3] == "true");
}

void SetColor(Game& g, const ScriptLine& l) {
  Color c = ColorOf(ParseJson(l.Rest(3), "a colour"));
  RendererAt(g, l[2]).material().SetColor(l[3], c);
}

void SetTexture(Game& g, const ScriptLine& l) {
  auto texture = TextureLibrary::Find(l[4]);
  if (!texture) throw ExpectationFailed("no texture '" + l[4] + "'");
  RendererAt(g, l[2]).material().SetTexture(l[3], texture);
}

void SetSprite(Game& g, const ScriptLine& l) {
  const Sprite* sprite = SpriteLibrary::Find(l[3]);
  if (!sprite) throw ExpectationFailed("no sprite '" + l[3] + "'");
  // The renderer gets its own shared copy, so it does not point into the library's sprite.
  SpriteRendererAt(g, l[2]).sprite = std::make_shared<const Sprite>(*sprite);
}

void SetPref(Game&, const ScriptLine& l) {
  json v = ParseJson(l.Rest(2), "a preference value");
  // The range test comes before the cast to int, so 2147483648 is not cut down but falls through
  // to the error at the end, as fractions, booleans, arrays and objects do.
  if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
    Preferences::SetInt(l[2], static_cast<int>(v.get<int64_t>()));
  else if (v.is_string())
    Preferences::SetString(l[2], v.get<std::string>());
  else if (v.is_null())
    Preferences::DeleteKey(l[2]);
  else
    throw ScriptError("a preference value is a whole number, a string or null");
}

void NotifyStateChanged(Game& g, const ScriptLine& l) {
  StateSaveManager::Objects objects;
  // The command name takes three words, so paths start at index 3. A missing object throws before
  // the notice is raised, and with no paths the notice goes out with an empty list.
  for (size_t i = 3; i < l.size(); ++i) objects.push_back(&RequireObject(g.world, l[i]));
  StateSaveManager::NotifyStateChanged(objects, {});
}

void PrintMaterial(Game& g, const ScriptLine& l) {
  const Material& m = ShownMaterial(g, l[2]);
  json colors = json::object(), textures = json::object();
  for (const auto& [property, color] : m.colors()) colors[property] = ColorJson(color);
  // A slot that holds no texture is still listed, with null as its value.
  for (const auto& [property, texture] : m.textures()) textures[property] = texture ? json(texture->name) : json(nullptr);
  g.out << Dump(json{{"object", l[2]}, {"material", m.name}, {"colors", colors}, {"textures", textures}}) << "\n";
}

void ExpectMaterial(Game& g, const ScriptLine& l) {
  const std::string& got = ShownMaterial(g, l[2]).name;
  if (got != l[3]) throw ExpectationFailed("'" + l[2] + "' shows material '" + got + "'");
}

void ExpectColor(Game& g, const ScriptLine& l) {
  Color want = ColorOf(ParseJson(l.Rest(3), "a colour")), got = ShownMaterial(g, l[2]).GetColor(l[3]);
  // Each channel may differ by 1e-4: 0.5 against 0.50005 passes, against 0.5002 fails. The test
  // below asks for not near, so a NaN channel fails too.
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f; };
  if (!near(want.r, got.r) || !near(want.g, got.g) || !near(want.b, got.b) || !near(want.a, got.a))
    throw ExpectationFailed("expected " + Dump(ColorJson(want)) + ", got " + Dump(ColorJson(got)));
}

void ExpectTexture(Game& g, const ScriptLine& l) {
  auto texture = ShownMaterial(g, l[2]).GetTexture(l[3]);
  // No texture is compared as the word null, which is how a script expects an empty slot.
  std::string got = texture ? texture->name : "null";
  if (got != l[4]) throw ExpectationFailed("'" + l[2] + "' has " + l[3] + " " + got);
}

void ExpectSprite(Game& g, const ScriptLine& l) {
  const auto& sprite = SpriteRendererAt(g, l[2]).sprite;
  std::string got = sprite ? sprite->name : "null";
  if (got != l[3]) throw ExpectationFailed("'" + l[2] + "' shows sprite " + got);
}

}  // namespace fs::scenario
