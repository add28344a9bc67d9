// The configured fields and operations widgets share through their base classes, for the data
// registrations in each widget's .cpp (a registered type lists its bases' fields itself).
#pragma once

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace fs {

struct SelectableRegistration {
  static constexpr auto interactable = &Selectable::_interactable;
};

template <class T>
void RegisterComponentOperations(TypeBuilder<T>& type) {
  type.Operation("SetEnabled", &Component::SetEnabled);
}

template <class T>
void RegisterGraphicFields(TypeBuilder<T>& type) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  RegisterComponentOperations(type);
}

template <class T>
void RegisterSelectableFields(TypeBuilder<T>& type) {
  type.template Enum<Selectable::Transition>({{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
  type.Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("interactable", SelectableRegistration::interactable);
  type.Operation("SetInteractable", &Selectable::SetInteractable);
  RegisterComponentOperations(type);
}

}  // namespace fs
