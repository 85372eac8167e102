// A sheet of pages on the dialog kit: a tab control over page models, the
// page on show left (and checked) before another comes in front, OK
// taking the page on show and then every page opened, Cancel telling every
// page. The preference and file-format sheets are built on it.
#pragma once

#include <string>
#include <vector>

#include "imageeditor/common/radio_group.h"
#include "ui/dialog_model.h"

namespace imageeditor {

// The tab control of the sheets.
constexpr int kSheetTabControl = 12320;

class CPropertyPage : public ui::DialogModel {
 public:
  using ui::DialogModel::DialogModel;
  // The page comes in front (opened on its first showing).
  virtual void OnSetActive() {}
  // The page is left or the sheet's OK: false keeps it in front.
  virtual bool OnKillActive() { return UpdateData(true); }
  // The sheet was cancelled.
  virtual void OnSheetCancel() {}
};

class CPropertySheet : public ui::DialogModel {
 public:
  // `pages` in the sheet's order; the sheet does not own them.
  CPropertySheet(const ui::DialogTemplate& sheet_template, std::vector<CPropertyPage*> pages);

  // The page shown when the sheet opens.
  int start_page = 0;
  int active_page() const { return active_; }
  CPropertyPage* page(int index) const;
  // Brings a page in front as a click on its tab does: false when the page
  // on show refuses to be left.
  bool SetActivePage(int index);

  ui::DialogModel* TabPageModel(int tab_id, int index) override;

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Enter(int index);
  std::vector<CPropertyPage*> pages_;
  int active_ = -1;
};

// A sheet's template: its caption, one tab per page caption, OK and Cancel.
ui::DialogTemplate MakeSheetTemplate(int id, const std::string& caption,
                                     const std::vector<const ui::DialogTemplate*>& pages);

// Template rows (the kit's rows with their optional fields empty).
ui::ControlDecl TemplateRow(ui::ControlKind kind, int id, const std::string& text,
                            unsigned flags = 0, int max_chars = 0);

// Spin fields of whole numbers in a range (the up-down controls' ranges).
void SetIntegerSpinRange(ui::DialogModel& dialog, int id, int minimum, int maximum);

}  // namespace imageeditor
