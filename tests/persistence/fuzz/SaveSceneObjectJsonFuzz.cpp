// libFuzzer target: arbitrary bytes as a stored saved look. The reader either refuses them or
// gives a tree no deeper than its bound whose text reads back to itself; it never crashes.
#include <cstdint>
#include <string>

#include "persistence/SaveSceneObjectJson.h"

namespace {

using fs::Database::SaveSceneObject;
using fs::Database::SaveSceneObjectJson;

#define FUZZ_CHECK(cond) \
  do {                   \
    if (!(cond)) __builtin_trap(); \
  } while (0)

int Depth(const SaveSceneObject& node) {
  int deepest = 0;
  for (const auto& c : node.childs) {
    FUZZ_CHECK(c->parent == &node);
    deepest = std::max(deepest, Depth(*c) + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto stored = SaveSceneObjectJson::FromJson(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!stored) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::string text = stored->ToJson();
  auto again = SaveSceneObjectJson::FromJson(text);
  FUZZ_CHECK(again && again->ToJson() == text);
  auto tree = stored->GetSaveSceneObject();
  FUZZ_CHECK(Depth(*tree) <= SaveSceneObjectJson::MAX_DEPTH);
  FUZZ_CHECK(SaveSceneObjectJson(*tree).ToJson() == text);
  return 0;
}
