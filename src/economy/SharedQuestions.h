// SharedQuestions: questions every scene asks on the shared confirmation pop-up — a question from a
// text asset (unlock a slot, rate the game), and the offer of coins for a rewarded video.
#pragma once

#include <functional>
#include <string>

namespace fs {

class PopUpTexts;

class SharedQuestions {
 public:
  static constexpr int MORE_COINS_REWARD = 1000;

  // Shows the texts ("[NAME]" in them replaced by `name`) with yes/no buttons, or with one button
  // when `onlyPositive`. The answer goes to `onResult`; false at once when nothing can ask.
  static void Ask(const PopUpTexts& texts, const std::string& name, std::function<void(bool)> onResult,
                  bool onlyPositive = false);

  // With a rewarded video available: asks, plays it on yes and adds the reward when it finished.
  // Without one: says so with a single button.
  static void OfferCoinsForVideo();
};

}  // namespace fs
