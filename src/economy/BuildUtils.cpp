/*
 * Converts build-slot lists to and from their stored JSON, composes scene object names and picks a
 * gun's loaded slot. Guns and soldiers share one Encode and one Decode template, differing just in
 * the key names passed in, so both directions must be given the same keys. Object id and index are
 * not written; Decode restores them from its `id` argument and the array position.
 */
#include "economy/BuildUtils.h"

#include <nlohmann/json.hpp>

#include "persistence/PrefManagerSim.h"
#include "platform/core/Debug.h"
#include "platform/data/JsonReader.h"

namespace fs {
namespace {

using ordered = nlohmann::ordered_json;

// Uses ordered_json because the plain json type sorts object keys, which would put "locked" ahead
// of "name" and change the stored text.
template <class B>
std::string Encode(const char* listName, const char* nameKey, const char* lockedKey, const std::vector<B>& builds) {
  ordered list = ordered::array();
  for (const auto& b : builds) {
    ordered e = ordered::object();
    e[nameKey] = b.GetName();
    e[lockedKey] = b.GetLocked();
    list.push_back(std::move(e));
  }
  ordered root = ordered::object();
  root[listName] = std::move(list);
  // A name that is not valid UTF-8 is written with replacement characters rather than lost.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns nullopt_t, which converts to the optional of either build type, so each refusal in
// Decode can log and return in one statement.
std::nullopt_t Unreadable(const char* listName, const std::string& id, const std::string& why) {
  Debug::LogWarning(std::string("saved ") + listName + " of '" + id + "' unreadable (" + why + "): the catalogue's are used");
  return std::nullopt;
}

// A list with a member of the wrong kind is refused whole: half a list would mislabel slots.
template <class B>
std::optional<std::vector<B>> Decode(const char* listName, const char* nameKey, const char* lockedKey,
                                     const std::string& text, const std::string& id) {
  ordered root;
  // A key repeated within an object is tolerated and its last value counts; any other reported
  // problem refuses the text, with the first one logged.
  if (auto problems = ReadJson(text, root, DuplicateKeys::KeepLast); !problems.empty())
    return Unreadable(listName, id, problems.front().message + " at line " + std::to_string(problems.front().line));
  if (!root.is_object()) return Unreadable(listName, id, "not a JSON object");
  auto list = root.find(listName);
  if (list == root.end() || !list->is_array()) return Unreadable(listName, id, std::string("no list \"") + listName + "\"");
  // An empty array gives an empty vector, not nullopt, so callers can tell "no slots" from
  // "unreadable".
  std::vector<B> out;
  for (const auto& e : *list) {
    if (!e.is_object()) return Unreadable(listName, id, "an entry is not a JSON object");
    B b;
    // A missing member is accepted and leaves the build's default in place; just a member of the
    // wrong type refuses the list.
    if (auto n = e.find(nameKey); n != e.end()) {
      if (!n->is_string()) return Unreadable(listName, id, std::string("\"") + nameKey + "\" is not a string");
      b.SetName(n->get<std::string>());
    }
    if (auto l = e.find(lockedKey); l != e.end()) {
      if (!l->is_boolean()) return Unreadable(listName, id, std::string("\"") + lockedKey + "\" is not a bool");
      b.SetLocked(l->get<bool>());
    }
    b.SetObjectId(id);
    // Taken before the push, so the first entry gets index 0 and the indexes run without gaps.
    b.SetIndex(static_cast<int>(out.size()));
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace

std::string BuildUtils::GetGunName(const std::string& id, int index) { return "Gun_" + id + "_" + std::to_string(index); }
std::string BuildUtils::GetSoliderName(const std::string& id, int index) {
  return "Solider_" + id + "_" + std::to_string(index);
}

int BuildUtils::LoadedGunSlot(const IGunDetails& gun) {
  // With three slots, a stored 2 is used, while 3 or -1 falls back to 0. A gun with no slots also
  // yields 0, so check that the list is not empty before indexing with the result.
  const int stored = PrefManagerSim::GetLoadedGunIndex(gun.Id());
  const bool named = stored >= 0 && static_cast<size_t>(stored) < gun.gunBuilds().size();
  return named ? stored : 0;
}

std::string GunBuildsJson::ToJson(const std::vector<GunBuild>& builds) {
  return Encode("gunBuilds", "name", "locked", builds);
}
std::optional<std::vector<GunBuild>> GunBuildsJson::FromJson(const std::string& json, const std::string& id) {
  return Decode<GunBuild>("gunBuilds", "name", "locked", json, id);
}
std::string SoliderBuildsJson::ToJson(const std::vector<SoliderBuild>& builds) {
  return Encode("soliderBuilds", "_name", "_locked", builds);
}
std::optional<std::vector<SoliderBuild>> SoliderBuildsJson::FromJson(const std::string& json, const std::string& id) {
  return Decode<SoliderBuild>("soliderBuilds", "_name", "_locked", json, id);
}

}  // namespace fs
