/*
 * Edits the user-defined properties of a drawing and imports more from another one. The page keeps
 * them as UTF-8 rows of name, value and kind text; SetPropertySet converts stored CP932 items into
 * rows and Items converts them back. selected_ holds row numbers and is dropped whenever the rows
 * are shown afresh. Import hands a copy of the items to PropertyImportDialog, which collects
 * choices in its right-hand list and appends them to that copy on OK, after which the page
 * rebuilds its rows from it.
 */
#include "document/dialogs/property_page.h"

#include <algorithm>
#include <filesystem>

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

using ui::ControlDecl;
using ui::ControlKind;

constexpr int kKindNamesMessage = 40327;
constexpr int kColumnsMessage = 40326;
constexpr int kDrawingFilterMessage = 40001;
constexpr int kReadFailedMessage = 47081;
// Kinds the kind box offers: string, number, date.
constexpr int kOfferedKinds = 3;

// Gives one part more than there are commas: "a,,b" gives three parts with an empty middle one,
// and an empty text gives one empty part.
std::vector<std::string> SplitAtComma(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The tabs separate the list's columns, so the order must be that of the column titles.
std::string RowText(const PropertyRow& row) { return row.name + "\t" + row.value + "\t" + row.kind; }

std::string KindName(int kind) {
  const std::vector<std::string> names = PropertyKindNames();
  // A number without a name gives an empty text, which KindOfName later reads as a string kind.
  return kind >= 0 && kind < static_cast<int>(names.size()) ? names[kind] : std::string();
}

// The kind a row's text stands for. Rows of the yes/no kind, which the kind
// box does not offer, keep that kind; a text no kind has is a string.
int KindOfName(const std::string& text) {
  const std::vector<std::string> names = PropertyKindNames();
  for (int kind = 0; kind < static_cast<int>(names.size()); ++kind)
    if (names[kind] == text) return kind;
  return kPropertyString;
}

// Rows and controls hold UTF-8 while property items hold CP932; these two do the conversion
// wherever text crosses over.
std::string Utf8(std::string_view cp932) { return platform::Cp932ToUtf8(cp932); }
std::string Cp932(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

}  // namespace

std::vector<std::string> PropertyKindNames() {
  // The position of a name in the message is the kind's number, so its order must follow the kind
  // constants.
  return SplitAtComma(platform::MessageText(kKindNamesMessage));
}

const ui::DialogTemplate& PropertyPageTemplate() {
  static const ui::DialogTemplate kTemplate{
      kPropertyPageDialog,
      "ﾕｰｻﾞｰ設定ﾌﾟﾛﾊﾟﾃｨ",
      {
          ControlDecl{ControlKind::Label, -1, "名前(&N)：", ""},
          ControlDecl{ControlKind::EditCombo, kPropName, "", "property name", 0, 24},
          ControlDecl{ControlKind::Label, -1, "種類(&K)：", ""},
          ControlDecl{ControlKind::ComboBox, kPropKind, "", "property kind", 0, 12},
          ControlDecl{ControlKind::Label, -1, "値(&V)：", ""},
          ControlDecl{ControlKind::Edit, kPropValue, "", "property value", 0, 30},
          ControlDecl{ControlKind::Button, kPropRegister, "登録(&R)", "add or replace the property",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::Label, -1, "一覧(&L)：", ""},
          ControlDecl{ControlKind::ListBox, kPropList, "", "name, value and kind of each property",
                      0, 60, 10},
          ControlDecl{ControlKind::Button, kPropDelete, "削除(&D)", "delete the selected rows"},
          ControlDecl{ControlKind::Button, kPropImport, "ｲﾝﾎﾟｰﾄ(&I)",
                      "copy properties of another drawing", ui::kControlSameRow},
      }};
  return kTemplate;
}

const ui::DialogTemplate& PropertyImportTemplate() {
  // kPropList is used in both templates; in this one it is the list of the other drawing's
  // properties.
  static const ui::DialogTemplate kTemplate{
      kPropertyImportDialog,
      "ユーザー設定プロパティのインポート",
      {
          ControlDecl{ControlKind::Button, kImportOpenFile, "ファイルを開く(&O)...",
                      "choose the drawing to copy from"},
          ControlDecl{ControlKind::Label, kImportFileName, "", "the drawing copied from",
                      ui::kControlSameRow, 40},
          ControlDecl{ControlKind::Label, -1, "コピー元(&S)：", ""},
          ControlDecl{ControlKind::ListBox, kPropList, "", "properties of that drawing", 0, 24, 10},
          ControlDecl{ControlKind::Button, kImportCopy, ">> コピー(&C) >>",
                      "copy the selected property", ui::kControlSameRow},
          ControlDecl{ControlKind::Label, -1, "現在(&D)：", "", ui::kControlSameRow},
          ControlDecl{ControlKind::ListBox, kImportCurrentList, "", "properties of this drawing",
                      ui::kControlSameRow, 24, 10},
          ControlDecl{ControlKind::Label, kImportValue, "", "value of the selected property", 0,
                      40},
          ControlDecl{ControlKind::Button, 1, "閉じる", "close and keep the copies"},
      }};
  return kTemplate;
}

// ----- The page

PropertyListPage::PropertyListPage() : ui::DialogModel(PropertyPageTemplate()) {}

void PropertyListPage::SetPropertySet(const PropertySetItemArray& items) {
  FillRows(items);
  // Before the page opens there are no controls to fill, so the rows are only kept and
  // OnInitDialog shows them.
  if (is_open()) ShowRows();
}

void PropertyListPage::SetOfferedNames(const std::vector<std::string>& cp932_names) {
  offered_.clear();
  for (const std::string& name : cp932_names) offered_.push_back(Utf8(name));
  // Names set before opening are put into the box by OnInitDialog.
  if (is_open()) SetItems(kPropName, offered_);
}

void PropertyListPage::FillRows(const PropertySetItemArray& items) {
  rows_.clear();
  // The old row numbers mean nothing for the new rows.
  selected_.clear();
  for (const PropertySetItem& item : items) {
    // Byte properties have no text to edit, so they get no row, and Items therefore does not
    // return them.
    if (item.kind == kPropertyBytes) continue;
    rows_.push_back({Utf8(item.name), Utf8(item.value), KindName(item.kind)});
  }
}

void PropertyListPage::ShowRows() {
  std::vector<std::string> texts;
  for (const PropertyRow& row : rows_) texts.push_back(RowText(row));
  SetItems(kPropList, std::move(texts));
  // Rows may have been added, removed or replaced, so the selection is dropped with each refill
  // instead of pointing at other rows.
  selected_.clear();
  SetSelection(kPropList, -1);
}

void PropertyListPage::OnInitDialog() {
  SetEnabled(kPropRegister, false);
  SetEnabled(kPropDelete, false);
  SetItems(kPropName, offered_);
  // The starting choice is remembered so that OnControlChanged can tell picking a name from typing
  // one, as both arrive with the same id.
  last_name_choice_ = Selection(kPropName);
  std::vector<std::string> kinds = PropertyKindNames();
  // Only the first three names are offered. PropertyKindNames still returns the full list, by
  // which rows of the other kinds keep their number.
  kinds.resize(kOfferedKinds);
  SetItems(kPropKind, kinds);
  SetSelection(kPropKind, 0);
  ShowRows();
}

void PropertyListPage::OnControlChanged(int id) {
  // Choosing an offered name puts it in the box; typing keeps what is typed.
  const int name_choice = Selection(kPropName);
  if (id == kPropName && name_choice != last_name_choice_) {
    // Remembered before the text is set, so that a change reported for that text is not taken for
    // another choice.
    last_name_choice_ = name_choice;
    if (name_choice >= 0 && name_choice < static_cast<int>(Control(kPropName).items.size()))
      SetText(kPropName, Control(kPropName).items[name_choice]);
  }
  if (id == kPropName || id == kPropValue)
    SetEnabled(kPropRegister, !Text(kPropName).empty() && !Text(kPropValue).empty());
  if (id == kPropList) {
    // A list that selects several rows reports them with UserSelectRows and
    // then its first one as the selection, which keeps the rows.
    const int row = Selection(kPropList);
    // The binary search relies on selected_ being sorted, which UserSelectRows sees to.
    if (row >= 0 && std::binary_search(selected_.begin(), selected_.end(), row)) return;
    UserSelectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{});
  }
}

void PropertyListPage::UserSelectRows(const std::vector<int>& rows) {
  selected_.clear();
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(rows_.size())) selected_.push_back(row);
  // Sorted without duplicates, {4, 1, 4} becomes {1, 4}. The search in OnControlChanged needs the
  // order, and DeleteSelected would erase a second row for a number listed twice.
  std::sort(selected_.begin(), selected_.end());
  selected_.erase(std::unique(selected_.begin(), selected_.end()), selected_.end());
  if (selected_.empty()) {
    SetEnabled(kPropDelete, false);
    return;
  }
  SetEnabled(kPropRegister, true);
  SetEnabled(kPropDelete, true);
  // With several rows selected, the topmost one fills the edits.
  const PropertyRow& row = rows_[selected_.front()];
  SetText(kPropName, row.name);
  SetText(kPropValue, row.value);
  const std::vector<std::string>& kinds = Control(kPropKind).items;
  const auto kind = std::find(kinds.begin(), kinds.end(), row.kind);
  // A kind that the box does not offer leaves it without a choice.
  SetSelection(kPropKind, kind == kinds.end() ? -1 : static_cast<int>(kind - kinds.begin()));
}

void PropertyListPage::OnCommand(int id) {
  if (id == kPropRegister) {
    Register();
  } else if (id == kPropDelete) {
    DeleteSelected();
  } else if (id == kPropImport) {
    Import();
  }
}

void PropertyListPage::Register() {
  const std::string name = Text(kPropName);
  const std::string value = Text(kPropValue);
  // Checked again because selecting a row enables the button whatever the row's value is, even an
  // empty one.
  if (name.empty() || value.empty()) return;
  const int kind_index = Selection(kPropKind);
  const std::vector<std::string>& kinds = Control(kPropKind).items;
  const std::string kind =
      kind_index >= 0 && kind_index < static_cast<int>(kinds.size()) ? kinds[kind_index] : std::string();
  // The name is looked up as the list finds its rows: whole text, case
  // ignored; a name already listed gets the new value and kind.
  const std::string name_cp932 = Cp932(name);
  auto same = std::find_if(rows_.begin(), rows_.end(), [&](const PropertyRow& row) {
    return platform::EqualsCp932NoCase(Cp932(row.name), name_cp932);
  });
  if (same != rows_.end()) {
    // The row keeps its place and the spelling of its name: registering "AUTHOR" over "Author"
    // changes only value and kind.
    same->value = value;
    same->kind = kind;
  } else {
    rows_.push_back({name, value, kind});
  }
  ShowRows();
  // The edits are emptied and both buttons disabled, so the next property starts from a blank
  // entry with no row selected.
  SetText(kPropName, "");
  SetText(kPropValue, "");
  SetEnabled(kPropRegister, false);
  SetEnabled(kPropDelete, false);
}

void PropertyListPage::DeleteSelected() {
  // Erasing from the back keeps the remaining numbers right: for {1, 4} row 4 goes first, then row
  // 1. From the front, row 4 would have moved to 3 by the time its turn came.
  for (auto row = selected_.rbegin(); row != selected_.rend(); ++row) rows_.erase(rows_.begin() + *row);
  ShowRows();
  SetEnabled(kPropDelete, false);
}

PropertySetItemArray PropertyListPage::Items() const {
  PropertySetItemArray items;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    PropertySetItem item;
    item.owner = std::string(kDrawingPropertyOwner);
    item.name = Cp932(rows_[i].name);
    item.value = Cp932(rows_[i].value);
    // Rows carry the kind as text, so it is looked up again here.
    item.kind = static_cast<std::uint8_t>(KindOfName(rows_[i].kind));
    // Counts the bytes of the CP932 value plus one for a closing null: "ABC" gives 4.
    item.data_length = static_cast<std::uint32_t>(item.value.size() + 1);
    // Numbered afresh from the row positions, whatever order the items had when they were read.
    item.order = static_cast<int>(i);
    items.push_back(std::move(item));
  }
  return items;
}

// The names alone, in CP932 and in row order, joined as "A,B" without a trailing comma; no rows
// give an empty text.
std::string PropertyListPage::ListText() const {
  std::string text;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i) text += ',';
    text += Cp932(rows_[i].name);
  }
  return text;
}

void PropertyListPage::Import() {
  // The dialog works on this copy, so leaving it without OK keeps the page's rows. The copy must
  // outlive the dialog, which holds a pointer to it.
  PropertySetItemArray current = Items();
  PropertyImportDialog dialog(&current, import_source_);
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (frame) frame->EnableFrame(false);
  const int result = dialog.DoModal();
  // Enabled again before the result is looked at, so the frame does not stay disabled after a
  // cancel.
  if (frame) frame->EnableFrame(true);
  if (result != 1) return;
  FillRows(current);
  ShowRows();
}

std::vector<int> PropertyListColumnWidths() {
  platform::Profile& profile = platform::AppProfile();
  // One width each for name, value and kind, in the order RowText writes them.
  return {profile.GetInt("General", "PropListColumn0", 150),
          profile.GetInt("General", "PropListColumn1", 150),
          profile.GetInt("General", "PropListColumn2", 50)};
}

std::vector<std::string> PropertyListColumns() {
  return SplitAtComma(platform::MessageText(kColumnsMessage));
}

// ----- The import dialog

PropertyImportDialog::PropertyImportDialog(PropertySetItemArray* current,
                                           PropertyImportSource* source)
    : ui::CCommandDialog(PropertyImportTemplate()), current_(current), source_(source) {
  place_at_cursor = 4;  // centred on the cursor
}

void PropertyImportDialog::OnInitDialog() {
  source_path_ = platform::AppProfile().GetString("General", "PsetImportPath", "");
  std::vector<std::string> names;
  // Runs parallel to the right-hand list: -1 marks a property the drawing already has, any other
  // number is an index into source_items_.
  current_data_.clear();
  for (const PropertySetItem& item : *current_) {
    names.push_back(Utf8(item.name));
    current_data_.push_back(-1);
  }
  SetItems(kImportCurrentList, std::move(names));
  SetItems(kPropList, {});
  SetText(kImportFileName, "");
  SetText(kImportValue, "");
}

void PropertyImportDialog::OnCommand(int id) {
  if (id == kImportOpenFile) {
    OpenFile();
  } else if (id == kImportCopy) {
    const int index = Selection(kPropList);
    if (index < 0 || index >= static_cast<int>(source_items_.size())) return;
    // The copy is only noted in the list and in current_data_; *current_ does not change until
    // OnOK. Both must grow together to stay parallel.
    AddItem(kImportCurrentList, Utf8(source_items_[index].name));
    current_data_.push_back(index);
  }
}

void PropertyImportDialog::OnControlChanged(int id) {
  if (id != kPropList) return;
  const int index = Selection(kPropList);
  // The label shows the value of the row selected in the source list, and is emptied when no row
  // is.
  SetText(kImportValue, index >= 0 && index < static_cast<int>(source_items_.size())
                            ? Utf8(source_items_[index].value)
                            : std::string());
}

void PropertyImportDialog::OpenFile() {
  if (!source_) return;
  std::string path;
  // Cancelling the file choice returns before anything is cleared, so the file opened earlier
  // stays listed.
  if (!source_->ChooseDrawingFile(std::string(platform::MessageText(kDrawingFilterMessage)),
                                  source_path_, &path))
    return;
  PropertySetItemArray all;
  source_items_.clear();
  SetItems(kPropList, {});
  SetText(kImportValue, "");
  if (!source_->ReadDrawingProperties(path, &all)) {
    platform::ShowMessage(kReadFailedMessage, platform::kMbOk);
    // An empty path blanks the file name and ends the method below, so a failed read leaves the
    // source list empty and the starting folder unchanged.
    path.clear();
  } else {
    // Takes over only what the page could show: properties under the drawing owner's name,
    // compared without case, and no byte values.
    for (PropertySetItem& item : all)
      if (item.kind != kPropertyBytes &&
          platform::EqualsCp932NoCase(item.owner, kDrawingPropertyOwner))
        source_items_.push_back(std::move(item));
  }
  SetText(kImportFileName, path);
  if (path.empty()) return;
  std::vector<std::string> names;
  for (const PropertySetItem& item : source_items_) names.push_back(Utf8(item.name));
  SetItems(kPropList, std::move(names));
  // The next file choice in this dialog starts in this drawing's folder.
  source_path_ = std::filesystem::path(path).parent_path().string();
}

void PropertyImportDialog::OnOK() {
  // Entries of -1 are in *current_ already and are passed over; the copies are appended behind
  // them in the order they were made.
  for (int data : current_data_)
    if (data >= 0 && data < static_cast<int>(source_items_.size())) current_->push_back(source_items_[data]);
  ui::CCommandDialog::OnOK();
}

}  // namespace document
