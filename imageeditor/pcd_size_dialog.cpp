/*
 * Builds the size dialog once from a table of control ids and translates between the ticked radio
 * button and `size`. A button's place in `kSizes` plus one is the size, so that array and the two
 * label arrays must keep the same order.
 */
#include "imageeditor/pcd_size_dialog.h"

#include "ui/modal_dialog.h"

namespace imageeditor {

namespace {

constexpr int kSizes[5] = {CPcdSizeDlg::kBase16, CPcdSizeDlg::kBase4, CPcdSizeDlg::kBase, CPcdSizeDlg::kBaseTimes4,
                           CPcdSizeDlg::kBaseTimes16};

}  // namespace

const ui::DialogTemplate& CPcdSizeDlg::Template() {
  static const ui::DialogTemplate t = [] {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "ﾌｫﾄCD のｻｲｽﾞ";
    t.controls.push_back({K::GroupBegin, -1, "画像ｻｲｽﾞ"});
    const char* const buttons[5] = {"Base / &16", "Base / &4", "&Base", "B&ase * 4", "Ba&se * 16"};
    const char* const sizes[5] = {"(128 x 192)", "(256 x 384)", "(512 x 768)", "(1024 x 1536)", "(2048 x 3072)"};
    for (int i = 0; i < 5; ++i) {
      t.controls.push_back({K::Radio, kSizes[i], buttons[i]});
      t.controls.push_back({K::Label, -1, sizes[i], "", ui::kControlSameRow});
    }
    t.controls.push_back({K::GroupEnd, -1, ""});
    t.controls.push_back({K::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({K::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow});
    return t;
  }();
  return t;
}

CPcdSizeDlg::CPcdSizeDlg() : ui::DialogModel(Template()) {}

// Called with `save` false it ticks the button for `size`, with `save` true it reads the ticks
// back: kBase, at index 2, gives 3. If nothing is ticked, `size` keeps its value.
bool CPcdSizeDlg::ExchangeData(bool save) {
  for (int i = 0; i < 5; ++i) {
    if (save && Checked(kSizes[i])) size = i + 1;
    if (!save) SetChecked(kSizes[i], size == i + 1);
  }
  return true;
}

void CPcdSizeDlg::OnControlChanged(int id) {
  // A ticked button clears the others of the group.
  for (int i = 0; i < 5; ++i)
    if (kSizes[i] == id && Checked(id))
      for (int other : kSizes) SetChecked(other, other == id);
}

int AskPhotoCdSize() {
  CPcdSizeDlg dialog;
  // 1 is the id of the OK button in the template; any other result counts as cancelled.
  if (ui::RunModalDialog(dialog) != 1) return 0;
  return dialog.size;
}

}  // namespace imageeditor
