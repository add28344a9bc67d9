#include "app/scenario/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/data/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "core/Application.h"
#include "persistence/DataManager.h"

namespace fs {

using json = nlohmann::ordered_json;

namespace {

// A mistake in the script itself (exit 2), as opposed to a failed expectation (exit 1).
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ExpectationFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words split at blanks; "double quotes" keep blanks inside one word. `rest` keeps the raw text after each word.
struct Line {
  std::vector<std::string> words;
  std::vector<std::string> rest;
};

Line Split(const std::string& text) {
  Line l;
  size_t i = 0, n = text.size();
  while (true) {
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= n) break;
    std::string w;
    if (text[i] == '"') {
      size_t end = text.find('"', i + 1);
      if (end == std::string::npos) throw ScriptError("unclosed quote");
      w = text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) w += text[i++];
    }
    l.words.push_back(w);
    size_t r = i;
    while (r < n && std::isspace(static_cast<unsigned char>(text[r]))) ++r;
    std::string rest = text.substr(r);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    l.rest.push_back(rest);
  }
  return l;
}

void Need(const Line& l, size_t words, const char* usage) {
  if (l.words.size() < words) throw ScriptError(std::string("usage: ") + usage);
}

double Number(const std::string& s, const char* what) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
    return v;
  } catch (const std::exception&) {
    throw ScriptError(std::string(what) + " must be a number, not '" + s + "'");
  }
}

// Inactive objects too, in every loaded scene (the persistent one included).
SceneObject* FindObject(World& world, const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Scene* s : world.loadedScenes())
    for (auto& r : s->roots()) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r.get();
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
  return nullptr;
}

SceneObject& RequireObject(World& world, const std::string& path) {
  SceneObject* o = FindObject(world, path);
  if (!o) throw ExpectationFailed("no object at '" + path + "'");
  return *o;
}

Component& RequireComponent(World& world, const std::string& path, const std::string& type) {
  SceneObject& o = RequireObject(world, path);
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (!info || info->category != TypeCategory::Component) throw ScriptError("unknown component type '" + type + "'");
  for (auto& c : o.components())
    if (info->isInstance(c.get())) return *c;
  throw ExpectationFailed("'" + path + "' has no " + type);
}

// Numbers match within a small tolerance (floats read back as doubles); everything else exactly.
bool Matches(const json& want, const json& got) {
  if (want.is_number() && got.is_number()) {
    double a = want.get<double>(), b = got.get<double>();
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a));
  }
  if (want.type() != got.type()) return false;
  if (want.is_array()) {
    if (want.size() != got.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (!Matches(want[i], got[i])) return false;
    return true;
  }
  if (want.is_object()) {
    if (want.size() != got.size()) return false;
    for (auto& [k, v] : want.items())
      if (!got.contains(k) || !Matches(v, got[k])) return false;
    return true;
  }
  return want == got;
}

json ParseJson(const std::string& text, const char* what) {
  try {
    return json::parse(text);
  } catch (const json::parse_error&) {
    throw ScriptError(std::string(what) + " must be JSON, not '" + text + "'");
  }
}

CallArgument ToArgument(const json& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  throw ScriptError("an argument is a bool, a number or a string");
}

std::optional<DateTime> ParseDate(const std::string& date, const std::string& time) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d) != 3) return std::nullopt;
  if (!time.empty() && std::sscanf(time.c_str(), "%d:%d:%d", &h, &mi, &s) < 2) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return DateTime::FromCivil(y, mo, d, h, mi, s);
}

// "YYYY-MM-DDTHH:MM:SS" of a DateTime (days since 0001-01-01 back to a civil date).
std::string FormatDate(DateTime d) {
  int64_t secs = d.ticks / DateTime::TicksPerSecond;
  int64_t days = secs / 86400, rem = secs % 86400;
  // civil from days, counted from 0000-03-01 (0001-01-01 is day 306)
  int64_t z = days + 306;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++y;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rem / 3600),
                static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60));
  return buf;
}

// Presses and releases the left button on the middle of a widget, as a player's tap, after checking
// that the widget is what the pointer would hit there.
void Tap(World& world, const std::string& path, float frame) {
  SceneObject& o = RequireObject(world, path);
  if (!o.activeInHierarchy()) throw ExpectationFailed("'" + path + "' is inactive");
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) throw ExpectationFailed("'" + path + "' is not a widget");
  Canvas::ForceUpdateCanvases();
  Vector2 at = rect->screenRect().center();
  Graphic* hit = EventSystem::Raycast(at);
  bool inside = false;
  for (SceneObject* h = hit ? &hit->sceneObject() : nullptr; h && !inside; h = h->parent()) inside = h == &o;
  if (!inside)
    throw ExpectationFailed("'" + path + "' cannot be tapped: " + (hit ? "'" + hit->sceneObject().path() + "' is over it" : "nothing there takes the pointer"));
  InputFeed::MouseMoved(at);
  InputFeed::MouseButton(0, true);
  world.StepFrames(1, frame);
  InputFeed::MouseButton(0, false);
  world.StepFrames(1, frame);
}

// Where an object is on the screen: a widget's middle, or a world object through the main camera.
Vector2 ScreenPointOf(World& world, const std::string& path) {
  SceneObject& o = RequireObject(world, path);
  if (auto* rect = o.GetComponent<RectTransform>()) {
    Canvas::ForceUpdateCanvases();
    return rect->screenRect().center();
  }
  Camera* camera = Camera::main();
  if (!camera) throw ExpectationFailed("no main camera to find '" + path + "' on the screen");
  Vector3 s = camera->WorldToScreenPoint(o.transform().position());
  return {s.x, s.y};
}

// The mouse (the first finger) pressed at `from`, moved to `to` over `steps` frames, released there.
void Drag(World& world, Vector2 from, Vector2 to, int steps, float frame) {
  InputFeed::MouseMoved(from);
  InputFeed::MouseButton(0, true);
  world.StepFrames(1, frame);
  for (int i = 1; i <= steps; ++i) {
    InputFeed::MouseMoved(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    world.StepFrames(1, frame);
  }
  InputFeed::MouseButton(0, false);
  world.StepFrames(1, frame);
}

// Two fingers about `center`, 100 px apart, spreading to 100 * factor px over `steps` frames.
void Pinch(World& world, Vector2 center, float factor, int steps, float frame) {
  constexpr int kA = 1000, kB = 1001;  // ids no real finger uses
  auto place = [&](float spread, bool down) {
    InputFeed::Finger(kA, center - Vector2{spread / 2, 0}, down);
    InputFeed::Finger(kB, center + Vector2{spread / 2, 0}, down);
  };
  place(100, true);
  world.StepFrames(1, frame);
  for (int i = 1; i <= steps; ++i) {
    place(100 * (1 + (factor - 1) * static_cast<float>(i) / static_cast<float>(steps)), true);
    world.StepFrames(1, frame);
  }
  InputFeed::FingerUp(kA);
  InputFeed::FingerUp(kB);
  world.StepFrames(1, frame);
}

// A stored value as JSON: ints as numbers, other kinds as text; null when the key is absent.
json PrefJson(const std::string& key) {
  if (!Preferences::HasKey(key)) return nullptr;
  constexpr int kNone = -2147483647;
  int i = Preferences::GetInt(key, kNone);
  if (i != kNone || Preferences::GetInt(key, 0) == kNone) return i;
  return Preferences::GetString(key, "");
}

// Writes the frame as drawn (in a window; headless, the plain frame of the screen's size) to a PNG
// file and prints where it went. One more frame runs, since a capture is answered at a frame's end.
void Screenshot(World& world, const std::string& file, float frame, std::ostream& out) {
  std::shared_ptr<Texture2D> shot;
  ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture2D> t) { shot = std::move(t); });
  world.StepFrames(1, frame);
  if (!shot) throw ExpectationFailed("no frame was captured for the screenshot");
  std::vector<uint8_t> png = shot->EncodeToPNG();
  Files::WriteAllBytes(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  out << json{{"screenshot", file}, {"width", shot->width()}, {"height", shot->height()}}.dump() << "\n";
}

}  // namespace

int ScenarioRunner::Run(std::istream& script, const std::string& fileName) {
  std::string text;
  int lineNo = 0;
  while (std::getline(script, text)) {
    ++lineNo;
    std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
    try {
      Line l = Split(text);
      if (l.words.empty() || l.words[0][0] == '#') continue;
      const std::string& cmd = l.words[0];
      if (cmd == "load") {
        Need(l, 2, "load SCENE-NAME | load #INDEX");
        std::string name = l.words.size() == 2 ? l.words[1] : l.rest[0];
        bool ok = name.size() > 1 && name[0] == '#' ? _scenes.LoadScene(static_cast<int>(Number(name.substr(1), "a build index")))
                                                     : _scenes.LoadScene(name);
        if (!ok) throw ExpectationFailed("load failed: " + _scenes.lastError());
      } else if (cmd == "frames") {
        Need(l, 2, "frames N");
        double n = Number(l.words[1], "a frame count");
        if (n < 0 || n != std::floor(n)) throw ScriptError("a frame count is a whole number");
        _world.StepFrames(static_cast<int>(n), kFrame);
      } else if (cmd == "seconds") {
        Need(l, 2, "seconds S");
        double s = Number(l.words[1], "seconds");
        if (s < 0) throw ScriptError("seconds cannot be negative");
        _world.StepFrames(static_cast<int>(std::ceil(s / kFrame - 1e-6)), kFrame);
      } else if (cmd == "timescale") {
        Need(l, 2, "timescale X");
        double x = Number(l.words[1], "a time scale");
        if (x < 0) throw ScriptError("a time scale cannot be negative");
        Time::SetTimeScale(static_cast<float>(x));
      } else if (cmd == "date") {
        Need(l, 2, "date YYYY-MM-DD [HH:MM[:SS]]");
        auto at = ParseDate(l.words[1], l.words.size() > 2 ? l.words[2] : "");
        if (!at) throw ScriptError("a date is YYYY-MM-DD [HH:MM[:SS]]");
        DateTime base = *at;
        double since = Time::unscaledTime();
        DateTime::SetNowProvider([base, since] { return base.AddSeconds(Time::unscaledTime() - since); });
      } else if (cmd == "print" || cmd == "expect") {
        Need(l, 2, "print|expect WHAT ...");
        const std::string& what = l.words[1];
        bool expect = cmd == "expect";
        if (what == "scene") {
          Scene& s = _world.activeScene();
          if (expect) {
            Need(l, 3, "expect scene NAME");
            std::string want = l.words.size() == 3 ? l.words[2] : l.rest[1];
            if (s.name() != want) throw ExpectationFailed("expected scene '" + want + "', got '" + s.name() + "'");
          } else {
            _out << json{{"scene", s.name()}, {"buildIndex", s.buildIndex()}}.dump() << "\n";
          }
        } else if (what == "object") {
          Need(l, 3, "print object PATH");
          _out << ObjectStateJson(RequireObject(_world, l.words[2])) << "\n";
        } else if (what == "active") {
          Need(l, 4, "expect active PATH true|false");
          bool want = l.words[3] == "true";
          if (!want && l.words[3] != "false") throw ScriptError("expect active PATH true|false");
          bool got = RequireObject(_world, l.words[2]).activeInHierarchy();
          if (got != want) throw ExpectationFailed("'" + l.words[2] + "' is " + (got ? "active" : "inactive"));
        } else if (what == "exists" || what == "missing") {
          Need(l, 3, "expect exists|missing PATH");
          bool got = FindObject(_world, l.words[2]) != nullptr;
          if (got != (what == "exists")) throw ExpectationFailed("'" + l.words[2] + (got ? "' exists" : "' does not exist"));
        } else if (what == "field") {
          Need(l, expect ? 6 : 5, expect ? "expect field PATH TYPE FIELD JSON" : "print field PATH TYPE FIELD");
          Component& c = RequireComponent(_world, l.words[2], l.words[3]);
          json got;
          try {
            got = json::parse(FieldToJson(c, l.words[4]));
          } catch (const std::invalid_argument& e) {
            throw ScriptError(e.what());
          }
          if (expect) {
            json want = ParseJson(l.rest[4], "the expected value");
            if (!Matches(want, got)) throw ExpectationFailed("expected " + want.dump() + ", got " + got.dump());
          } else {
            _out << json{{"object", l.words[2]}, {"type", l.words[3]}, {"field", l.words[4]}, {"value", got}}.dump() << "\n";
          }
        } else if (what == "clock" && !expect) {
          auto six = [](double v) { return std::round(v * 1e6) / 1e6; };
          _out << json{{"now", FormatDate(DateTime::Now())}, {"time", six(Time::time())}, {"unscaledTime", six(Time::unscaledTime())},
                       {"frame", Time::frameCount()}, {"timeScale", Time::timeScale()}}
                      .dump()
               << "\n";
        } else if (what == "date" && expect) {
          Need(l, 3, "expect date YYYY-MM-DD [HH:MM[:SS]]");
          auto want = ParseDate(l.words[2], l.words.size() > 3 ? l.words[3] : "");
          if (!want) throw ScriptError("a date is YYYY-MM-DD [HH:MM[:SS]]");
          std::string got = FormatDate(DateTime::Now()), w = FormatDate(*want);
          // to the second given: a date alone matches the whole day
          size_t n = l.words.size() > 3 ? (l.words[3].size() <= 5 ? 16 : 19) : 10;
          if (got.compare(0, n, w, 0, n) != 0) throw ExpectationFailed("expected " + w.substr(0, n) + ", got " + got);
        } else if (what == "pref" || what == "data") {
          Need(l, expect ? 4 : 3, "print|expect pref|data KEY [JSON]");
          const std::string& key = l.words[2];
          json got = what == "pref" ? PrefJson(key)
                                    : (DataManager::HasKey(key) ? json(DataManager::GetString(key)) : json(nullptr));
          if (expect) {
            json want = ParseJson(l.rest[2], "the expected value");
            if (!Matches(want, got)) throw ExpectationFailed("expected " + want.dump() + ", got " + got.dump());
          } else {
            _out << json{{what, key}, {"value", got}}.dump() << "\n";
          }
        } else if (what == "quit" && expect) {
          Need(l, 3, "expect quit true|false");
          bool want = l.words[2] == "true";
          if (!want && l.words[2] != "false") throw ScriptError("expect quit true|false");
          if (Application::quitRequested() != want) throw ExpectationFailed(want ? "the game did not ask to quit" : "the game asked to quit");
        } else if (what == "errors" && expect) {
          Need(l, 3, "expect errors N");
          int want = static_cast<int>(Number(l.words[2], "an error count"));
          if (Debug::ErrorCount() != want)
            throw ExpectationFailed("expected " + std::to_string(want) + " logged errors, got " + std::to_string(Debug::ErrorCount()));
        } else {
          throw ScriptError("unknown " + cmd + " '" + what + "'");
        }
      } else if (cmd == "set") {
        Need(l, 6, "set field PATH TYPE FIELD JSON");
        if (l.words[1] != "field") throw ScriptError("usage: set field PATH TYPE FIELD JSON");
        Component& c = RequireComponent(_world, l.words[2], l.words[3]);
        try {
          SetFieldFromJson(c, l.words[4], l.rest[4], Resources::Current(), "scenario");
        } catch (const LoadError& e) {
          throw ScriptError(e.what());
        } catch (const ArgumentException& e) {
          throw ScriptError(e.what());
        }
      } else if (cmd == "call") {
        Need(l, 4, "call PATH TYPE OPERATION [JSON-ARGUMENT]");
        Component& c = RequireComponent(_world, l.words[1], l.words[2]);
        CallArgument arg = l.words.size() > 4 ? ToArgument(ParseJson(l.rest[3], "the argument")) : CallArgument{};
        try {
          if (!TypeRegistry::Global().Invoke(c, l.words[3], arg))
            throw ScriptError(l.words[2] + " has no operation '" + l.words[3] + "'");
        } catch (const ArgumentException& e) {
          throw ScriptError(e.what());
        }
      } else if (cmd == "seed") {
        Need(l, 2, "seed N");
        double n = Number(l.words[1], "a seed");
        if (n < 0 || n != std::floor(n) || n > 4294967295.0) throw ScriptError("a seed is a whole number from 0 to 4294967295");
        Random::InitState(static_cast<uint32_t>(n));
      } else if (cmd == "tap") {
        Need(l, 2, "tap OBJECT-PATH");
        Tap(_world, l.words[1], kFrame);
      } else if (cmd == "touch") {
        Need(l, 3, "touch X Y");
        Vector2 at{static_cast<float>(Number(l.words[1], "a pixel")), static_cast<float>(Number(l.words[2], "a pixel"))};
        Drag(_world, at, at, 0, kFrame);
      } else if (cmd == "drag") {
        // drag X1 Y1 X2 Y2 [FRAMES]  |  drag object PATH DX DY [FRAMES]
        bool onObject = l.words.size() > 1 && l.words[1] == "object";
        Need(l, 5, onObject ? "drag object PATH DX DY [FRAMES]" : "drag X1 Y1 X2 Y2 [FRAMES]");
        auto pixel = [&](size_t i) { return static_cast<float>(Number(l.words[i], "a pixel")); };
        Vector2 from = onObject ? ScreenPointOf(_world, l.words[2]) : Vector2{pixel(1), pixel(2)};
        Vector2 to = onObject ? from + Vector2{pixel(3), pixel(4)} : Vector2{pixel(3), pixel(4)};
        int steps = l.words.size() > 5 ? static_cast<int>(Number(l.words[5], "a frame count")) : 10;
        Drag(_world, from, to, std::max(1, steps), kFrame);
      } else if (cmd == "pinch") {
        Need(l, 4, "pinch X Y FACTOR [FRAMES]");
        Vector2 at{static_cast<float>(Number(l.words[1], "a pixel")), static_cast<float>(Number(l.words[2], "a pixel"))};
        float factor = static_cast<float>(Number(l.words[3], "a factor"));
        int steps = l.words.size() > 4 ? static_cast<int>(Number(l.words[4], "a frame count")) : 10;
        Pinch(_world, at, factor, std::max(1, steps), kFrame);
      } else if (cmd == "screenshot") {
        Need(l, 2, "screenshot FILE");
        Screenshot(_world, l.words.size() == 2 ? l.words[1] : l.rest[0], kFrame, _out);
      } else if (cmd == "key") {
        Need(l, 2, "key back");
        if (l.words[1] != "back") throw ScriptError("unknown key '" + l.words[1] + "'");
        InputFeed::Key(KeyCode::Escape, true);
        _world.StepFrames(1, kFrame);
        InputFeed::Key(KeyCode::Escape, false);
      } else {
        throw ScriptError("unknown command '" + cmd + "'");
      }
    } catch (const ScriptError& e) {
      _err << where << e.what() << "\n";
      return 2;
    } catch (const ExpectationFailed& e) {
      _err << where << "failed: " << text << "\n" << where << e.what() << "\n";
      return 1;
    } catch (const std::exception& e) {  // the game itself threw
      _err << where << "failed: " << text << "\n" << where << "error: " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace fs
