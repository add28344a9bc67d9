// DataAsset: a named record loaded from asset data (catalogue records, curves, text sets) and looked
// up by name through Resources. Concrete kinds register their fields like components do.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace fs {

class DataAsset : public Object {
 public:
  ~DataAsset() override = default;
  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  virtual const char* TypeName() const = 0;

 private:
  std::string _name;
};

// Gives a concrete data asset its type name. Put it first in the class.
#define FS_DATA_ASSET(Type)                                       \
 public:                                                          \
  static constexpr const char* StaticTypeName() { return #Type; } \
  const char* TypeName() const override { return #Type; }         \
                                                                  \
 private:

}  // namespace fs
