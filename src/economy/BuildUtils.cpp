#include "economy/BuildUtils.h"

#include <nlohmann/json.hpp>

namespace fs {
namespace {

using ordered = nlohmann::ordered_json;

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

// A list with a member of the wrong kind is refused whole: half a list would mislabel slots.
template <class B>
std::optional<std::vector<B>> Decode(const char* listName, const char* nameKey, const char* lockedKey,
                                     const std::string& text, const std::string& id) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  auto list = root.find(listName);
  if (list == root.end() || !list->is_array()) return std::nullopt;
  std::vector<B> out;
  for (const auto& e : *list) {
    if (!e.is_object()) return std::nullopt;
    B b;
    if (auto n = e.find(nameKey); n != e.end()) {
      if (!n->is_string()) return std::nullopt;
      b.SetName(n->get<std::string>());
    }
    if (auto l = e.find(lockedKey); l != e.end()) {
      if (!l->is_boolean()) return std::nullopt;
      b.SetLocked(l->get<bool>());
    }
    b.SetObjectId(id);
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
