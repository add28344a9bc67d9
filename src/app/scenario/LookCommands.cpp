#include "app/scenario/LookCommands.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/StateSaveManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/render/Icons.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderers.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {
namespace {

using json = nlohmann::ordered_json;

[[noreturn]] void Mistake(const std::string& message) { throw LookCommandError(message, true); }
[[noreturn]] void Failed(const std::string& message) { throw LookCommandError(message, false); }

void Need(const std::vector<std::string>& words, size_t n, const char* usage) {
  if (words.size() < n) Mistake(std::string("usage: ") + usage);
}

json Parse(const std::string& text, const char* what) {
  try {
    return json::parse(text);
  } catch (const json::parse_error&) {
    Mistake(std::string(what) + " must be JSON, not '" + text + "'");
  }
}

bool Flag(const std::string& word, const char* usage) {
  if (word != "true" && word != "false") Mistake(std::string("usage: ") + usage);
  return word == "true";
}

Color ColorOf(const json& v) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Mistake("a colour is [r, g, b] or [r, g, b, a]");
  for (const auto& c : v)
    if (!c.is_number()) Mistake("a colour is [r, g, b] or [r, g, b, a]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}
json ColorJson(Color c) {
  auto six = [](float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; };
  return json::array({six(c.r), six(c.g), six(c.b), six(c.a)});
}

MeshRenderer& RendererAt(const LookCommandContext& context, const std::string& path) {
  auto* renderer = context.object(path).GetComponent<MeshRenderer>();
  if (!renderer) Failed("'" + path + "' has no MeshRenderer");
  return *renderer;
}
// What the renderer shows (a renderer never activated has not made its material yet).
const Material& ShownMaterial(const LookCommandContext& context, const std::string& path) {
  MeshRenderer& renderer = RendererAt(context, path);
  if (!renderer.sharedMaterial)
    if (MaterialAsset* asset = renderer.materialAsset.Get()) return *asset->material();
  if (!renderer.sharedMaterial) Failed("'" + path + "' shows no material");
  return *renderer.sharedMaterial;
}

// spawn TEMPLATE NAME
void Spawn(const std::vector<std::string>& words) {
  Need(words, 3, "spawn TEMPLATE NAME");
  const SceneObject* original = Resources::Current().Template(words[1]);
  if (!original) Failed("no template '" + words[1] + "'");
  Instantiate(*original).SetName(words[2]);
}

// set active|color|texture|sprite|pref ...
bool Set(const std::vector<std::string>& words, const std::vector<std::string>& rest, const LookCommandContext& context) {
  const std::string& what = words.size() > 1 ? words[1] : "";
  if (what == "active") {
    Need(words, 4, "set active PATH true|false");
    context.object(words[2]).SetActive(Flag(words[3], "set active PATH true|false"));
  } else if (what == "color") {
    Need(words, 5, "set color PATH PROPERTY [r, g, b, a]");
    RendererAt(context, words[2]).material().SetColor(words[3], ColorOf(Parse(rest[3], "a colour")));
  } else if (what == "texture") {
    Need(words, 5, "set texture PATH PROPERTY NAME");
    auto texture = TextureLibrary::Find(words[4]);
    if (!texture) Failed("no texture '" + words[4] + "'");
    RendererAt(context, words[2]).material().SetTexture(words[3], texture);
  } else if (what == "sprite") {
    Need(words, 4, "set sprite PATH NAME");
    auto* renderer = context.object(words[2]).GetComponent<SpriteRenderer>();
    if (!renderer) Failed("'" + words[2] + "' has no SpriteRenderer");
    const Sprite* sprite = SpriteLibrary::Find(words[3]);
    if (!sprite) Failed("no sprite '" + words[3] + "'");
    renderer->sprite = std::make_shared<const Sprite>(*sprite);
  } else if (what == "pref") {
    Need(words, 4, "set pref KEY JSON");
    json v = Parse(rest[2], "a preference value");
    if (v.is_number_integer())
      Preferences::SetInt(words[2], v.get<int>());
    else if (v.is_string())
      Preferences::SetString(words[2], v.get<std::string>());
    else if (v.is_null())
      Preferences::DeleteKey(words[2]);
    else
      Mistake("a preference value is a whole number, a string or null");
  } else {
    return false;
  }
  return true;
}

// notify state changed [PATH ...]
void Notify(const std::vector<std::string>& words, const LookCommandContext& context) {
  if (words.size() < 3 || words[1] != "state" || words[2] != "changed") Mistake("usage: notify state changed [PATH ...]");
  StateSaveManager::Objects objects;
  for (size_t i = 3; i < words.size(); ++i) objects.push_back(&context.object(words[i]));
  StateSaveManager::NotifyStateChanged(objects, {});
}

void PrintMaterial(const std::string& path, const LookCommandContext& context) {
  const Material& m = ShownMaterial(context, path);
  json colors = json::object(), textures = json::object();
  for (const auto& [property, color] : m.colors()) colors[property] = ColorJson(color);
  for (const auto& [property, texture] : m.textures()) textures[property] = texture ? json(texture->name) : json(nullptr);
  context.out << json{{"object", path}, {"material", m.name}, {"colors", colors}, {"textures", textures}}.dump() << "\n";
}

// expect material|color|texture|sprite ...
bool Expect(const std::vector<std::string>& words, const std::vector<std::string>& rest, const LookCommandContext& context) {
  const std::string& what = words.size() > 1 ? words[1] : "";
  if (what == "material") {
    Need(words, 4, "expect material PATH NAME");
    const std::string& got = ShownMaterial(context, words[2]).name;
    if (got != words[3]) Failed("'" + words[2] + "' shows material '" + got + "'");
  } else if (what == "color") {
    Need(words, 5, "expect color PATH PROPERTY [r, g, b, a]");
    Color want = ColorOf(Parse(rest[3], "a colour")), got = ShownMaterial(context, words[2]).GetColor(words[3]);
    if (std::fabs(want.r - got.r) > 1e-4f || std::fabs(want.g - got.g) > 1e-4f || std::fabs(want.b - got.b) > 1e-4f ||
        std::fabs(want.a - got.a) > 1e-4f)
      Failed("expected " + ColorJson(want).dump() + ", got " + ColorJson(got).dump());
  } else if (what == "texture") {
    Need(words, 5, "expect texture PATH PROPERTY NAME|null");
    auto texture = ShownMaterial(context, words[2]).GetTexture(words[3]);
    std::string got = texture ? texture->name : "null";
    if (got != words[4]) Failed("'" + words[2] + "' has " + words[3] + " " + got);
  } else if (what == "sprite") {
    Need(words, 4, "expect sprite PATH NAME");
    auto* renderer = context.object(words[2]).GetComponent<SpriteRenderer>();
    if (!renderer) Failed("'" + words[2] + "' has no SpriteRenderer");
    std::string got = renderer->sprite ? renderer->sprite->name : "null";
    if (got != words[3]) Failed("'" + words[2] + "' shows sprite " + got);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool RunLookCommand(const std::vector<std::string>& words, const std::vector<std::string>& rest, const LookCommandContext& context) {
  if (words.empty()) return false;
  const std::string& cmd = words[0];
  if (cmd == "spawn") {
    Spawn(words);
    return true;
  }
  if (cmd == "notify") {
    Notify(words, context);
    return true;
  }
  if (cmd == "set") return Set(words, rest, context);
  if (cmd == "print" && words.size() > 1 && words[1] == "material") {
    Need(words, 3, "print material PATH");
    PrintMaterial(words[2], context);
    return true;
  }
  if (cmd == "expect") return Expect(words, rest, context);
  return false;
}

}  // namespace fs
