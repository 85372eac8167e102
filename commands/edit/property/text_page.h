// The text page (slot 7, template 30782, tab "文字") of the property sheet:
// position, origin, character sizes, angles, font and the string of every
// selected text and numeric text.
//
// The font field lists the built-in vector font and the fonts of the one
// font list (text/font_list.h), recent faces first. A face is taken when the
// field is left (or the page closes): a listed face, or the built-in
// font's name, stores its face name with its character set and pitch; any
// other name leaves every text's font alone. The string is kept in the
// page data with CR LF line breaks; an emptied string is left alone.
#pragma once

#include <string>
#include <vector>

#include "commands/edit/property/property_sheet.h"
#include "ui/font_combo.h"

namespace commands::edit::property {

enum TextPageControl : int {
  kTextX = 1462,
  kTextY = 1464,
  kTextOrigin = 1480,
  kTextHeight = 1465,
  kTextWidth = 1467,
  kTextSpacing = 1466,
  kTextLinePitch = 1026,
  kTextRotation = 1473,
  kTextSlant = 1468,
  kTextFont = 1469,
  kTextString = 1007,
};

class CPropTextPage : public PropertyPage {
 public:
  static constexpr int kTemplateId = 30782;
  static constexpr int kMessageNoMemory = 40520;
  static const ui::DialogTemplate& Template();
  CPropTextPage();

  // The font list the field shows (the Qt list draws its items from it).
  const ui::FontComboLogic& font_list() const { return font_list_; }

 protected:
  void BindFields() override;
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;
  // Leaving the page takes a font or string still being edited.
  bool ExchangeData(bool save) override;

 private:
  // The list's items from the font list, the field showing `face`.
  void ShowFontList(const std::string& face);
  void TakeFont();
  void TakeString();

  std::vector<ui::FontEntry> fonts_;  // the font list's faces in UTF-8
  ui::FontComboLogic font_list_;
  int chosen_item_ = -1;  // the item last chosen in the list
  bool font_pending_ = false;
  bool string_pending_ = false;
};

}  // namespace commands::edit::property
