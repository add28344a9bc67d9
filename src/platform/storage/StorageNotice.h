// StorageNotice: how the storage layer tells the player that progress cannot be saved, or that a
// damaged store was set aside, without stopping the game. Each distinct text is raised once per run;
// the window shows it as a toast, headless runs print it, and a headless run that raised any exits
// non-zero at its end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fs {

class StorageNotice {
 public:
  static constexpr const char* kCannotSave = "Progress cannot be saved";

  // "Progress cannot be saved: <reason>".
  static void CannotSave(const std::string& reason);
  // Any other short text; a text already raised in this run is not raised again.
  static void Raise(const std::string& text);

  // The texts raised in this run, in order.
  static std::vector<std::string> raised();
  static bool any() { return !raised().empty(); }

  using Listener = std::function<void(const std::string& text)>;
  // Called on the raising thread for every new notice; returns a token for Unsubscribe.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int token);

  // Forgets the texts raised (tests; a new run).
  static void Reset();
};

}  // namespace fs
