// The browser's own dialogs: the sort sheet "ｻﾑﾈｲﾙの並べ替え" with its two
// pages ("最優先されるｷｰ", "2番目に優先されるｷｰ") and the rename dialog
// "名前の変更".
#pragma once

#include <string>

#include "imageeditor/common/radio_group.h"
#include "imageeditor/settings/property_sheet.h"
#include "ui/dialog_model.h"

namespace imageeditor {

enum BrowserDialogTemplate : int {
  kRenameTemplate = 30751,
  kSecondarySortTemplate = 30752,
  kPrimarySortTemplate = 30753,
  kSortSheetTemplate = 30754,
};

const ui::DialogTemplate& BrowserDialogTemplateOf(int template_id);

// The nine keys (5001-5009): name, extension, date, file size, type,
// width, height, colours, pixel count.
const RadioIds& SortKeyButtons();

class CPrimarySortPage : public CPropertyPage {
 public:
  enum : int { kAscending = 5015, kDescending = 5016 };
  CPrimarySortPage();
  int key = -1;    // 0-8
  int order = -1;  // 0 ascending, 1 descending
  // Leaving the page takes its data; false when it refuses.
  bool OnKillActive() override;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CSecondarySortPage : public CPropertyPage {
 public:
  enum : int { kNoSort = 5014, kAscending = 5015, kDescending = 5016 };
  CSecondarySortPage();
  int key = -1;
  int order = -1;       // 0 none, 1 ascending, 2 descending
  int primary_key = -1; // set from the primary page when it is left
  // In a sheet: the page whose key this one follows.
  const CPrimarySortPage* primary_page = nullptr;
  // The page comes in front: the keys follow the primary key and the order.
  void OnSetActive() override;
  bool OnKillActive() override;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;

 private:
  void EnableKeys(bool enable);
};

// The sort sheet (no Apply button): the primary's key handed to the
// secondary page when the primary is left.
class CSortPropertySheet : public CPropertySheet {
 public:
  CSortPropertySheet();
  CPrimarySortPage primary;
  CSecondarySortPage secondary;
  // Switches from the primary page to the secondary one without the sheet
  // open; false when the primary refuses to be left.
  bool ShowSecondary();
};

class CRenameDlg : public ui::DialogModel {
 public:
  enum : int { kName = 5000 };
  CRenameDlg();
  std::string name;  // at most 255 characters

 protected:
  bool ExchangeData(bool save) override;
};

}  // namespace imageeditor
