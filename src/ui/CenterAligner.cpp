#include "ui/CenterAligner.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/ScrollView.h"

namespace fs {

int CenterAligner::Margin(float viewportWidth, float tileWidth) {
  return static_cast<int>(viewportWidth / 2 - tileWidth / 2) + 5;
}

void CenterAligner::Apply() {
  HorizontalLayoutGroup* layout = horizontalLayoutGroup.Get();
  ScrollView* view = GetComponent<ScrollView>();
  const SceneObject* sample = Resources::HasCurrent() ? Resources::Current().Template(sampleTemplate) : nullptr;
  const RectTransform* sampleRect = sample ? sample->GetComponent<RectTransform>() : nullptr;
  if (!layout || !view || !sampleRect) {
    Debug::LogError("CenterAligner on '" + sceneObject().name() + "' needs a layout, a scroll view and the tile template '" +
                    sampleTemplate + "'");
    return;
  }
  RectTransform* port = view->viewport.Get();
  float width = (port ? *port : RectTransform::Ensure(sceneObject())).rect().width;
  float margin = static_cast<float>(Margin(width, LayoutUtility::GetPreferredWidth(*sampleRect)));
  layout->padding.left = layout->padding.right = margin;
}

// Our rectangles are known at once, so the margins are set before the first frame; they are set
// again a frame later, once a parent's layout has had its first pass.
void CenterAligner::Start() {
  Apply();
  StartRoutine(ApplyNextFrame());
}

Routine CenterAligner::ApplyNextFrame() {
  co_await NextFrame{};
  Apply();
}

FS_REGISTER_COMPONENT(CenterAligner) {
  type.Field("sampleTemplate", &CenterAligner::sampleTemplate).Field("horizontalLayoutGroup", &CenterAligner::horizontalLayoutGroup);
}

}  // namespace fs
