/*
 * Edits a copy of a drawing's layer table in a dialog: clicks in the list, the name edit and the
 * buttons for all layers write straight into `table`. List rows 0-254 stand for table entries
 * 1-255, so a row needs 1 added before it indexes the table. The owner fills `table` and `current`
 * before the dialog opens, and the edits stay in that copy. `filling_` is raised while the code
 * itself fills controls, so that only the user's changes reach the table. The window size is
 * stored on OK and on Cancel alike.
 */
#include "commands/layer/layer_settings.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;
constexpr const char* kSection = "LayerSetting";

// The first `max_chars` characters of a UTF-8 text.
std::string FirstCharacters(std::string_view text, int max_chars) {
  std::size_t pos = 0;
  for (int n = 0; n < max_chars && pos < text.size(); ++n) {
    // Steps over one lead byte, then over its continuation bytes (10xxxxxx), so the cut never
    // splits a character: "aあb" with a limit of 2 gives 1 + 3 = 4 bytes.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(text.substr(0, pos));
}

}  // namespace

const ui::DialogTemplate& LayerSettingTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  constexpr unsigned kSame = ui::kControlSameRow;
  static const ui::DialogTemplate t{
      kLayerSettingTemplate,
      "レイヤの設定",
      {
          ControlDecl{ControlKind::ListBox, kLayerList, "", "layers 1-255: click the sun, the padlock or the pen",
                      ui::kControlOwnerDrawn, 40, 16},
          ControlDecl{ControlKind::Label, -1, "全レイヤを表示：", ""},
          ControlDecl{ControlKind::Button, kLayerShowAllOn, "ON(&A)", "show every layer", kSame},
          ControlDecl{ControlKind::Button, kLayerShowAllOff, "OFF(&F)", "hide every layer", kSame},
          ControlDecl{ControlKind::Button, kLayerShowAllInvert, "反転(&R)", "invert every layer's visibility", kSame},
          ControlDecl{ControlKind::Label, -1, "全レイヤをロック：", ""},
          ControlDecl{ControlKind::Button, kLayerLockAllOn, "ON(&L)", "lock every layer", kSame},
          ControlDecl{ControlKind::Button, kLayerLockAllOff, "OFF(&U)", "unlock every layer", kSame},
          ControlDecl{ControlKind::Button, kLayerLockAllInvert, "反転(&S)", "invert every layer's lock", kSame},
          ControlDecl{ControlKind::Label, -1, "レイヤ名(&N)", ""},
          ControlDecl{ControlKind::Edit, kLayerName, "", "the selected layer's name", kSame, 30, 0,
                      kMaxLayerNameChars},
          ControlDecl{ControlKind::Button, kLayerNamesFromSets, "属性リストから...(&G)",
                      "name every layer after the attribute sets"},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

LayerColumn LayerColumnAt(int x) {
  // Each bound belongs to the column on its right: x = 29 is Number, x = 30 is Visibility. A
  // negative x counts as Number, and everything from 110 on as Name.
  if (x < 30) return LayerColumn::Number;
  if (x < 50) return LayerColumn::Visibility;
  if (x < 70) return LayerColumn::Lock;
  if (x < 90) return LayerColumn::InUse;
  if (x < 110) return LayerColumn::Current;
  return LayerColumn::Name;
}

std::string LayerNumberText(int layer) {
  // Layer 7 becomes "00007" and then "007"; 255 becomes "0000255" and then "255".
  const std::string text = platform::FormatC("0000%d", layer);
  return text.substr(text.size() - 3);
}

LayerSettingSize LimitLayerSettingSize(LayerSettingSize wanted, LayerSettingSize template_size) {
  return {template_size.width, std::max(wanted.height, template_size.height)};
}

CLayerSettingDlg::CLayerSettingDlg() : ui::CCommandDialog(LayerSettingTemplate()) { place_at_cursor = 0; }

bool CLayerSettingDlg::Hidden(int layer) const { return table[layer].bytes[le::kFlags] & le::kHidden; }
bool CLayerSettingDlg::Locked(int layer) const { return table[layer].bytes[le::kFlags] & le::kLocked; }
bool CLayerSettingDlg::InUse(int layer) const { return table[layer].bytes[le::kFlags] & le::kInUse; }

// A name that does not convert from CP932 comes back empty, just like a layer without a name.
std::string CLayerSettingDlg::Name(int layer) const {
  std::string utf8;
  return platform::TryCp932ToUtf8(table[layer].name(), &utf8) ? utf8 : std::string();
}

void CLayerSettingDlg::Repaint() { SetSelection(kLayerList, Selection(kLayerList)); }

void CLayerSettingDlg::OnInitDialog() {
  filling_ = true;
  std::vector<std::string> items;
  for (int layer = 1; layer <= kLayerRows; ++layer) items.push_back(LayerNumberText(layer));
  SetItems(kLayerList, std::move(items));
  // A current layer of 0 becomes 1 and 300 becomes 255, so the row selected next exists.
  current = std::clamp(current, 1, kLayerRows);
  SetSelection(kLayerList, current - 1);
  filling_ = false;
  SelectionChanged();
  size = StoredSize();
}

LayerSettingSize CLayerSettingDlg::StoredSize() const {
  const platform::Profile& p = platform::AppProfile();
  // The template size stands in for a missing key. The stored width has no effect, because the
  // limit puts the template's width in its place.
  const LayerSettingSize stored{p.GetInt(kSection, "cx", template_size.width),
                                p.GetInt(kSection, "cy", template_size.height)};
  return LimitLayerSettingSize(stored, template_size);
}

void CLayerSettingDlg::SelectionChanged() {
  const int item = selected();
  if (item < 0) return;
  // Without the guard, filling the edit could run OnControlChanged and write the shown text back,
  // which would wipe a stored name that Name() could only show as empty.
  filling_ = true;
  SetText(kLayerName, Name(item + 1));
  filling_ = false;
  RequestFocus(kLayerName);
}

void CLayerSettingDlg::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kLayerList) {
    SelectionChanged();
  } else if (id == kLayerName && selected() >= 0) {
    // The limit counts characters, while set_name keeps 31 bytes: 30 two-byte characters pass
    // here, but only 15 of them are kept.
    const std::string name = FirstCharacters(Text(id), kMaxLayerNameChars);
    table[selected() + 1].set_name(platform::Utf8ToCp932(name));
    Repaint();
  }
}

void CLayerSettingDlg::ListClick(int item, int x) {
  if (item < 0 || item >= kLayerRows) return;
  std::uint8_t& flags = table[item + 1].bytes[le::kFlags];
  switch (LayerColumnAt(x)) {
    case LayerColumn::Visibility: flags ^= le::kHidden; break;
    case LayerColumn::Lock: flags ^= le::kLocked; break;
    case LayerColumn::Current: current = item + 1; break;
    // A click on the number, the in-use mark or the name changes no data and only selects the row.
    default: break;
  }
  // A click on another row moves the selection there. On the row already selected nothing moves,
  // so the changed mark needs its own repaint.
  if (selected() != item) {
    UserSelect(kLayerList, item);
  } else {
    Repaint();
  }
}

void CLayerSettingDlg::ListDoubleClick(int item) {
  if (item < 0 || item >= kLayerRows) return;
  current = item + 1;
  Repaint();
}

void CLayerSettingDlg::NameEditKey(int rows_to_move) {
  // No selection counts as row 0. The target stops at the ends of the list: 10 rows down from row
  // 250 gives 254.
  const int from = std::max(selected(), 0);
  UserSelect(kLayerList, std::clamp(from + rows_to_move, 0, kLayerRows - 1));
}

// A positive mode sets the bit, 0 clears it and a negative one flips it for each layer on its own.
// Entry 0 and the entries above 255 keep their flags.
void CLayerSettingDlg::SetFlags(std::uint8_t bit, int mode) {
  for (int layer = 1; layer <= kLayerRows; ++layer) {
    std::uint8_t& flags = table[layer].bytes[le::kFlags];
    if (mode > 0) {
      flags |= bit;
    } else if (mode == 0) {
      flags &= static_cast<std::uint8_t>(~bit);
    } else {
      flags ^= bit;
    }
  }
  Repaint();
}

void CLayerSettingDlg::OnCommand(int id) {
  switch (id) {
    // The bit means hidden, so showing all layers clears it; the lock buttons below work the other
    // way round, ON setting the bit.
    case kLayerShowAllOn: SetFlags(le::kHidden, 0); break;
    case kLayerShowAllOff: SetFlags(le::kHidden, 1); break;
    case kLayerShowAllInvert: SetFlags(le::kHidden, -1); break;
    case kLayerLockAllOn: SetFlags(le::kLocked, 1); break;
    case kLayerLockAllOff: SetFlags(le::kLocked, 0); break;
    case kLayerLockAllInvert: SetFlags(le::kLocked, -1); break;
    case kLayerNamesFromSets: {
      if (!attribute_sets) break;
      if (platform::ShowMessage(48040, platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) break;
      // Layer n takes the name of set n - 1, so the table of sets must hold at least 255 entries.
      for (int layer = 1; layer <= kLayerRows; ++layer) {
        // set_name keeps 31 bytes, cut at a whole character.
        table[layer].set_name(platform::Utf8ToCp932((*attribute_sets)[layer - 1].name));
      }
      Repaint();
      // The selected layer has a new name too, so the edit is loaded again.
      SelectionChanged();
      break;
    }
    default:
      break;
  }
}

void CLayerSettingDlg::StoreSize() const {
  // The size starts at -1 x -1, so a dialog that closes before it has a real size leaves the
  // stored one alone.
  if (size.width <= 0 || size.height <= 0) return;
  platform::Profile& p = platform::AppProfile();
  p.WriteInt(kSection, "cx", size.width);
  p.WriteInt(kSection, "cy", size.height);
}

bool CLayerSettingDlg::ExchangeData(bool save) {
  if (save) StoreSize();
  return true;
}

void CLayerSettingDlg::OnCancel() {
  // Cancel gives up the layer edits but not the window size, which is stored before the dialog
  // closes.
  StoreSize();
  ui::CCommandDialog::OnCancel();
}

}  // namespace commands::layer
