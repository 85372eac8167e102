/*
 * Keeps named sets of layer flags in a drawing's reserved entries and puts a chosen one back on
 * the layers. CLayerSave::Start reads the slots into a working vector, which the dialog changes
 * through its `owner` pointer. Closing with OK writes the vector back and applies one state; any
 * other result drops it, and End releases the drawing either way. List rows and vector positions
 * are the same numbers, so a change to the number of states or to a title must be followed by
 * ShowList, and stored indexes must follow a deletion.
 */
#include "commands/layer/layer_states.h"

#include <algorithm>
#include <cstring>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/settings_values.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

using document::COrvaneDoc;

// The slot layout of the reserved entries.
constexpr int kUsedMark = 0, kFlagsAt = 8, kTitleAt = 8 + kLayerStateFlagCount, kTitleBytes = 32;
// Slot 0 is neither read nor written here; the state at position i of the vector lives in slot i +
// 1.
constexpr int kFirstSlot = 1;

constexpr int kMsgUnderConstruction = 48020, kMsgNoMoreStates = 48026, kMsgDeleteHint = 48027,
              kMsgRenameHint = 48028, kMsgOverwrite = 48029;

std::size_t CharacterCount(const std::string& utf8) {
  // Counts the bytes that are not continuation bytes, so "aあ" is 4 bytes but 2 characters.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Titles are compared as the system compares multibyte text without regard
// to case: ASCII letters fold, other characters compare as they are.
bool SameTitle(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal takes the length from `a` alone. Folding keeps
  // lengths equal and cannot touch the bytes of a multibyte character, which all lie above the
  // ASCII range: "Plan A" equals "plan a".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return fold(x) == fold(y);
         });
}

}  // namespace

std::vector<LayerState> LayerStateSlots::Read() const {
  std::vector<LayerState> states;
  for (int slot = kFirstSlot; slot < kFirstSlot + kMaxLayerStates; ++slot) {
    const std::uint8_t* entry = doc_.reserved_entry(slot);
    // The first unused slot ends the list, even if later slots still carry the mark.
    if (!entry || geometry::le::Load<std::int32_t>(entry + kUsedMark) != 1) break;
    LayerState state;
    std::memcpy(state.flags.data(), entry + kFlagsAt, kLayerStateFlagCount);
    const char* title = reinterpret_cast<const char*>(entry + kTitleAt);
    // The last title byte is left out of the search, so a title without a terminator still ends
    // within its field.
    const std::string cp932(title, strnlen(title, kTitleBytes - 1));
    // A title that does not convert is emptied but its state is kept, so the flags survive and the
    // positions still match the slots.
    if (!platform::TryCp932ToUtf8(cp932, &state.title)) state.title.clear();
    states.push_back(std::move(state));
  }
  return states;
}

void LayerStateSlots::Write(const std::vector<LayerState>& states) {
  // States beyond the thirtieth are not written.
  const int count = std::min<int>(static_cast<int>(states.size()), kMaxLayerStates);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* entry = doc_.reserved_entry(kFirstSlot + i);
    geometry::le::Store<std::int32_t>(entry + kUsedMark, 1);
    std::memcpy(entry + kFlagsAt, states[i].flags.data(), kLayerStateFlagCount);
    const std::string title =
        platform::Utf8ToCp932(settings_values::CutCp932Field(states[i].title, kTitleBytes - 1));
    // Clearing the whole field first removes the tail of a longer former title and leaves the last
    // byte as terminator.
    std::memset(entry + kTitleAt, 0, kTitleBytes);
    std::memcpy(entry + kTitleAt, title.data(), std::min<std::size_t>(title.size(), kTitleBytes - 1));
  }
  // This mark is where Read stops: after 3 states slot 4 is marked unused, and whatever slots 5
  // and up still hold is no longer reached.
  if (std::uint8_t* after = doc_.reserved_entry(kFirstSlot + count))
    geometry::le::Store<std::int32_t>(after + kUsedMark, 0);
}

// Without a layer table all flags come back 0.
LayerFlags CurrentLayerFlags(const COrvaneDoc& doc) {
  LayerFlags flags{};
  if (const document::AttributeEntry* layers = doc.layer_table())
    for (int n = 0; n < document::kAttributeTableSize; ++n) flags[n] = layers[n].bytes[document::layer_entry::kFlags];
  return flags;
}

// The whole byte is replaced, so every bit kept in it goes back to its saved value, not just
// hidden and locked.
void ApplyLayerFlags(const LayerFlags& flags, COrvaneDoc* doc) {
  if (document::AttributeEntry* layers = doc->layer_table())
    for (int n = 0; n < document::kAttributeTableSize; ++n) layers[n].bytes[document::layer_entry::kFlags] = flags[n];
}

const ui::DialogTemplate& LayerStateTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  constexpr unsigned kSame = ui::kControlSameRow;
  static const ui::DialogTemplate t{
      kLayerStateTemplate,
      "レイヤ状態",
      {
          ControlDecl{ControlKind::ListBox, kStateList, "",
                      "the saved layer states; click the selected one again to rename it", 0, 24, 10},
          ControlDecl{ControlKind::Picture, kStatePreview, "", "the drawing as the state shows it", kSame, 24, 10},
          ControlDecl{ControlKind::Edit, kStateTitleEditor, "", "the new title of the state", 0, 24, 0,
                      kMaxLayerStateTitle},
          ControlDecl{ControlKind::Button, kStateSave, "保存(&A)", "save the current layers under the title"},
          ControlDecl{ControlKind::Edit, kStateTitle, "", "the title to save", kSame, 24, 0, kMaxLayerStateTitle},
          ControlDecl{ControlKind::Button, kStateDelete, "削除(&D)", "delete the selected state",
                      ui::kControlDisabled},
          ControlDecl{ControlKind::Label, kStateStatus, "", "", 0, 40},
          ControlDecl{ControlKind::Button, 1, "OK", "apply the selected state", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

// --- The dialog.

CLayerStateDlg::CLayerStateDlg() : ui::CCommandDialog(LayerStateTemplate()) {}

void CLayerStateDlg::ShowList() {
  std::vector<std::string> titles;
  if (owner)
    for (const LayerState& state : owner->states()) titles.push_back(state.title);
  // Rebuilding the list must not count as a click, or SelectionChanged would move the click
  // counter. The list is left without a selection; a caller that wants one sets it afterwards.
  filling_ = true;
  SetItems(kStateList, std::move(titles));
  SetSelection(kStateList, -1);
  filling_ = false;
}

void CLayerStateDlg::OnInitDialog() {
  SetText(kStateTitle, "");
  SetText(kStateStatus, "");
  SetText(kStateTitleEditor, "");
  SetVisible(kStateTitleEditor, false);
  SetEnabled(kStateTitleEditor, false);
  SetEnabled(kStateDelete, false);
  // The dialog object lives as long as its command and can be opened again, so the marks of an
  // earlier run are reset.
  renaming_ = false;
  last_clicked_ = -1;
  clicks_ = 0;
  ShowList();
  if (owner && owner->target()) preview_flags_ = CurrentLayerFlags(*owner->target());
  // Raising the position by one tells the picture that its flags have changed; the number itself
  // carries no other meaning here.
  SetPosition(kStatePreview, Control(kStatePreview).position + 1);
}

bool CLayerStateDlg::ExchangeData(bool save) {
  if (!save) return true;
  // Both edits are held to 30 characters. Write can still shorten a title that passes, since 30
  // two-byte characters need 60 bytes and a slot keeps 31.
  for (int id : {static_cast<int>(kStateTitle), static_cast<int>(kStateTitleEditor)}) {
    if (CharacterCount(Text(id)) > static_cast<std::size_t>(kMaxLayerStateTitle))
      return Refuse(id, ui::kMsgTextTooLong, std::to_string(kMaxLayerStateTitle));
  }
  return true;
}

void CLayerStateDlg::OnCommand(int id) {
  if (id == kStateSave) Save();
  if (id == kStateDelete) Delete();
}

void CLayerStateDlg::Save() {
  if (!owner || !owner->target() || !UpdateData(true)) return;
  std::vector<LayerState>& states = owner->states();
  const std::string title = Text(kStateTitle);
  if (title.empty()) {
    platform::ErrorBeep();
    SetText(kStateStatus, "");
    return;
  }
  // Looking for the title before testing the limit lets an existing state be overwritten even when
  // all 30 are taken.
  const auto same = std::find_if(states.begin(), states.end(),
                                 [&](const LayerState& state) { return SameTitle(state.title, title); });
  int index;
  if (same != states.end()) {
    if (platform::ShowMessage(kMsgOverwrite, platform::kMbYesNo) != platform::kIdYes) return;
    // The title is replaced as well, because a match may differ in letter case.
    same->title = title;
    same->flags = CurrentLayerFlags(*owner->target());
    index = static_cast<int>(same - states.begin());
    // Forgetting the last click keeps the SelectionChanged call below from taking this row as
    // clicked a second time and starting a rename.
    last_clicked_ = -1;
  } else if (static_cast<int>(states.size()) >= kMaxLayerStates) {
    platform::ErrorBeep();
    SetText(kStateStatus, std::string(platform::MessageText(kMsgNoMoreStates)));
    return;
  } else {
    states.push_back({title, CurrentLayerFlags(*owner->target())});
    index = static_cast<int>(states.size()) - 1;
  }
  SetText(kStateTitle, "");
  ShowList();
  // The row is selected under the guard and SelectionChanged is then called once by hand. Running
  // it twice would count as two clicks on the row and open the title editor.
  filling_ = true;
  SetSelection(kStateList, index);
  filling_ = false;
  SelectionChanged();
}

void CLayerStateDlg::Delete() {
  const int selected = Selection(kStateList);
  if (!owner || selected < 0 || selected >= static_cast<int>(owner->states().size())) return;
  owner->states().erase(owner->states().begin() + selected);
  // The retitled index follows its state: with 5 retitled, deleting 2 makes it 4, and deleting 5
  // itself makes it -1.
  if (owner->retitled() == selected) owner->set_retitled(-1);
  else if (owner->retitled() > selected) owner->set_retitled(owner->retitled() - 1);
  ShowList();
  SetEnabled(kStateDelete, false);
  // Another state now stands at that place: a click on it selects it.
  last_clicked_ = -1;
  clicks_ = 0;
}

void CLayerStateDlg::OnControlChanged(int id) {
  if (id == kStateList && !filling_) SelectionChanged();
}

void CLayerStateDlg::ListDoubleClick() {
  if (Selection(kStateList) < 0) return;
  // Sets the marks as if the row had been clicked once before, so SelectionChanged goes straight
  // to renaming whatever the earlier clicks were.
  last_clicked_ = Selection(kStateList);
  clicks_ = 1;
  SelectionChanged();
}

void CLayerStateDlg::SelectionChanged() {
  renaming_ = false;
  const int selected = Selection(kStateList);
  if (!owner || selected < 0 || selected >= static_cast<int>(owner->states().size())) return;
  const LayerState& state = owner->states()[selected];
  SetText(kStateTitle, state.title);
  preview_flags_ = state.flags;
  SetPosition(kStatePreview, Control(kStatePreview).position + 1);
  // A first click on row 4 sets clicks_ to 1 and last_clicked_ to 4; a second one there finds both
  // and starts renaming. With clicks_ back at 0, the click after that only selects again.
  if (selected == last_clicked_ && clicks_ > 0) {
    clicks_ = 0;
    StartRenaming();
  } else {
    SetEnabled(kStateDelete, true);
    SetText(kStateStatus, std::string(platform::MessageText(kMsgDeleteHint)));
    ++clicks_;
  }
  // Stored last, since the test above needs the row of the previous click.
  last_clicked_ = selected;
}

void CLayerStateDlg::StartRenaming() {
  // The row is remembered on its own, because the list may lose its selection before the new title
  // is accepted.
  worked_on_ = Selection(kStateList);
  if (!owner || worked_on_ < 0 || worked_on_ >= static_cast<int>(owner->states().size())) return;
  SetEnabled(kStateDelete, false);
  SetText(kStateStatus, std::string(platform::MessageText(kMsgRenameHint)));
  SetText(kStateTitleEditor, owner->states()[worked_on_].title);
  SetEnabled(kStateTitleEditor, true);
  SetVisible(kStateTitleEditor, true);
  renaming_ = true;
}

void CLayerStateDlg::FinishRenaming() {
  // Leaving the editor and pressing OK both lead here; whichever comes second finds nothing to do.
  if (!renaming_) return;
  if (owner && worked_on_ >= 0 && worked_on_ < static_cast<int>(owner->states().size())) {
    const std::string text = Text(kStateTitleEditor);
    if (CharacterCount(text) > static_cast<std::size_t>(kMaxLayerStateTitle)) {
      Refuse(kStateTitleEditor, ui::kMsgTextTooLong, std::to_string(kMaxLayerStateTitle));
      // The rename stays open with its text, so the user can shorten the title.
      return;
    }
    if (text != owner->states()[worked_on_].title) {
      owner->states()[worked_on_].title = text;
      ShowList();  // the item replaced; the list without a selection
      // ShowList has just cleared the selection, so this index is how ApplyStates still finds the
      // state if OK follows with nothing selected.
      owner->set_retitled(worked_on_);
    }
  }
  // Cleared before the editor is disabled and hidden, so a leave event raised by that returns at
  // once.
  renaming_ = false;
  SetEnabled(kStateTitleEditor, false);
  SetVisible(kStateTitleEditor, false);
}

void CLayerStateDlg::OnLeaveControl(int id) {
  if (id == kStateTitleEditor) FinishRenaming();
}

void CLayerStateDlg::OnOK() {
  // Enter in the title editor, or OK while renaming, finishes the renaming.
  if (renaming_) {
    FinishRenaming();
    // The dialog stays open, so applying the states takes another OK.
    return;
  }
  ui::CCommandDialog::OnOK();
}

void CLayerStateDlg::OnCancel() {
  // Dropped first, so that leaving the editor while the dialog closes does not store its text.
  renaming_ = false;
  ui::CCommandDialog::OnCancel();
}

// --- The command.

CLayerSave::CLayerSave() : dialog_(std::make_unique<CLayerStateDlg>()) {}
CLayerSave::~CLayerSave() = default;

int CLayerSave::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!view || !document) {
    platform::ErrorBeep();
    ShowDefaultPrompt();
    ShowPrompt(platform::MessageText(kMsgUnderConstruction));
    return 0;
  }
  view_ = view;
  target_ = document;
  states_ = LayerStateSlots(*document).Read();
  retitled_ = -1;
  // Requested last, because the dialog lists the states and takes its first preview from the
  // drawing set above.
  RequestOptionDialog();
  return 0;
}

int CLayerSave::ShowOptionDialog() {
  // Must be set before Create, since OnInitDialog reads the states and the drawing through it.
  dialog_->owner = this;
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CLayerSave::OptionDialogClosed(int result) {
  // The selection is read and applied before End, which clears both the states and the drawing
  // pointer.
  if (result == 1 && target_) ApplyStates(dialog_->Selection(kStateList));
  End();
  return 0;
}

void CLayerSave::ApplyStates(int chosen) {
  if (!target_) return;
  LayerStateSlots(*target_).Write(states_);
  const int count = static_cast<int>(states_.size());
  // A valid selection wins over the retitled state: chosen 3 with retitled 1 gives 3, chosen -1
  // gives 1, and with neither the layers keep their flags. The slots are written and the drawing
  // marked modified in all three cases.
  const int state = chosen >= 0 && chosen < count ? chosen : retitled_ >= 0 && retitled_ < count ? retitled_ : -1;
  if (state >= 0) ApplyLayerFlags(states_[state].flags, target_);
  target_->SetModifiedFlag();
}

int CLayerSave::End() {
  // The applied flags show in full.
  if (view_ && target_) target_->UpdateAllViewsForLayers();
  view_ = nullptr;
  target_ = nullptr;
  states_.clear();
  return CCommand::End();
}

}  // namespace commands::layer
