// LoadTheScene: loads its configured scene behind the loading panel as soon as its scene starts;
// also the terms-acceptance and legal-link actions of that scene's buttons.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace fs {

class LoadTheScene : public Component {
  FS_COMPONENT(LoadTheScene)

 public:
  std::string sceneName;
  std::string privacyLink;
  std::string termsOfServiceLink;

  void UserAcceptTerms();
  void PrivacyPolicyLink();
  void TermsOfServiceLink();

 protected:
  void Start() override;
};

}  // namespace fs
