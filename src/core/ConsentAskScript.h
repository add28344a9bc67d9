// ConsentAskScript: the consent question on the first scene. An answer already stored (either one)
// skips it; otherwise the question shows and each answer is stored before the menu scene loads.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace fs {

class ConsentAskScript : public Component {
  FS_COMPONENT(ConsentAskScript)

 public:
  Ref<SceneObject> AcceptPanel;
  std::string privacyPolicyUrl;

  void OnCLickYes();
  void OnCLickNo();
  void UserChoosed();
  void OnClickPrivacyPolicy();

 protected:
  void Start() override;
};

}  // namespace fs
