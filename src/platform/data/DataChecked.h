// DataChecked: a component whose configured values must make sense together (a travel of non-zero
// length, a path with distinct points). The loader asks it once its references are set; each fault
// is logged naming the file, the object and the field, the component is switched off, and the rest
// of the file loads.
#pragma once

#include <string>
#include <vector>

namespace fs {

struct DataFault {
  std::string field, message;
};

class DataChecked {
 public:
  virtual ~DataChecked() = default;
  virtual void CheckData(std::vector<DataFault>& faults) const = 0;
};

}  // namespace fs
