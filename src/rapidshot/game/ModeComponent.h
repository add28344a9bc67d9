// The tap mode's components share their short names with other families (the range has a Target,
// a LevelManager and a GamePlayPanel), and registered names must be unique, so they are registered
// as "Rapidshot.<Name>". Put FS_RAPIDSHOT_COMPONENT first in the class, as FS_COMPONENT.
#pragma once

#include <memory>

#include "platform/core/Component.h"

#define FS_RAPIDSHOT_COMPONENT(Type)                                                               \
 public:                                                                                           \
  static constexpr const char* StaticTypeName() { return "Rapidshot." #Type; }                     \
  const char* TypeName() const override { return "Rapidshot." #Type; }                             \
  std::unique_ptr<::fs::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                   \
 private:
