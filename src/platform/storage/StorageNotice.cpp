/*
 * Keeps one process-wide record of the notices raised and of who listens, guarded by a single
 * mutex. Raise drops a text it already has, records a new one and copies the listeners under the
 * lock, then logs and calls them outside it. CannotSave goes through the same path after
 * shortening quoted paths.
 */
#include "platform/storage/StorageNotice.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/Debug.h"

namespace fs {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> raised;
  std::vector<std::pair<int, StorageNotice::Listener>> listeners;
  int nextToken = 1;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// A quoted absolute path ('/home/me/.local/share/fieldstrip/data_0_file.json') by its file name:
// the player needs to know which file, not where the profile lives.
std::string ShortPaths(std::string text) {
  // Each pass cuts from after the opening quote through the last slash before the closing one:
  // "open '/a/b.json'" becomes "open 'b.json'". The search resumes past the closing quote, so that
  // quote is not taken for an opening one.
  for (size_t at = 0; (at = text.find("'/", at)) != std::string::npos;) {
    size_t end = text.find('\'', at + 1);
    if (end == std::string::npos) break;
    size_t slash = text.rfind('/', end);
    text.erase(at + 1, slash + 1 - (at + 1));
    at = text.find('\'', at + 1) + 1;
  }
  return text;
}

void StorageNotice::CannotSave(const std::string& reason) { Raise(std::string(kCannotSave) + ": " + ShortPaths(reason)); }

void StorageNotice::Raise(const std::string& text) {
  // Listeners run from this copy after the mutex is released; a listener that calls Raise or
  // Unsubscribe would otherwise lock a non-recursive mutex twice.
  std::vector<Listener> toCall;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.raised.begin(), s.raised.end(), text) != s.raised.end()) return;
    s.raised.push_back(text);
    for (auto& [token, l] : s.listeners) toCall.push_back(l);
  }
  Debug::LogWarning("Storage: " + text);
  for (auto& l : toCall) l(text);
}

std::vector<std::string> StorageNotice::raised() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.raised;
}

int StorageNotice::Subscribe(Listener listener) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.listeners.emplace_back(s.nextToken, std::move(listener));
  return s.nextToken++;
}

void StorageNotice::Unsubscribe(int token) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.listeners, [token](const auto& l) { return l.first == token; });
}

void StorageNotice::Reset() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Listeners and the token counter stay, so subscriptions outlive a reset and old tokens remain
  // unique.
  s.raised.clear();
}

}  // namespace fs
