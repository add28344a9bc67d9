// Helper of the crash test: applies the test's operation sequence to the line store from a given
// step on, forever, and reports each step on stdout once its call has returned. The test kills it.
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
  for (unsigned long step = std::stoul(argv[2]);; ++step) {
    fs::testing::CrashOp op = fs::testing::CrashOpAt(step);
    if (op.erase) {
      fs::DataManager::DeleteKey(op.key);
    } else {
      fs::DataManager::SetString(op.key, op.value);
    }
    std::string ack = std::to_string(step) + "\n";
    if (::write(1, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) return 1;
  }
}
