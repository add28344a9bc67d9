// Helper of the crash test: applies the test's operation sequence to the line store from a given
// step on, forever, a batch of steps per frame, and reports each step on stdout once the frame that
// made it has ended (and so committed it). Every fifth frame also pauses the app, which applies the
// journal to the files, so kills land in the middle of those rewrites too. The test kills it.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "persistence/CrashOps.h"
#include "persistence/DataManager.h"
#include "platform/core/World.h"
#include "platform/storage/AppFolders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROFILE_DIR FIRST_STEP\n", argv[0]);
    return 2;
  }
  fs::AppFolders::UseProfile(argv[1]);
  fs::World world;
  unsigned long step = std::stoul(argv[2]);
  for (int frame = 1;; ++frame) {
    unsigned long first = step, count = fs::testing::CrashBatchAt(step);
    for (; step < first + count; ++step) {
      fs::testing::CrashOp op = fs::testing::CrashOpAt(step);
      if (op.erase) {
        fs::DataManager::DeleteKey(op.key);
      } else {
        fs::DataManager::SetString(op.key, op.value);
      }
    }
    world.Step(1.0f / 60.0f);
    if (frame % 5 == 0) world.SendApplicationPause(true);
    std::string ack;
    for (unsigned long s = first; s < step; ++s) ack += std::to_string(s) + "\n";
    if (::write(1, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 1;
  }
}
