// The operation sequence shared by the crash test and its writer: mostly sets over 700 keys (new
// keys first, then updates), every eleventh step a delete. Each operation is idempotent, so a
// restarted writer may repeat the steps that were in flight when it was killed. The writer makes a
// batch of steps in each frame; a batch is committed at the frame's end as a whole.
#pragma once

#include <map>
#include <string>

namespace fs::testing {

struct CrashOp {
  bool erase = false;
  std::string key, value;
};

inline CrashOp CrashOpAt(unsigned long step) {
  if (step % 11 == 10) return {true, "k" + std::to_string(step * 7 % 700), ""};
  return {false, "k" + std::to_string(step % 700), "v" + std::to_string(step)};
}

// Steps in the frame that starts at `step`: 1 to 13 of them.
inline unsigned long CrashBatchAt(unsigned long step) { return 1 + step * 5 % 13; }

inline void Apply(const CrashOp& op, std::map<std::string, std::string>& model) {
  if (op.erase) {
    model.erase(op.key);
  } else {
    model[op.key] = op.value;
  }
}

}  // namespace fs::testing
