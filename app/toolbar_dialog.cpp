#include "app/toolbar_dialog.h"

#include <algorithm>

#include "app/command_texts.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace tc = toolbar_control;

namespace {

constexpr int kMsgResetBar = 42040, kMsgResetAllBars = 42043;
constexpr int kTabCaptionDisplay = 42041, kTabCaptionCommands = 42042;
constexpr const char* kSection = "ToolBar";

// A control row with every field given, the unused ones empty.
ui::ControlDecl Decl(ui::ControlKind kind, int id = -1, std::string text = {}, std::string role = {},
                     unsigned flags = 0, int width = 0, int height = 0, int max_chars = 0) {
  return {kind, id, std::move(text), std::move(role), flags, width, height, max_chars};
}

std::string Message(int id) { return std::string(platform::MessageText(id)); }

bool ValidBar(int bar) { return bar >= 0 && bar < app::kToolBarCount; }

}  // namespace

// --- Templates.

const ui::DialogTemplate& ToolBarDisplayPageTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kToolBarDisplayPage,
      "設定",
      {
          Decl(ControlKind::Label, -1, "表示(&D)"),
          Decl(ControlKind::ListBox, tc::kBars, "", "チェックしたツールバーを表示", 0, 24, 8),
          Decl(ControlKind::Edit, tc::kName, "", "選んだツールバーの名前", 0, 24),
          Decl(ControlKind::Button, tc::kReset, "リセット(&R)", "選んだツールバーを初期値に戻す"),
          Decl(ControlKind::Button, tc::kResetAll, "すべてリセット(&A)", "すべてのツールバーを初期値に戻す",
           ui::kControlSameRow),
          Decl(ControlKind::CheckBox, tc::kCommandNames, "コマンド名を表示(&C)"),
          Decl(ControlKind::CheckBox, tc::kSameIcons, "VELMORαと同じアイコンを使う(&I)"),
          Decl(ControlKind::CheckBox, tc::kNoPopup, "ポップアップメニューを使わない(&P)"),
          Decl(ControlKind::GroupBegin, -1, "アイコンの大きさ"),
          Decl(ControlKind::Radio, tc::kSmall, "小(&S)"),
          Decl(ControlKind::Radio, tc::kMedium, "中(&M)", "", ui::kControlSameRow),
          Decl(ControlKind::Radio, tc::kLarge, "大(&L)", "", ui::kControlSameRow),
          Decl(ControlKind::GroupEnd),
          Decl(ControlKind::Label, -1, "拡張ポップ表示："),
          Decl(ControlKind::Edit, tc::kExtColumns, "", "ポップアップメニューの横に出す列の数 (0-4)",
           ui::kControlSameRow, 4),
          Decl(ControlKind::Label, -1, "列", "", ui::kControlSameRow),
          Decl(ControlKind::Edit, tc::kExtPage, "", "横に出すページ (1-64)", ui::kControlSameRow, 4),
          Decl(ControlKind::Label, -1, "ページ", "", ui::kControlSameRow),
      }};
  return t;
}

const ui::DialogTemplate& ToolBarCommandPageTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kToolBarCommandPage,
      "編集",
      {
          Decl(ControlKind::Label, -1, "種類(&T)"),
          Decl(ControlKind::ListBox, tc::kCategories, "", "コマンドの種類", 0, 16, 10),
          Decl(ControlKind::Label, -1, "コマンド(&M)", "", ui::kControlSameRow),
          Decl(ControlKind::ListBox, tc::kCommands, "", "ツールバーへドラッグするコマンド",
           ui::kControlSameRow | ui::kControlOwnerDrawn, 28, 10),
          Decl(ControlKind::GroupBegin, -1, "コマンドの説明"),
          Decl(ControlKind::Label, tc::kDescription, "", "", 0, 44, 2),
          Decl(ControlKind::GroupEnd),
      }};
  return t;
}

const ui::DialogTemplate& ToolBarDialogTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kToolBarDialog,
      "ツールバー",
      {
          Decl(ControlKind::TabPage, tc::kTabs, Message(kTabCaptionDisplay)),
          Decl(ControlKind::TabPage, tc::kTabs, Message(kTabCaptionCommands)),
          Decl(ControlKind::TabEnd),
          Decl(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
          Decl(ControlKind::Button, 2, "キャンセル"),
      }};
  return t;
}

// --- Display page.

CToolBarDisplayPage::CToolBarDisplayPage() : ui::DialogModel(ToolBarDisplayPageTemplate()) {}

void CToolBarDisplayPage::OnInitDialog() {
  checks_ = values.visible;
  SetItems(tc::kBars, std::vector<std::string>(values.names.begin(), values.names.end()));
  const int bar = ValidBar(values.selected_bar) ? values.selected_bar : -1;
  SetSelection(tc::kBars, bar);
  SetText(tc::kName, bar >= 0 ? values.names[bar] : std::string());
  SetEnabled(tc::kReset, bar >= 0);
  UpdateData(false);
}

bool CToolBarDisplayPage::ExchangeData(bool save) {
  ExchangeCheck(save, tc::kCommandNames, &values.command_names);
  ExchangeCheck(save, tc::kSameIcons, &values.same_icons);
  ExchangeCheck(save, tc::kNoPopup, &values.no_popup);
  const int radios[] = {tc::kSmall, tc::kMedium, tc::kLarge};
  if (save) {
    for (int i = 0; i < 3; ++i) {
      if (Checked(radios[i])) values.icon_size = i;
    }
  } else {
    for (int i = 0; i < 3; ++i) SetChecked(radios[i], values.icon_size == i);
  }
  // Out-of-range extension values are clamped when the frame applies them.
  if (!ExchangeInt(save, tc::kExtColumns, &values.extension_columns)) return false;
  if (!ExchangeInt(save, tc::kExtPage, &values.extension_page)) return false;
  return true;
}

bool CToolBarDisplayPage::StoreValues() {
  OnLeaveControl(tc::kName);
  if (!UpdateData(true)) return false;
  values.visible = checks_;
  values.selected_bar = Selection(tc::kBars);
  return true;
}

void CToolBarDisplayPage::UserCheckBar(int bar, bool checked) {
  if (!ValidBar(bar)) return;
  checks_[bar] = checked ? 1 : 0;
  if (Selection(tc::kBars) != bar) {
    UserSelect(tc::kBars, bar);
  } else {
    SelectBar(bar);
  }
}

void CToolBarDisplayPage::SelectBar(int bar) {
  if (!ValidBar(bar)) return;
  values.selected_bar = bar;
  SetText(tc::kName, values.names[bar]);
  SetEnabled(tc::kReset, true);
  values.visible[bar] = checks_[bar];
  if (host) host->ShowBar(bar, checks_[bar] != 0);
}

void CToolBarDisplayPage::OnControlChanged(int id) {
  // A radio chosen clears the others of its group.
  const int radios[] = {tc::kSmall, tc::kMedium, tc::kLarge};
  if (std::find(std::begin(radios), std::end(radios), id) != std::end(radios) && Checked(id)) {
    for (int other : radios) {
      if (other != id) SetChecked(other, false);
    }
  }
  if (id == tc::kBars) SelectBar(Selection(tc::kBars));
}

void CToolBarDisplayPage::OnLeaveControl(int id) {
  if (id != tc::kName) return;
  const int bar = Selection(tc::kBars);
  const std::string name = Text(tc::kName);
  if (!ValidBar(bar) || name.empty() || name == values.names[bar]) return;
  values.names[bar] = name;
  SetItems(tc::kBars, std::vector<std::string>(values.names.begin(), values.names.end()));
  SetSelection(tc::kBars, bar);
}

void CToolBarDisplayPage::OnCommand(int id) {
  if (!host) return;
  if (id == tc::kReset) {
    const int bar = Selection(tc::kBars);
    if (!ValidBar(bar)) return;
    if (platform::ShowMessage(kMsgResetBar, platform::kMbOkCancel | platform::kMbIconQuestion) !=
        platform::kIdOk)
      return;
    values.names[bar] = host->ResetBar(bar);
    SetItems(tc::kBars, std::vector<std::string>(values.names.begin(), values.names.end()));
    SetSelection(tc::kBars, bar);
    SetText(tc::kName, values.names[bar]);
  } else if (id == tc::kResetAll) {
    if (platform::ShowMessage(kMsgResetAllBars, platform::kMbOkCancel | platform::kMbIconQuestion) !=
        platform::kIdOk)
      return;
    for (int bar = 0; bar < app::kToolBarCount; ++bar) values.names[bar] = host->ResetBar(bar);
    const int bar = Selection(tc::kBars);
    SetItems(tc::kBars, std::vector<std::string>(values.names.begin(), values.names.end()));
    SetSelection(tc::kBars, bar);
    if (ValidBar(bar)) SetText(tc::kName, values.names[bar]);
  }
}

// --- Command page.

CToolBarCommandPage::CToolBarCommandPage() : ui::DialogModel(ToolBarCommandPageTemplate()) {}

void CToolBarCommandPage::OnInitDialog() {
  SetItems(tc::kCategories, CommandCategoryNames());
  const int category =
      values.category >= 0 && values.category < kCommandCategoryCount ? values.category : 0;
  SetSelection(tc::kCategories, category);
  FillCommands();
  if (values.command >= 0 && values.command < static_cast<int>(rows_.size()))
    SetSelection(tc::kCommands, values.command);
  ShowDescription();
}

void CToolBarCommandPage::FillCommands() {
  rows_ = CommandsOfCategory(std::max(0, Selection(tc::kCategories)), options, option_count);
  std::vector<std::string> texts;
  for (const CategoryCommand& row : rows_) texts.push_back(row.text);
  SetItems(tc::kCommands, std::move(texts));
  SetSelection(tc::kCommands, rows_.empty() ? -1 : 0);
}

int CToolBarCommandPage::CommandIdAt(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
  return rows_[row].id;
}

void CToolBarCommandPage::ShowDescription() {
  const int id = CommandIdAt(Selection(tc::kCommands));
  std::string text;
  if (IsOptionCommandId(id)) {
    const int slot = id - OptionCommandRecord::kFirstId;
    if (options && slot < option_count) text = options[slot].Caption;
  } else if (id != 0) {
    text = CommandDescription(id);
  }
  SetText(tc::kDescription, text);
}

void CToolBarCommandPage::OnControlChanged(int id) {
  if (id == tc::kCategories) {
    FillCommands();
    SetSelection(tc::kCommands, -1);
    SetText(tc::kDescription, "");
  } else if (id == tc::kCommands) {
    ShowDescription();
  }
}

void CToolBarCommandPage::PressCommand(int row) {
  const int id = CommandIdAt(row);
  if (id == 0) return;
  if (Selection(tc::kCommands) != row) UserSelect(tc::kCommands, row);
  if (host) host->BeginCommandDrag(id);
}

void CToolBarCommandPage::StoreValues() {
  values.category = Selection(tc::kCategories);
  values.command = Selection(tc::kCommands);
}

// --- The dialog.

CToolBarDlg::CToolBarDlg(const ToolBarDialogValues& values, ToolBarDialogHost* host)
    : ui::DialogModel(ToolBarDialogTemplate()),
      values_(values),
      host_(host),
      display_(std::make_unique<CToolBarDisplayPage>()),
      commands_(std::make_unique<CToolBarCommandPage>()) {
  display_->host = host;
  commands_->host = host;
  place_at_cursor = 0;
}

CToolBarDlg::~CToolBarDlg() = default;

void CToolBarDlg::set_options(const OptionCommandRecord* options, int count) {
  commands_->options = options;
  commands_->option_count = count;
}

ui::DialogModel* CToolBarDlg::TabPageModel(int tab_id, int index) {
  if (tab_id != tc::kTabs) return nullptr;
  if (index == 0) return display_.get();
  if (index == 1) return commands_.get();
  return nullptr;
}

void CToolBarDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  values_.tab = profile.GetInt(kSection, "ToolBarDialogPage", values_.tab);
  values_.selected_bar = profile.GetInt(kSection, "iCurSel", values_.selected_bar);
  values_.category = profile.GetInt(kSection, "nCategory", values_.category);
  values_.command = profile.GetInt(kSection, "nCommand", values_.command);
  if (values_.tab != 0 && values_.tab != 1) values_.tab = 0;
  if (!ValidBar(values_.selected_bar)) values_.selected_bar = -1;
  if (values_.category < -1 || values_.category >= kCommandCategoryCount) values_.category = -1;
  SetItems(tc::kTabs, {Message(kTabCaptionDisplay), Message(kTabCaptionCommands)});
  // Both pages start from the values; the one on show is kept from then on.
  for (int page : {0, 1}) EnterPage(page);
  shown_page_ = values_.tab;
  SetSelection(tc::kTabs, values_.tab);
}

void CToolBarDlg::EnterPage(int page) {
  if (page == 0) {
    display_->values = values_;
    display_->Open();
  } else if (page == 1) {
    commands_->values = values_;
    commands_->Open();
  }
}

bool CToolBarDlg::LeavePage(int page) {
  if (page == 0) {
    // A value that does not parse keeps the page (its message was shown).
    if (!display_->StoreValues()) return false;
    const ToolBarDialogValues& v = display_->values;
    values_.icon_size = v.icon_size;
    values_.command_names = v.command_names;
    values_.same_icons = v.same_icons;
    values_.no_popup = v.no_popup;
    values_.extension_columns = v.extension_columns;
    values_.extension_page = v.extension_page;
    values_.selected_bar = v.selected_bar;
    values_.names = v.names;
    values_.visible = v.visible;
  } else if (page == 1) {
    commands_->StoreValues();
    values_.category = commands_->values.category;
    values_.command = commands_->values.command;
  }
  return true;
}

void CToolBarDlg::OnControlChanged(int id) {
  if (id != tc::kTabs) return;
  const int page = Selection(tc::kTabs);
  if (page == shown_page_ || page < 0) return;
  if (!LeavePage(shown_page_)) {
    SetSelection(tc::kTabs, shown_page_);
    return;
  }
  EnterPage(page);
  shown_page_ = page;
  values_.tab = page;
}

void CToolBarDlg::SaveRemembered() const {
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(kSection, "ToolBarDialogPage", values_.tab);
  profile.WriteInt(kSection, "iCurSel", values_.selected_bar);
  profile.WriteInt(kSection, "nCategory", values_.category);
  profile.WriteInt(kSection, "nCommand", values_.command);
}

void CToolBarDlg::OnOK() {
  if (!LeavePage(shown_page_)) return;
  SaveRemembered();
  EndDialog(1);
  if (host_) host_->ToolBarDialogClosed(1);
}

void CToolBarDlg::OnCancel() {
  // Only the dialog's own memory of where it was follows the page on show.
  if (shown_page_ == 0) {
    values_.selected_bar = display_->Selection(tc::kBars);
  } else if (shown_page_ == 1) {
    values_.category = commands_->Selection(tc::kCategories);
    values_.command = commands_->Selection(tc::kCommands);
  }
  SaveRemembered();
  EndDialog(2);
  if (host_) host_->ToolBarDialogClosed(2);
}
