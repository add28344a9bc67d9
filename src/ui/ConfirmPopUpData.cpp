#include "ui/ConfirmPopUpData.h"

namespace fs {

namespace {
void ReplaceAll(std::string& text, const std::string& symbol, const std::string& value) {
  if (symbol.empty()) return;  // would match everywhere and never advance
  for (size_t at = text.find(symbol); at != std::string::npos; at = text.find(symbol, at + value.size()))
    text.replace(at, symbol.size(), value);
}
}  // namespace

ConfirmPopUpData::Data ConfirmPopUpData::GetModified(const ConfirmPopUpData& confirmPopUpData,
                                                     const std::vector<SymbolAndString>& symbolAndStrings) {
  return GetModified(confirmPopUpData._data, symbolAndStrings);
}

ConfirmPopUpData::Data ConfirmPopUpData::GetModified(const Data& data, const std::vector<SymbolAndString>& symbolAndStrings) {
  Data out = data;
  for (const auto& pair : symbolAndStrings) {
    ReplaceAll(out.title, pair.symbol, pair.actualValue);
    ReplaceAll(out.message, pair.symbol, pair.actualValue);
  }
  return out;
}

}  // namespace fs
