/*
 * Puts yes/no questions and notices on the shared confirmation pop-up. Ask builds the details from
 * a text asset and OfferCoinsForVideo from fixed texts; both hand them to AskDirect, which shows
 * them or answers false at once. The answer comes back later through OnResult, so neither method
 * waits for it.
 */
#include "economy/SharedQuestions.h"

#include "economy/AdsManager.h"
#include "economy/ResourceManager.h"
#include "economy/SharedUIManager.h"

namespace fs {
namespace {

std::string WithName(std::string text, const std::string& name) {
  static const std::string kPlaceholder = "[NAME]";
  // The search resumes after the inserted name, so a name that itself contains "[NAME]" is not
  // expanded again and the loop ends. For "Hi [NAME]" and a name of 3 letters, the match is at 3
  // and the next search starts at 6.
  for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + name.size()))
    text.replace(at, kPlaceholder.size(), name);
  return text;
}

void AskDirect(ConfirmationPopUp::PopUpDetails details) {
  SharedUIManager* shared = SharedUIManager::instance();
  ConfirmationPopUp* popUp = shared ? shared->ConfirmantionPopUp() : nullptr;
  if (!popUp) {  // nobody could answer: refuse rather than leave the caller waiting
    if (details.OnResult) details.OnResult(false);
    return;
  }
  // The details go in before the pop-up is activated, so it does not appear with the previous
  // question.
  popUp->SetTile(std::move(details));
  popUp->SetActive(true);
}

}  // namespace

void SharedQuestions::Ask(const PopUpTexts& texts, const std::string& name, std::function<void(bool)> onResult,
                          bool onlyPositive) {
  ConfirmationPopUp::PopUpDetails details;
  details.topHeader = WithName(texts.title, name);
  details.message = WithName(texts.message, name);
  details.positiveTitle = texts.positiveBtnTitle;
  details.negativeTitle = texts.negativeBtnTitle;
  details.onlyPositive = onlyPositive;
  details.OnResult = onResult ? std::move(onResult) : [](bool) {};
  AskDirect(std::move(details));
}

void SharedQuestions::OfferCoinsForVideo() {
  ConfirmationPopUp::PopUpDetails details;
  // Availability is read once, when the question is built, and not again on yes.
  if (AdsManager::IsVideoAvaliable(AdsManager::VideoType::Full)) {
    details.topHeader = "Watch Video For More Coins?";
    details.message = "You can watch video and get " + std::to_string(MORE_COINS_REWARD) + " Coins";
    details.positiveTitle = "Yes";
    details.negativeTitle = "No";
    details.OnResult = [](bool yes) {
      if (!yes) return;
      AdsManager::ShowVideoAds(AdsManager::VideoType::Full, [](bool finished) {
        // Coins need both a yes and a finished video. The message and the payment use the same
        // constant, so the promised sum is the one paid.
        if (finished) ResourceManager::AddCoins(MORE_COINS_REWARD);
      });
    };
  } else {
    details.topHeader = "No Ads at this time";
    details.message = "No ads at this moment, please try later";
    details.positiveTitle = "OK";
    details.onlyPositive = true;
    details.OnResult = [](bool) {};
  }
  AskDirect(std::move(details));
}

}  // namespace fs
