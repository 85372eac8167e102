/*
 * Runs a sheet of tabbed pages: it builds the sheet's template, opens a page when its tab is first
 * entered and lets the shown page refuse to be left. Opened pages stay open until OK or cancel
 * closes them all, so edits on other tabs survive a switch.
 */
#include "imageeditor/settings/property_sheet.h"

#include "ui/spin.h"

namespace imageeditor {

ui::ControlDecl TemplateRow(ui::ControlKind kind, int id, const std::string& text, unsigned flags,
                            int max_chars) {
  return {kind, id, text, "", flags, 0, 0, max_chars};
}

void SetIntegerSpinRange(ui::DialogModel& dialog, int id, int minimum, int maximum) {
  ui::SpinEditState& spin = dialog.Spin(id);
  spin.SetValueType(ui::kSpinInteger);
  spin.SetRange(minimum, maximum);
}

ui::DialogTemplate MakeSheetTemplate(int id, const std::string& caption,
                                     const std::vector<const ui::DialogTemplate*>& pages) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  for (const ui::DialogTemplate* page : pages)
    t.controls.push_back(TemplateRow(ui::ControlKind::TabPage, kSheetTabControl, page->caption));
  t.controls.push_back(TemplateRow(ui::ControlKind::TabEnd, -1, ""));
  t.controls.push_back(TemplateRow(ui::ControlKind::Button, 1, "OK", ui::kControlDefault));
  t.controls.push_back(TemplateRow(ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"));
  return t;
}

// Stores bare, unowned pointers and must not use them yet: sheets such as CPreferences pass their
// own members, which are constructed after this base.
CPropertySheet::CPropertySheet(const ui::DialogTemplate& sheet_template,
                               std::vector<CPropertyPage*> pages)
    : ui::DialogModel(sheet_template), pages_(std::move(pages)) {}

CPropertyPage* CPropertySheet::page(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size())
             ? pages_[static_cast<std::size_t>(index)]
             : nullptr;
}

ui::DialogModel* CPropertySheet::TabPageModel(int tab_id, int index) {
  return tab_id == kSheetTabControl ? page(index) : nullptr;
}

// The index must be valid. OnSetActive comes after Open because a page may read its controls
// there, as CPreferencesPage2 does.
void CPropertySheet::Enter(int index) {
  active_ = index;
  CPropertyPage* shown = page(index);
  if (!shown->is_open()) shown->Open();
  shown->OnSetActive();
  SetSelection(kSheetTabControl, index);
}

void CPropertySheet::OnInitDialog() {
  active_ = -1;
  std::vector<std::string> captions;
  for (CPropertyPage* p : pages_) captions.push_back(p->dialog_template().caption);
  SetItems(kSheetTabControl, captions);
  Enter(page(start_page) ? start_page : 0);
}

bool CPropertySheet::SetActivePage(int index) {
  if (!page(index)) return false;
  if (index == active_) return true;
  // The tab has already moved when this runs from OnControlChanged, so a refusal has to set it
  // back.
  if (CPropertyPage* shown = page(active_); shown && !shown->OnKillActive()) {
    SetSelection(kSheetTabControl, active_);
    return false;
  }
  Enter(index);
  return true;
}

void CPropertySheet::OnControlChanged(int id) {
  if (id == kSheetTabControl) SetActivePage(Selection(kSheetTabControl));
}

void CPropertySheet::OnOK() {
  if (CPropertyPage* shown = page(active_); shown && !shown->OnKillActive()) return;
  // Unopened pages are skipped; their members still hold the values they were given. The first
  // page that refuses is shown and the sheet stays open, so no page closes before the others have
  // passed.
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->is_open() && static_cast<int>(i) != active_ && !pages_[i]->UpdateData(true)) {
      Enter(static_cast<int>(i));
      return;
    }
  for (CPropertyPage* p : pages_)
    if (p->is_open()) p->EndDialog(1);
  EndDialog(1);
}

void CPropertySheet::OnCancel() {
  for (CPropertyPage* p : pages_) {
    if (!p->is_open()) continue;
    // Comes before EndDialog, so the page is still open when it reacts to the cancel.
    p->OnSheetCancel();
    p->EndDialog(2);
  }
  EndDialog(2);
}

}  // namespace imageeditor
