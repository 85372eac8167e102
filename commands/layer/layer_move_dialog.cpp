/*
 * Asks how the selected layers go onto a target layer, previews the outcome in four pictures and
 * carries it out on OK. The radio buttons and check box hold the choice themselves: ChosenOp and
 * Plan read it back from them. OnInitDialog loads the saved choice, and ApplyRules, run there and
 * after a change of method or placement, corrects and greys the controls and sets what each
 * picture shows. OnOK passes the plan to TransferLayers and saves the choice for the next time.
 */
#include "commands/layer/layer_move_dialog.h"

#include <cstdio>
#include <string>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

constexpr char kSection[] = "LayerPreview";
constexpr int kOneLayerCaption = 48171, kSeveralLayersCaption = 48172;

std::string LayerCaption(int layer) {
  return platform::FormatC(std::string(platform::MessageText(kOneLayerCaption)).c_str(), layer);
}

}  // namespace

// The template is built at the first call and shared by later ones, so it must hold nothing that
// depends on one dialog; the captions of the source and target groups are replaced in
// OnInitDialog.
const ui::DialogTemplate& LayerMoveTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLayerMoveTemplate,
      "レイヤ移動確認",
      {
          ControlDecl{ControlKind::GroupBegin, kSourceGroup, "レイヤ番号", "the selected layers"},
          ControlDecl{ControlKind::Label, -1, "処理前", ""},
          ControlDecl{ControlKind::Picture, kSourceBefore, "", "the selected layers before", 0, 12, 6},
          ControlDecl{ControlKind::Label, -1, "処理後", ""},
          ControlDecl{ControlKind::Picture, kSourceAfter, "", "the selected layers after", 0, 12, 6},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::GroupBegin, kTargetGroup, "レイヤ番号", "the target layer"},
          ControlDecl{ControlKind::Label, -1, "処理前", ""},
          ControlDecl{ControlKind::Picture, kTargetBefore, "", "the target layer before", 0, 12, 6},
          ControlDecl{ControlKind::Label, -1, "処理後", ""},
          ControlDecl{ControlKind::Picture, kTargetAfter, "", "the target layer after", 0, 12, 6},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::GroupBegin, -1, "処理方法", ""},
          ControlDecl{ControlKind::Radio, kMoveChoice, "移動(&M)", "move the primitives onto the target"},
          ControlDecl{ControlKind::Radio, kCopyChoice, "コピー(&C)", "copy the primitives onto the target"},
          ControlDecl{ControlKind::Radio, kSwapChoice, "入れ替え(&E)", "swap the primitives of the two layers"},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::GroupBegin, kPlacementGroup, "移動方法", ""},
          ControlDecl{ControlKind::Radio, kOverwriteChoice, "上書き(&O)", "the target keeps its primitives"},
          ControlDecl{ControlKind::Radio, kInsertChoice, "挿入(&I)", "the target's primitives are shifted away"},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::GroupBegin, kDirectionGroup, "挿入方法", ""},
          ControlDecl{ControlKind::Radio, kShiftForwardChoice, "前にシフト(&T)", "displaced layers move to lower numbers"},
          ControlDecl{ControlKind::Radio, kShiftBackChoice, "後にシフト(&B)", "displaced layers move to higher numbers"},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::CheckBox, kAttributeCopyCheck, "属性コピー(&Z)", "the layer records travel too"},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
      }};
  return t;
}

// Gives one mode per picture: selected layers before and after, then target before and after.
// PictureFlags reads the modes as 0 the selected layers, 1 nothing, 2 the target, 3 both. A move
// by overwriting is {0, 1, 2, 3}: the source ends empty and the target holds both. With insertion
// the last is 0, as the target's own primitives are shifted away.
std::array<int, 4> LayerMovePictureModes(LayerTransferOp op, bool insert) {
  switch (op) {
    case LayerTransferOp::kMove: return {0, 1, 2, insert ? 0 : 3};
    case LayerTransferOp::kCopy: return {0, 0, 2, insert ? 0 : 3};
    case LayerTransferOp::kSwap: return {0, 2, 2, 0};
  }
  return {0, 1, 2, 3};
}

CLayerMoveDlg::CLayerMoveDlg(document::COrvaneDoc& doc, document::AttributeEntry* table,
                             const LayerSelection& selected, int target)
    : ui::CCommandDialog(LayerMoveTemplate()), doc_(doc), table_(table), selected_(selected),
      target_(target) {}

// Move is the answer when neither of the others is checked, so there is an operation even while no
// radio of the group is on.
LayerTransferOp CLayerMoveDlg::ChosenOp() const {
  if (Checked(kSwapChoice)) return LayerTransferOp::kSwap;
  if (Checked(kCopyChoice)) return LayerTransferOp::kCopy;
  return LayerTransferOp::kMove;
}

void CLayerMoveDlg::OnInitDialog() {
  // Zero means there is no single selected layer, and the caption for several is used instead of a
  // number.
  const int sole = SoleSelectedLayer(selected_);
  SetText(kSourceGroup, sole ? LayerCaption(sole)
                             : std::string(platform::MessageText(kSeveralLayersCaption)));
  SetText(kTargetGroup, LayerCaption(target_));
  const platform::Profile& p = platform::AppProfile();
  // The settings hold control ids, not indexes, so changing an id changes the meaning of what is
  // already saved. Any value not recognised falls back to move, overwrite and shift back.
  const int mode = p.GetInt(kSection, "Mode", kMoveChoice);
  const int move = p.GetInt(kSection, "Move", kOverwriteChoice);
  const int shift = p.GetInt(kSection, "Shift", kShiftBackChoice);
  SetChecked(kMoveChoice, mode != kCopyChoice && mode != kSwapChoice);
  SetChecked(kCopyChoice, mode == kCopyChoice);
  SetChecked(kSwapChoice, mode == kSwapChoice);
  SetChecked(kOverwriteChoice, move != kInsertChoice);
  SetChecked(kInsertChoice, move == kInsertChoice);
  SetChecked(kShiftForwardChoice, shift == kShiftForwardChoice);
  SetChecked(kShiftBackChoice, shift != kShiftForwardChoice);
  // The key has to be spelled exactly as in OnOK, or the saved check would not be found.
  SetChecked(kAttributeCopyCheck, p.GetInt(kSection, "Attribude", 0) != 0);
  // This comes last because it reads the radios just set, and a saved choice may not be allowed
  // for the present layers.
  ApplyRules();
}

void CLayerMoveDlg::OnControlChanged(int id) {
  // One radio of each group.
  auto only = [this](int chosen, std::initializer_list<int> group) {
    for (int other : group) SetChecked(other, other == chosen);
  };
  switch (id) {
    case kMoveChoice:
    case kCopyChoice:
    case kSwapChoice:
      // A radio that reports being switched off must not clear its group; ApplyRules then checks
      // the one that applies.
      if (Checked(id)) only(id, {kMoveChoice, kCopyChoice, kSwapChoice});
      ApplyRules();
      break;
    case kOverwriteChoice:
    case kInsertChoice:
      if (Checked(id)) only(id, {kOverwriteChoice, kInsertChoice});
      ApplyRules();
      break;
    case kShiftForwardChoice:
    case kShiftBackChoice:
      // The shift direction affects neither the pictures nor which controls are enabled, so the
      // rules are not run.
      if (Checked(id)) only(id, {kShiftForwardChoice, kShiftBackChoice});
      break;
    default:
      break;
  }
}

// Takes the controls as a request and writes the permitted choice back into them, so a method that
// is not allowed here is replaced on screen as well. The radios are set in full each time, which
// leaves exactly one method and one placement checked.
void CLayerMoveDlg::ApplyRules() {
  const LayerMoveChoices c =
      ApplyLayerMoveRules(table_, selected_, ChosenOp(), Checked(kInsertChoice));
  SetEnabled(kSwapChoice, c.swap_enabled);
  SetEnabled(kAttributeCopyCheck, c.attribute_enabled);
  SetChecked(kMoveChoice, c.op == LayerTransferOp::kMove);
  SetChecked(kCopyChoice, c.op == LayerTransferOp::kCopy);
  SetChecked(kSwapChoice, c.op == LayerTransferOp::kSwap);
  const bool swap = c.op == LayerTransferOp::kSwap;
  SetEnabled(kPlacementGroup, !swap);
  SetEnabled(kDirectionGroup, !swap);
  SetEnabled(kOverwriteChoice, c.overwrite_enabled);
  SetEnabled(kInsertChoice, c.insert_enabled);
  SetChecked(kInsertChoice, c.insert);
  SetChecked(kOverwriteChoice, !c.insert);
  SetEnabled(kShiftForwardChoice, c.direction_enabled);
  SetEnabled(kShiftBackChoice, c.direction_enabled);
  picture_modes_ = LayerMovePictureModes(c.op, c.insert);
  // The pictures follow the choice.
  for (int id : kPictures) SetPosition(id, Control(id).position + 1);
}

view::PictureLayerFlags CLayerMoveDlg::PictureFlags(int picture) const {
  view::PictureLayerFlags flags = view::PictureFlagsOf(table_);
  // A picture number outside 0-3 gets mode 1, which hides every layer.
  const int mode = picture >= 0 && picture < 4 ? picture_modes_[picture] : 1;
  for (int layer = 0; layer < 256; ++layer) {
    // With layers 3 and 5 selected and target 8, mode 0 shows 3 and 5, mode 2 shows 8 and mode 3
    // all three. Layer 0 stays hidden.
    const bool shown = layer >= 1 && layer <= 255 &&
                       (((mode == 0 || mode == 3) && selected_[layer]) ||
                        ((mode == 2 || mode == 3) && layer == target_));
    // Layers in the picture are shown even if hidden in the drawing; only the hidden bit changes,
    // the other flags stay as in the table.
    if (shown)
      flags[layer] = static_cast<std::uint8_t>(flags[layer] & ~document::layer_entry::kHidden);
    else
      flags[layer] = static_cast<std::uint8_t>(flags[layer] | document::layer_entry::kHidden);
  }
  return flags;
}

LayerTransferPlan CLayerMoveDlg::Plan() const {
  LayerTransferPlan plan;
  plan.op = ChosenOp();
  // A greyed control may still be checked, so insertion and attribute copy count only while their
  // control is enabled.
  plan.insert = Checked(kInsertChoice) && Enabled(kInsertChoice);
  plan.shift_back = !Checked(kShiftForwardChoice);
  plan.attribute_copy = Checked(kAttributeCopyCheck) && Enabled(kAttributeCopyCheck);
  plan.target = target_;
  plan.selected = selected_;
  return plan;
}

void CLayerMoveDlg::OnOK() {
  // The plan is taken once, before the transfer, so the layers and the saved method come from the
  // same reading of the controls.
  const LayerTransferPlan plan = Plan();
  TransferLayers(doc_, table_, plan);
  platform::Profile& p = platform::AppProfile();
  p.WriteInt(kSection, "Mode",
             plan.op == LayerTransferOp::kSwap   ? kSwapChoice
             : plan.op == LayerTransferOp::kCopy ? kCopyChoice
                                                 : kMoveChoice);
  p.WriteInt(kSection, "Move", Checked(kInsertChoice) ? kInsertChoice : kOverwriteChoice);
  p.WriteInt(kSection, "Shift", plan.shift_back ? kShiftBackChoice : kShiftForwardChoice);
  // Saved as checked even when greyed, unlike in the plan, so the user's preference outlasts a
  // transfer where it did not apply.
  p.WriteInt(kSection, "Attribude", Checked(kAttributeCopyCheck) ? 1 : 0);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::layer
