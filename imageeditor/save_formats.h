// The 28 save formats, in the order of the save and batch dialogs' lists:
// their list texts, extensions, sub-types, the key under which a chosen
// sub-type is remembered, and the page of the format settings they open.
#pragma once

#include <string_view>
#include <vector>

namespace imageeditor {

struct SaveFormat {
  int number;                               // 1 to 28
  std::string_view list_text;               // "BMP - OS/2 / Windows ﾋﾞｯﾄﾏｯﾌﾟ"
  std::string_view extension;               // ".bmp"
  std::vector<std::string_view> sub_types;  // empty: the single entry "なし"
  int default_sub_type;
  std::string_view batch_key;               // key under "BatchSubTypes", empty for none
  int options_page;                         // page of the format settings, -1 for none
};

constexpr std::string_view kNoSubTypeText = "なし";

// Format `number` (1 to 28), or null.
const SaveFormat* FindSaveFormat(int number);
const std::vector<SaveFormat>& SaveFormats();

// The sub-type a stored value selects: values at or beyond the count (as
// unsigned) select the last.
int ClampSubType(const SaveFormat& format, int stored);

}  // namespace imageeditor
