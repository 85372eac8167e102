/*
 * Builds the property pages for dimension lines, leaders and their texts, and carries edits
 * between the controls and the blocks reached through pages(). A page takes its control rows from
 * a static template, fills its lists in OnInitDialog and ties controls to a value, a state and
 * sometimes an operator in BindFields. Font, string and line width of the text pages are not
 * bound: CAnnotationTextPage shows them itself, marks them as changed while they are edited and
 * stores what was typed when the control is left. The filling_ flag is raised while code writes to
 * a control, so that the change handlers here do not take it for user input. Face names and
 * strings are CP932 in the blocks and UTF-8 in the controls, so they are converted on the way in
 * and out.
 */
#include "commands/edit/property/dimension_pages.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "commands/edit/property/dimension_records.h"
#include "commands/edit/property/text_records.h"
#include "commands/layer/attribute_boxes.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "text/font_list.h"

namespace commands::edit::property {

namespace {

using ui::ControlDecl;
using ui::ControlKind;
using D = DimensionPageData;
using DT = DimensionTextPageData;
using L = LeaderPageData;
using LT = LeaderTextPageData;
using T = TextPageData;

// Captions share the id -1, so they cannot be addressed later. A label whose text is set at run
// time needs an id of its own, as the count label in PageTemplate has.
ControlDecl Caption(const char* text, unsigned flags = 0) {
  return {ControlKind::Label, -1, text, "", flags};
}
ControlDecl Edit(int id, const char* role, unsigned flags = 0) {
  return {ControlKind::Edit, id, "", role, flags, 12};
}
ControlDecl List(int id, const char* role, unsigned flags = 0) {
  return {ControlKind::ComboBox, id, "", role, flags, 16};
}
ControlDecl Box(int id, const char* text) { return {ControlKind::CheckBox, id, text}; }

// Takes the rows by value so that they can be extended and moved into the template. The count
// caption and its label are appended last and so close the page.
ui::DialogTemplate PageTemplate(int id, std::vector<ControlDecl> controls) {
  controls.push_back(Caption("選択された個数："));
  controls.push_back({ControlKind::Label, kCountText, "", "", ui::kControlSameRow});
  ui::DialogTemplate t;
  t.id = id;
  t.controls = std::move(controls);
  return t;
}

// Both ends are included: Codes(0, 2) gives 0, 1, 2, and a first above last gives an empty vector.
// The position in the result is the list index and the entry is the code stored for it, so with
// Codes(1, 252) index 0 stands for code 1.
std::vector<std::int32_t> Codes(int first, int last) {
  std::vector<std::int32_t> codes;
  for (int c = first; c <= last; ++c) codes.push_back(c);
  return codes;
}

// Kinds count from 1 while the names count from 0: kind 3 reads names.begin()[2]. Kind 0, which a
// zeroed block holds, and kinds past the last name give an empty text instead of a read outside
// the list.
std::string KindName(int kind, std::initializer_list<const char*> names) {
  if (kind < 1 || kind > static_cast<int>(names.size())) return "";
  return names.begin()[kind - 1];
}

}  // namespace

std::string DimensionKindName(int kind) {
  return KindName(kind, {"直線寸法", "水平・垂直寸法", "角度寸法", "半径寸法", "直径寸法",
                         "弧長寸法", "座標寸法"});
}

std::string LeaderKindName(int kind) {
  return KindName(kind, {"通常引出線", "矩形付き引出線", "楕円付き引出線"});
}

// The index of an item is the arrow style stored in the block, so the order must not change and a
// new shape belongs at the end. The thirteen items match the Codes(0, 12) that both the dimension
// page and the leader page bind; the two must grow together.
const std::vector<std::string>& ArrowShapeItems() {
  static const std::vector<std::string> kItems = {
      "なし", "○(丸)", "○(白塗りつぶし丸)", "●(塗りつぶし丸)", "→(矢印)", "△(三角)",
      "△(白塗りつぶし三角)", "▲(塗りつぶし三角)", "□(四角)", "□(白塗りつぶし四角)",
      "■(塗りつぶし四角)", "／(斜め線)", "～(波形)"};
  return kItems;
}

// Index and stored direction are the same number here too, matching Codes(0, 2). The Ctrl handling
// in CDimensionPropPage relies on this when it stores a list index directly.
const std::vector<std::string>& ArrowDirectionItems() {
  static const std::vector<std::string> kItems = {"なし", "内側", "外側"};
  return kItems;
}

// Three rows of five: top, middle, bottom. Unlike the arrow lists, the index is not the stored
// value, which is 16 x row + column. BindFields translates through kTextPositionCodes, so that
// table must keep the same order as these items; index 5, for example, starts the middle row.
const std::vector<std::string>& TextPositionItems() {
  static const std::vector<std::string> kItems = {
      "左外上", "左上", "中央上", "右上", "右外上", "左外中", "左中", "中央中",
      "右中",   "右外中", "左外下", "左下", "中央下", "右下", "右外下"};
  return kItems;
}

// ----- Dimension lines

const ui::DialogTemplate& CDimensionPropPage::Template() {
  static const ui::DialogTemplate kTemplate = PageTemplate(
      kTemplateId,
      {Caption("タイプ(&K):"), {ControlKind::Edit, kKind, "", "kind", ui::kControlReadOnly, 16},
       Caption("補助線1:"), Caption("補助線2:", ui::kControlSameRow),
       Caption("ｵﾌｾｯﾄ(&O):"), Edit(kOffset1, "offset of extension line 1"),
       Edit(kOffset2, "offset of extension line 2", ui::kControlSameRow),
       Caption("延長(&E):"), Edit(kExtension1, "extension of extension line 1"),
       Edit(kExtension2, "extension of extension line 2", ui::kControlSameRow),
       Caption("寸法線始点:"), Caption("寸法線終点:", ui::kControlSameRow),
       Caption("延長(&D):"), Edit(kLineExtStart, "dimension line beyond its start"),
       Edit(kLineExtEnd, "dimension line beyond its end", ui::kControlSameRow),
       Caption("矢形状(R):"), List(kArrowShape1, "arrow shape at the start"),
       List(kArrowShape2, "arrow shape at the end", ui::kControlSameRow),
       Caption("矢方向(&H):"), List(kArrowDirection1, "arrow direction at the start"),
       List(kArrowDirection2, "arrow direction at the end", ui::kControlSameRow),
       Caption("サイズ&1:"), Edit(kArrow1Size1, "arrow size 1 at the start"),
       Edit(kArrow2Size1, "arrow size 1 at the end", ui::kControlSameRow),
       Caption("サイズ&2:"), Edit(kArrow1Size2, "arrow size 2 at the start"),
       Edit(kArrow2Size2, "arrow size 2 at the end", ui::kControlSameRow),
       Box(kNotLinked, "寸法連動なし(&A)"), Box(kNoDimensionLine, "寸法線なし(&N)"),
       Box(kNoValue, "寸法値なし(&T)"), Box(kNoExtension1, "補助線1なし(&B)"),
       Box(kNoExtension2, "補助線2なし(&C)"), Box(kFreeTextPosition, "文字位置自由(&F)"),
       Box(kDrawingStandard, "製図通則(&I)"),
       Caption("文字位置(&P):"), List(kTextPosition, "text position"),
       Caption("文字離れ(&G):"), Edit(kTextGap, "text gap"),
       Caption("上方向回転角(&J):"), Edit(kUpwardRotation, "upward rotation angle")});
  return kTemplate;
}

// Template() is static, so it can be called here before the base class exists.
CDimensionPropPage::CDimensionPropPage() : PropertyPage(Template(), kSlotDimensions) {}

// The items go in before the base class runs its own initialisation, so the lists are already
// complete at that point.
void CDimensionPropPage::OnInitDialog() {
  SetItems(kArrowShape1, ArrowShapeItems());
  SetItems(kArrowShape2, ArrowShapeItems());
  SetItems(kArrowDirection1, ArrowDirectionItems());
  SetItems(kArrowDirection2, ArrowDirectionItems());
  SetItems(kTextPosition, TextPositionItems());
  PropertyPage::OnInitDialog();
}

// Passes addresses inside pages().dimensions, not copies. The definition points, the centre and
// the points of the extension lines are in the block but have no control on this page.
void CDimensionPropPage::BindFields() {
  D& b = pages().dimensions;
  BindShownText(kKind, DimensionKindName(b.kind), &b.state[D::kKind]);
  // The same names occur twice with different meanings: unqualified they are the control ids of
  // this class, with D:: they are field indices into the block.
  const std::pair<int, int> numbers[] = {
      {kOffset1, D::kOffset1},           {kOffset2, D::kOffset2},
      {kExtension1, D::kExtension1},     {kExtension2, D::kExtension2},
      {kLineExtStart, D::kLineExtStart}, {kLineExtEnd, D::kLineExtEnd},
      {kArrow1Size1, D::kArrow1Size1},   {kArrow1Size2, D::kArrow1Size2},
      {kArrow2Size1, D::kArrow2Size1},   {kArrow2Size2, D::kArrow2Size2},
      {kTextGap, D::kTextGap},           {kUpwardRotation, D::kUpwardRotation}};
  // The value array starts at kFirstNumber while states and operators are indexed by the plain
  // field. D::kOffset1 is 13, so its value is number[12] but its state is state[13] and its
  // operator op[13]; at() does the shift.
  for (const auto& [id, field] : numbers) BindNumber(id, &b.at(field), &b.state[field], &b.op[field]);
  BindList(kArrowShape1, &b.arrow_style1, &b.state[D::kArrowStyle1], Codes(0, 12));
  BindList(kArrowShape2, &b.arrow_style2, &b.state[D::kArrowStyle2], Codes(0, 12));
  BindList(kArrowDirection1, &b.arrow_direction1, &b.state[D::kArrowDirection1], Codes(0, 2));
  BindList(kArrowDirection2, &b.arrow_direction2, &b.state[D::kArrowDirection2], Codes(0, 2));
  BindList(kTextPosition, &b.text_position, &b.state[D::kTextPosition],
           {kTextPositionCodes.begin(), kTextPositionCodes.end()});
  // The second number is the bit in the flags. FlagField is needed because the states are not
  // contiguous: bit 5 maps to field 28, but bit 6 maps to kFlag6 at 34, since 29 to 33 belong to
  // the arrow styles, arrow directions and text position.
  const std::pair<int, int> boxes[] = {{kNotLinked, 0},      {kNoDimensionLine, 1},
                                       {kNoValue, 2},        {kNoExtension1, 3},
                                       {kNoExtension2, 4},   {kFreeTextPosition, 5},
                                       {kDrawingStandard, 6}};
  for (const auto& [id, bit] : boxes) BindCheck(id, &b.flag[bit], &b.state[D::FlagField(bit)]);
}

// Adds the mirroring of arrow lists to what the base class does with a change. Changes made while
// filling_ is set are not mirrored, otherwise the update of the partner list could come back here
// and mirror again.
void CDimensionPropPage::OnControlChanged(int id) {
  PropertyPage::OnControlChanged(id);
  if (filling_ || !ctrl_down || !ctrl_down()) return;
  // With Ctrl the other end of the dimension takes the same item.
  D& b = pages().dimensions;
  struct Pair {
    int id, partner;
    std::int32_t* value;
    int field;
  };
  // Each row names the list that changed, the list that follows it, and the value and state of the
  // follower. With Ctrl down, choosing index 4 in kArrowShape1 sets arrow_style2 to 4, marks
  // kArrowStyle2 as changed and selects item 4 in kArrowShape2. This works only for lists whose
  // codes equal their indices; the text position could not be added this way.
  const Pair pairs[] = {{kArrowShape1, kArrowShape2, &b.arrow_style2, D::kArrowStyle2},
                        {kArrowShape2, kArrowShape1, &b.arrow_style1, D::kArrowStyle1},
                        {kArrowDirection1, kArrowDirection2, &b.arrow_direction2, D::kArrowDirection2},
                        {kArrowDirection2, kArrowDirection1, &b.arrow_direction1, D::kArrowDirection1}};
  for (const Pair& p : pairs) {
    if (p.id != id) continue;
    const int index = Selection(id);
    // With nothing selected there is no item to pass on, and the partner keeps its value and
    // state.
    if (index < 0) return;
    *p.value = index;
    b.state[p.field] = kFieldChanged;
    filling_ = true;
    SetSelection(p.partner, index);
    filling_ = false;
  }
}

// ----- Leaders

const ui::DialogTemplate& CLeaderPropPage::Template() {
  static const ui::DialogTemplate kTemplate = PageTemplate(
      kTemplateId,
      {Caption("タイプ(&K):"), {ControlKind::Edit, kKind, "", "kind", ui::kControlReadOnly, 16},
       Caption("矢形状(R):"), List(kArrowShape, "arrow shape"),
       Caption("サイズ&1:"), Edit(kSize1, "arrow size 1"),
       Caption("サイズ&2:"), Edit(kSize2, "arrow size 2"),
       Caption("線分数(&N):"), {ControlKind::Edit, kLineCount, "", "number of segments",
                                ui::kControlReadOnly, 8},
       Box(kTextHidden, "文字列非表示(&T)"), Box(kFitFrame, "囲みサイズ自動(&E)"),
       Box(kClipAtFrame, "引出線を囲みでクリップ(&C)")});
  return kTemplate;
}

CLeaderPropPage::CLeaderPropPage() : PropertyPage(Template(), kSlotLeaders) {}

void CLeaderPropPage::OnInitDialog() {
  SetItems(kArrowShape, ArrowShapeItems());
  PropertyPage::OnInitDialog();
}

// Kind and number of segments are shown without an operator, and just the two sizes pass one. The
// check boxes follow bits 0 to 2 of the flags, whose states are contiguous here, so no mapping
// like FlagField is needed.
void CLeaderPropPage::BindFields() {
  L& b = pages().leaders;
  BindShownText(kKind, LeaderKindName(b.kind), &b.state[L::kKind]);
  BindList(kArrowShape, &b.arrow_style, &b.state[L::kArrowStyle], Codes(0, 12));
  BindNumber(kSize1, &b.size1, &b.state[L::kSize1], &b.op[L::kSize1]);
  BindNumber(kSize2, &b.size2, &b.state[L::kSize2], &b.op[L::kSize2]);
  BindShownInteger(kLineCount, &b.line_count, &b.state[L::kLineCount]);
  BindCheck(kTextHidden, &b.flag[0], &b.state[L::kFlag0]);
  BindCheck(kFitFrame, &b.flag[1], &b.state[L::kFlag1]);
  BindCheck(kClipAtFrame, &b.flag[2], &b.state[L::kFlag2]);
}

// ----- Texts of dimensions and leaders

CAnnotationTextPage::CAnnotationTextPage(const ui::DialogTemplate& dialog_template, int slot)
    : PropertyPage(dialog_template, slot) {}

// The rows common to both text pages; CDimensionTextPropPage appends its own after them. A control
// added here needs a binding in BindFields or, like font, text and line width, its own handling in
// OnInitDialog, OnControlChanged and OnLeaveControl.
std::vector<ControlDecl> CAnnotationTextPage::TextRows() {
  return {Caption("位置(&I):"), Edit(kX, "x"), Edit(kY, "y", ui::kControlSameRow),
          Caption("原点(&O):"), List(kOrigin, "origin"),
          Caption("高さ(&H):"), Edit(kHeight, "height"),
          Caption("幅(&W):"), Edit(kWidth, "width"),
          Caption("間隔(&P):"), Edit(kSpacing, "spacing"),
          Caption("改行幅(&L):"), Edit(kLinePitch, "line pitch"),
          Caption("回転(&R):"), Edit(kRotation, "rotation"),
          Caption("傾き(&K):"), Edit(kSlant, "slant"),
          Caption("フォント(&F):"), {ControlKind::EditCombo, kFont, "", "font", 0, 24},
          Caption("文字列(&T):"), {ControlKind::MultiEdit, kText, "", "text", 0, 30, 3},
          Caption("色(&C):"), List(kColor, "colour"),
          Caption("線幅(&W):"), {ControlKind::EditCombo, kLineWidth, "", "line width", 0, 12}};
}

// Binds the numbers, the origin and the colour of whichever block the derived page supplies
// through TextBlock() and ColorField().
void CAnnotationTextPage::BindFields() {
  T& t = TextBlock();
  const std::pair<int, int> numbers[] = {{kX, T::kX},           {kY, T::kY},
                                         {kHeight, T::kHeight}, {kWidth, T::kWidth},
                                         {kSpacing, T::kSpacing}, {kLinePitch, T::kLinePitch},
                                         {kRotation, T::kRotation}, {kSlant, T::kSlant}};
  // Runs parallel to numbers: entry i here is the value of the control and field in numbers[i].
  // Both arrays must keep the same order and the length 8 used by the loop, or a box would edit
  // another field's value.
  double* values[] = {&t.x, &t.y, &t.height, &t.width, &t.spacing, &t.line_pitch, &t.rotation,
                      &t.slant};
  for (int i = 0; i < 8; ++i)
    BindNumber(numbers[i].first, values[i], &t.state[numbers[i].second], &t.op[numbers[i].second]);
  BindList(kOrigin, &t.origin, &t.state[T::kOrigin], Codes(0, 8));
  // Colour lies outside TextPageData, in the block of each derived page, so the accessor returns
  // the value's address and delivers the state's address through its parameter.
  std::int32_t* color_state = nullptr;
  std::int32_t* color = ColorField(&color_state);
  BindList(kColor, color, color_state, Codes(1, 252));
}

// Works in three steps: fill the lists, let the base class initialise, then show line width, font
// and string, which have no binding.
void CAnnotationTextPage::OnInitDialog() {
  SetItems(kOrigin, {"左下", "中央下", "右下", "左中", "中央中", "右中", "左上", "中央上", "右上"});
  std::vector<std::string> items;
  for (int n = 1; n <= 252; ++n) items.push_back(std::to_string(n));
  SetItems(kColor, items);
  // Without a document the width items are built from default tables, so the list still has its
  // sixteen entries.
  const document::COrvaneDoc* doc = document();
  const layer::AttributeBoxTables tables =
      doc ? layer::AttributeBoxTables::FromDocument(*doc) : layer::AttributeBoxTables{};
  items.clear();
  for (int n = 1; n <= 16; ++n) items.push_back(layer::WidthBoxText(tables, n));
  SetItems(kLineWidth, items);
  // The font logic is given the address of fonts_, so the vector is filled before the logic is
  // created, and it must not be replaced while the logic is in use.
  fonts_.clear();
  for (const text::FontListEntry& font : text::FontList())
    fonts_.push_back({platform::Cp932ToUtf8(font.face), font.type});
  font_logic_ = std::make_unique<ui::FontComboLogic>(&fonts_);
  font_logic_->FillFontList();
  items.clear();
  // The list shows the items of the logic, in its order, not those of fonts_. Indices kept in
  // font_selection_ therefore refer to the logic's items.
  for (const ui::FontComboLogic::Item& item : font_logic_->items()) items.push_back(item.text);
  SetItems(kFont, items);

  PropertyPage::OnInitDialog();

  // Writing the controls below would otherwise pass through OnControlChanged and mark fields as
  // changed that the user never touched.
  filling_ = true;
  std::int32_t* width_state = nullptr;
  const std::int32_t width = *LineWidthField(&width_state);
  // Widths 1 to 16 become indices 0 to 15, so width 5 selects index 4. A mixed state or a width
  // outside the range gives -1, which leaves the list without a selection and the box empty.
  width_selection_ = *width_state != kFieldMixed && width >= 1 && width <= 16 ? width - 1 : -1;
  SetSelection(kLineWidth, width_selection_);
  SetText(kLineWidth, width_selection_ >= 0 ? Control(kLineWidth).items[width_selection_] : "");
  const T& t = TextBlock();
  // Remembered in CP932, and just when all texts share the face. It stays empty for mixed faces,
  // which turns KeepLoadedFaceInAnyCase off.
  loaded_face_ = t.state[T::kFaceName] == kFieldSame ? std::string(t.face_name) : std::string();
  const std::string face = platform::Cp932ToUtf8(t.face_name);
  font_selection_ = -1;
  if (t.state[T::kFaceName] != kFieldMixed) {
    // There is no early exit, so if a face stands in the list more than once the last position is
    // selected. A face that is not listed leaves -1, yet its name still appears in the box.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i] == face) font_selection_ = i;
  }
  SetSelection(kFont, font_selection_);
  SetText(kFont, t.state[T::kFaceName] == kFieldMixed ? "" : face);
  SetText(kText, t.state[T::kText] == kFieldMixed ? "" : platform::Cp932ToUtf8(String()));
  filling_ = false;
}

// Marks the unbound fields as changed while they are edited. Typed text is not read here;
// OnLeaveControl does that when the entry is finished.
void CAnnotationTextPage::OnControlChanged(int id) {
  PropertyPage::OnControlChanged(id);
  if (filling_) return;
  T& t = TextBlock();
  if (id == kLineWidth) {
    std::int32_t* state = nullptr;
    std::int32_t* width = LineWidthField(&state);
    const int index = Selection(kLineWidth);
    // A selection that differs from the remembered one means a list item was picked, and the width
    // is stored at once: index 3 gives width 4. If it is the same, only the text of the box
    // changed and the number waits for OnLeaveControl.
    if (index != width_selection_) {
      // An item chosen from the list: its text stands in the box.
      width_selection_ = index;
      if (index >= 0) {
        *width = index + 1;
        filling_ = true;
        SetText(kLineWidth, Control(kLineWidth).items[index]);
        filling_ = false;
      }
    }
    *state = kFieldChanged;
  } else if (id == kFont) {
    // The choice is shown in the box, but face_name in the block keeps the old face until
    // TakeChosenFont runs on leaving the control.
    const int index = Selection(kFont);
    if (index != font_selection_) {
      font_selection_ = index;
      if (index >= 0) {
        filling_ = true;
        SetText(kFont, Control(kFont).items[index]);
        filling_ = false;
      }
    }
    t.state[T::kFaceName] = kFieldChanged;
  } else if (id == kText) {
    t.state[T::kText] = kFieldChanged;
  }
}

// Stores the chosen face with its charset and pitch in the block. It does not set the changed
// state, which OnControlChanged has done already; it can only withdraw it, for an unknown face or
// for one equal to the loaded face.
void CAnnotationTextPage::TakeChosenFont() {
  T& t = TextBlock();
  if (!font_logic_) return;
  ui::FontEntry chosen;
  if (ChooseFont(&chosen) != 1) {
    // Neither a listed face nor the built-in font: the font stays.
    t.state[T::kFaceName] = kFieldMixed;
    return;
  }
  const std::string face = platform::Utf8ToCp932(chosen.face);
  const std::string_view cut = CutFaceName(face);
  // The whole array is cleared first because the new name may be shorter: writing XY over ABCDEF
  // would otherwise leave XYCDEF.
  std::memset(t.face_name, 0, sizeof t.face_name);
  std::memcpy(t.face_name, cut.data(), cut.size());
  // The comparison uses the full name, not the cut one. A face without an entry in the font list
  // keeps the charset and pitch the block had.
  for (const text::FontListEntry& font : text::FontList()) {
    if (font.face != face) continue;
    t.charset = font.charset;
    t.pitch_family = font.pitch_and_family;
  }
  KeepLoadedFaceInAnyCase();
}

// Gives the logic the list selection and the text of the box, then reloads the list, since the
// logic may have reordered its items. font_selection_ must follow, or the next change event would
// take the moved index for a new choice by the user. font_logic_ must exist; both callers check
// that.
int CAnnotationTextPage::ChooseFont(ui::FontEntry* chosen) {
  font_logic_->Select(Selection(kFont));
  const int known = font_logic_->GetSelectedFont(Text(kFont), chosen);
  std::vector<std::string> items;
  for (const ui::FontComboLogic::Item& item : font_logic_->items()) items.push_back(item.text);
  filling_ = true;
  SetItems(kFont, std::move(items));
  font_selection_ = font_logic_->selection();
  SetSelection(kFont, font_selection_);
  filling_ = false;
  return known;
}

// The chosen entry is discarded on purpose: just the order of the list changes here, while the
// block and its state stay as they are.
void CAnnotationTextPage::CloseUpFontList() {
  if (!font_logic_) return;
  ui::FontEntry ignored;
  ChooseFont(&ignored);
}

// If all texts were loaded with Arial and arial is typed, the loaded spelling is put back and the
// state returns to kFieldSame. The copy fits because loaded_face_ was read from this same array.
void CAnnotationTextPage::KeepLoadedFaceInAnyCase() {
  // The face every text has, typed again in another case, is no change.
  T& t = TextBlock();
  if (loaded_face_.empty() || t.state[T::kFaceName] != kFieldChanged) return;
  if (!platform::EqualsCp932NoCase(t.face_name, loaded_face_)) return;
  std::memset(t.face_name, 0, sizeof t.face_name);
  std::memcpy(t.face_name, loaded_face_.data(), loaded_face_.size());
  t.state[T::kFaceName] = kFieldSame;
}

// Commits the unbound fields once their entry is complete. The base class goes first and handles
// its own part of leaving the control.
void CAnnotationTextPage::OnLeaveControl(int id) {
  PropertyPage::OnLeaveControl(id);
  T& t = TextBlock();
  if (id == kLineWidth) {
    std::int32_t* state = nullptr;
    std::int32_t* width = LineWidthField(&state);
    const std::string typed = Text(kLineWidth);
    std::size_t consumed = 0;
    const long n = platform::ParseLong(typed, &consumed);
    // Typing 5 stores width 5, while 17 or a word turns the state to kFieldMixed and clears the
    // selection. The test asks that some of the text was read as a number, not all of it.
    if (!typed.empty() && consumed > 0 && n >= 1 && n <= 16) {
      *width = static_cast<std::int32_t>(n);
    } else {
      // Outside the list or no number: every width stays as it was.
      *state = kFieldMixed;
      width_selection_ = -1;
      filling_ = true;
      SetSelection(kLineWidth, -1);
      filling_ = false;
    }
  } else if (id == kFont) {
    TakeChosenFont();
  } else if (id == kText) {
    const std::string typed = Text(kText);
    // An empty box counts as no entry, so the strings of the selected texts are kept rather than
    // emptied.
    if (typed.empty()) {
      t.state[T::kText] = kFieldMixed;
      return;
    }
    // The conversion finishes before the assignment, so running out of memory in it leaves the
    // string in the block untouched.
    try {
      String() = platform::Utf8ToCp932(typed);
    } catch (const std::bad_alloc&) {
      // The old string stays.
      platform::ShowMessage(kMessageNoMemory, platform::kMbOk);
    }
  }
}

// Does nothing on loading, which OnInitDialog has done. On saving it catches a face still in the
// box that was not committed by leaving the control. It returns true in both cases, so the font
// never keeps the page from closing.
bool CAnnotationTextPage::ExchangeData(bool save) {
  if (!save) return true;
  // When the page closes, a face typed that differs (case aside) from the
  // one the page holds becomes the face.
  // A face that is not installed (nor the built-in font) is not taken.
  T& t = TextBlock();
  const std::string typed = platform::Utf8ToCp932(Text(kFont));
  bool known = platform::EqualsCp932NoCase(typed, kBuiltInFontName);
  for (const text::FontListEntry& font : text::FontList()) {
    if (!platform::EqualsCp932NoCase(typed, font.face)) continue;
    known = true;
    t.charset = font.charset;
    t.pitch_family = font.pitch_and_family;
  }
  // After TakeChosenFont has stored the face, the box and the block normally agree here and no
  // second change is recorded.
  if (known && !platform::EqualsCp932NoCase(typed, t.face_name)) {
    const std::string_view cut = CutFaceName(typed);
    std::memset(t.face_name, 0, sizeof t.face_name);
    std::memcpy(t.face_name, cut.data(), cut.size());
    t.state[T::kFaceName] = kFieldChanged;
  }
  KeepLoadedFaceInAnyCase();
  return true;
}

// ----- Dimension texts

const ui::DialogTemplate& CDimensionTextPropPage::Template() {
  // The lambda runs once, on the first call. It is needed because the shared rows have to be
  // extended before PageTemplate adds the count row at the end.
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> rows = TextRows();
    const std::vector<ControlDecl> more = {
        Caption("小数点以下桁数(&D):"), Edit(kDecimals, "decimal places"),
        Caption("単位(&U):"), List(kUnit, "unit"),
        Caption("数値(&V):"), Edit(kValue, "value"),
        Box(kGrouping, "カンマを付ける(&C)"), Box(kRoundTo05, "末尾を0または5にまとめる(&M)"),
        Box(kStripZeros, "末尾の0削除(&N)")};
    rows.insert(rows.end(), more.begin(), more.end());
    return PageTemplate(kTemplateId, std::move(rows));
  }();
  return kTemplate;
}

CDimensionTextPropPage::CDimensionTextPropPage()
    : CAnnotationTextPage(Template(), kSlotDimensionTexts) {
  // The unit items must stand in the order of kUnitCodes, which BindFields pairs with them. The
  // stored codes are not the indices: mm is 19 and km is 16.
  SetItems(kUnit, {"mm", "cm", "m", "km"});
}

// The overrides below point the shared code of CAnnotationTextPage at this page's data. The text
// block is nested in dimension_texts, colour and line width lie beside it, and the string is kept
// outside the block.
TextPageData& CDimensionTextPropPage::TextBlock() { return pages().dimension_texts.text; }
std::string& CDimensionTextPropPage::String() { return pages().dimension_text_string; }
std::int32_t* CDimensionTextPropPage::ColorField(std::int32_t** state) {
  *state = &pages().dimension_texts.state[DT::kColor];
  return &pages().dimension_texts.color;
}
std::int32_t* CDimensionTextPropPage::LineWidthField(std::int32_t** state) {
  *state = &pages().dimension_texts.state[DT::kLineWidth];
  return &pages().dimension_texts.line_width;
}

// The base class binds the shared text fields first; the number fields of dimension values follow.
void CDimensionTextPropPage::BindFields() {
  CAnnotationTextPage::BindFields();
  DT& b = pages().dimension_texts;
  // The limits are those of a signed byte.
  BindWholeNumber(kDecimals, &b.decimals, &b.state[DT::kDecimals], -128, 127);
  BindList(kUnit, &b.unit, &b.state[DT::kUnit], {kUnitCodes.begin(), kUnitCodes.end()});
  // The value takes no operator: the field keeps one that stays "set".
  value_op_ = kOperatorSet;
  // BindNumber wants the address of an operator and the block has none for the value, so a member
  // of the page is passed, which lives as long as the page does.
  BindNumber(kValue, &b.value, &b.state[DT::kValue], &value_op_);
  BindCheck(kGrouping, &b.grouping, &b.state[DT::kGrouping]);
  BindCheck(kRoundTo05, &b.round_to_05, &b.state[DT::kRoundTo05]);
  BindCheck(kStripZeros, &b.strip_zeros, &b.state[DT::kStripZeros]);
}

// The text is read before the base class handles the leave, because that may change the box. The
// value is then parsed again from the original text: +2.5 sets 2.5 and is not added to the old
// value.
void CDimensionTextPropPage::OnLeaveControl(int id) {
  const std::string typed = Text(id);
  CAnnotationTextPage::OnLeaveControl(id);
  if (id != kValue) return;
  DT& b = pages().dimension_texts;
  value_op_ = kOperatorSet;
  // A mixed state after the base call means there is no value to set, so the number in the block
  // is left alone.
  if (b.state[DT::kValue] == kFieldMixed) return;
  // A leading "+" is only the sign: the value is set as entered.
  std::size_t consumed = 0;
  const double value = platform::ParseDouble(typed, &consumed);
  if (consumed == 0)
    b.state[DT::kValue] = kFieldMixed;
  else
    b.value = value;
}

// ----- Leader texts

const ui::DialogTemplate& CLeaderTextPropPage::Template() {
  static const ui::DialogTemplate kTemplate = PageTemplate(kTemplateId, TextRows());
  return kTemplate;
}

CLeaderTextPropPage::CLeaderTextPropPage() : CAnnotationTextPage(Template(), kSlotLeaderTexts) {}

// Same arrangement as on the dimension-text page, but over leader_texts and leader_text_string.
TextPageData& CLeaderTextPropPage::TextBlock() { return pages().leader_texts.text; }
std::string& CLeaderTextPropPage::String() { return pages().leader_text_string; }
std::int32_t* CLeaderTextPropPage::ColorField(std::int32_t** state) {
  *state = &pages().leader_texts.state[LT::kColor];
  return &pages().leader_texts.color;
}
std::int32_t* CLeaderTextPropPage::LineWidthField(std::int32_t** state) {
  *state = &pages().leader_texts.state[LT::kLineWidth];
  return &pages().leader_texts.line_width;
}

// Registers factories, not pages: a page is created when its lambda is called. The slot given here
// must be the one the page's constructor passes to PropertyPage.
void RegisterDimensionPages() {
  RegisterPropertyPage(kSlotDimensions, [] { return std::make_unique<CDimensionPropPage>(); });
  RegisterPropertyPage(kSlotDimensionTexts,
                       [] { return std::make_unique<CDimensionTextPropPage>(); });
  RegisterPropertyPage(kSlotLeaders, [] { return std::make_unique<CLeaderPropPage>(); });
  RegisterPropertyPage(kSlotLeaderTexts, [] { return std::make_unique<CLeaderTextPropPage>(); });
}

}  // namespace commands::edit::property
