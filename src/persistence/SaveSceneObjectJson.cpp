/*
 * Converts a saved look between its tree of records and JSON text. Reading is driven by parser
 * events: a stack of frames tells which record is open, values go directly into it, and the first
 * problem stops the parse with a message. Writing walks the records recursively and appends to one
 * string, with numbers and texts formatted by small helpers. Two further conversions link these
 * records to the in-memory nodes used for capture and restore. Depth limits on the reading side
 * match the one applied at capture.
 */
#include "persistence/SaveSceneObjectJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <nlohmann/json.hpp>

namespace fs::Database {

using json = nlohmann::ordered_json;

namespace {

// The text is read event by event into the records, without a document in between, and written
// straight into one string: a gun's look is read when it is placed and written on every commit.

enum class Member { Unknown, Name, IsEnabled, Childs, SpriteSaveParts, MaterialSaveParts, SpriteName, IsPacked, TexAtlasName,
                    MaterialName, PropertyAndColors, PropertyAndTextures, Color, R, G, B, A, TextureName };

// What an open object or list of the stored form is.
enum class Kind { Node, Sprite, Material, ColorEntry, ColorValue, TextureEntry, Skipped,
                  Childs, Sprites, Materials, Colors, Textures };

// The same key can mean different things, so the lookup depends on the open object: "name" is
// known in a node or an entry but not in a colour value. A key that is not known gives Unknown,
// and its value is then skipped, so extra members do not make a text unreadable.
Member MemberOf(Kind kind, const std::string& key) {
  switch (kind) {
    case Kind::Node:
      if (key == "name") return Member::Name;
      if (key == "isEnabled") return Member::IsEnabled;
      if (key == "childs") return Member::Childs;
      if (key == "spriteSaveParts") return Member::SpriteSaveParts;
      if (key == "materialSaveParts") return Member::MaterialSaveParts;
      break;
    case Kind::Sprite:
      if (key == "spriteName") return Member::SpriteName;
      if (key == "isPacked") return Member::IsPacked;
      if (key == "texAtlasName") return Member::TexAtlasName;
      break;
    case Kind::Material:
      if (key == "materialName") return Member::MaterialName;
      if (key == "propertyAndColors") return Member::PropertyAndColors;
      if (key == "propertyAndTextures") return Member::PropertyAndTextures;
      break;
    case Kind::ColorEntry:
      if (key == "name") return Member::Name;
      if (key == "color") return Member::Color;
      break;
    case Kind::ColorValue:
      if (key == "r") return Member::R;
      if (key == "g") return Member::G;
      if (key == "b") return Member::B;
      if (key == "a") return Member::A;
      break;
    case Kind::TextureEntry:
      if (key == "name") return Member::Name;
      if (key == "textureName") return Member::TextureName;
      break;
    default: break;
  }
  return Member::Unknown;
}

// Gives the key text for error messages; it must stay in step with the keys MemberOf accepts.
const char* NameOf(Member m) {
  switch (m) {
    case Member::Name: return "name";
    case Member::IsEnabled: return "isEnabled";
    case Member::Childs: return "childs";
    case Member::SpriteSaveParts: return "spriteSaveParts";
    case Member::MaterialSaveParts: return "materialSaveParts";
    case Member::SpriteName: return "spriteName";
    case Member::IsPacked: return "isPacked";
    case Member::TexAtlasName: return "texAtlasName";
    case Member::MaterialName: return "materialName";
    case Member::PropertyAndColors: return "propertyAndColors";
    case Member::PropertyAndTextures: return "propertyAndTextures";
    case Member::Color: return "color";
    case Member::R: return "r";
    case Member::G: return "g";
    case Member::B: return "b";
    case Member::A: return "a";
    case Member::TextureName: return "textureName";
    case Member::Unknown: break;
  }
  return "?";
}

// Receives the parser's events. A callback that returns false ends the parse, so each failure path
// returns Fail(...). The stack is empty just before the root object opens and after it closes. On
// failure `root` may be half filled and is not to be used.
class Reader final : public nlohmann::json_sax<json> {
 public:
  // A node is two levels below its parent (object, "childs" list); a material's colour five below it.
  static constexpr size_t kMaxJsonDepth = 2 * SaveSceneObjectJson::MAX_DEPTH + 6;

  SaveSceneObjectJson root;
  std::string error;

  // With no accepted member, null passes where the value is skipped and fails for a known member.
  bool null() override { return Scalar(); }
  bool boolean(bool value) override {
    if (!Scalar(Member::IsEnabled, Member::IsPacked)) return false;
    // IsEnabled is produced for nodes and IsPacked for sprites, so the pointer used here is set.
    // The flag bit records that the member was present, because a false value could not be told
    // from an absent one otherwise.
    if (Frame* f = Open(); f && f->member == Member::IsEnabled) f->node->isEnabled = value, f->has |= kFlag;
    if (Frame* f = Open(); f && f->member == Member::IsPacked) f->sprite->isPacked = value;
    return true;
  }
  // Whole numbers are accepted for colour channels as well: "r":1 reads as 1.0.
  bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Number(v); }
  bool string(string_t& value) override {
    if (!Scalar(Member::Name, Member::SpriteName, Member::TexAtlasName, Member::MaterialName, Member::TextureName)) return false;
    Frame* f = Open();
    if (!f) return true;
    switch (f->member) {
      // Three kinds of object share this member. Presence is recorded for nodes alone; a colour or
      // texture entry without a name is accepted and keeps an empty one.
      case Member::Name:
        if (f->kind == Kind::Node) f->node->name = value, f->has |= kName;
        if (f->kind == Kind::ColorEntry) f->color->name = value;
        if (f->kind == Kind::TextureEntry) f->texture->name = value;
        break;
      case Member::SpriteName: f->sprite->spriteName = value; break;
      case Member::TexAtlasName: f->sprite->texAtlasName = value; break;
      case Member::MaterialName: f->material->materialName = value; break;
      case Member::TextureName: f->texture->textureName = value; break;
      default: break;
    }
    return true;
  }
  bool binary(binary_t&) override { return Fail("unexpected binary value"); }

  bool key(string_t& key) override {
    Frame& f = _stack.back();
    // The member stays on the frame until the next key, and the value event that follows reads it
    // from there.
    f.member = f.kind == Kind::Skipped ? Member::Unknown : MemberOf(f.kind, key);
    return true;
  }

  bool start_object(std::size_t) override {
    // Measured before the push. A node at depth d sits at position 2d, and a colour value below it
    // at 2d + 5 (list, material, list, entry, value). At d = MAX_DEPTH that is one below the
    // limit, so the deepest valid colour still fits. Skipped content counts too, which bounds the
    // stack for unknown members.
    if (_stack.size() >= kMaxJsonDepth) return Fail("the tree is too deep");
    if (_stack.empty()) return Push({Kind::Node, &root});
    Frame& p = _stack.back();
    switch (p.kind) {
      case Kind::Skipped: return Push({Kind::Skipped});
      case Kind::Childs:
        // The open nodes equal the new child's depth: with just the root open, the child is at
        // depth 1. A child at MAX_DEPTH passes and one level more fails.
        if (_nodes > SaveSceneObjectJson::MAX_DEPTH) return Fail("the tree is too deep");
        // The pointer into the vector stays valid while the child is open, because a sibling is
        // appended only after the child's frame is gone. The other lists below rely on the same
        // order.
        return Push({Kind::Node, &p.node->childs.emplace_back()});
      case Kind::Sprites: return Push(Frame{Kind::Sprite}.With(&p.node->spriteSaveParts.emplace_back()));
      case Kind::Materials: return Push(Frame{Kind::Material}.With(&p.node->materialSaveParts.emplace_back()));
      case Kind::Colors: return Push(Frame{Kind::ColorEntry}.With(&p.material->propertyAndColors.emplace_back()));
      case Kind::Textures: return Push(Frame{Kind::TextureEntry}.With(&p.material->propertyAndTextures.emplace_back()));
      default: break;
    }
    // From here on the parent is an object, so its current member decides. An unknown member opens
    // a skipped frame, which swallows everything nested in it.
    if (p.member == Member::Unknown) return Push({Kind::Skipped});
    if (p.kind == Kind::ColorEntry && p.member == Member::Color) {
      p.has |= kColor;
      return Push(Frame{Kind::ColorValue}.With(p.color));
    }
    // A known member other than a colour was given an object, for example "name":{}.
    return Fail(std::string("'") + NameOf(p.member) + "' is not " + Expected(p.member));
  }
  bool end_object() override {
    const Frame& f = _stack.back();
    // Just these members are required. Missing lists stay empty, and a sprite or material may lack
    // any of its members.
    if (f.kind == Kind::Node && !(f.has & kName)) return Fail("a node has no 'name'");
    if (f.kind == Kind::Node && !(f.has & kFlag)) return Fail("the node '" + f.node->name + "' has no 'isEnabled'");
    if (f.kind == Kind::ColorEntry && !(f.has & kColor)) return Fail("a colour entry has no 'color'");
    // Nothing but channel bits is set on such a frame, so equality means all four were seen.
    if (f.kind == Kind::ColorValue && f.has != (kR | kG | kB | kA)) return Fail("a colour lacks one of 'r', 'g', 'b', 'a'");
    // Undoes the count made in Push, so siblings are measured at the same depth.
    if (f.kind == Kind::Node) --_nodes;
    _stack.pop_back();
    return true;
  }

  bool start_array(std::size_t) override {
    if (_stack.size() >= kMaxJsonDepth) return Fail("the tree is too deep");
    if (_stack.empty()) return Fail("the stored look is not an object");
    Frame& p = _stack.back();
    // Tested before the list check, so nested lists are allowed inside skipped content but refused
    // as elements of a known list.
    if (p.kind == Kind::Skipped) return Push({Kind::Skipped});
    if (IsList(p.kind)) return Fail("a list element is not an object");
    Frame list{Kind::Skipped};
    // The list frame carries its owner's pointers, since start_object appends new elements through
    // the frame on top.
    list.node = p.node;
    list.material = p.material;
    switch (p.member) {
      case Member::Unknown: return Push({Kind::Skipped});
      // Clearing first means a repeated key replaces the earlier list instead of adding to it. The
      // same goes for the lists below.
      case Member::Childs: list.kind = Kind::Childs, p.node->childs.clear(); break;
      case Member::SpriteSaveParts: list.kind = Kind::Sprites, p.node->spriteSaveParts.clear(); break;
      case Member::MaterialSaveParts: list.kind = Kind::Materials, p.node->materialSaveParts.clear(); break;
      case Member::PropertyAndColors: list.kind = Kind::Colors, p.material->propertyAndColors.clear(); break;
      case Member::PropertyAndTextures: list.kind = Kind::Textures, p.material->propertyAndTextures.clear(); break;
      default: return Fail(std::string("'") + NameOf(p.member) + "' is not " + Expected(p.member));
    }
    return Push(list);
  }
  bool end_array() override {
    _stack.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // A message already set by a callback says more about the stored form, so it is kept.
    if (error.empty()) error = e.what();
    return false;
  }

 private:
  // Separate bits, so one `has` field can collect the members seen in any kind of frame.
  static constexpr unsigned kName = 1, kFlag = 2, kColor = 4, kR = 8, kG = 16, kB = 32, kA = 64;

  // One open object or list. The pointers do not own anything; they lead into `root`, and the ones
  // that fit the kind are set.
  struct Frame {
    Kind kind;
    SaveSceneObjectJson* node = nullptr;
    SpriteSavePart* sprite = nullptr;
    MaterialSavePart* material = nullptr;
    PropertyAndColor* color = nullptr;
    PropertyAndTexture* texture = nullptr;
    Member member = Member::Unknown;
    unsigned has = 0;

    // Not explicit, so that a braced kind and node can be passed straight to Push.
    Frame(Kind k, SaveSceneObjectJson* n = nullptr) : kind(k), node(n) {}
    Frame With(SpriteSavePart* s) const { Frame f = *this; f.sprite = s; return f; }
    Frame With(MaterialSavePart* m) const { Frame f = *this; f.material = m; return f; }
    Frame With(PropertyAndColor* c) const { Frame f = *this; f.color = c; return f; }
    Frame With(PropertyAndTexture* t) const { Frame f = *this; f.texture = t; return f; }
  };

  static bool IsList(Kind k) { return k == Kind::Childs || k == Kind::Sprites || k == Kind::Materials || k == Kind::Colors || k == Kind::Textures; }
  static const char* Expected(Member m) {
    switch (m) {
      case Member::IsEnabled:
      case Member::IsPacked: return "true or false";
      case Member::Childs:
      case Member::SpriteSaveParts:
      case Member::MaterialSaveParts:
      case Member::PropertyAndColors:
      case Member::PropertyAndTextures: return "a list";
      case Member::Color: return "an object";
      case Member::R:
      case Member::G:
      case Member::B:
      case Member::A: return "a number";
      default: return "a string";
    }
  }

  bool Push(Frame f) {
    // Counts nodes alone, lists and parts not included, to keep the depth check in terms of the
    // object tree.
    if (f.kind == Kind::Node) ++_nodes;
    _stack.push_back(f);
    return true;
  }
  bool Fail(std::string message) {
    // The first message wins, and the fixed false lets callers report and stop in one statement.
    if (error.empty()) error = std::move(message);
    return false;
  }
  // The object a value of a known member goes into; nullptr when the value is skipped.
  Frame* Open() {
    Frame& f = _stack.back();
    return f.kind == Kind::Skipped || f.member == Member::Unknown ? nullptr : &f;
  }
  // Checks that a scalar may stand here: its member (if known) must be one of `accepted`.
  template <class... M>
  bool Scalar(M... accepted) {
    // A bare value as the whole text arrives before any frame exists, so this check has to come
    // before back().
    if (_stack.empty()) return Fail("the stored look is not an object");
    Frame& f = _stack.back();
    if (f.kind == Kind::Skipped) return true;
    if (IsList(f.kind)) return Fail("a list element is not an object");
    if (f.member == Member::Unknown) return true;
    // True if the member equals one of the arguments; for an empty argument list the fold gives
    // false.
    if (((f.member == accepted) || ...)) return true;
    return Fail(std::string("'") + NameOf(f.member) + "' is not " + Expected(f.member));
  }
  bool Number(double v) {
    // Afterwards an open frame can only be at one of the four channels, so its colour pointer is
    // set.
    if (!Scalar(Member::R, Member::G, Member::B, Member::A)) return false;
    Frame* f = Open();
    if (!f) return true;
    // Below FLT_MAX plus half a step the value rounds to a finite float.
    if (!(std::fabs(v) < 0x1.ffffffp127)) return Fail(std::string("'") + NameOf(f->member) + "' is out of range");
    float c = static_cast<float>(v);
    switch (f->member) {
      // The value and its bit are set together; end_object relies on the bits to find a missing
      // channel.
      case Member::R: f->color->color.r = c, f->has |= kR; break;
      case Member::G: f->color->color.g = c, f->has |= kG; break;
      case Member::B: f->color->color.b = c, f->has |= kB; break;
      case Member::A: f->color->color.a = c, f->has |= kA; break;
      default: break;
    }
    return true;
  }

  std::vector<Frame> _stack;
  int _nodes = 0;  // open nodes: the depth of the next child
};

// ---- writing ----

// A float with the shortest digits that read back to it (0.1 rather than 0.100000001), laid out
// as the JSON serializer lays out a double: "1.0", "0.25", "0.0001", "1e-05", "1.5e+20".
void AppendNumber(std::string& out, float value) {
  char buf[32];
  // Without a precision, to_chars gives the shortest digits that read back to the same float. One
  // byte is held back for the terminator.
  char* end = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific).ptr;
  *end = '\0';  // the exponent is read as a C string
  std::string_view sci(buf, static_cast<size_t>(end - buf));
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  size_t e = sci.find('e');
  std::string digits(sci.substr(0, e));
  // Leaves the bare digits: 12.5 arrives as "1.25e+01" and becomes "125", so k = 3 and n = 2.
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int k = static_cast<int>(digits.size());
  const int n = std::atoi(sci.data() + e + 1) + 1;  // where the decimal point goes
  // The digits end at or before the point: 1500 has digits "15" and n = 4, giving "15", two zeros
  // and ".0". Zero has digit "0" and n = 1, giving "0.0".
  if (k <= n && n <= 15) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    // The point falls inside the digits: "125" with n = 2 gives "12.5".
    out.append(digits, 0, static_cast<size_t>(n));
    out += '.';
    out.append(digits, static_cast<size_t>(n));
  } else if (-4 < n && n <= 0) {
    // Small values get leading zeros: 0.25 has n = 0 and gives "0.25"; 0.0001 has n = -3 and gives
    // three zeros before the 1.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    // Outside those ranges an exponent is written, one less than n because one digit stands before
    // the point: 1.5e+20 has n = 21.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
    out += exp;
  }
}

void AppendText(std::string& out, const std::string& s) {
  // Printable ASCII without a quote or backslash needs no escaping and is copied as it is, which
  // spares the common names a trip through the serializer.
  bool plain = std::all_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
  });
  if (!plain) {  // escapes as the serializer does; broken UTF-8 becomes U+FFFD rather than a throw
    out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

// Member names here have to match MemberOf. Lists are written even when empty, and "name" and
// "isEnabled" are never left out, since the reader refuses a node without them.
void Write(std::string& out, const SaveSceneObjectJson& node) {
  out += "{\"name\":";
  AppendText(out, node.name);
  out += node.isEnabled ? ",\"isEnabled\":true,\"childs\":[" : ",\"isEnabled\":false,\"childs\":[";
  for (size_t i = 0; i < node.childs.size(); ++i) {
    if (i) out += ',';
    Write(out, node.childs[i]);
  }
  out += "],\"spriteSaveParts\":[";
  for (size_t i = 0; i < node.spriteSaveParts.size(); ++i) {
    const SpriteSavePart& s = node.spriteSaveParts[i];
    out += i ? ",{\"spriteName\":" : "{\"spriteName\":";
    AppendText(out, s.spriteName);
    // The atlas name is written for unpacked sprites as well, usually as an empty text.
    out += s.isPacked ? ",\"isPacked\":true,\"texAtlasName\":" : ",\"isPacked\":false,\"texAtlasName\":";
    AppendText(out, s.texAtlasName);
    out += '}';
  }
  out += "],\"materialSaveParts\":[";
  for (size_t i = 0; i < node.materialSaveParts.size(); ++i) {
    const MaterialSavePart& m = node.materialSaveParts[i];
    out += i ? ",{\"materialName\":" : "{\"materialName\":";
    AppendText(out, m.materialName);
    out += ",\"propertyAndColors\":[";
    for (size_t k = 0; k < m.propertyAndColors.size(); ++k) {
      const PropertyAndColor& pc = m.propertyAndColors[k];
      out += k ? ",{\"name\":" : "{\"name\":";
      AppendText(out, pc.name);
      out += ",\"color\":{\"r\":";
      // The four channels are written together because the reader refuses a colour that lacks one.
      AppendNumber(out, pc.color.r);
      out += ",\"g\":";
      AppendNumber(out, pc.color.g);
      out += ",\"b\":";
      AppendNumber(out, pc.color.b);
      out += ",\"a\":";
      AppendNumber(out, pc.color.a);
      out += "}}";
    }
    out += "],\"propertyAndTextures\":[";
    for (size_t k = 0; k < m.propertyAndTextures.size(); ++k) {
      const PropertyAndTexture& pt = m.propertyAndTextures[k];
      out += k ? ",{\"name\":" : "{\"name\":";
      AppendText(out, pt.name);
      out += ",\"textureName\":";
      AppendText(out, pt.textureName);
      out += '}';
    }
    out += "]}";
  }
  out += "]}";
}

}  // namespace

SaveSceneObjectJson::SaveSceneObjectJson(const SaveSceneObject& node) : name(node.name), isEnabled(node.isEnabled) {
  // Splits the mixed parts into a list per type. The order within a type is kept, the order
  // between types is not, and a part of another type is not stored.
  for (const auto& part : node.saveParts) {
    if (auto* s = dynamic_cast<const SpriteSavePart*>(part.get())) spriteSaveParts.push_back(*s);
    if (auto* m = dynamic_cast<const MaterialSavePart*>(part.get())) materialSaveParts.push_back(*m);
  }
  childs.reserve(node.childs.size());
  // Each child goes through this same constructor, so the whole subtree is copied.
  for (const auto& c : node.childs) childs.emplace_back(*c);
}

std::unique_ptr<SaveSceneObject> SaveSceneObjectJson::GetSaveSceneObject() const& {
  // Copies the records and consumes the copy, which leaves this object intact.
  return SaveSceneObjectJson(*this).GetSaveSceneObject();
}

// Moves the texts and lists out, so the records are spent afterwards. Sprites come before
// materials in the rebuilt parts, whatever their order was at capture.
std::unique_ptr<SaveSceneObject> SaveSceneObjectJson::GetSaveSceneObject() && {
  auto node = std::make_unique<SaveSceneObject>();
  node->name = std::move(name);
  node->isEnabled = isEnabled;
  node->saveParts.reserve(spriteSaveParts.size() + materialSaveParts.size());
  for (auto& s : spriteSaveParts) node->saveParts.push_back(std::make_unique<SpriteSavePart>(std::move(s)));
  for (auto& m : materialSaveParts) node->saveParts.push_back(std::make_unique<MaterialSavePart>(std::move(m)));
  node->childs.reserve(childs.size());
  for (auto& c : childs) {
    node->childs.push_back(std::move(c).GetSaveSceneObject());
    // Nodes live on the heap, so this address still holds after the parent is returned and moved
    // into its own parent. The top node's parent stays nullptr.
    node->childs.back()->parent = node.get();
  }
  return node;
}

std::string SaveSceneObjectJson::ToJson() const {
  std::string out;
  Write(out, *this);
  return out;
}

std::optional<SaveSceneObjectJson> SaveSceneObjectJson::FromJson(const std::string& text, std::string* error) {
  Reader reader;
  // The parser is strict by default, so further text after the root object is an error too.
  if (json::sax_parse(text, &reader)) return std::move(reader.root);
  // Written on failure alone; a caller that does not want the reason may pass nullptr.
  if (error) *error = reader.error.empty() ? "the text cannot be read" : reader.error;
  return std::nullopt;
}

}  // namespace fs::Database
