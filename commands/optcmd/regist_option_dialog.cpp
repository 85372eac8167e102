/*
 * Shows the plug-ins of a registry in a modal list, marks those that application records use, and
 * lets the user register or unregister them. Refresh is the centre: it takes a snapshot of the
 * registry, sorts it, works out the marks and rebuilds the lines, so that one index addresses the
 * line, its entry and its mark. It runs when the dialog opens, on the refresh button, after a
 * successful add and after each removal attempt. Selecting a line only copies details from that
 * snapshot into the edits.
 */
#include "commands/optcmd/regist_option_dialog.h"

#include <algorithm>

#include "platform/user_services.h"

namespace command::optcmd {

namespace {

using K = ui::ControlKind;
namespace c = regist_option_control;

// Built on the first call and shared by later dialogs. The labels carry -1 because no code here
// addresses them.
const ui::DialogTemplate& RegistTemplate() {
  static const ui::DialogTemplate kTemplate{
      kRegistOptionDialog,
      "オプションコマンドの登録",
      {
          {K::ListBox, c::kList, "", "登録されたオプションコマンド", 0, 40, 10},
          {K::Picture, c::kPicture, "", "", ui::kControlSameRow, 4, 2},
          {K::Label, -1, "場所：", "", 0, 0, 0},
          {K::Edit, c::kPath, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Label, -1, "製品名：", "", 0, 0, 0},
          {K::Edit, c::kProduct, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Label, -1, "説明：", "", 0, 0, 0},
          {K::Edit, c::kDescription, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Label, -1, "会社名：", "", 0, 0, 0},
          {K::Edit, c::kCompany, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Label, -1, "バージョン：", "", 0, 0, 0},
          {K::Edit, c::kVersion, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Label, -1, "ＩＤ：", "", 0, 0, 0},
          {K::Edit, c::kProgId, "", "", ui::kControlSameRow | ui::kControlReadOnly, 40, 0},
          {K::Button, c::kAdd, "追加(&A)", "", 0, 0, 0},
          {K::Button, c::kRemove, "解除(&R)", "", ui::kControlSameRow, 0, 0},
          {K::Button, c::kRefresh, "更新(&U)", "", ui::kControlSameRow, 0, 0},
          {K::Button, 1, "OK", "", ui::kControlDefault, 0, 0},
          {K::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
      }};
  return kTemplate;
}

// Cleared together by Refresh and ShowEntry; a new detail edit must be added here and filled in
// ShowEntry, or it keeps the text of the previous line.
constexpr int kDetailEdits[] = {c::kPath, c::kProduct, c::kDescription, c::kCompany, c::kVersion, c::kProgId};

std::string LineText(const RegisteredPlugin& plugin) {
  return plugin.info.name.empty() ? plugin.prog_id : plugin.info.name;
}

}  // namespace

// The registry and the records are held by reference and must outlive the dialog.
CRegistOptionDlg::CRegistOptionDlg(PluginRegistry& registry, const app::OptionCommandRecords& records,
                                   PluginFileChooser chooser)
    : ui::CCommandDialog(RegistTemplate()), registry_(registry), records_(records), chooser_(std::move(chooser)) {
  place_at_cursor = 0;  // its top-left corner at the mouse cursor
}

// An index outside the list, such as -1, counts as unchecked.
bool CRegistOptionDlg::LineChecked(int line) const {
  return line >= 0 && line < static_cast<int>(checked_.size()) && checked_[line];
}

void CRegistOptionDlg::OnInitDialog() {
  ui::CCommandDialog::OnInitDialog();
  Refresh();
}

void CRegistOptionDlg::Refresh() {
  entries_ = registry_.All();
  // The order is by byte, so "Zoom" comes before "apple". Equal texts fall back to the ProgID,
  // which keeps their order the same from one refresh to the next.
  std::sort(entries_.begin(), entries_.end(), [](const RegisteredPlugin& a, const RegisteredPlugin& b) {
    const std::string text_a = LineText(a), text_b = LineText(b);
    return text_a != text_b ? text_a < text_b : a.prog_id < b.prog_id;
  });
  // A plug-in is checked when any record uses it: records may be spread over
  // the 640 slots, so every slot is looked at, not only the first
  // `nOptionCommand`.
  checked_.assign(entries_.size(), false);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    for (const OptionCommandRecord& record : records_)
      if (!record.ProgID.empty() && record.ProgID == entries_[i].prog_id) checked_[i] = true;
    // The list has no check boxes of its own: the mark leads the line.
    lines.push_back((checked_[i] ? "☑ " : "☐ ") + LineText(entries_[i]));
  }
  SetItems(c::kList, std::move(lines));
  // The old details may belong to an entry that has moved or gone.
  for (const int id : kDetailEdits) SetText(id, "");
}

// Clears first, so an index without an entry leaves the edits empty.
void CRegistOptionDlg::ShowEntry(int line) {
  for (const int id : kDetailEdits) SetText(id, "");
  if (line < 0 || line >= static_cast<int>(entries_.size())) return;
  const RegisteredPlugin& plugin = entries_[line];
  SetText(c::kPath, plugin.info.canonical_path);
  SetText(c::kProduct, plugin.info.product);
  SetText(c::kDescription, plugin.info.caption);
  SetText(c::kCompany, plugin.info.company);
  SetText(c::kVersion, plugin.info.version);
  SetText(c::kProgId, plugin.prog_id);
}

void CRegistOptionDlg::OnControlChanged(int id) {
  if (id == c::kList) ShowEntry(Selection(c::kList));
}

void CRegistOptionDlg::OnCommand(int id) {
  switch (id) {
    case c::kAdd: Add(); break;
    case c::kRemove: Remove(); break;
    case c::kRefresh: Refresh(); break;
    default: break;
  }
}

void CRegistOptionDlg::Add() {
  // Calling an empty std::function would throw; without a chooser the button does nothing.
  if (!chooser_) return;
  const std::string file = chooser_(kPluginFileFilter, kPluginDefaultName);
  if (file.empty()) return;
  std::string why;
  if (!registry_.RegisterControlServer(file, 1, &why)) {
    // The first line is the dialog's own message; the file and the reason
    // follow so the user can mend it.
    platform::UserServices().MessageBox(std::string(kFailedToRegister) + "\n" + file + "\n" + why, "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    // The list and the shown details stay as they were after a failure.
    return;
  }
  Refresh();
}

// The second argument 0 unregisters, where Add passes 1. DeleteControlKeys runs only if that call
// returns false, and the message appears only if both do.
void CRegistOptionDlg::Remove() {
  const int line = Selection(c::kList);
  if (line < 0 || line >= static_cast<int>(entries_.size())) return;
  const RegisteredPlugin plugin = entries_[line];
  // Removing by the file fails when the file has gone or moved: the entry
  // of its ProgID is removed then.
  if (!registry_.RegisterControlServer(plugin.info.canonical_path, 0) && !registry_.DeleteControlKeys(plugin.prog_id))
    platform::UserServices().MessageBox(kFailedToUnregister, "", platform::kMbOk | platform::kMbIconExclamation);
  // Read again even after a failure, so the lines follow what the registry now holds.
  Refresh();
}

// Blocks until the dialog closes and returns the result of DoModal.
int RunRegistOptionDialog(PluginRegistry& registry, const app::OptionCommandRecords& records,
                          PluginFileChooser chooser) {
  CRegistOptionDlg dialog(registry, records, std::move(chooser));
  return dialog.DoModal();
}

}  // namespace command::optcmd
