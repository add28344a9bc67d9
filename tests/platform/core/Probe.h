// A component that records the lifecycle calls it receives, with the frame of each.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace fs::testing {

struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& who, const char* what) {
    calls.push_back(who + "." + what + "@" + std::to_string(Time::frameCount()));
  }
  bool Has(const std::string& entry) const {
    for (auto& c : calls)
      if (c == entry) return true;
    return false;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

class Probe : public Component {
  FS_COMPONENT(Probe)

 public:
  CallLog* log = nullptr;
  std::string tag = "p";
  Ref<Component> buddy;  // configured reference, remapped on instantiation

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }

 private:
  void Note(const char* what) {
    if (log) log->Add(tag, what);
  }
};

// Has no per-frame calls of its own.
class Quiet : public Component {
  FS_COMPONENT(Quiet)
};

}  // namespace fs::testing
