#include "commands/layer/attribute_palette.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

constexpr const char* kSection = "AtrPalette";

AttributeBoxIds PaletteIds() {
  AttributeBoxIds ids;
  ids.layer = kPalLayerBox, ids.layer_free = kPalLayerFree;
  ids.color = kPalColorBox;
  ids.line_type = kPalLineTypeBox;
  ids.width = kPalWidthBox;
  ids.group = kPalGroupEdit;
  ids.fill = kPalFillBox, ids.fill_system = kPalFillSystem, ids.fill_list = kPalFillList;
  return ids;
}

int CurrentValue(const document::CurrentAttributes& c, int kind) {
  switch (kind) {
    case kBoxLayer: return c.layer;
    case kBoxColor: return c.color;
    case kBoxLineType: return c.ltype;
    case kBoxWidth: return c.width;
    case kBoxGroup: return c.group;
    case kBoxFill: return c.fillcolor;
    default: return c.material;
  }
}

}  // namespace

const ui::DialogTemplate& AttributePaletteTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  constexpr unsigned kSame = ui::kControlSameRow, kOwner = ui::kControlOwnerDrawn;
  static const ui::DialogTemplate t{
      kPaletteTemplate,
      "現在の属性",
      {
          ControlDecl{ControlKind::Label, -1, "&L:", ""},
          ControlDecl{ControlKind::EditCombo, kPalLayerBox, "", "current layer", kSame, 16},
          ControlDecl{ControlKind::Button, kPalLayerFree, "*", "next free layer", kSame, 3},
          ControlDecl{ControlKind::Label, -1, "&C:", ""},
          ControlDecl{ControlKind::ComboBox, kPalColorBox, "", "current colour", kSame | kOwner, 16},
          ControlDecl{ControlKind::Button, kPalColorFree, "*", "first colour no figure uses", kSame, 3},
          ControlDecl{ControlKind::Label, -1, "&T:", ""},
          ControlDecl{ControlKind::ComboBox, kPalLineTypeBox, "", "current line type", kSame | kOwner, 16},
          ControlDecl{ControlKind::Label, -1, "&W:", ""},
          ControlDecl{ControlKind::EditCombo, kPalWidthBox, "", "current width", kSame, 16},
          ControlDecl{ControlKind::Label, -1, "&G:", ""},
          ControlDecl{ControlKind::SpinEdit, kPalGroupEdit, "", "current group", kSame, 8},
          ControlDecl{ControlKind::Button, kPalGroupFree, "*", "next free group", kSame, 3},
          ControlDecl{ControlKind::Label, -1, "&F:", ""},
          ControlDecl{ControlKind::ComboBox, kPalFillBox, "", "current fill colour", kSame | kOwner, 16},
          ControlDecl{ControlKind::Button, kPalFillSystem, "C", "choose the fill colour", kSame, 3},
          ControlDecl{ControlKind::Button, kPalFillList, "L", "fill colour from the colour list", kSame, 3},
      }};
  return t;
}

CAttribPalette::CAttribPalette() : ui::DialogModel(AttributePaletteTemplate()), boxes(*this, PaletteIds()) {}

void CAttribPalette::LoadPosition() {
  const platform::Profile& p = platform::AppProfile();
  x_org = p.GetInt(kSection, "xOrg", x_org);
  y_org = p.GetInt(kSection, "yOrg", y_org);
}

void CAttribPalette::SavePosition() const {
  platform::Profile& p = platform::AppProfile();
  p.WriteInt(kSection, "xOrg", x_org);
  p.WriteInt(kSection, "yOrg", y_org);
}

void CAttribPalette::OnInitDialog() { RebuildLists(); }

int CAttribPalette::SetDocument(document::COrvaneDoc* doc) {
  if (doc_) {
    if (doc != doc_) {
      previous_ = doc_;
      doc_ = doc;
      RebuildLists();
    }
  } else if (doc != previous_) {
    previous_ = nullptr;
    doc_ = doc;
    RebuildLists();
  } else {
    doc_ = doc;  // its entries are still in the boxes
  }
  Refresh();
  return 1;
}

void CAttribPalette::DocumentClosing(const document::COrvaneDoc* doc) {
  if (doc == nullptr) return;
  if (previous_ == doc) previous_ = nullptr;
  if (doc_ == doc) doc_ = nullptr;
}

void CAttribPalette::RebuildLists() {
  if (!doc_) return;
  filling_ = true;
  boxes.document = doc_;
  boxes.tables = AttributeBoxTables::FromDocument(*doc_);
  boxes.values = AttributeValues{};
  const document::CurrentAttributes& c = doc_->current_attributes();
  boxes.values.layer = std::clamp<int>(c.layer, 1, 255);
  boxes.values.color = c.color, boxes.values.line_type = c.ltype, boxes.values.width = c.width;
  boxes.values.group = c.group, boxes.values.fill_color = c.fillcolor, boxes.values.fill_rgb = c.fillrgb;
  boxes.Fill();
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    shown_[k] = CurrentValue(c, k);
    seen_selection_[k] = boxes.ids().Box(k) >= 0 ? Selection(boxes.ids().Box(k)) : -1;
  }
  filling_ = false;
}

void CAttribPalette::Show(int kind, int value) {
  shown_[kind] = value;
  const int box = boxes.ids().Box(kind);
  seen_selection_[kind] = kind == kBoxFill ? value : value - 1;
  if (kind == kBoxGroup) {
    SetText(box, std::to_string(value));
  } else if (kind == kBoxFill) {
    SetSelection(box, value);
  } else {
    SetSelection(box, value - 1);
    if (kind == kBoxLayer) SetText(box, LayerBoxText(boxes.tables, value));
    if (kind == kBoxWidth) SetText(box, WidthBoxText(boxes.tables, value));
  }
}

int CAttribPalette::Refresh() {
  if (!doc_) return 0;
  filling_ = true;
  const document::CurrentAttributes& c = doc_->current_attributes();
  for (int k = 0; k < kAttributeBoxCount; ++k) {
    if (k == kBoxMaterial) continue;
    const int value = CurrentValue(c, k);
    if (value != shown_[k]) Show(k, value);
  }
  filling_ = false;
  return 1;
}

void CAttribPalette::Changed() {
  if (on_attributes_changed) on_attributes_changed();
}

void CAttribPalette::OnControlChanged(int id) {
  if (filling_ || !doc_) return;
  document::CurrentAttributes& c = doc_->current_attributes();
  const int selection = Selection(id);
  // Typing into an editable box keeps its selection: only a new selection
  // is a choice.
  int kind = -1;
  for (int k = 0; k < kAttributeBoxCount; ++k)
    if (boxes.ids().Box(k) == id) kind = k;
  if (kind < 0 || kind == kBoxGroup || selection == seen_selection_[kind]) return;
  seen_selection_[kind] = selection;
  if (id == kPalFillBox) {
    if (selection < 0) return;
    int fill = selection;
    if (fill > 252) {
      fill = 253;
      c.fillrgb = boxes.values.fill_rgb;
    }
    c.fillcolor = static_cast<std::uint8_t>(fill);
    shown_[kBoxFill] = fill;
    Changed();
    return;
  }
  if (selection < 0) return;
  const int value = selection + 1;
  if (id == kPalLayerBox) {
    c.layer = static_cast<std::uint16_t>(value);
  } else if (id == kPalColorBox) {
    c.color = static_cast<std::uint8_t>(value);
  } else if (id == kPalLineTypeBox) {
    c.ltype = static_cast<std::uint8_t>(value);
  } else if (id == kPalWidthBox) {
    c.width = static_cast<std::uint8_t>(value);
  } else {
    return;
  }
  filling_ = true;
  boxes.Changed(id);  // an editable box shows the chosen entry's text
  filling_ = false;
  Refresh();
  Changed();
}

void CAttribPalette::OnLeaveControl(int id) {
  if (!doc_ || (id != kPalLayerBox && id != kPalWidthBox)) return;
  filling_ = true;
  boxes.Leave(id);
  filling_ = false;
  document::CurrentAttributes& c = doc_->current_attributes();
  if (id == kPalLayerBox) {
    c.layer = static_cast<std::uint16_t>(boxes.values.layer);
    shown_[kBoxLayer] = boxes.values.layer;
  } else {
    c.width = static_cast<std::uint8_t>(boxes.values.width);
    shown_[kBoxWidth] = boxes.values.width;
  }
  Changed();
}

void CAttribPalette::OnCommand(int id) {
  if (!doc_) return;
  document::CurrentAttributes& c = doc_->current_attributes();
  if (id == kPalColorFree) {
    const int found = doc_->GetFreeColor(1);
    if (found <= 0) return;
    c.color = static_cast<std::uint8_t>(found);
  } else if (id == kPalLayerFree) {
    const int found = doc_->GetFreeLayer(Selection(kPalLayerBox) + 1);
    if (found <= 0) return;
    c.layer = static_cast<std::uint16_t>(found);
  } else if (id == kPalGroupFree) {
    const int found = doc_->GetFreeGroup(static_cast<int>(platform::ParseLong(Text(kPalGroupEdit))));
    if (found < 0) return;
    c.group = static_cast<std::uint16_t>(found);
  } else if (id == kPalFillSystem || id == kPalFillList) {
    filling_ = true;
    const int before = boxes.values.fill_color;
    const std::uint32_t rgb_before = boxes.values.fill_rgb;
    boxes.Command(id);
    filling_ = false;
    // A cancelled colour dialog leaves the values as they were.
    if (boxes.values.fill_color == before && boxes.values.fill_rgb == rgb_before) return;
    c.fillcolor = 253;
    c.fillrgb = boxes.values.fill_rgb;
    shown_[kBoxFill] = 253;
  } else {
    return;
  }
  Refresh();
  Changed();
}

}  // namespace commands::layer
