/*
 * Runs the dialog that edits the overlaid drawings as a working list. MakeOverlayItem turns a
 * reference's records into an item, the controls change items in that list, and
 * StoreOverlayLayerSet is the one function here that writes into a reference record. After most
 * edits RefreshList and RefreshControls rebuild what is shown from the items and the selection,
 * with filling_ set so that their own changes are not taken for the user's. While no row is
 * selected, the switches and the layer box edit the defaults for new items instead. A pick in the
 * drawing ends the dialog through OnOK and leaves its request in pick_kind and pick_item.
 */
#include "document/dialogs/overlay_manage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "document/doc_services.h"
#include "document/linked_files.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "document/view_redraw.h"
#include "geometry/format_double.h"
#include "geometry/linked_file_paths.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

// Both copies of a layer set are plain memcpy calls of this length, so it must stay equal to the
// size of OverlayItem::layer_set.
constexpr int kLayerSetBytes = 48;

const char* const kDefaultsSection = "OverlayManage";
const char* const kDialogSection = "OverlayDialog";

// Stands in while no host is set. Its file chooser and layer picker return false, so Add and
// ChooseLayers then change nothing.
OverlayManageHost g_default_host;
// Not owned here: a host must outlive its use or be replaced with null first.
OverlayManageHost* g_host = nullptr;

const ui::DialogTemplate& OverlayTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  // Built on the first call and shared by every dialog made afterwards, so the returned reference
  // stays valid.
  static const ui::DialogTemplate kTemplate{
      COverlayDlg::kDialogId,
      "オーバーレイ",
      {
          ControlDecl{ControlKind::Picture, COverlayDlg::kList, "",
                      "ファイル, パス, 表示, 印刷, スナップ, 表示色, レイヤ", 0, 70, 10},
          ControlDecl{ControlKind::ComboBox, COverlayDlg::kCellCombo, "", "the cell's choices",
                      ui::kControlDisabled},
          ControlDecl{ControlKind::CheckBox, COverlayDlg::kDisplay, "表示(&V)", ""},
          ControlDecl{ControlKind::CheckBox, COverlayDlg::kPrint, "印刷(&P)", "",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::CheckBox, COverlayDlg::kSnap, "スナップ(&S)", "",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::CheckBox, COverlayDlg::kGray, "グレー表示(&G)", "",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::Label, COverlayDlg::kLayerLabel, "レイヤ(&L)：", ""},
          ControlDecl{ControlKind::ComboBox, COverlayDlg::kLayerCombo, "", "", ui::kControlSameRow},
          ControlDecl{ControlKind::Button, COverlayDlg::kLayersOneByOne, "個別設定...(&C)", "",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::Label, COverlayDlg::kBaseLabel, "基点(&B)：", ""},
          ControlDecl{ControlKind::Edit, COverlayDlg::kBaseX, "", "x", ui::kControlSameRow, 10},
          ControlDecl{ControlKind::Edit, COverlayDlg::kBaseY, "", "y", ui::kControlSameRow, 10},
          ControlDecl{ControlKind::Edit, COverlayDlg::kBaseZ, "", "z", ui::kControlSameRow, 10},
          ControlDecl{ControlKind::Button, COverlayDlg::kPickBase, "図面",
                      "pick the base point in the drawing", ui::kControlSameRow},
          ControlDecl{ControlKind::Label, COverlayDlg::kRotationLabel, "回転(&R)：", ""},
          ControlDecl{ControlKind::Edit, COverlayDlg::kRotation, "", "rotation about z",
                      ui::kControlSameRow, 10},
          ControlDecl{ControlKind::Button, COverlayDlg::kPickRotation, "図面",
                      "pick the rotation in the drawing", ui::kControlSameRow},
          ControlDecl{ControlKind::Button, COverlayDlg::kAdd, "追加(&A)", ""},
          ControlDecl{ControlKind::Button, COverlayDlg::kDelete, "削除(&D)", "",
                      ui::kControlSameRow},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

// The place of a base point or rotation edit in the dialog's order.
int EditIndex(int id) {
  // The order is that of typed_ and of the edits array in OnOK. Any id that is not a base edit
  // gives 3, so callers check the id first.
  return id == COverlayDlg::kBaseX ? 0 : id == COverlayDlg::kBaseY ? 1 : id == COverlayDlg::kBaseZ ? 2 : 3;
}

std::string Number(double value) {
  return geometry::FormatDoubleString(value, geometry::kDecimalsTrim);
}

// The first layer-set record of a primitive, or null.
template <typename Record>
Record* LayerSetRecord(Record* head, int count) {
  // Record 0 is the head itself, so the search starts at 1 and a count of 1 finds nothing. Being a
  // template, it serves both the const reader and the writer.
  for (int k = 1; k < count; ++k)
    if (head[k].type() == geometry::OBJ2_EXTLAYER) return &head[k];
  return nullptr;
}

// Flag bits the four check boxes stand for, and whether checked clears it.
struct SwitchBit {
  int id;
  int bit;
  bool checked_sets;
};
// Three of the bits say what is not done, so a checked box clears them; grey is the one a checked
// box sets. check_states_ is indexed in parallel with this table, so the two must keep the same
// order and length.
constexpr SwitchBit kSwitches[4] = {
    {COverlayDlg::kDisplay, kOverlayHidden, false},
    {COverlayDlg::kPrint, kOverlayNoPrint, false},
    {COverlayDlg::kSnap, kOverlayNoSnap, false},
    {COverlayDlg::kGray, kOverlayGrey, true},
};

bool SwitchOn(const OverlayItem& item, const SwitchBit& s) {
  // With flag 5, hidden (1) plus grey (4), the display switch is off while print, snap and grey
  // are on.
  const bool bit = (item.overlayflag & s.bit) != 0;
  return s.checked_sets ? bit : !bit;
}

// Returns a reference so that ApplySwitch can write through it. Every id other than the first
// three lands on gray, so only switch ids may be passed.
int& DefaultFor(OverlayDefaults& d, int id) {
  switch (id) {
    case COverlayDlg::kDisplay: return d.display;
    case COverlayDlg::kPrint: return d.print;
    case COverlayDlg::kSnap: return d.snap;
    default: return d.gray;
  }
}

std::string UpperExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b\plan" has no extension, while
  // "a.b\plan.mpz" gives "MPZ".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 0x7F become where char is signed.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// ----- Items

OverlayDefaults LoadOverlayDefaults(platform::Profile& profile) {
  // The fallbacks repeat the initial values of OverlayDefaults, so a profile without these keys
  // gives the same switches as a fresh struct.
  OverlayDefaults d;
  d.display = profile.GetInt(kDefaultsSection, "bDisplay", 1);
  d.print = profile.GetInt(kDefaultsSection, "bPrint", 1);
  d.snap = profile.GetInt(kDefaultsSection, "bSnap", 1);
  d.gray = profile.GetInt(kDefaultsSection, "bGray", 1);
  d.layer = profile.GetInt(kDefaultsSection, "nLayer", 0);
  return d;
}

// The key names must match those LoadOverlayDefaults reads, or a saved switch falls back to its
// default next time.
void SaveOverlayDefaults(platform::Profile& profile, const OverlayDefaults& d) {
  profile.WriteInt(kDefaultsSection, "bDisplay", d.display);
  profile.WriteInt(kDefaultsSection, "bPrint", d.print);
  profile.WriteInt(kDefaultsSection, "bSnap", d.snap);
  profile.WriteInt(kDefaultsSection, "bGray", d.gray);
  profile.WriteInt(kDefaultsSection, "nLayer", d.layer);
}

int OverlayFlagFromDefaults(const OverlayDefaults& d) {
  // The defaults are positive and three of the bits negative. All switches on gives 4, grey alone;
  // all switches off gives 1 + 2 + 8 = 11.
  int flag = 0;
  if (!d.display) flag |= kOverlayHidden;
  if (!d.print) flag |= kOverlayNoPrint;
  if (!d.snap) flag |= kOverlayNoSnap;
  if (d.gray) flag |= kOverlayGrey;
  return flag;
}

OverlayItem MakeOverlayItem(const PrimitiveRecord* reference, int count) {
  OverlayItem item;
  // Keeps the reading inside this primitive: with nrec 3 and 100 readable records, 3 are used.
  // Without the limit the layer-set search could find the record of a later primitive. An nrec
  // below 1 counts as 1, for the head.
  count = std::min<int>(count, std::max<int>(reference->nrec(), 1));
  geometry::ReadLinkedFileStrings(reference, count, &item.file_name, &item.absolute_folder,
                                  &item.relative_folder);
  const SymbolPlacement p = ReadSymbolPlacement(reference);
  item.overlayid = p.id;
  item.overlayflag = p.flag;
  item.overlaylayer = p.layer_mode;
  item.x = p.x, item.y = p.y, item.z = p.z;
  item.xscale = p.xscale, item.yscale = p.yscale, item.zscale = p.zscale;
  item.xrotate = p.xrotate, item.yrotate = p.yrotate, item.zrotate = p.zrotate;
  // A reference without a layer-set record leaves the item's set all zero. working_index is not
  // filled in here either and stays -1 until the caller sets it.
  if (const PrimitiveRecord* set = LayerSetRecord(reference, count))
    std::memcpy(item.layer_set.data(), set->bytes + 16, kLayerSetBytes);
  return item;
}

void StoreOverlayLayerSet(const OverlayItem& item, PrimitiveRecord* reference, int count) {
  // The first 16 bytes of the record are left alone; the set starts behind them, at the offset
  // MakeOverlayItem copies from.
  if (PrimitiveRecord* set = LayerSetRecord(reference, count))
    std::memcpy(set->bytes + 16, item.layer_set.data(), kLayerSetBytes);
}

std::string OverlayCellText(const OverlayItem& item, int column) {
  switch (column) {
    case 0: return item.file_name;
    case 1: return item.absolute_folder;
    case 2: return item.overlayflag & kOverlayHidden ? "しない" : "する";
    case 3: return item.overlayflag & kOverlayNoPrint ? "しない" : "する";
    case 4: return item.overlayflag & kOverlayNoSnap ? "しない" : "する";
    case 5: return item.overlayflag & kOverlayGrey ? "グレー" : "そのまま";
    case 6:
      // Any mode other than all or chosen reads as the saved state, so an unknown number in a
      // reference still gets a text.
      return item.overlaylayer == kOverlayLayersAll      ? "全て"
             : item.overlaylayer == kOverlayLayersChosen ? "個別"
                                                         : "保存時";
    default: return {};
  }
}

std::vector<std::string> OverlayCellChoices(int column) {
  // The position in these lists is what SetOverlayCellChoice receives, so reordering one changes
  // its meaning. In column 5 grey comes first, at 0; in column 6 the position is the layer mode
  // itself, 0 to 2.
  if (column >= 2 && column <= 4) return {"する", "しない"};
  if (column == 5) return {"グレー", "そのまま"};
  if (column == 6) return {"保存時", "全て", "個別"};
  return {};
}

int OverlayCellChoice(const OverlayItem& item, int column) {
  // The choice is found by comparing texts, so OverlayCellText and OverlayCellChoices must spell
  // them identically; a text not in the list gives -1, as do columns 0 and 1.
  const std::vector<std::string> choices = OverlayCellChoices(column);
  const std::string text = OverlayCellText(item, column);
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == text) return static_cast<int>(i);
  return -1;
}

bool SetOverlayCellChoice(OverlayItem* item, int column, int choice) {
  auto set_bit = [&](int bit, bool on) {
    // Only the one bit changes: with flag 5, choosing the first entry of column 2 clears bit 1 and
    // leaves 4, so grey survives.
    item->overlayflag = on ? item->overlayflag | bit : item->overlayflag & ~bit;
  };
  switch (column) {
    case 2: set_bit(kOverlayHidden, choice == 1); return true;
    case 3: set_bit(kOverlayNoPrint, choice == 1); return true;
    case 4: set_bit(kOverlayNoSnap, choice == 1); return true;
    case 5: set_bit(kOverlayGrey, choice == 0); return true;
    case 6:
      // The choice is stored unchanged as the layer mode, so a number outside 0 to 2 is refused
      // and the item keeps its mode.
      if (choice < 0 || choice > 2) return false;
      item->overlaylayer = choice;
      return true;
    default: return false;
  }
}

const ui::DialogTemplate& OverlayDialogTemplate() { return OverlayTemplate(); }

// The views keep pictures of what they drew: the overlaid drawings show
// only once each view of the drawing draws again.
void OverlayManageHost::UpdateAllViews(COrvaneDoc& doc) {
  RedrawViewsOf(doc);
  DocumentApplication().RepaintMainFrame();
}

// Passing null brings the default host back.
void SetOverlayManageHost(OverlayManageHost* host) { g_host = host; }
OverlayManageHost& GetOverlayManageHost() { return g_host ? *g_host : g_default_host; }

// ----- Dialog 310

COverlayDlg::COverlayDlg() : ui::CCommandDialog(OverlayTemplate()) {}
COverlayDlg::~COverlayDlg() = default;

std::string COverlayDlg::CellText(int row, int column) const {
  // A row outside the list gives an empty text, so a window still asking for a row that has just
  // been deleted reads nothing out of range.
  if (row < 0 || row >= static_cast<int>(items.size())) return {};
  return OverlayCellText(items[static_cast<std::size_t>(row)], column);
}

int COverlayDlg::selected_count() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

int COverlayDlg::CheckState(int id) const {
  // The four switches answer from check_states_ because the control itself holds only on or off:
  // RefreshControls shows an indeterminate switch as unchecked. Other ids report the control's own
  // state.
  for (int k = 0; k < 4; ++k)
    if (kSwitches[k].id == id) return check_states_[static_cast<std::size_t>(k)];
  return Checked(id) ? 1 : 0;
}

// The owner fills items and defaults before the dialog opens, since the rows, the selection and
// the switches are built from them here.
void COverlayDlg::OnInitDialog() {
  platform::Profile& profile = platform::AppProfile();
  placement.left = profile.GetInt(kDialogSection, "DialogLeft", -1);
  placement.top = profile.GetInt(kDialogSection, "DialogTop", -1);
  placement.width = profile.GetInt(kDialogSection, "DialogWidth", 0);
  placement.height = profile.GetInt(kDialogSection, "DialogHeight", 0);
  for (int c = 0; c < kOverlayColumns; ++c)
    placement.columns[static_cast<std::size_t>(c)] =
        profile.GetInt(kDialogSection, "ListWidth" + std::to_string(c), 0);
  // Clears the request of an earlier run, so that a pick already handled is not taken for a new
  // one when this run ends.
  pick_kind = kPickNone;
  pick_item = -1;
  SetItems(kLayerCombo, {"保存時の状態", "全て表示", "個別指定"});
  SetVisible(kCellCombo, false);
  // selected_ must have one entry per item before RefreshControls, which indexes it by row.
  selected_.assign(items.size(), false);
  RefreshList();
  RefreshControls();
}

void COverlayDlg::StorePlacement() {
  // The window is asked first; with no read_placement set, the values loaded in OnInitDialog are
  // written back.
  if (read_placement) read_placement(&placement);
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(kDialogSection, "DialogLeft", placement.left);
  profile.WriteInt(kDialogSection, "DialogTop", placement.top);
  profile.WriteInt(kDialogSection, "DialogWidth", placement.width);
  profile.WriteInt(kDialogSection, "DialogHeight", placement.height);
  for (int c = 0; c < kOverlayColumns; ++c)
    profile.WriteInt(kDialogSection, "ListWidth" + std::to_string(c),
                     placement.columns[static_cast<std::size_t>(c)]);
}

void COverlayDlg::OnOK() {
  // OK takes the focus off an edit of the base point or the rotation: what
  // was typed there goes to the selected items before the list is taken.
  // Only an edit typed into: one merely showing an item's value to 14
  // digits would give the item that rounded value.
  const int edits[4] = {kBaseX, kBaseY, kBaseZ, kRotation};
  for (int k = 0; k < 4; ++k)
    if (typed_[static_cast<std::size_t>(k)]) OnLeaveControl(edits[k]);
  // The placement and the typed values are collected before the base class ends the dialog.
  StorePlacement();
  ui::CCommandDialog::OnOK();
}

// Cancelling still keeps the window placement. Changes already made to items are not undone here,
// so the owner has to disregard the list after a cancel.
void COverlayDlg::OnCancel() {
  StorePlacement();
  ui::CCommandDialog::OnCancel();
}

void COverlayDlg::RefreshList() {
  // The list's rows as text for a plain list window; the report view reads
  // the cells.
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < items.size(); ++r) {
    std::string row;
    for (int c = 0; c < kOverlayColumns; ++c) {
      if (c) row += '\t';
      row += OverlayCellText(items[r], c);
    }
    rows.push_back(std::move(row));
  }
  // Refilling the list can report a change of its selection. With filling_ set OnControlChanged
  // ignores that, so the user's rows stay selected.
  filling_ = true;
  SetItems(kList, std::move(rows));
  filling_ = false;
  // Resizing keeps the marks by position and leaves added rows unselected. It cannot tell which
  // row went away, so Delete resets the marks itself.
  selected_.resize(items.size(), false);
  if (on_changed) on_changed();
}

void COverlayDlg::RefreshControls() {
  filling_ = true;
  // The edits are about to be refilled from the items, so nothing in them counts as typed any
  // longer.
  typed_ = {};
  const int count = selected_count();
  SetEnabled(kLayersOneByOne, count > 0);
  for (int id : {kBaseX, kBaseY, kBaseZ, kRotation}) SetText(id, "");
  const OverlayItem* first = nullptr;
  for (std::size_t r = 0; r < items.size(); ++r)
    if (selected_[r]) {
      first = &items[r];
      break;
    }
  for (int k = 0; k < 4; ++k) {
    const SwitchBit& s = kSwitches[k];
    int state;
    if (first == nullptr) {
      state = DefaultFor(defaults, s.id) ? 1 : 0;
    } else {
      state = SwitchOn(*first, s) ? 1 : 0;
      // Any selected item that differs from the first makes the switch indeterminate: flags 0 and
      // 1 selected together give display state 2, but print state 1.
      for (std::size_t r = 0; r < items.size(); ++r)
        if (selected_[r] && SwitchOn(items[r], s) != (state == 1)) state = 2;
    }
    check_states_[static_cast<std::size_t>(k)] = state;
    SetChecked(s.id, state == 1);
  }
  if (first == nullptr) {
    SetSelection(kLayerCombo, defaults.layer);
  } else {
    int layer = first->overlaylayer;
    // Differing modes leave the layer box without a choice, shown by -1.
    for (std::size_t r = 0; r < items.size(); ++r)
      if (selected_[r] && items[r].overlaylayer != layer) layer = -1;
    SetSelection(kLayerCombo, layer);
  }
  // Coordinates and rotation appear for a single item only. With several rows the edits stay
  // empty, and a number typed there goes to all of them on leaving the edit.
  if (count == 1) {
    SetText(kBaseX, Number(first->x));
    SetText(kBaseY, Number(first->y));
    SetText(kBaseZ, Number(first->z));
    SetText(kRotation, Number(first->zrotate));
  }
  filling_ = false;
  if (on_changed) on_changed();
}

void COverlayDlg::UserSelectRows(const std::vector<int>& rows) {
  selected_.assign(items.size(), false);
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(items.size())) selected_[static_cast<std::size_t>(r)] = true;
  RefreshControls();
}

void COverlayDlg::UserChooseCell(int row, int column, int choice) {
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  if (!SetOverlayCellChoice(&items[static_cast<std::size_t>(row)], column, choice)) return;
  // RefreshList calls on_changed, through which the window may report a selection of its own.
  // Putting the copy back before RefreshControls makes the controls describe the rows the user had
  // selected.
  std::vector<bool> keep = selected_;
  RefreshList();
  selected_ = keep;
  RefreshControls();
}

void COverlayDlg::ApplySwitch(int id) {
  for (int k = 0; k < 4; ++k) {
    const SwitchBit& s = kSwitches[k];
    if (s.id != id) continue;
    const bool on = Checked(id);
    if (selected_count() == 0) {
      // With nothing selected the switch becomes the default for items added later; existing items
      // stay as they are.
      DefaultFor(defaults, id) = on ? 1 : 0;
    } else {
      for (std::size_t r = 0; r < items.size(); ++r) {
        if (!selected_[r]) continue;
        // Unchecking print on flag 4 sets bit 2 and gives 6; checking it again clears the bit and
        // gives 4.
        const bool set = s.checked_sets ? on : !on;
        items[r].overlayflag = set ? items[r].overlayflag | s.bit : items[r].overlayflag & ~s.bit;
      }
    }
  }
}

void COverlayDlg::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kBaseX || id == kBaseY || id == kBaseZ || id == kRotation) {
    // Typing only marks the edit. The number is read when the edit is left or OK is pressed, so a
    // half-typed "-" or "1e" does not reach the items.
    typed_[static_cast<std::size_t>(EditIndex(id))] = true;
    return;
  }
  if (id == kList) {
    // A plain list selects one row.
    const int row = Selection(kList);
    UserSelectRows(row >= 0 ? std::vector<int>{row} : std::vector<int>{});
    return;
  }
  if (id == kLayerCombo) {
    const int layer = Selection(kLayerCombo);
    // An empty choice, as shown for rows with differing modes, must not be written over those
    // modes.
    if (layer < 0) return;
    if (selected_count() == 0) {
      defaults.layer = layer;
    } else {
      for (std::size_t r = 0; r < items.size(); ++r)
        if (selected_[r]) items[r].overlaylayer = layer;
    }
  } else if (id == kDisplay || id == kPrint || id == kSnap || id == kGray) {
    ApplySwitch(id);
  } else {
    return;
  }
  std::vector<bool> keep = selected_;
  RefreshList();
  selected_ = keep;
  RefreshControls();
}

void COverlayDlg::OnLeaveControl(int id) {
  if (id != kBaseX && id != kBaseY && id != kBaseZ && id != kRotation) return;
  // Cleared before the text is examined, so OnOK does not read the same edit a second time, even
  // if the text turns out to be no number.
  typed_[static_cast<std::size_t>(EditIndex(id))] = false;
  const std::string text = Text(id);
  // An empty edit means no change, not zero; it is what several selected rows show.
  if (text.empty()) return;
  std::size_t used = 0;
  const double value = platform::ParseDouble(text, &used);
  // Text without a number, as well as infinity and NaN, leaves the items untouched.
  if (used == 0 || !std::isfinite(value)) return;
  // Only the one value is set: 100 typed for x with three rows selected gives all three x = 100,
  // each keeping its own y and z. The list shows none of these values, so it needs no refill.
  for (std::size_t r = 0; r < items.size(); ++r) {
    if (!selected_[r]) continue;
    OverlayItem& item = items[r];
    (id == kBaseX ? item.x : id == kBaseY ? item.y : id == kBaseZ ? item.z : item.zrotate) = value;
  }
}

void COverlayDlg::OnCommand(int id) {
  switch (id) {
    case kAdd: Add(); break;
    case kDelete: Delete(); break;
    case kLayersOneByOne: ChooseLayers(); break;
    case kPickBase: RequestPick(kPickBasePoint); break;
    case kPickRotation: RequestPick(kPickRotationAngle); break;
    default: break;
  }
}

void COverlayDlg::Add() {
  std::string path;
  if (!GetOverlayManageHost().ChooseOverlayFile(&path)) return;
  // The extension is compared in upper case, so "plan.mpz" is accepted too. A refused file beeps
  // and adds nothing.
  if (UpperExtensionOf(path).find("MPZ") == std::string::npos) {
    platform::ErrorBeep();
    return;
  }
  // A new item starts at the origin with scale 1, no rotation, an empty layer set and
  // working_index -1, which marks it as having no reference yet.
  OverlayItem item;
  const std::size_t slash = path.find_last_of("\\/");
  item.file_name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The separator stays on the folder because absolute_path joins the two parts without adding
  // one: "C:\work\" and "plan.mpz".
  item.absolute_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  item.overlayflag = OverlayFlagFromDefaults(defaults);
  item.overlaylayer = defaults.layer;
  items.push_back(std::move(item));
  std::vector<bool> keep = selected_;
  RefreshList();
  // The copy was taken before the new row had a mark, so it is one entry short; growing it with
  // false leaves the new item unselected.
  keep.resize(items.size(), false);
  selected_ = keep;
}

void COverlayDlg::Delete() {
  std::vector<OverlayItem> kept;
  // Kept items are moved over in their order. The reference of a deleted item is not touched here;
  // the item just leaves the working list.
  for (std::size_t r = 0; r < items.size(); ++r)
    if (!selected_[r]) kept.push_back(std::move(items[r]));
  items = std::move(kept);
  selected_.assign(items.size(), false);
  RefreshList();
  RefreshControls();
}

void COverlayDlg::ChooseLayers() {
  auto first = std::find(selected_.begin(), selected_.end(), true);
  if (first == selected_.end()) return;
  // The first selected item supplies the starting visibility, but the result is written to every
  // selected item below.
  OverlayItem& item = items[static_cast<std::size_t>(first - selected_.begin())];
  std::array<bool, 256> shown{};
  // Index and layer number are the same, so entry 0 stays unused.
  for (int layer = 1; layer <= 255; ++layer)
    shown[static_cast<std::size_t>(layer)] = geometry::TestLayerBit(item.layer_set.data(), layer) == 1;
  COrvaneDoc* overlay = nullptr;
  OverlayManageHost& host = GetOverlayManageHost();
  if (LinkedFileCaches* caches = host.Caches()) {
    // Without caches, or when loading fails, overlay stays null and the picker is called all the
    // same.
    if (LinkedFileCacheEntry* entry = caches->LoadOverlay(item.absolute_path())) overlay = entry->document;
  }
  // A cancelled picker returns before any item has been changed.
  if (!host.PickLayers(overlay, &shown)) return;
  for (std::size_t r = 0; r < items.size(); ++r) {
    if (!selected_[r]) continue;
    for (int layer = 1; layer <= 255; ++layer)
      geometry::ChangeLayerBit(items[r].layer_set.data(), layer,
                               shown[static_cast<std::size_t>(layer)] ? 1 : 0);
    // The bits count only in this mode, so items that were set to saved or all are switched over
    // together with their new bits.
    items[r].overlaylayer = kOverlayLayersChosen;
  }
  std::vector<bool> keep = selected_;
  RefreshList();
  selected_ = keep;
  RefreshControls();
  SetSelection(kLayerCombo, kOverlayLayersChosen);
}

void COverlayDlg::RequestPick(int kind) {
  // A picked point or angle belongs to one item, so no row or several rows are refused with a
  // beep.
  if (selected_count() != 1) {
    platform::ErrorBeep();
    return;
  }
  pick_kind = kind;
  pick_item = static_cast<int>(std::find(selected_.begin(), selected_.end(), true) - selected_.begin());
  // The request is set before OnOK, so it is complete when the dialog ends. OnOK also hands over
  // edits still being typed, which the pick would otherwise lose.
  OnOK();
}

}  // namespace document
