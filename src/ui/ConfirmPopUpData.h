// ConfirmPopUpData: the texts of a confirmation prompt, kept as a data asset, and the copy of them
// with placeholders (such as "[NAME]") filled in.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace fs {

class ConfirmPopUpData : public Object {
 public:
  struct Data {
    std::string title;
    std::string message;
    std::string positiveBtnTitle;
    std::string negativeBtnTitle;
  };
  struct SymbolAndString {
    std::string symbol;
    std::string actualValue;
  };

  Data _data;
  const Data& data() const { return _data; }

  // A copy in which each symbol, pair by pair in order, is replaced everywhere in the title and the
  // message; the button titles are copied unchanged. An empty symbol replaces nothing.
  static Data GetModified(const ConfirmPopUpData& confirmPopUpData, const std::vector<SymbolAndString>& symbolAndStrings);
  static Data GetModified(const Data& data, const std::vector<SymbolAndString>& symbolAndStrings);
};

}  // namespace fs
