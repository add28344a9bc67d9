#include "persistence/SaveSceneObjectJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fs::Database {

using json = nlohmann::ordered_json;

namespace {

// A float written with the shortest digits that read back to it (0.1 rather than 0.100000001).
double Shortest(float value) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json* Member(const json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}
void Require(bool ok, const std::string& where, const char* what) {
  if (!ok) throw Refused(where + ": " + what);
}
std::string String(const json& o, const char* key, const std::string& where, bool required = false) {
  const json* v = Member(o, key);
  Require(v || !required, where, (std::string("'") + key + "' is missing").c_str());
  if (!v) return "";
  Require(v->is_string(), where, (std::string("'") + key + "' is not a string").c_str());
  return v->get<std::string>();
}
bool Bool(const json& o, const char* key, const std::string& where, bool required, bool absent) {
  const json* v = Member(o, key);
  Require(v || !required, where, (std::string("'") + key + "' is missing").c_str());
  if (!v) return absent;
  Require(v->is_boolean(), where, (std::string("'") + key + "' is not true or false").c_str());
  return v->get<bool>();
}
// An absent list is empty; each element must be an object.
template <class F>
void Objects(const json& o, const char* key, const std::string& where, F each) {
  const json* v = Member(o, key);
  if (!v) return;
  Require(v->is_array(), where, (std::string("'") + key + "' is not a list").c_str());
  for (size_t i = 0; i < v->size(); ++i) {
    std::string at = where + "." + key + "[" + std::to_string(i) + "]";
    Require((*v)[i].is_object(), at, "is not an object");
    each((*v)[i], at);
  }
}
float Channel(const json& c, const char* key, const std::string& where) {
  const json* v = Member(c, key);
  Require(v && v->is_number(), where, (std::string("'") + key + "' is not a number").c_str());
  double d = v->get<double>();
  Require(std::fabs(d) <= std::numeric_limits<float>::max(), where, (std::string("'") + key + "' is out of range").c_str());
  return static_cast<float>(d);
}

MaterialSavePart ReadMaterial(const json& o, const std::string& where) {
  MaterialSavePart m;
  m.materialName = String(o, "materialName", where);
  Objects(o, "propertyAndColors", where, [&](const json& e, const std::string& at) {
    PropertyAndColor pc;
    pc.name = String(e, "name", at);
    const json* c = Member(e, "color");
    Require(c && c->is_object(), at, "'color' is not an object");
    pc.color = {Channel(*c, "r", at), Channel(*c, "g", at), Channel(*c, "b", at), Channel(*c, "a", at)};
    m.propertyAndColors.push_back(std::move(pc));
  });
  Objects(o, "propertyAndTextures", where, [&](const json& e, const std::string& at) {
    m.propertyAndTextures.push_back({String(e, "name", at), String(e, "textureName", at)});
  });
  return m;
}

SpriteSavePart ReadSprite(const json& o, const std::string& where) {
  SpriteSavePart s;
  s.spriteName = String(o, "spriteName", where);
  s.isPacked = Bool(o, "isPacked", where, false, false);
  s.texAtlasName = String(o, "texAtlasName", where);
  return s;
}

// Depth is bounded by the parser already; `depth` only guards a caller that skipped it.
SaveSceneObjectJson ReadNode(const json& o, const std::string& where, int depth) {
  Require(depth <= SaveSceneObjectJson::MAX_DEPTH, where, "the tree is too deep");
  Require(o.is_object(), where, "is not an object");
  SaveSceneObjectJson node;
  node.name = String(o, "name", where, true);
  node.isEnabled = Bool(o, "isEnabled", where, true, true);
  Objects(o, "childs", where, [&](const json& c, const std::string& at) { node.childs.push_back(ReadNode(c, at, depth + 1)); });
  Objects(o, "spriteSaveParts", where, [&](const json& s, const std::string& at) { node.spriteSaveParts.push_back(ReadSprite(s, at)); });
  Objects(o, "materialSaveParts", where, [&](const json& m, const std::string& at) { node.materialSaveParts.push_back(ReadMaterial(m, at)); });
  return node;
}

json Write(const SaveSceneObjectJson& node) {
  json o = json::object();
  o["name"] = node.name;
  o["isEnabled"] = node.isEnabled;
  json childs = json::array();
  for (const auto& c : node.childs) childs.push_back(Write(c));
  o["childs"] = std::move(childs);
  json sprites = json::array();
  for (const auto& s : node.spriteSaveParts)
    sprites.push_back(json{{"spriteName", s.spriteName}, {"isPacked", s.isPacked}, {"texAtlasName", s.texAtlasName}});
  o["spriteSaveParts"] = std::move(sprites);
  json materials = json::array();
  for (const auto& m : node.materialSaveParts) {
    json colors = json::array(), textures = json::array();
    for (const auto& pc : m.propertyAndColors)
      colors.push_back(json{{"name", pc.name},
                            {"color", {{"r", Shortest(pc.color.r)}, {"g", Shortest(pc.color.g)}, {"b", Shortest(pc.color.b)}, {"a", Shortest(pc.color.a)}}}});
    for (const auto& pt : m.propertyAndTextures) textures.push_back(json{{"name", pt.name}, {"textureName", pt.textureName}});
    materials.push_back(json{{"materialName", m.materialName}, {"propertyAndColors", std::move(colors)}, {"propertyAndTextures", std::move(textures)}});
  }
  o["materialSaveParts"] = std::move(materials);
  return o;
}

}  // namespace

SaveSceneObjectJson::SaveSceneObjectJson(const SaveSceneObject& node) : name(node.name), isEnabled(node.isEnabled) {
  for (const auto& part : node.saveParts) {
    if (auto* s = dynamic_cast<const SpriteSavePart*>(part.get())) spriteSaveParts.push_back(*s);
    if (auto* m = dynamic_cast<const MaterialSavePart*>(part.get())) materialSaveParts.push_back(*m);
  }
  childs.reserve(node.childs.size());
  for (const auto& c : node.childs) childs.emplace_back(*c);
}

std::unique_ptr<SaveSceneObject> SaveSceneObjectJson::GetSaveSceneObject() const {
  auto node = std::make_unique<SaveSceneObject>();
  node->name = name;
  node->isEnabled = isEnabled;
  for (const auto& s : spriteSaveParts) node->saveParts.push_back(std::make_unique<SpriteSavePart>(s));
  for (const auto& m : materialSaveParts) node->saveParts.push_back(std::make_unique<MaterialSavePart>(m));
  for (const auto& c : childs) {
    node->childs.push_back(c.GetSaveSceneObject());
    node->childs.back()->parent = node.get();
  }
  return node;
}

std::string SaveSceneObjectJson::ToJson() const { return Write(*this).dump(); }

std::optional<SaveSceneObjectJson> SaveSceneObjectJson::FromJson(const std::string& text, std::string* error) {
  // A node is two levels below its parent (object, "childs" list); a material's colour five below it.
  constexpr int kMaxJsonDepth = 2 * MAX_DEPTH + 6;
  try {
    json root = json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxJsonDepth) throw Refused("the tree is too deep");
      return true;
    });
    return ReadNode(root, "root", 0);
  } catch (const Refused& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

}  // namespace fs::Database
