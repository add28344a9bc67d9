// The part builders and their items as data names them.
#include "builder/GoTypePartBuilder.h"
#include "builder/MaterialBuilder.h"
#include "builder/MaterialTypePartBuilder.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {

// T is duck-typed: a type passed here has to expose these members under exactly these names, or
// the instantiation does not compile.
template <class T>
void DescribeItemFields(TypeBuilder<T>& type) {
  type.Field("_name", &T::_name).Field("_preLocked", &T::_preLocked).Field("lockDetails", &T::lockDetails).Field("_extras", &T::_extras);
}

template <class T>
void DescribeItemableBuilder(TypeBuilder<T>& type) {
  // Run-time state such as _selected stays out, since Init works it out from the items' active
  // flags.
  type.Field("confirmPopUpData", &T::confirmPopUpData).Field("_partName", &T::_partName);
  // Taking an address such as &T::Init needs a single overload. GetItem has two, so adding it here
  // would need a cast to pick one.
  type.Operation("Init", &T::Init)
      .Operation("SelectItem", &T::SelectItem)
      .Operation("CommitSelection", &T::CommitSelection)
      .Operation("RevertItem", &T::RevertItem)
      .Operation("RemoveSelection", &T::RemoveSelection)
      .Operation("Save", &T::Save)
      .Operation("Revert", &T::Revert);
}

}  // namespace

FS_REGISTER_RECORD(BuildItemGoType) {
  DescribeItemFields(type);
  type.Field("_partGO", &BuildItemGoType::_partGO);
}

FS_REGISTER_RECORD(BuildItemMaterialType) {
  DescribeItemFields(type);
  type.Field("_material", &BuildItemMaterialType::_material);
}

// Init reads this type's own item list, so the list has to be filled before the Init operation
// runs.
FS_REGISTER_COMPONENT(GoTypePartBuilder) {
  DescribeItemableBuilder(type);
  type.Field("_buildItemGoTypes", &GoTypePartBuilder::_buildItemGoTypes);
}

FS_REGISTER_COMPONENT(MaterialTypePartBuilder) {
  DescribeItemableBuilder(type);
  type.Field("meshRenderer", &MaterialTypePartBuilder::meshRenderer)
      .Field("_buildItemMaterialTypes", &MaterialTypePartBuilder::_buildItemMaterialTypes);
}

// Not an ItemablePartBuilder, so the shared helper cannot serve it: its choices are made on its
// colour and texture builds.
FS_REGISTER_COMPONENT(MaterialBuilder) {
  type.Field("colorPropertyGroup", &MaterialBuilder::colorPropertyGroup)
      .Field("propertyAndTextureGroupScriptable", &MaterialBuilder::propertyAndTextureGroupScriptable)
      .Field("meshRenderer", &MaterialBuilder::meshRenderer)
      .Field("sampleMaterial", &MaterialBuilder::sampleMaterial);
  type.Operation("Init", &MaterialBuilder::Init).Operation("Save", &MaterialBuilder::Save).Operation("Revert", &MaterialBuilder::Revert);
}

}  // namespace fs
