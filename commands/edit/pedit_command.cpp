/*
 * Shows a chooser with eleven polyline operations and passes control to the command behind the
 * chosen button; no geometry is edited here. Start and Resume both read the last choice from the
 * settings and request the dialog, and OptionDialogClosed stores the new choice and calls its
 * command. Two numberings meet here: the settings and choice_ hold an index into kChoices, while
 * the dialog's choice holds a button's position in the template, so values crossing between them
 * go through ModeOfIndex or IndexOfMode.
 */
#include "commands/edit/pedit_command.h"

#include "command/command_app.h"
#include "commands/draw/option_dialog.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

constexpr char kSection[] = "PEdit";
constexpr char kKey[] = "Type";
constexpr int kCancel = 2;

// The position in this table is the number stored under "Type". Reordering entries would change
// what saved settings mean and would also break kRowOrder and the column split at index 6.
constexpr PEditChoice kChoices[kPEditChoices] = {
    {1610, "頂点移動(&M)", 32977, 0}, {1611, "頂点挿入(&I)", 32978, 0},
    {1612, "頂点追加(&A)", 32997, 1}, {124, "頂点削除(&D)", 32979, 2},
    {1613, "線分移動(&V)", 32981, 0}, {1013, "線分延長(&S)", 33002, 0},
    {1614, "頂点分割(&B)", 32999, 0}, {128, "線分分割(&L)", 32980, 1},
    {129, "連結(&J)", 32984, 0},      {1024, "閉じる(&C)", 32982, 1},
    {130, "開く(&O)", 32983, 0},
};

// Template order, row by row: the left column's operations 0-5 beside the
// right column's 6-10 (row 3 of the right column is empty).
constexpr int kRowOrder[kPEditChoices] = {0, 6, 1, 7, 2, 8, 3, 4, 9, 5, 10};

}  // namespace

// The caller keeps index within 0 to 10.
const PEditChoice& PEditChoiceAt(int index) { return kChoices[index]; }

const ui::DialogTemplate& CPEditDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ポリライン編集";
    for (int k = 0; k < kPEditChoices; ++k) {
      const int index = kRowOrder[k];
      // A right-column button joins the row of the button before it. Index 4 follows index 3
      // without the flag and so starts a new row, which leaves the place beside 3 empty.
      const bool right = index >= 6;
      unsigned flags = ui::kControlFocusNotify;
      if (right) flags |= ui::kControlSameRow;
      t.controls.push_back(
          {ui::ControlKind::Button, kChoices[index].button, kChoices[index].caption, "", flags});
    }
    t.controls.push_back({ui::ControlKind::Button, kCancel, "ｷｬﾝｾﾙ", "", ui::kControlFocusNotify});
    return t;
  }();
  return kTemplate;
}

CPEditDlg::CPEditDlg() : draw::CModeChooserDlg(Template()) {}

void CPEditDlg::OnInitDialog() {
  draw::CModeChooserDlg::OnInitDialog();
  if (choice == kPEditChoices) {  // a stored 11: Cancel has the focus
    focused_choice = -1;
    RequestFocus(kCancel);
  }
}

// Position 8 gives index 9, for example; position 11 has no operation and gives -1.
int CPEditDlg::IndexOfMode(int mode) {
  return mode >= 0 && mode < kPEditChoices ? kRowOrder[mode] : -1;
}

int CPEditDlg::ModeOfIndex(int index) {
  for (int k = 0; k < kPEditChoices; ++k)
    if (kRowOrder[k] == index) return k;
  // Index 11 focuses Cancel; any other value the first button.
  return index == kPEditChoices ? kPEditChoices : 0;
}

CPEdit::CPEdit() : dialog_(std::make_unique<CPEditDlg>()) {}
CPEdit::~CPEdit() = default;

void CPEdit::ReadChoice() {
  command::CommandApp* app = command::TheCommandApp();
  // The current choice is the default, so it survives a missing setting or application.
  choice_ = app ? app->CommandProfile().GetInt(kSection, kKey, choice_) : choice_;
}

int CPEdit::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  ReadChoice();
  RequestOptionDialog();
  return 0;
}

int CPEdit::Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Resume(view, document, mode);
  ReadChoice();
  RequestOptionDialog();
  return 0;
}

int CPEdit::ShowOptionDialog() {
  // Out of range focuses the first button; 11 focuses Cancel.
  dialog_->choice = CPEditDlg::ModeOfIndex(choice_);
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CPEdit::OptionDialogClosed(int result) {
  // Cancelling writes nothing, so the earlier stored choice remains.
  if (result != 1) {
    End();
    return 0;
  }
  const int index = CPEditDlg::IndexOfMode(dialog_->choice);
  choice_ = index < 0 ? 0 : index;
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt(kSection, kKey, choice_);
  // A stored value outside the table starts the first operation.
  const PEditChoice& c = kChoices[choice_ >= 0 && choice_ < kPEditChoices ? choice_ : 0];
  // The choice is stored before this call, so a later Resume reads it back. Index 3, for example,
  // calls 32979 with mode 2.
  CallCommand(c.command_id, 0, c.mode);
  return 1;
}

}  // namespace commands::edit
