/*
 * Copies text styles from another drawing into the application's style table. OpenFile() reads a
 * drawing into source_ and lists its named styles; CopySelected() adds the chosen one through the
 * host, overwriting or renaming on a name clash. Both lists are sorted for display, so each has a
 * parallel vector that leads from a row back to its slot or table index. Whenever a list is
 * filled, its vector must be filled with it.
 */
#include "text/dialogs/style_import_dialog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/style_register_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_style_lists.h"
#include "text/style_description.h"

namespace text {
namespace {

constexpr int kReadFailedMessage = 47081;
constexpr int kNameExistsMessage = 44245;
constexpr int kRenameCaption = 44244;
constexpr std::string_view kOverwriteOrRenameQuestion =
    "同名のスタイルがあります。\n上書きするなら[はい]を、名前を変更するなら［いいえ］を押してください。";

}  // namespace

CStyleImportDlg::CStyleImportDlg(StyleDialogHost& host)
    : ui::CCommandDialog(TextDialogTemplate(kStyleImportDialog)), host_(host) {
  place_at_cursor = 4;
}

void CStyleImportDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  // The general file folder is the default as long as no import folder has been stored.
  folder_ = profile.GetString("Text", "StyleImportPath", profile.GetString("General", "FilePath"));
  file_name_.clear();
  source_ = DrawingStyles{};
  source_slots_.clear();
  SetItems(kSiSource, {});
  SetText(kSiFileName, "");
  SetText(kSiDescription, "");
  FillRegistered(nullptr);
}

// Lists the host's styles sorted by name and selects `select`, if given. Sorting goes through a
// permutation so that table indices and selection move along: names B, A with indices 4, 7 and B
// selected become A, B with 7, 4 and selection 1.
void CStyleImportDlg::FillRegistered(const std::string* select) {
  ui::ControlState list;
  const std::string_view name = select ? std::string_view(*select) : std::string_view();
  std::vector<int> indices;
  document::FillTextStyleList(&list, &indices, select ? &name : nullptr, host_, host_.TextStyleCount());
  // The list keeps its names sorted, as the source list does: a copied
  // style takes its place among them instead of coming last.
  std::vector<std::size_t> order(list.items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&list](std::size_t a, std::size_t b) { return list.items[a] < list.items[b]; });
  std::vector<std::string> items;
  registered_indices_.clear();
  int selection = -1;
  for (std::size_t i : order) {
    if (static_cast<int>(i) == list.selection) selection = static_cast<int>(items.size());
    items.push_back(list.items[i]);
    // An item without a table index gets -1, which keeps the vector as long as the list.
    registered_indices_.push_back(i < indices.size() ? indices[i] : -1);
  }
  SetItems(kSiRegistered, std::move(items));
  SetSelection(kSiRegistered, selection);
}

void CStyleImportDlg::OpenFile(const std::string& path) {
  // Read into a local first, so that a failure cannot leave source_ half changed under the list
  // still shown.
  DrawingStyles read{};
  if (!host_.ReadDrawingStyles(path, &read)) {
    // The source list keeps what it showed; only the name is gone.
    platform::ShowMessage(kReadFailedMessage);
    file_name_.clear();
    folder_.clear();
    SetText(kSiFileName, "");
    return;
  }
  source_ = read;
  file_name_ = path;
  SetText(kSiFileName, file_name_);
  std::vector<std::pair<std::string, int>> rows;
  // Slot 0 is the drawing's current style, not a table entry, so the list starts at 1. With "B" in
  // slot 1, nothing in 2 and "A" in 3, the rows are A, B and source_slots_ is 3, 1.
  for (int slot = 1; slot < static_cast<int>(source_.size()); ++slot) {
    const std::string name = source_[slot].name();
    if (!name.empty()) rows.emplace_back(platform::Cp932ToUtf8(name), slot);
  }
  std::stable_sort(rows.begin(), rows.end());
  std::vector<std::string> items;
  source_slots_.clear();
  for (auto& [name, slot] : rows) {
    items.push_back(std::move(name));
    source_slots_.push_back(slot);
  }
  SetItems(kSiSource, std::move(items));
  folder_ = std::filesystem::path(path).parent_path().string();
}

void CStyleImportDlg::ShowDescription(int label, const TextStyle* style) {
  if (!style) {
    SetText(kSiDescription, DescribeTextStyle(nullptr, false));
    return;
  }
  SetText(kSiDescription, Text(label) + "\r\n" + DescribeTextStyle(style, false));
}

// Maps the selected row back to its style. A row of -1 is tested before the vectors are indexed
// and shows the description for no style.
void CStyleImportDlg::OnControlChanged(int id) {
  if (id == kSiSource) {
    const int row = Selection(id);
    ShowDescription(kSiSourceLabel, row >= 0 ? &source_[source_slots_[row]] : nullptr);
  } else if (id == kSiRegistered) {
    const int row = Selection(id);
    TextStyle style;
    const bool found = row >= 0 && host_.GetTextStyle(registered_indices_[row], &style) >= 0;
    ShowDescription(kSiRegisteredLabel, found ? &style : nullptr);
  }
}

void CStyleImportDlg::OnCommand(int id) {
  if (id == kSiCopy) return CopySelected();
  if (id != kSiOpen) return;
  std::string path;
  // A cancelled file dialog leaves list, file name and folder as they are.
  if (host_.ChooseDrawingFile(folder_, &path)) OpenFile(path);
}

void CStyleImportDlg::CopySelected() {
  const int row = Selection(kSiSource);
  if (row < 0 || row >= static_cast<int>(source_slots_.size())) return;
  // A copy, so that a rename below leaves the source list's style unchanged.
  TextStyle style = source_[source_slots_[row]];
  const std::string name = style.name();
  if (host_.FindTextStyle(name) < 0) {
    // The list is filled again only when the host reports success; the copied style is then
    // selected.
    if (host_.AddTextStyle(style) >= 0) FillRegistered(&name);
    return;
  }
  // Yes overwrites the registered style, No asks for another name, and cancel copies nothing.
  const int answer = platform::UserServices().MessageBox(
      kOverwriteOrRenameQuestion, {}, platform::kMbYesNoCancel | platform::kMbIconQuestion);
  if (answer == platform::kIdYes) {
    if (host_.UpdateTextStyle(style) >= 0) FillRegistered(&name);
  } else if (answer == platform::kIdNo) {
    const std::string renamed =
        AskStyleName(platform::MessageText(kRenameCaption), name);
    if (renamed.empty()) return;
    // A new name that is taken too ends the copy with a message; the user starts again with the
    // copy button.
    if (host_.FindTextStyle(renamed) >= 0) {
      platform::ShowMessage(kNameExistsMessage);
      return;
    }
    style.set_name(renamed);
    if (host_.AddTextStyle(style) >= 0) FillRegistered(&renamed);
  }
}

void CStyleImportDlg::OnOK() {
  // The folder is remembered only on OK; after cancel the next opening starts from the stored one.
  platform::AppProfile().WriteString("Text", "StyleImportPath", folder_);
  ui::CCommandDialog::OnOK();
}

}  // namespace text
