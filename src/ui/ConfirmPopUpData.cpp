/*
 * Prompt texts are filled in on a copy, so one configured text can serve many prompts and keeps
 * its placeholders.
 */
#include "ui/ConfirmPopUpData.h"
#include "platform/data/TypeRegistry.h"

namespace fs {

namespace {
void ReplaceAll(std::string& text, const std::string& symbol, const std::string& value) {
  if (symbol.empty()) return;  // would match everywhere and never advance
  // The search resumes behind the inserted value, so a value that contains its own symbol ends the
  // loop: "[NAME]" replaced by "[NAME] 2" is changed once.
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
  // Pairs run in order over the same text, so a later symbol is also replaced inside a value that
  // an earlier pair inserted.
  for (const auto& pair : symbolAndStrings) {
    ReplaceAll(out.title, pair.symbol, pair.actualValue);
    ReplaceAll(out.message, pair.symbol, pair.actualValue);
  }
  return out;
}

// Prompt texts as a configured value (a component field such as the main menu's rate prompt).
using ConfirmPopUpTexts = ConfirmPopUpData::Data;
FS_REGISTER_RECORD(ConfirmPopUpTexts) {
  type.Field("title", &ConfirmPopUpTexts::title)
      .Field("message", &ConfirmPopUpTexts::message)
      .Field("positiveBtnTitle", &ConfirmPopUpTexts::positiveBtnTitle)
      .Field("negativeBtnTitle", &ConfirmPopUpTexts::negativeBtnTitle);
}

}  // namespace fs
