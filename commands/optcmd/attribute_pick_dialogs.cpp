/*
 * Offers the numbers of one drawing attribute in a single list and returns the one picked.
 * LayoutOf holds what differs between the kinds, and the template, the window place and the list
 * contents are all derived from it. Rows count from 0 and attribute numbers from 1, so number is
 * row + 1 everywhere except in the extended colour list, where row and number are equal. Filling
 * the list, drawing its rows and reading the answer all depend on that rule, so they must change
 * together.
 */
#include "commands/optcmd/attribute_pick_dialogs.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "ui/controls.h"
#include "ui/modal_dialog.h"

namespace command::optcmd {

namespace {

using D = AttributePickDialog;

struct PickLayout {
  int template_id, list_id;
  const char* caption;
  int width, height;  // dialog units
  int first, last;    // the numbers listed
};

PickLayout LayoutOf(AttributePick kind) {
  switch (kind) {
    case AttributePick::kLayer: return {D::kLayerTemplate, D::kLayerList, "ﾚｲﾔ", 113, 74, 1, 255};
    case AttributePick::kColour: return {D::kColourTemplate, D::kColourList, "ｶﾗｰ", 85, 74, 1, 252};
    case AttributePick::kLineType: return {D::kLineTypeTemplate, D::kLineTypeList, "線種", 63, 76, 1, 32};
    // Leaves the switch for the return below, which also gives every other value a layout.
    case AttributePick::kWidth: break;
  }
  return {D::kWidthTemplate, D::kWidthList, "線幅", 63, 76, 1, 16};
}

ui::DialogTemplate MakeTemplate(AttributePick kind) {
  const PickLayout layout = LayoutOf(kind);
  ui::DialogTemplate t;
  t.id = layout.template_id;
  t.caption = layout.caption;
  ui::ControlDecl list;
  list.kind = ui::ControlKind::ListBox;
  list.id = layout.list_id;
  // Colours and line types are drawn by the owner, which gets the swatch or pattern of a row from
  // SwatchColour and PatternKind.
  list.flags = ui::kControlChooseOnClick | (kind == AttributePick::kColour || kind == AttributePick::kLineType
                                                ? ui::kControlOwnerDrawn
                                                : 0u);
  // A dialog unit is a quarter of a character wide and an eighth high, so the layer list of 113 by
  // 74 becomes 28 by 9 characters.
  list.width = layout.width / 4;
  list.height = layout.height / 8;
  t.controls.push_back(list);
  return t;
}

// The models keep their template: one for each kind, for the program's life.
const ui::DialogTemplate& TemplateOf(AttributePick kind) {
  // The order must match the values of AttributePick, because the kind is used as the index.
  static const ui::DialogTemplate templates[] = {
      MakeTemplate(AttributePick::kLayer), MakeTemplate(AttributePick::kColour),
      MakeTemplate(AttributePick::kLineType), MakeTemplate(AttributePick::kWidth)};
  return templates[static_cast<int>(kind)];
}

}  // namespace

AttributePickDialog::AttributePickDialog(AttributePick kind, const document::COrvaneDoc& document, int x,
                                         int y, bool extended, std::uint32_t custom_colour)
    : DialogModel(TemplateOf(kind)),
      kind_(kind),
      document_(document),
      extended_(kind == AttributePick::kColour && extended),
      custom_colour_(custom_colour) {
  // Dialog units to pixels as the dialog font gives them (about 1.5 x 1.625).
  const PickLayout layout = LayoutOf(kind);
  // A place at the end of the coordinate range keeps its size inside it.
  const int width = layout.width * 3 / 2, height = layout.height * 13 / 8;
  // The colour list of 85 by 74 units is 127 by 120 pixels, so x = 500 gives 500 to 627. Limiting
  // x first keeps left + width from overflowing.
  const int left = std::min(x, std::numeric_limits<int>::max() - width);
  const int top = std::min(y, std::numeric_limits<int>::max() - height);
  place_ = {left, top, left + width, top + height};
  // Points into this object, so the rectangle lives just as long as the dialog.
  window_rect = &place_;
}

int AttributePickDialog::list_id() const { return LayoutOf(kind_).list_id; }

bool AttributePickDialog::SwatchColour(int position, std::uint32_t* colour) const {
  if (kind_ != AttributePick::kColour) return false;
  const int number = extended_ ? position : position + 1;
  // Tested before the range check, which would refuse 253. Row 0 of the extended list has no
  // swatch and falls through to false, leaving *colour unset.
  if (extended_ && number == 253) {
    *colour = custom_colour_;
    return true;
  }
  if (number < 1 || number > 252) return false;
  *colour = document_.color_table()[number].Get<std::uint32_t>(4);
  return true;
}

int AttributePickDialog::PatternKind(int position) const {
  if (kind_ != AttributePick::kLineType || position < 0 || position >= 32) return -1;
  // Rows 0 to 31 read table entries 1 to 32.
  return document_.ltype_table()[position + 1].bytes[0];
}

void AttributePickDialog::OnInitDialog() {
  const PickLayout layout = LayoutOf(kind_);
  const document::CurrentAttributes& current = document_.current_attributes();
  std::vector<std::string> items;
  int preselect = -1;
  switch (kind_) {
    case AttributePick::kLayer: {
      const document::AttributeEntry* layers = document_.layer_table();
      for (int n = layout.first; n <= layout.last; ++n)
        items.push_back(ui::AttributeComboLabel(0, n) + platform::Cp932ToUtf8(layers[n].name()));
      preselect = current.layer - 1;
      break;
    }
    case AttributePick::kColour:
      if (extended_) {
        // Starting at 0 gives 254 rows in which the row is the number itself, so no 1 is taken off
        // for the preselection.
        for (int n = 0; n <= 253; ++n) items.push_back(ui::NoneColorComboLabel(n, true));
        preselect = current.color;
      } else {
        for (int n = layout.first; n <= layout.last; ++n) items.push_back(ui::AttributeComboLabel(0, n));
        preselect = current.color - 1;
      }
      break;
    case AttributePick::kLineType:
      for (int n = layout.first; n <= layout.last; ++n) items.push_back(ui::AttributeComboLabel(0, n));
      preselect = current.ltype - 1;
      break;
    case AttributePick::kWidth: {
      const document::AttributeEntry* widths = document_.width_table();
      // Widths are held in hundredths: a stored 25 is listed as 0.25.
      for (int n = layout.first; n <= layout.last; ++n)
        items.push_back(platform::FormatC("%3d : %5.2f", n, widths[n].Get<std::int16_t>(2) * 0.01));
      preselect = current.width - 1;
      break;
    }
  }
  // Counted before the move below, after which items can no longer be relied on.
  const int count = static_cast<int>(items.size());
  SetItems(layout.list_id, std::move(items));
  // A current value outside the list selects nothing: colour 253 in the plain list gives row 252
  // of 252 rows, one past the end.
  SetSelection(layout.list_id, preselect >= 0 && preselect < count ? preselect : -1);
  // Clears the answer of an earlier run.
  answer_ = -1;
}

void AttributePickDialog::OnOK() {
  const int position = Selection(list_id());
  // Row 4 answers 5, but 4 in the extended list. There 0 is a real answer, so only -1 means that
  // nothing was picked.
  answer_ = position < 0 ? -1 : extended_ ? position : position + 1;
  DialogModel::OnOK();
}

void AttributePickDialog::OnCancel() {
  answer_ = -1;
  DialogModel::OnCancel();
}

int RunAttributePick(AttributePickDialog& dialog) {
  // A result of 1 means OK, yet the answer can still be -1 when OK came with no row selected.
  return ui::RunModalDialog(dialog) == 1 ? dialog.answer() : -1;
}

}  // namespace command::optcmd
