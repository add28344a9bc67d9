// Kills a writing process with SIGKILL at random moments, many times over: while it queues writes,
// commits a frame's journal batch, or rewrites the files. After every kill the store must load
// exactly what the frames that ended had written (plus, at most, the whole batch of the frame in
// flight), and once loaded every store file must decode line by line and hold the same.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "persistence/CrashOps.h"
#include "persistence/StoreTest.h"

namespace fs::testing {
namespace {

using Model = std::map<std::string, std::string>;

struct Child {
  pid_t pid = -1;
  int out = -1;
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }
};

void Start(Child& child, const std::string& profileDir, unsigned long firstStep) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string step = std::to_string(firstStep);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(FS_CRASH_WRITER, FS_CRASH_WRITER, profileDir.c_str(), step.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  child.pid = pid;
  child.out = fds[0];
}

// Reads what arrives until the deadline (or end of output when `untilEnd`).
void ReadInto(int fd, std::string& buffer, std::chrono::steady_clock::time_point deadline, bool untilEnd) {
  char chunk[4096];
  for (;;) {
    int waitMs = -1;
    if (!untilEnd) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      waitMs = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, waitMs);
    if (r == 0) return;
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

// The store as the files say, decoded independently of DataManager; every line must be a record.
Model ReadStoreFiles(std::string& problem) {
  Model found;
  std::string list = Preferences::GetString("file_path");
  if (list.empty()) return found;
  auto j = nlohmann::json::parse(list, nullptr, false);
  if (!j.is_object() || !j["filePtahs"].is_array()) {
    problem = "file list does not decode: " + list;
    return found;
  }
  for (const auto& p : j["filePtahs"]) {
    std::string path = p.get<std::string>();
    if (!Files::Exists(path)) continue;  // listed before it was first written
    for (const auto& line : Files::ReadAllLines(path)) {
      DataManager::KeyValue kv;
      if (!DataManager::DecodeLine(line, kv)) {
        problem = "undecodable line in " + path + ": " + line;
        return found;
      }
      if (!found.emplace(kv.key, kv.value).second) {
        problem = "key on two lines: " + kv.key;
        return found;
      }
    }
  }
  return found;
}

using CrashTest = StoreTest;

TEST_F(CrashTest, KilledWritersNeverLoseAReturnedWrite) {
  // Nearly full file 0, so the writer also fills it and starts file 1 while being killed.
  Model model;
  std::string bytes;
  for (int i = 0; i < DataManager::maxLinePerFile - 40; ++i) {
    std::string key = "filler" + std::to_string(i);
    bytes += Line(key, "f") + "\n";
    model[key] = "f";
  }
  Spit(File(0), bytes);
  Preferences::SetString("file_path", ListJson({File(0)}));
  Preferences::Close();

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> lifeMs(0, 40);
  unsigned long done = 0;  // steps whose call returned
  constexpr int kKills = 40;
  for (int run = 0; run < kKills; ++run) {
    std::string acks;
    {
      Child child;
      Start(child, profile.path(), done);
      // Killed a random while after its first write returned, so no run is spent loading only.
      auto start = std::chrono::steady_clock::now();
      while (acks.find('\n') == std::string::npos && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        ReadInto(child.out, acks, std::chrono::steady_clock::now() + std::chrono::milliseconds(50), false);
      ASSERT_NE(acks.find('\n'), std::string::npos) << "the writer wrote nothing";
      ReadInto(child.out, acks, std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs(rng)), false);
      ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
      int status = 0;
      ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
      child.pid = -1;
      ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
      ReadInto(child.out, acks, {}, true);  // steps reported before the kill
    }
    for (size_t at = 0, end; (end = acks.find('\n', at)) != std::string::npos; at = end + 1) {
      ASSERT_EQ(std::stoul(acks.substr(at, end - at)), done) << "acks out of order";
      Apply(CrashOpAt(done), model);
      ++done;
    }

    Model withInFlight = model;
    for (unsigned long s = done; s < done + CrashBatchAt(done); ++s) Apply(CrashOpAt(s), withInFlight);

    // DataManager loads the files and replays the journal.
    Restart();
    Model loaded;
    for (const auto& [key, value] : withInFlight)
      if (DataManager::HasKey(key)) loaded[key] = DataManager::GetString(key);
    for (const auto& [key, value] : model)
      if (DataManager::HasKey(key)) loaded[key] = DataManager::GetString(key);
    ASSERT_TRUE(loaded == model || loaded == withInFlight) << "after kill " << run << " at step " << done;
    // Loading applied the journal: the files themselves, read without DataManager, say the same.
    std::string problem;
    Model onDisk = ReadStoreFiles(problem);
    ASSERT_EQ(problem, "") << "after kill " << run;
    ASSERT_TRUE(onDisk == loaded) << "after kill " << run << " at step " << done;
    DestroyImmediate(&DataManager::instance().sceneObject());
    Preferences::Close();
  }
  // The writers got far enough to fill file 0 and start file 1.
  EXPECT_TRUE(Files::Exists(File(1)));
  for (const auto& f : Files::ListFiles(AppFolders::persistentDataPath()))
    EXPECT_EQ(f.find(".tmp-"), std::string::npos) << "leftover temporary files are cleared on load";
}

}  // namespace
}  // namespace fs::testing
