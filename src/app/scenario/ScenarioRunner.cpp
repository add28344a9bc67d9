/*
 * Runs a text script against the game, one command per line. Run reads a line, Find picks the
 * entry of kCommands with the longest matching name, and the entry's function gets the game and
 * the split line. Functions report trouble by throwing: ScriptError for a badly written line,
 * ExpectationFailed for a game that did not do as told, and Run turns these into a message and an
 * exit code. The first error ends the run. Commands share no state of their own; they act on the
 * world, the scenes and process-wide services such as preferences, time and input.
 */
#include "app/scenario/ScenarioRunner.h"

#include <climits>
#include <filesystem>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/scenario/BuilderCommands.h"
#include "app/scenario/LookCommands.h"
#include "app/scenario/ScenarioGestures.h"
#include "app/scenario/ScenarioScript.h"
#include "app/scenario/TraceCommands.h"
#include "core/Application.h"
#include "core/GameManager.h"
#include "persistence/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "platform/data/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/services/Notifications.h"
#include "platform/services/Permissions.h"
#include "platform/services/Share.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/services/Services.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"

namespace fs {

using namespace scenario;
using json = nlohmann::ordered_json;
using Game = ScenarioRunner::Game;
using Line = ScriptLine;

namespace {

constexpr float kFrame = ScenarioRunner::kFrame;
// A line steps at most this many frames (about 46 hours of game time).
constexpr int64_t kMaxFrames = 10'000'000;
// Caps the FRAMES word of drags and pinches, which is far below what the frames command may step.
constexpr int64_t kMaxGestureFrames = 100'000;
constexpr double kMaxPixel = 1e6;

void Print(Game& g, const json& value) { g.out << Dump(value) << "\n"; }

// Writes the frame as drawn (in a window; headless, the plain frame of the screen's size) to a PNG
// file and prints where it went. One more frame runs, since a capture is answered at a frame's end.
void Screenshot(World& world, const std::string& file, float frame, std::ostream& out) {
  // The callback fills this while the frame below runs; if it is still null afterwards, the
  // capture was not answered and the command fails before a file is written.
  std::shared_ptr<Texture2D> shot;
  ScreenCapture::CaptureScreenshotAsTexture([&](std::shared_ptr<Texture2D> t) { shot = std::move(t); });
  world.StepFrames(1, frame);
  if (!shot) throw ExpectationFailed("no frame was captured for the screenshot");
  std::vector<uint8_t> png = shot->EncodeToPNG();
  Files::WriteAllBytes(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  out << json{{"screenshot", file}, {"width", shot->width()}, {"height", shot->height()}}.dump() << "\n";
}
// Rounds to six decimals so that times and volumes print short and steady: 0.0166666675 becomes
// 0.016667.
double Six(double v) { return std::round(v * 1e6) / 1e6; }

// Live components of a registered type in every loaded scene, inactive objects included.
int CountComponents(World& world, const std::string& type) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  // A mistyped type name is a script mistake. Without this check it would count zero components
  // and let an expected count of 0 pass.
  if (!info || info->category != TypeCategory::Component) throw ScriptError("unknown component type '" + type + "'");
  int n = 0;
  for (Scene* s : world.loadedScenes())
    for (auto& r : s->roots())
      for (Component* c : r->GetComponentsInChildren<Component>(true)) n += info->isInstance(c) ? 1 : 0;
  return n;
}

// Returns the first component on the object that the registry accepts as the type, so a second one
// of the same type cannot be reached from a script. A missing object or component is a failed
// expectation, an unknown type name a script mistake.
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
    // The tolerance grows with the expected value but is at least 1e-4: expecting 100 accepts
    // 100.005, since the limit is 0.01, while expecting 0.5 refuses 0.501. Whole numbers and
    // fractions meet here too, so 1 matches 1.0.
    return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a));
  }
  // Comes after the number case, because 1 and 1.0 have different JSON types yet should match.
  // From here on kinds must agree: the text "1" does not match the number 1, nor does true.
  if (want.type() != got.type()) return false;
  if (want.is_array()) {
    if (want.size() != got.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
      if (!Matches(want[i], got[i])) return false;
    return true;
  }
  if (want.is_object()) {
    // Equal sizes together with every expected key being found mean that both objects have the
    // same keys. The order of keys plays no part, unlike the order of array elements above.
    if (want.size() != got.size()) return false;
    for (auto& [k, v] : want.items())
      if (!got.contains(k) || !Matches(v, got[k])) return false;
    return true;
  }
  return want == got;
}

void ExpectJson(const std::string& wantText, const json& got) {
  // The expected text must be JSON itself, so a string has to be written with its quotes.
  json want = ParseJson(wantText, "the expected value");
  if (!Matches(want, got)) throw ExpectationFailed("expected " + Dump(want) + ", got " + Dump(got));
}

bool TrueOrFalse(const std::string& word, const char* usage) {
  if (word != "true" && word != "false") throw ScriptError(std::string("usage: ") + usage);
  return word == "true";
}

CallArgument ToArgument(const json& v) {
  // Null gives the same empty argument that the call command passes when its line has no argument.
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  // Must stand before the general number test, which whole numbers satisfy as well; otherwise 3
  // would reach the operation as a double.
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  throw ScriptError("an argument is a bool, a number or a string");
}

// Reads the date word at the given index and, if the line goes on, the word after it as the time.
// Without a time word the parser gets an empty one.
DateTime RequireDate(const Line& l, size_t at) {
  auto d = ParseDate(l[at], l.size() > at + 1 ? l[at + 1] : "");
  if (!d) throw ScriptError("a date is YYYY-MM-DD [HH:MM[:SS]]");
  return *d;
}

float Pixel(const Line& l, size_t i) { return static_cast<float>(Number(l[i], "a pixel", -kMaxPixel, kMaxPixel)); }
// The optional frame count at the given index. A missing one means 10 and a 0 is raised to 1, so a
// drag or pinch has at least one step and reaches its end point.
int GestureFrames(const Line& l, size_t i) {
  return l.size() > i ? std::max<int>(1, static_cast<int>(WholeNumber(l[i], "a frame count", 0, kMaxGestureFrames))) : 10;
}

json FieldJson(World& world, const Line& l) {
  Component& c = RequireComponent(world, l[2], l[3]);
  try {
    // The registry gives the field as text in the data file format; parsing it lets print show it
    // as JSON and lets Matches compare it with its number tolerance.
    return json::parse(FieldToJson(c, l[4]));
  } catch (const std::invalid_argument& e) {
    throw ScriptError(e.what());
  }
}

// A stored value as JSON: ints as numbers, other kinds as text; null when the key is absent.
json PrefJson(const std::string& key) {
  if (!Preferences::HasKey(key)) return nullptr;
  constexpr int kNone = -2147483647;
  // Asks with an unlikely default to learn whether an int is stored. A stored 5 comes back at
  // once. If the default itself comes back, the second read with default 0 tells the cases apart:
  // a stored int of that very value is returned again, while a text value yields 0 and is then
  // read as a string.
  int i = Preferences::GetInt(key, kNone);
  if (i != kNone || Preferences::GetInt(key, 0) == kNone) return i;
  return Preferences::GetString(key, "");
}
// A present value is given as text whatever it holds, so a script expects a stored 5 as the JSON
// string "5", not as a number.
json DataJson(const std::string& key) { return DataManager::HasKey(key) ? json(DataManager::GetString(key)) : json(nullptr); }

// What the player hears from a sound source: playing, and not silenced by itself or a paused app.
json SoundJson(World& world, const std::string& path) {
  auto* source = RequireObject(world, path).GetComponent<AudioSource>();
  if (!source) throw ExpectationFailed("'" + path + "' has no AudioSource");
  const AudioClip* clip = source->clip.Get();
  bool playing = source->isPlaying();
  // Kept apart from playing, so a muted source prints playing true and heard false.
  bool heard = playing && !source->mute && source->volume > 0 && !Mixer::Shared().suspended();
  return {{"sound", path}, {"clip", clip ? json(clip->name()) : json(nullptr)}, {"playing", playing},
          {"volume", Six(source->volume)}, {"mute", source->mute}, {"heard", heard}};
}

json NotificationsJson() {
  json list = json::array();
  for (const PendingNotification& p : Services::notifications().pending())
    list.push_back({{"title", p.notification.title}, {"text", p.notification.text}, {"dueIn", Six(p.secondsLeft)}});
  return {{"notifications", list}};
}

void PressBack(Game& g) {
  InputFeed::Key(KeyCode::Escape, true);
  // The frame runs while the key is down, so the game sees it held for exactly one step. No frame
  // follows the release; the next command that steps the world runs with the key up.
  g.world.StepFrames(1, kFrame);
  InputFeed::Key(KeyCode::Escape, false);
}

// The outcome of a command kept in its own file, as this runner reports it.
void Settle(const TraceCommandResult& r) {
  // The trace commands return their outcome instead of throwing, so each call has to pass through
  // here or its failure would be lost. Other kinds of result count as success.
  if (r.kind == TraceCommandResult::ScriptMistake) throw ScriptError(r.message);
  if (r.kind == TraceCommandResult::Failed) throw ExpectationFailed(r.message);
}

// One entry per command; keep docs/scenarios.md's table in step (a test compares the two).
// The folders a scenario may look into: the app data folder, the cache folder and the folder the
// desktop share service writes shared files and gallery pictures to.
std::string FolderNamed(const std::string& name) {
  if (name == "data") return AppFolders::persistentDataPath();
  if (name == "cache") return AppFolders::temporaryCachePath();
  if (name == "pictures") {
    // Only the desktop share service has such a folder. With another service the cast gives null
    // and the script is told that the name cannot be used here.
    auto* share = dynamic_cast<DesktopShare*>(&Services::share());
    if (!share) throw ScriptError("the share service has no pictures folder");
    return share->folder().string();
  }
  throw ScriptError("unknown folder '" + name + "' (data, cache or pictures)");
}

json FileNamesJson(const std::string& folder) {
  json names = json::array();
  // Drops the folder part but keeps the order in which the files were listed. Matches compares
  // arrays element by element, so a script must name the files in that order.
  for (const std::string& f : Files::ListFiles(folder)) names.push_back(std::filesystem::path(f).filename().string());
  return names;
}

// expect analytics EVENT COUNT [JSON]: events of that name (with that data) the game has sent.
void ExpectAnalytics(Game&, const Line& l) {
  if (l.size() < 4) throw ScriptError("usage: expect analytics EVENT COUNT [JSON]");
  const int64_t want = WholeNumber(l[3], "an event count", 0, INT_MAX);
  // Without the JSON part, events are counted by name alone, whatever data they carry.
  const std::optional<json> data = l.size() > 4 ? std::optional<json>(ParseJson(l.Rest(3), "the event's data")) : std::nullopt;
  auto* sink = dynamic_cast<JsonLinesAnalytics*>(&Services::analytics());
  if (!sink) throw ScriptError("the analytics service keeps no event file");
  int64_t got = 0;
  // A file that does not exist counts as no events, so expecting 0 passes when nothing has been
  // written yet.
  if (Files::Exists(sink->filePath().string()))
    for (const std::string& line : Files::ReadAllLines(sink->filePath().string())) {
      // Parsing without exceptions turns a broken line into a discarded value, which is not an
      // object and is skipped. The data is compared with plain equality, without the number
      // tolerance of Matches, and an event without data is treated as having null.
      const json event = json::parse(line, nullptr, false);
      if (event.is_object() && event.value("event", "") == l[2] && (!data || event.value("data", json()) == *data)) ++got;
    }
  if (got != want)
    throw ExpectationFailed("expected " + std::to_string(want) + " '" + l[2] + "' events, got " + std::to_string(got));
}

void AnswerPermission(const Line& l) {
  DesktopPermissionSettings parsed;
  // Joins the two words into the NAME=ANSWER form that the setting parser reads. Exactly one
  // answer must come out, since only the first is handed on below.
  if (l.size() != 4 || !ParsePermissionSetting(l[2] + "=" + l[3], parsed) || parsed.answers.size() != 1)
    throw ScriptError("usage: answer permission NAME allowed|denied|never");
  auto* permissions = dynamic_cast<DesktopPermissions*>(&Services::permissions());
  if (!permissions) throw ScriptError("the permission service cannot be scripted");
  permissions->SetAnswer(parsed.answers.begin()->first, parsed.answers.begin()->second);
}

// The table that Find, the help command and the error messages all work from. The usage text is
// more than help: RequiredWords counts its words that do not open with a bracket, and Run refuses
// shorter lines, so a function may index that far without checking. Optional words must therefore
// start with a bracket, and must be tested for before use. Indices include the words of the
// command's name, so the first argument is l[1] after a one-word name and l[2] after a two-word
// one.
const ScenarioRunner::Command kCommands[] = {
    {"load", "load NAME", "switches to that scene now; a failed load fails the run",
     [](Game& g, const Line& l) {
       // With more than two words the whole rest of the line is the name, so a scene name may
       // contain spaces.
       std::string name = l.size() == 2 ? l[1] : l.Rest(0);
       // A name such as #3 loads by build index 3. A lone # has no digits after it and is taken as
       // a scene name.
       bool ok = name.size() > 1 && name[0] == '#'
                     ? g.scenes.LoadScene(static_cast<int>(WholeNumber(name.substr(1), "a build index", 0, INT_MAX)))
                     : g.scenes.LoadScene(name);
       if (!ok) throw ExpectationFailed("load failed: " + g.scenes.lastError());
     }},
    {"load build", "load build GUN SLOT", "opens the gun scene with that gun and build slot, as the selection scene does",
     [](Game&, const Line& l) {
       // Run has already refused lines that are too short; this also refuses extra words.
       if (l.size() != 4) throw ScriptError("usage: load build GUN SLOT");
       GameManager::LoadTheBuild(l[2], static_cast<int>(WholeNumber(l[3], "a build slot", 0, INT_MAX)));
     }},
    {"load range", "load range GUN SLOT", "opens the range on that gun's next stage, as the gun scene's range button does",
     [](Game&, const Line& l) {
       if (l.size() != 4) throw ScriptError("usage: load range GUN SLOT");
       GameManager::LoadTheShootingRange(l[2], static_cast<int>(WholeNumber(l[3], "a build slot", 0, INT_MAX)));
     }},
    {"load camera", "load camera GUN SLOT", "opens the camera range with that gun, as the gun scene's camera button does",
     [](Game&, const Line& l) {
       if (l.size() != 4) throw ScriptError("usage: load camera GUN SLOT");
       GameManager::LoadTheShootingCamera(l[2], static_cast<int>(WholeNumber(l[3], "a build slot", 0, INT_MAX)));
     }},
    {"frames", "frames N", "steps N frames",
     [](Game& g, const Line& l) { g.world.StepFrames(static_cast<int>(WholeNumber(l[1], "a frame count", 0, kMaxFrames)), kFrame); }},
    {"seconds", "seconds S", "steps frames until S seconds have passed",
     [](Game& g, const Line& l) {
       // The upper limit is the frame cap turned into seconds, so the cast to int below stays in
       // range.
       double s = Number(l[1], "seconds", 0, static_cast<double>(kMaxFrames) * kFrame);
       // A part of a frame counts as a whole one, so 30.5 frames become 31. The small subtraction
       // keeps rounding noise from adding a frame: a quotient of 30.0000004 still gives 30.
       g.world.StepFrames(static_cast<int>(std::ceil(s / kFrame - 1e-6)), kFrame);
     }},
    {"timescale", "timescale X", "sets the time scale",
     [](Game&, const Line& l) { Time::SetTimeScale(static_cast<float>(Number(l[1], "a time scale", 0, 100))); }},
    {"date", "date YYYY-MM-DD [HH:MM[:SS]]", "the game's clock starts at that instant",
     [](Game&, const Line& l) {
       DateTime base = RequireDate(l, 1);
       // The clock is the given instant plus the unscaled time passed since this line. If the
       // command ran at unscaled second 12, then at second 72 the clock is 60 seconds past the
       // instant. Using unscaled time keeps it independent of the timescale command.
       double since = Time::unscaledTime();
       DateTime::SetNowProvider([base, since] { return base.AddSeconds(Time::unscaledTime() - since); });
     }},
    {"answer permission", "answer permission NAME allowed|denied|never",
     "the device's answer to later requests for the permission (short or full name)",
     [](Game&, const Line& l) { AnswerPermission(l); }},
    {"seed", "seed N", "seeds the game's random numbers",
     [](Game&, const Line& l) { Random::InitState(static_cast<uint32_t>(WholeNumber(l[1], "a seed", 0, 4294967295LL))); }},
    {"set field", "set field PATH TYPE FIELD JSON", "sets a registered field in the data file format",
     [](Game& g, const Line& l) {
       Component& c = RequireComponent(g.world, l[2], l[3]);
       ParseJson(l.Rest(4), "the value");  // refuses what the data layer should never be handed
       try {
         // Both kinds of refusal are turned into ScriptError, because an unhandled one would reach
         // Run as an error of the game and end with code 1 instead of 2.
         SetFieldFromJson(c, l[4], l.Rest(4), Resources::Current(), "scenario");
       } catch (const LoadError& e) {
         throw ScriptError(e.what());
       } catch (const ArgumentException& e) {
         throw ScriptError(e.what());
       }
     }},
    {"call", "call PATH TYPE OPERATION [JSON]", "calls a registered operation, with an optional argument",
     [](Game& g, const Line& l) {
       Component& c = RequireComponent(g.world, l[1], l[2]);
       // The argument is the rest of the line after the operation, so a JSON string with spaces
       // stays whole. Arrays and objects are refused by ToArgument.
       CallArgument arg = l.size() > 4 ? ToArgument(ParseJson(l.Rest(3), "the argument")) : CallArgument{};
       try {
         if (!TypeRegistry::Global().Invoke(c, l[3], arg)) throw ScriptError(l[2] + " has no operation '" + l[3] + "'");
       } catch (const ArgumentException& e) {
         throw ScriptError(e.what());
       }
     }},
    {"tap", "tap PATH", "presses and releases the pointer on a widget",
     [](Game& g, const Line& l) { Tap(g.world, l[1], kFrame); }},
    {"touch", "touch X Y", "presses and releases the pointer at a screen pixel",
     [](Game& g, const Line& l) {
       // Zero steps make the drag a press and a release in place. Unlike tap, this does not check
       // what lies under the pointer.
       Vector2 at{Pixel(l, 1), Pixel(l, 2)};
       Drag(g.world, at, at, 0, kFrame);
     }},
    {"drag", "drag X1 Y1 X2 Y2 [FRAMES]", "drags the pointer from one pixel to another",
     [](Game& g, const Line& l) {
       Drag(g.world, {Pixel(l, 1), Pixel(l, 2)}, {Pixel(l, 3), Pixel(l, 4)}, GestureFrames(l, 5), kFrame);
     }},
    {"drag object", "drag object PATH DX DY [FRAMES]", "drags the pointer from where an object is on the screen",
     [](Game& g, const Line& l) {
       // The start point is fixed before the button goes down, so an object that follows the
       // pointer does not bend the path. The two offsets are pixels added to that point.
       Vector2 from = ScreenPointOf(g.world, l[2]);
       Drag(g.world, from, from + Vector2{Pixel(l, 3), Pixel(l, 4)}, GestureFrames(l, 5), kFrame);
     }},
    {"drag right", "drag right X1 Y1 X2 Y2 [FRAMES]", "drags with the right mouse button from one pixel to another",
     [](Game& g, const Line& l) {
       // The name has two words, so each index is one higher than in the plain drag; the last
       // argument selects the right button.
       Drag(g.world, {Pixel(l, 2), Pixel(l, 3)}, {Pixel(l, 4), Pixel(l, 5)}, GestureFrames(l, 6), kFrame, 1);
     }},
    {"wheel", "wheel X Y NOTCHES", "turns the mouse wheel over a pixel (positive: up), one frame",
     [](Game& g, const Line& l) {
       Wheel(g.world, {Pixel(l, 1), Pixel(l, 2)}, static_cast<float>(Number(l[3], "a number of notches", -100, 100)), kFrame);
     }},
    {"pinch", "pinch X Y FACTOR [FRAMES]", "two fingers spread (or close) about a pixel",
     [](Game& g, const Line& l) {
       // A factor below 1 brings the fingers together and one above 1 spreads them.
       float factor = static_cast<float>(Number(l[3], "a factor", 0, 1000));
       Pinch(g.world, {Pixel(l, 1), Pixel(l, 2)}, factor, GestureFrames(l, 4), kFrame);
     }},
    {"key", "key back", "holds the Back key down for one frame",
     [](Game& g, const Line& l) {
       if (l[1] != "back") throw ScriptError("unknown key '" + l[1] + "'");
       PressBack(g);
     }},
    {"pause", "pause", "the game goes to the background (the app's pause event)",
     [](Game& g, const Line&) { g.world.SendApplicationPause(true); }},
    {"resume", "resume", "the game comes back from the background",
     [](Game& g, const Line&) { g.world.SendApplicationPause(false); }},
    {"spawn", "spawn TEMPLATE NAME", "places a copy of a template in the active scene under a name", SpawnTemplate},
    {"set active", "set active PATH true|false", "sets an object's own active flag", SetActive},
    {"set color", "set color PATH PROPERTY JSON", "sets a colour [r, g, b, a] on the object's own material", SetColor},
    {"set texture", "set texture PATH PROPERTY NAME", "sets a library texture on the object's own material", SetTexture},
    {"set sprite", "set sprite PATH NAME", "shows a library sprite on the object's sprite renderer", SetSprite},
    {"set pref", "set pref KEY JSON", "writes a preference value as it is (null deletes it)", SetPref},
    {"notify state changed", "notify state changed [PATH...]", "raises the state-change notice, as a commit does",
     NotifyStateChanged},
    {"help", "help", "prints every command with its usage",
     [](Game& g, const Line&) {
       for (const auto& c : ScenarioRunner::Commands()) Print(g, {{"usage", c.usage}, {"help", c.help}});
     }},

    {"print clock", "print clock", "the game's date, times, frame and time scale",
     [](Game& g, const Line&) {
       Print(g, {{"now", FormatDate(DateTime::Now())}, {"time", Six(Time::time())}, {"unscaledTime", Six(Time::unscaledTime())},
                 {"frame", Time::frameCount()}, {"timeScale", Time::timeScale()}});
     }},
    {"print scene", "print scene", "the active scene's name and build index",
     [](Game& g, const Line&) {
       Scene& s = g.world.activeScene();
       Print(g, {{"scene", s.name()}, {"buildIndex", s.buildIndex()}});
     }},
    {"print object", "print object PATH", "an object's activity and transform",
     [](Game& g, const Line& l) { g.out << ObjectStateJson(RequireObject(g.world, l[2])) << "\n"; }},
    {"print field", "print field PATH TYPE FIELD", "a registered field in the data file format",
     [](Game& g, const Line& l) { Print(g, {{"object", l[2]}, {"type", l[3]}, {"field", l[4]}, {"value", FieldJson(g.world, l)}}); }},
    {"print pref", "print pref KEY", "a preference-store value",
     [](Game& g, const Line& l) { Print(g, {{"pref", l[2]}, {"value", PrefJson(l[2])}}); }},
    {"print data", "print data KEY", "a key-value-store value",
     [](Game& g, const Line& l) { Print(g, {{"data", l[2]}, {"value", DataJson(l[2])}}); }},
    {"print sound", "print sound PATH", "what the player hears from a sound source",
     [](Game& g, const Line& l) { Print(g, SoundJson(g.world, l[2])); }},
    {"print notifications", "print notifications", "the local notifications waiting to be shown",
     [](Game& g, const Line&) { Print(g, NotificationsJson()); }},
    {"print material", "print material PATH", "the properties set on the material an object shows", PrintMaterial},

    {"expect scene", "expect scene NAME", "the active scene is NAME",
     [](Game& g, const Line& l) {
       // As with load, more than one word after the command's name is taken as a single scene name
       // with spaces.
       std::string want = l.size() == 3 ? l[2] : l.Rest(1);
       const std::string& got = g.world.activeScene().name();
       if (got != want) throw ExpectationFailed("expected scene '" + want + "', got '" + got + "'");
     }},
    {"expect date", "expect date YYYY-MM-DD [HH:MM[:SS]]", "the game's date, to the precision given",
     [](Game&, const Line& l) {
       std::string got = FormatDate(DateTime::Now()), w = FormatDate(RequireDate(l, 2));
       // to the second given: a date alone matches the whole day
       size_t n = l.size() > 3 ? (l[3].size() <= 5 ? 16 : 19) : 10;
       if (got.compare(0, n, w, 0, n) != 0) throw ExpectationFailed("expected " + w.substr(0, n) + ", got " + got);
     }},
    {"expect active", "expect active PATH true|false", "the object is (not) active in the hierarchy",
     [](Game& g, const Line& l) {
       bool want = TrueOrFalse(l[3], "expect active PATH true|false");
       bool got = RequireObject(g.world, l[2]).activeInHierarchy();
       if (got != want) throw ExpectationFailed("'" + l[2] + "' is " + (got ? "active" : "inactive"));
     }},
    {"expect rotation", "expect rotation PATH X Y Z", "the object's world rotation in degrees, as print object gives it",
     [](Game& g, const Line& l) {
       Vector3 got = RequireObject(g.world, l[2]).transform().eulerAngles();
       const float axes[3] = {got.x, got.y, got.z};
       for (size_t i = 0; i < 3; ++i) {
         double want = Number(l[3 + i], "an angle", -360, 360);
         // Measures the difference around the circle, so 270 equals -90, and 359.995 is 0.005 away
         // from 0 and passes. Each axis is compared by itself, so the same orientation written
         // with other angles does not match.
         double off = std::fmod(std::fabs(static_cast<double>(axes[i]) - want), 360.0);
         if (std::min(off, 360 - off) > 0.01)
           throw ExpectationFailed("'" + l[2] + "' is turned " + ObjectStateJson(RequireObject(g.world, l[2])));
       }
     }},
    {"expect exists", "expect exists PATH", "an object is at PATH",
     [](Game& g, const Line& l) {
       // The search includes inactive objects, so this passes for one that is switched off; expect
       // active tells the two apart.
       if (!FindObject(g.world, l[2])) throw ExpectationFailed("'" + l[2] + "' does not exist");
     }},
    {"expect missing", "expect missing PATH", "no object is at PATH",
     [](Game& g, const Line& l) {
       // Switching an object off is not enough for this to pass, since an inactive object is still
       // found.
       if (FindObject(g.world, l[2])) throw ExpectationFailed("'" + l[2] + "' exists");
     }},
    {"expect field", "expect field PATH TYPE FIELD JSON", "a registered field's value",
     [](Game& g, const Line& l) { ExpectJson(l.Rest(4), FieldJson(g.world, l)); }},
    {"expect pref", "expect pref KEY JSON", "a preference-store value",
     [](Game&, const Line& l) { ExpectJson(l.Rest(2), PrefJson(l[2])); }},
    {"expect data", "expect data KEY JSON", "a key-value-store value",
     [](Game&, const Line& l) { ExpectJson(l.Rest(2), DataJson(l[2])); }},
    {"expect material", "expect material PATH NAME", "the name of the material an object shows", ExpectMaterial},
    {"expect color", "expect color PATH PROPERTY JSON", "a colour of the shown material, within 1e-4", ExpectColor},
    {"expect texture", "expect texture PATH PROPERTY NAME|null", "the texture in a slot of the shown material", ExpectTexture},
    {"expect sprite", "expect sprite PATH NAME|null", "the sprite an object's sprite renderer shows", ExpectSprite},
    {"preview", "preview PATH ITEM", "the part builder on the object shows the item (a free preview)", PreviewItem},
    {"commit", "commit PATH", "the part builder commits the previewed item (refused while it is locked)", CommitItem},
    {"revert", "revert PATH", "the part builder goes back from its preview to the committed item", RevertPreview},
    {"unlock", "unlock PATH ITEM", "asks to buy a locked item of the part builder, as its button does", UnlockItem},
    {"print builder", "print builder PATH", "the part builder's shown, committed and saved items and its items' locks", PrintBuilder},
    {"expect shown", "expect shown PATH ITEM|null", "the part builder shows that item", ExpectShown},
    {"expect committed", "expect committed PATH ITEM|null", "the part builder's committed item", ExpectCommitted},
    {"expect locked", "expect locked PATH ITEM true|false", "whether the part builder's item is locked", ExpectLocked},
    {"expect files", "expect files data|cache|pictures JSON", "the names of the files in that folder, sorted",
     [](Game&, const Line& l) { ExpectJson(l.Rest(2), FileNamesJson(FolderNamed(l[2]))); }},
    {"expect analytics", "expect analytics EVENT COUNT [JSON]", "exactly COUNT analytics events of that name (and data) were sent",
     ExpectAnalytics},
    {"expect errors", "expect errors N", "exactly N errors have been logged",
     [](Game&, const Line& l) {
       int64_t want = WholeNumber(l[2], "an error count", 0, INT_MAX);
       if (Debug::ErrorCount() != want)
         throw ExpectationFailed("expected " + std::to_string(want) + " logged errors, got " + std::to_string(Debug::ErrorCount()));
     }},
    {"screenshot", "screenshot FILE", "writes the frame as drawn to a PNG file (headless: a plain frame)",
     [](Game& g, const Line& l) { Screenshot(g.world, l.size() == 2 ? l[1] : l.Rest(0), kFrame, g.out); }},
    {"expect count", "expect count TYPE N", "exactly N components of the registered TYPE live in the loaded scenes",
     [](Game& g, const Line& l) {
       int64_t want = WholeNumber(l[3], "a count", 0, INT_MAX);
       int got = CountComponents(g.world, l[2]);
       if (got != want) throw ExpectationFailed("expected " + std::to_string(want) + " " + l[2] + ", found " + std::to_string(got));
     }},
    {"expect quit", "expect quit true|false", "whether the game has asked to quit",
     [](Game&, const Line& l) {
       bool want = TrueOrFalse(l[2], "expect quit true|false");
       if (Application::quitRequested() != want) throw ExpectationFailed(want ? "the game did not ask to quit" : "the game asked to quit");
     }},
    {"print trace", "print trace PATH", "the mechanism trace of the gun PATH belongs to, as one JSON line",
     [](Game& g, const Line& l) { Settle(PrintTrace(RequireObject(g.world, l[2]), l[2], g.out)); }},
    {"expect trace", "expect trace PATH COUNT EVENT [VALUE]", "exactly COUNT events of that kind (and value) in the gun's trace",
     [](Game& g, const Line& l) {
       std::vector<std::string> args;
       // Hands over the count, the event and an optional value as plain words; ExpectTrace judges
       // them and reports a mistake through its result.
       for (size_t i = 3; i < l.size(); ++i) args.push_back(l[i]);
       Settle(ExpectTrace(RequireObject(g.world, l[2]), args));
     }},
    {"clear trace", "clear trace PATH", "forgets the events of the gun's trace so far",
     [](Game& g, const Line& l) { Settle(ClearTrace(RequireObject(g.world, l[2]))); }},
};

// Splits at spaces and skips empty pieces, so a run of spaces yields no empty word. The results
// are views into the given text, which has to outlive them; the callers here pass the table's
// texts.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) out.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

size_t RequiredWords(std::string_view usage) {
  size_t n = 0;
  // For the usage of drag, with four coordinates and [FRAMES], the result is 5, the command word
  // included. Reading w[0] needs no check, since Words yields no empty word.
  for (std::string_view w : Words(usage)) n += w[0] != '[';
  return n;
}

// The words a line's first word can be followed by, for an error that lists them.
std::string SecondWords(const std::string& first) {
  std::string out;
  for (const auto& c : kCommands) {
    // One-word commands are left out, so an empty result means that no longer command starts with
    // this word, and Run then calls it unknown.
    auto w = Words(c.name);
    if (w.size() > 1 && w[0] == first) out += (out.empty() ? "" : ", ") + std::string(w[1]);
  }
  return out;
}

}  // namespace

// The span refers to a table that lives as long as the program, so callers may keep pointers to
// its entries.
std::span<const ScenarioRunner::Command> ScenarioRunner::Commands() { return kCommands; }

// Chooses the command whose whole name matches the start of the line and has the most words. For a
// line starting with drag object, the entry drag matches with one word and is then replaced by
// drag object with two, wherever they stand in the table. No match gives null.
const ScenarioRunner::Command* ScenarioRunner::Find(const ScriptLine& line) {
  const Command* best = nullptr;
  size_t bestWords = 0;
  for (const Command& c : kCommands) {
    auto w = Words(c.name);
    // Skips names that could not beat the best so far, which makes the earlier of two equal names
    // win, and names longer than the line, which keeps line[i] below within range.
    if (w.size() <= bestWords || w.size() > line.size()) continue;
    bool match = true;
    for (size_t i = 0; i < w.size() && match; ++i) match = line[i] == w[i];
    if (match) best = &c, bestWords = w.size();
  }
  return best;
}

// Returns 0 when the script is read to its end, 1 when an expectation failed or the game threw,
// and 2 for a mistake in the script. It stops at the first such line; what earlier lines did to
// the game stays done. A script without commands returns 0.
int ScenarioRunner::Run(std::istream& script, const std::string& fileName) {
  Game game{_world, _scenes, _out};
  std::string text;
  bool tooLong = false;
  for (int lineNo = 1; ReadScriptLine(script, text, lineNo == 1, tooLong); ++lineNo) {
    std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
    try {
      // Thrown inside the try block so that an overlong line is reported with its place, like
      // other script mistakes.
      if (tooLong) throw ScriptError("a line is at most " + std::to_string(kMaxLineLength) + " characters");
      Line l(text);
      // Blank lines and lines whose first word starts with # are skipped but still counted, so
      // reported numbers fit the file.
      if (l.empty() || l[0].rfind('#', 0) == 0) continue;
      const Command* command = Find(l);
      if (!command) {
        // Tells three mistakes apart: a first word that starts no command, a word such as expect
        // standing alone, which gets the list of words that may follow, and a known first word
        // with a wrong second one, which is quoted.
        std::string next = SecondWords(l[0]);
        if (next.empty()) throw ScriptError("unknown command '" + l[0] + "'");
        if (l.size() < 2) throw ScriptError("usage: " + l[0] + " " + next);
        throw ScriptError("unknown " + l[0] + " '" + l[1] + "'");
      }
      // This check is what lets the command functions read their required words by index, so it
      // has to come before the call.
      if (l.size() < RequiredWords(command->usage)) throw ScriptError("usage: " + std::string(command->usage));
      command->run(game, l);
    } catch (const ScriptError& e) {
      _err << where << e.what() << "\n";
      return 2;
    } catch (const ExpectationFailed& e) {
      // A failed line is repeated in full before the reason, so the output can be read without the
      // script at hand.
      _err << where << "failed: " << text << "\n" << where << e.what() << "\n";
      return 1;
    } catch (const std::exception& e) {  // the game itself threw
      _err << where << "failed: " << text << "\n" << where << "error: " << e.what() << "\n";
      // An exception from the game ends with the same code as a failed expectation; only the word
      // error in the message tells them apart.
      return 1;
    } catch (...) {
      _err << where << "failed: " << text << "\n" << where << "error: something other than an exception was thrown\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace fs
