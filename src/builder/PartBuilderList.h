// What the gun's and the soldier's builders share: the part builders they gather, asked, saved and
// reverted as one list, and the build panel's record of each builder's button and camera focus.
#pragma once

#include <vector>

#include "builder/ItemablePartBuilder.h"
#include "builder/PartBuild.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace fs {

struct ButtonAndPartBuild : IPartBuilderUIDetails {
  Ref<ItemablePartBuilder> _partBuilder;
  Ref<SceneObject> _buttonTemplate;
  Ref<Transform> _targetTransform;     // the point the button follows and the camera centres on
  Ref<Transform> _defaultCameraPoint;  // where the camera goes when the part is focused
  PartButtonSide _buttonSide = PartButtonSide::InTurn;

  ItemablePartBuilder* partBuilder() const override { return _partBuilder.Get(); }
  SceneObject* buttonTemplate() const override { return _buttonTemplate.Get(); }
  Transform* targetTransform() const override { return _targetTransform.Get(); }
  Transform* DefaultCameraPoint() const override { return _defaultCameraPoint.Get(); }
  PartButtonSide buttonSide() const override { return _buttonSide; }
};

namespace PartBuilderList {

std::vector<IGunPartBuild*> Of(const std::vector<Ref<PartBuild>>& list);  // the live ones, in order
bool AnyDirty(const std::vector<IGunPartBuild*>& builders);
// Ends every pending preview (it may be unpaid: what is written is what was committed), saves every
// builder, then has the look captured and written, dirty or not: a save into another slot must
// write that slot's look.
void SaveCommitted(const std::vector<IGunPartBuild*>& builders);
void RevertDirty(const std::vector<IGunPartBuild*>& builders);
// The record of `partBuilder`, or one with every member empty.
const IPartBuilderUIDetails& UIDetailsFor(const std::vector<ButtonAndPartBuild>& records, const ItemablePartBuilder* partBuilder);

}  // namespace PartBuilderList
}  // namespace fs
