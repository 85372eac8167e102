/*
 * Builds the templates of the property pages and ties their controls to the page blocks. A page's
 * constructor hands its template and slot to PropertyPage; BindFields then connects each plain
 * control to a value, its state and, for numbers, its operator. Pages with lists or linked fields
 * override the dialog handlers and update the block themselves. The shared flag filling_ is raised
 * while code sets control contents, so that handlers do not take this for user input.
 * RegisterPropertyPages makes the pages known to the sheet by slot.
 */
#include "commands/edit/property/property_pages.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "commands/edit/property/field_text.h"
#include "commands/edit/property/reference_pages.h"
#include "commands/edit/property/light_camera_pages.h"
#include "commands/edit/property/page_controls.h"
#include "commands/edit/property/text_page.h"
#include "commands/layer/attribute_boxes.h"
#include "platform/numbers.h"
#include "document/block_table.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit::property {

namespace {

// The fill-colour item that stands for the fill RGB of its own.
constexpr int kCustomFill = 253;

using ui::ControlKind;
using ui::ControlDecl;

// An up-down button beside the field before it.
ControlDecl UpDown(int id, const char* role) {
  return {ControlKind::Picture, id, "", role, ui::kControlSameRow};
}

}  // namespace

// ----- Points, lines, circles, arcs and 3D lines

const ui::DialogTemplate& CPropPointPage::Template() {
  // The template is built on the first call and kept for the life of the program, so the reference
  // given to the base constructor stays valid. The other pages do the same.
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId, {Label("座標(&P):"), Field(kStartX, "x"), Field(kStartY, "y", ui::kControlSameRow)});
  return kTemplate;
}

CPropPointPage::CPropPointPage() : PropertyPage(Template(), kSlotPoints) {}

// One index serves both state and operator, because the editable numbers come first in the Field
// enum: kY is 1 in state and in op.
void CPropPointPage::BindFields() {
  PointPageData& b = pages().points;
  BindNumber(kStartX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kStartY, &b.y, &b.state[b.kY], &b.op[b.kY]);
}

const ui::DialogTemplate& CPropLinePage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("始点(&S):"), Field(kStartX, "start x"), Field(kStartY, "start y", ui::kControlSameRow),
       Label("終点(&E):"), Field(kEndX, "end x"), Field(kEndY, "end y", ui::kControlSameRow),
       Label("長さ::"), Shown(kLength, "length"), Label("角度:"), Shown(kAngle, "angle")});
  return kTemplate;
}

CPropLinePage::CPropLinePage() : PropertyPage(Template(), kSlotLines) {}

// Length and angle are bound as shown values and get no operator; op has four entries, for the end
// coordinates alone, so op[b.kLength] would lie outside it.
void CPropLinePage::BindFields() {
  LinePageData& b = pages().lines;
  BindNumber(kStartX, &b.x1, &b.state[b.kX1], &b.op[b.kX1]);
  BindNumber(kStartY, &b.y1, &b.state[b.kY1], &b.op[b.kY1]);
  BindNumber(kEndX, &b.x2, &b.state[b.kX2], &b.op[b.kX2]);
  BindNumber(kEndY, &b.y2, &b.state[b.kY2], &b.op[b.kY2]);
  BindShownNumber(kLength, &b.length, &b.state[b.kLength]);
  BindShownNumber(kAngle, &b.angle, &b.state[b.kAngle]);
}

const ui::DialogTemplate& CPropCirclePage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId, {Label("中心(&C):"), Field(kCentreX, "centre x"),
                    Field(kCentreY, "centre y", ui::kControlSameRow), Label("半径(&R):"),
                    Field(kRadius, "radius"), Label("周長::"), Shown(kLength, "circumference"),
                    Label("面積::"), Shown(kArea, "area"), Label("透明度(&T):"),
                    Field(kCircleTransparency, "transparency in percent"),
                    Label("% (塗りつぶし時のみ)", ui::kControlSameRow)});
  return kTemplate;
}

CPropCirclePage::CPropCirclePage() : PropertyPage(Template(), kSlotCircles) {}

// The radius has index 2, the last of the three operators. Circumference and area come from the
// radius and are shown only.
void CPropCirclePage::BindFields() {
  CirclePageData& b = pages().circles;
  BindNumber(kCentreX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kCentreY, &b.y, &b.state[b.kY], &b.op[b.kY]);
  BindNumber(kRadius, &b.radius, &b.state[b.kRadius], &b.op[b.kRadius]);
  BindShownNumber(kLength, &b.circumference, &b.state[b.kCircumference]);
  BindShownNumber(kArea, &b.area, &b.state[b.kArea]);
  // The block keeps transparency as 0..255 while the field works in percent, so it needs
  // BindPercent and has no operator of its own.
  BindPercent(kCircleTransparency, &b.transparency, &b.state[b.kTransparency]);
}

const ui::DialogTemplate& CPropArcPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("中心(&C):"), Field(kCentreX, "centre x"),
       Field(kCentreY, "centre y", ui::kControlSameRow), Label("半径(&R):"),
       Field(kRadius, "radius"), Label("角度(&A):"), Field(kStartAngle, "start angle"),
       Field(kEndAngle, "end angle", ui::kControlSameRow), Label("周長::"),
       Shown(kLength, "arc length"), Label("中心角::"), Shown(kSweep, "central angle")});
  return kTemplate;
}

CPropArcPage::CPropArcPage() : PropertyPage(Template(), kSlotArcs) {}

// The five operators cover centre, radius, start and end angle, indices 0 to 4. Arc length and
// central angle follow from them and are only shown.
void CPropArcPage::BindFields() {
  ArcPageData& b = pages().arcs;
  BindNumber(kCentreX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kCentreY, &b.y, &b.state[b.kY], &b.op[b.kY]);
  BindNumber(kRadius, &b.radius, &b.state[b.kRadius], &b.op[b.kRadius]);
  BindNumber(kStartAngle, &b.start, &b.state[b.kStart], &b.op[b.kStart]);
  BindNumber(kEndAngle, &b.end, &b.state[b.kEnd], &b.op[b.kEnd]);
  BindShownNumber(kLength, &b.length, &b.state[b.kLength]);
  BindShownNumber(kSweep, &b.sweep, &b.state[b.kSweep]);
}

const ui::DialogTemplate& CProp3DLinePage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("始点(&S):"), Field(kStartX, "start x"), Field(kStartY, "start y", ui::kControlSameRow),
       Field(kStartZ, "start z", ui::kControlSameRow), Label("終点(&E):"), Field(kEndX, "end x"),
       Field(kEndY, "end y", ui::kControlSameRow), Field(kEndZ, "end z", ui::kControlSameRow),
       Label("長さ::"), Shown(kLength, "length"), Label("角度:"),
       Shown(kAngleX, "angle about x"), Shown(kAngleY, "angle about y"),
       Shown(kAngleZ, "angle about z")});
  return kTemplate;
}

CProp3DLinePage::CProp3DLinePage() : PropertyPage(Template(), kSlot3DLines) {}

// The order of the Field enum, both points before the derived values, lets indices 0 to 5 serve
// the six operators too. Length and the three angles start at 6 and must stay out of op.
void CProp3DLinePage::BindFields() {
  Line3DPageData& b = pages().lines_3d;
  BindNumber(kStartX, &b.x1, &b.state[b.kX1], &b.op[b.kX1]);
  BindNumber(kStartY, &b.y1, &b.state[b.kY1], &b.op[b.kY1]);
  BindNumber(kStartZ, &b.z1, &b.state[b.kZ1], &b.op[b.kZ1]);
  BindNumber(kEndX, &b.x2, &b.state[b.kX2], &b.op[b.kX2]);
  BindNumber(kEndY, &b.y2, &b.state[b.kY2], &b.op[b.kY2]);
  BindNumber(kEndZ, &b.z2, &b.state[b.kZ2], &b.op[b.kZ2]);
  BindShownNumber(kLength, &b.length, &b.state[b.kLength]);
  BindShownNumber(kAngleX, &b.angle_x, &b.state[b.kAngleX]);
  BindShownNumber(kAngleY, &b.angle_y, &b.state[b.kAngleY]);
  BindShownNumber(kAngleZ, &b.angle_z, &b.state[b.kAngleZ]);
}

// ----- Ellipses

const ui::DialogTemplate& CEllipsePropPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId, {Label("中心(&C):"), Field(kCentreX, "centre x"),
                    Field(kCentreY, "centre y", ui::kControlSameRow), Label("半径(&R):"),
                    Field(kRadiusX, "x radius"), Field(kRadiusY, "y radius", ui::kControlSameRow),
                    Label("回転(&S):"), Field(kRotation, "rotation in degrees"), Label("周長::"),
                    Shown(kPerimeter, "perimeter"), Label("面積::"), Shown(kArea, "area"),
                    Label("透明度(&T):"), Field(kEllipseTransparency, "transparency in percent"),
                    Label("% (塗りつぶし時のみ)", ui::kControlSameRow)});
  return kTemplate;
}

CEllipsePropPage::CEllipsePropPage() : PropertyPage(Template(), kSlotEllipses) {}

// Rotation has index 4, the last of the five operators; perimeter and area follow it in the enum
// and are bound without one.
void CEllipsePropPage::BindFields() {
  EllipsePageData& b = pages().ellipses;
  BindNumber(kCentreX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kCentreY, &b.y, &b.state[b.kY], &b.op[b.kY]);
  BindNumber(kRadiusX, &b.x_radius, &b.state[b.kXRadius], &b.op[b.kXRadius]);
  BindNumber(kRadiusY, &b.y_radius, &b.state[b.kYRadius], &b.op[b.kYRadius]);
  BindNumber(kRotation, &b.rotation, &b.state[b.kRotation], &b.op[b.kRotation]);
  BindShownNumber(kPerimeter, &b.perimeter, &b.state[b.kPerimeter]);
  BindShownNumber(kArea, &b.area, &b.state[b.kArea]);
  BindPercent(kEllipseTransparency, &b.transparency, &b.state[b.kTransparency]);
}

// ----- Elliptic arcs

const ui::DialogTemplate& CEllipticArcPropPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("中心(&C):"), Field(kCentreX, "centre x"),
       Field(kCentreY, "centre y", ui::kControlSameRow), Label("半径(&R):"),
       Field(kRadiusX, "x radius"), Field(kRadiusY, "y radius", ui::kControlSameRow),
       Label("回転(&S):"), Field(kRotation, "rotation in degrees"), Label("角度(&A):"),
       Field(kStartAngle, "start angle"), Field(kEndAngle, "end angle", ui::kControlSameRow),
       Label("周長::"), Shown(kPerimeter, "arc length"), Label("中心角::"),
       Shown(kSweep, "central angle")});
  return kTemplate;
}

CEllipticArcPropPage::CEllipticArcPropPage() : PropertyPage(Template(), kSlotEllipticArcs) {}

// Seven numbers are editable here, centre to end angle, and op has exactly seven entries. The
// control kPerimeter shows the block's length field, the length of the arc and not of the whole
// ellipse.
void CEllipticArcPropPage::BindFields() {
  EllipticArcPageData& b = pages().elliptic_arcs;
  BindNumber(kCentreX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kCentreY, &b.y, &b.state[b.kY], &b.op[b.kY]);
  BindNumber(kRadiusX, &b.x_radius, &b.state[b.kXRadius], &b.op[b.kXRadius]);
  BindNumber(kRadiusY, &b.y_radius, &b.state[b.kYRadius], &b.op[b.kYRadius]);
  BindNumber(kRotation, &b.rotation, &b.state[b.kRotation], &b.op[b.kRotation]);
  BindNumber(kStartAngle, &b.start, &b.state[b.kStart], &b.op[b.kStart]);
  BindNumber(kEndAngle, &b.end, &b.state[b.kEnd], &b.op[b.kEnd]);
  BindShownNumber(kPerimeter, &b.length, &b.state[b.kLength]);
  BindShownNumber(kSweep, &b.sweep, &b.state[b.kSweep]);
}

// ----- Faces with holes

const ui::DialogTemplate& CHolePolygonPropPage::Template() {
  static const ui::DialogTemplate kTemplate =
      MakeTemplate(kTemplateId, {Label("要素数:"), Shown(kElements, "number of elements"),
                                 Label("穴の数:"), Shown(kHoles, "number of holes")});
  return kTemplate;
}

CHolePolygonPropPage::CHolePolygonPropPage() : PropertyPage(Template(), kSlotHolePolygons) {}

// Both values are counts taken from the primitives, with no editable field on the page, so this
// block cannot cause a store.
void CHolePolygonPropPage::BindFields() {
  HolePolygonPageData& b = pages().hole_polygons;
  BindShownInteger(kElements, &b.elements, &b.state[b.kElements]);
  BindShownInteger(kHoles, &b.holes, &b.state[b.kHoles]);
}

// ----- Polylines, 3D polylines and packages

namespace {
// The closed lists: "はい" closes, "いいえ" opens.
void AddClosedList(std::vector<ControlDecl>* controls) {
  controls->push_back(Label("閉じる(&C):"));
  // This list is left without items in the template; BindFields fills it from the message table
  // when the page is bound.
  controls->push_back({ControlKind::ComboBox, kClosedList, "", "closed or open"});
}
// Yes comes first and No second. The pages that use this bind the list with {1, 0}, so the order
// here and the values there must change together.
std::vector<std::string> YesNo() {
  return {std::string(platform::MessageText(40536)), std::string(platform::MessageText(40537))};
}
}  // namespace

const ui::DialogTemplate& CPropPolylinePage::Template() {
  // The rows are gathered in a vector inside a lambda because AddClosedList appends to it, and the
  // rows that follow have to come after the list.
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> c = {Label("タイプ:"), Shown(kKindText, "polyline or curve kind"),
                                  Label("分割数(&N):"), Field(kDivisions, "divisions of a curve"),
                                  Label("要素数:"), Shown(kElements, "number of segments")};
    AddClosedList(&c);
    c.push_back(Label("透明度(&T):"));
    c.push_back(Field(kPolylineTransparency, "transparency in percent"));
    c.push_back(Label("% (塗りつぶし時のみ)", ui::kControlSameRow));
    c.push_back({ControlKind::CheckBox, kHideBoundary, "塗りつぶし時に境界線非表示(&F)"});
    return MakeTemplate(kTemplateId, std::move(c));
  }();
  return kTemplate;
}

CPropPolylinePage::CPropPolylinePage() : PropertyPage(Template(), kSlotPolylines) {}

void CPropPolylinePage::BindFields() {
  PolylinePageData& b = pages().polylines;
  SetItems(kClosedList, YesNo());
  // The messages 40530 to 40533 name the four kinds, so kind 2 shows 40532. A value outside 0..3
  // is shown as kind 0 instead of reaching into unrelated messages.
  const int kind = b.kind >= 0 && b.kind <= 3 ? b.kind : 0;
  BindShownText(kKindText, std::string(platform::MessageText(40530 + kind)), &b.state[b.kKind]);
  // A whole number has no operator: the entry itself, within 1..255, is the new value.
  BindWholeNumber(kDivisions, &b.divisions, &b.state[b.kDivisions], 1, 255);
  BindShownInteger(kElements, &b.elements, &b.state[b.kElements]);
  // List position 0, Yes, stands for closed = 1 and position 1, No, for 0.
  BindList(kClosedList, &b.closed, &b.state[b.kClosed], {1, 0});
  BindPercent(kPolylineTransparency, &b.transparency, &b.state[b.kTransparency]);
  BindCheck(kHideBoundary, &b.boundary_hidden, &b.state[b.kBoundaryHidden]);
}

const ui::DialogTemplate& CProp3DPolylinePage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    std::vector<ControlDecl> c = {Label("要素数:"), Shown(kElements, "number of segments")};
    AddClosedList(&c);
    return MakeTemplate(kTemplateId, std::move(c));
  }();
  return kTemplate;
}

CProp3DPolylinePage::CProp3DPolylinePage() : PropertyPage(Template(), kSlot3DPolylines) {}

// The closed state is the one editable value of a 3D polyline here, and the one HasChanges looks
// at for this block.
void CProp3DPolylinePage::BindFields() {
  Polyline3DPageData& b = pages().polylines_3d;
  SetItems(kClosedList, YesNo());
  BindShownInteger(kElements, &b.elements, &b.state[b.kElements]);
  BindList(kClosedList, &b.closed, &b.state[b.kClosed], {1, 0});
}

const ui::DialogTemplate& CPropPackagePage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("要素数:"), Shown(kElements, "primitives directly inside"), Label("データ数:"),
       Shown(kRecords, "record count"), Label("2D/3D:"), Shown(k3DText, "2D or 3D"),
       Label("ソリッド:"), Shown(kSolidText, "solid"), Label("ID1:"), Shown(kId1, "first identifier"),
       Label("ID2:"), Shown(kId2, "second identifier"), Label("名前:"), Shown(kPackageName, "name")});
  return kTemplate;
}

CPropPackagePage::CPropPackagePage() : PropertyPage(Template(), kSlotPackages) {}

// Every control here is shown only. The flags for 3D and solid become words from the message
// table, and the state is passed along with each text.
void CPropPackagePage::BindFields() {
  PackagePageData& b = pages().packages;
  using K = PackagePageData;
  BindShownInteger(kElements, &b.elements, &b.state[K::kElements]);
  BindShownInteger(kRecords, &b.records, &b.state[K::kRecords]);
  BindShownText(k3DText, std::string(platform::MessageText(b.is_3d ? 40535 : 40534)),
                &b.state[K::k3D]);
  BindShownText(kSolidText, std::string(platform::MessageText(b.solid ? 40536 : 40537)),
                &b.state[K::kSolid]);
  BindShownInteger(kId1, &b.id1, &b.state[K::kId1]);
  BindShownInteger(kId2, &b.id2, &b.state[K::kId2]);
  // The block keeps the name as CP932 bytes while the controls work in UTF-8, so it is converted
  // on the way to the screen.
  BindShownText(kPackageName, platform::Cp932ToUtf8(b.name), &b.state[K::kName]);
}

// ----- Block references

const ui::DialogTemplate& CPropBlockPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("基点(&O):"), Field(kBaseX, "base x"), Field(kBaseY, "base y", ui::kControlSameRow),
       Field(kBaseZ, "base z", ui::kControlSameRow), Label("拡大率(&B):"),
       Field(kScaleX, "scale x"), Field(kScaleY, "scale y", ui::kControlSameRow),
       Field(kScaleZ, "scale z", ui::kControlSameRow), Label("回転(&R):"),
       Field(kRotationX, "rotation about x"), Field(kRotationY, "rotation about y", ui::kControlSameRow),
       Field(kRotation, "rotation about z", ui::kControlSameRow), Label("ﾌﾞﾛｯｸ名(&N):"),
       {ControlKind::EditCombo, kBlockName, "", "the block placed", 0, 24},
       Label("2D/3D:"), Shown(k3DText, "2D or 3D")});
  return kTemplate;
}

CPropBlockPage::CPropBlockPage() : PropertyPage(Template(), kSlotBlocks) {}

// Nine numbers are bound with their operators. The block name is not bound here; OnInitDialog,
// OnControlChanged and OnLeaveControl handle it, because it has to be checked against the
// drawing's blocks.
void CPropBlockPage::BindFields() {
  BlockPageData& b = pages().blocks;
  using B = BlockPageData;
  BindNumber(kBaseX, &b.x, &b.state[B::kX], &b.op[B::kX]);
  BindNumber(kBaseY, &b.y, &b.state[B::kY], &b.op[B::kY]);
  BindNumber(kBaseZ, &b.z, &b.state[B::kZ], &b.op[B::kZ]);
  BindNumber(kScaleX, &b.x_scale, &b.state[B::kXScale], &b.op[B::kXScale]);
  BindNumber(kScaleY, &b.y_scale, &b.state[B::kYScale], &b.op[B::kYScale]);
  // The plain kRotation is the turn about z, as the template's role text says; those about x and y
  // have fields of their own.
  BindNumber(kRotation, &b.rotation, &b.state[B::kRotation], &b.op[B::kRotation]);
  BindNumber(kRotationX, &b.x_rotation, &b.state[B::kXRotation], &b.op[B::kXRotation]);
  BindNumber(kRotationY, &b.y_rotation, &b.state[B::kYRotation], &b.op[B::kYRotation]);
  BindNumber(kScaleZ, &b.z_scale, &b.state[B::kZScale], &b.op[B::kZScale]);
  BindShownText(k3DText, std::string(platform::MessageText(b.is_3d ? 40535 : 40534)),
                &b.state[B::k3D]);
}

void CPropBlockPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  BlockPageData& b = pages().blocks;
  using B = BlockPageData;
  std::vector<std::string> names;
  // Without a document the list simply stays empty. Table entries that come back null are passed
  // over.
  if (const document::COrvaneDoc* doc = document()) {
    const document::BlockTable& table = doc->block_table();
    for (int i = 0; i < table.count(); ++i)
      if (const document::BlockDefinition* entry = table.entry(i))
        names.push_back(platform::Cp932ToUtf8(document::BlockName(*entry)));
  }
  // The names are sorted as UTF-8 bytes, which gives a fixed order but not that of a Japanese
  // dictionary.
  std::sort(names.begin(), names.end());
  // Showing the name is no change of the user's.
  filling_ = true;
  SetItems(kBlockName, std::move(names));
  // When the selected references place different blocks, the name is not written into the box,
  // since the block holds just the first one's.
  if (b.state[B::kName] != kFieldMixed) SetText(kBlockName, platform::Cp932ToUtf8(b.name));
  filling_ = false;
  // A 2D reference has no rotations about x and y and no z scale.
  const bool flat = b.state[B::k3D] != kFieldMixed && !b.is_3d;
  // The fields are switched off only when the whole selection is known to be 2D. With 2D and 3D
  // references mixed they stay enabled, so that the 3D ones can be edited.
  for (int id : {kRotationX, kRotationY, kScaleZ}) SetEnabled(id, !flat);
}

// Typing or choosing a name only marks the field here; the text is checked and copied into the
// block when the box is left.
void CPropBlockPage::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kBlockName) {
    pages().blocks.state[BlockPageData::kName] = kFieldChanged;
    return;
  }
  PropertyPage::OnControlChanged(id);
}

void CPropBlockPage::OnLeaveControl(int id) {
  if (id != kBlockName) {
    PropertyPage::OnLeaveControl(id);
    return;
  }
  BlockPageData& b = pages().blocks;
  const std::string typed = Text(kBlockName);
  // An emptied box means the name is to be left alone, so each reference keeps its own block.
  if (typed.empty()) {
    b.state[BlockPageData::kName] = kFieldMixed;
    return;
  }
  // The drawing's block names are CP932, so the typed text is converted before it is looked up.
  const std::string name = platform::Utf8ToCp932(typed);
  const document::COrvaneDoc* doc = document();
  if (doc == nullptr || !doc->HasBlock(name)) {
    platform::ShowMessage(kMessageBadName, platform::kMbOk);
    SetText(kBlockName, "");
    // The state is set after the text was cleared, so a change notice raised by SetText cannot
    // leave the field marked as changed with a name that does not exist.
    b.state[BlockPageData::kName] = kFieldMixed;
    return;
  }
  // The buffer takes 43 bytes and the closing zero. The state is already kFieldChanged from the
  // typing, so only the name itself is missing.
  std::snprintf(b.name, sizeof b.name, "%s", name.c_str());
}

// ----- Embedded items

const ui::DialogTemplate& CPropObjectPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId,
      {Label("タイプ:"), Shown(kKindText, "the item's type"), Label("基点(&O):"),
       Field(kBaseX, "x"), Field(kBaseY, "y", ui::kControlSameRow), Label("サイズ(&S):"),
       Field(kItemWidth, "width"), Field(kItemHeight, "height", ui::kControlSameRow),
       {ControlKind::CheckBox, kKeepRatio, "縦横比を保持(&K)"}});
  return kTemplate;
}

CPropObjectPage::CPropObjectPage() : PropertyPage(Template(), kSlotObjects) {}

void CPropObjectPage::BindFields() {
  ObjectPageData& b = pages().objects;
  using O = ObjectPageData;
  // The sizes are remembered on the first binding only. A later call would find entered values in
  // the block, and the ratio would then be taken from those instead of the item's own size.
  if (!sizes_taken_) {
    sizes_taken_ = true;
    // The ratio belongs to one item; with several selected the block holds merely the first one's
    // size, so nothing is remembered.
    if (b.count == 1) {
      loaded_width_ = b.x2;
      loaded_height_ = b.y2;
    }
  }
  // A null type name is shown as empty text.
  BindShownText(kKindText, b.type_name ? *b.type_name : std::string(), &b.state[O::kTypeName]);
  BindNumber(kBaseX, &b.x1, &b.state[O::kX1], &b.op[O::kX1]);
  BindNumber(kBaseY, &b.y1, &b.state[O::kY1], &b.op[O::kY1]);
  BindNumber(kItemWidth, &b.x2, &b.state[O::kX2], &b.op[O::kX2]);
  BindNumber(kItemHeight, &b.y2, &b.state[O::kY2], &b.op[O::kY2]);
}

void CPropObjectPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  SetChecked(kKeepRatio, sheet->KeepRatio != 0);
  // The box can be used for a single item only, matching the count test in OnLeaveControl.
  SetEnabled(kKeepRatio, pages().objects.count == 1);
}

void CPropObjectPage::OnControlChanged(int id) {
  if (id == kKeepRatio) {
    // The choice goes straight to the sheet, from which the command saves it as a setting when the
    // sheet closes.
    if (!filling_) sheet->KeepRatio = Checked(kKeepRatio) ? 1 : 0;
    return;
  }
  PropertyPage::OnControlChanged(id);
}

// Leaving one side of a single item recalculates the other when the ratio is kept. With a loaded
// size of 200 by 100 and a width entry that multiplies by 1.5, the width becomes 300 and the
// height 100 * 300 / 200 = 150.
void CPropObjectPage::OnLeaveControl(int id) {
  // The base class goes first, since the code below relies on the entry's number, operator and
  // state being in the block.
  PropertyPage::OnLeaveControl(id);
  if (id != kItemWidth && id != kItemHeight) return;
  ObjectPageData& b = pages().objects;
  using O = ObjectPageData;
  const bool width = id == kItemWidth;
  const int field = width ? O::kX2 : O::kY2, other = width ? O::kY2 : O::kX2;
  const double before = width ? loaded_width_ : loaded_height_;
  const double other_before = width ? loaded_height_ : loaded_width_;
  // A loaded side of 0 has no ratio and would be divided by further down. An empty field on the
  // other side means that side is to be left alone, so it is not filled in.
  if (!Checked(kKeepRatio) || b.count != 1 || b.state[field] != kFieldChanged || before == 0 ||
      Text(width ? kItemHeight : kItemWidth).empty())
    return;
  // The ratio of the size that results from the entry, whatever its
  // operator, carries the other side along.
  double result = before;
  // The block holds the operand as entered, not the new size, so the operator is applied to a copy
  // of the loaded size.
  ApplyEditOperator(&result, width ? b.x2 : b.y2, b.op[field]);
  // Written as a negation so that a result that is not a number is turned away as well as zero and
  // negative ones.
  if (!(result > 0)) return;
  double& other_value = width ? b.y2 : b.x2;
  other_value = other_before * result / before;
  // The other side is now a finished size, so its operator must be plain set; an operator left
  // from an earlier entry would be applied to the item's own value again.
  b.op[other] = kOperatorSet;
  b.state[other] = kFieldChanged;
  // With filling_ raised, the text shown for the calculated side is not handled as an entry of the
  // user's.
  filling_ = true;
  SetText(width ? kItemHeight : kItemWidth, FormatFieldValue(other_value, kOperatorSet));
  filling_ = false;
}

// ----- Attributes

const ui::DialogTemplate& CPropAttribPage::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    // The template is put together by hand instead of through MakeTemplate, because its closing
    // row speaks of the total selected and not of the number of one kind.
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.controls = {
        Label("レイヤ(&L):"),
        {ControlKind::EditCombo, kLayerBox, "", "layer", 0, 20},
        UpDown(kLayerUpDown, "steps the layer"),
        {ControlKind::Button, kLayerFree, "*", "the next free layer", ui::kControlSameRow},
        Label("カラー(&C):"),
        {ControlKind::ComboBox, kColorBox, "", "colour", ui::kControlOwnerDrawn, 20},
        UpDown(kColorUpDown, "steps the colour"),
        Label("線種(&T):"),
        {ControlKind::ComboBox, kLineTypeBox, "", "line type", ui::kControlOwnerDrawn, 20},
        UpDown(kLineTypeUpDown, "steps the line type"),
        Label("線幅(&W):"),
        {ControlKind::EditCombo, kWidthBox, "", "line width", 0, 20},
        UpDown(kWidthUpDown, "steps the width"),
        Label("ｸﾞﾙｰﾌﾟ(&G):"),
        Field(kGroupEdit, "group"),
        UpDown(kGroupUpDown, "steps the group"),
        {ControlKind::Button, kGroupFree, "*", "the next free group", ui::kControlSameRow},
        Label("塗ｶﾗｰ(&F):"),
        {ControlKind::ComboBox, kFillBox, "", "fill colour", ui::kControlOwnerDrawn, 20},
        UpDown(kFillUpDown, "steps the fill colour"),
        {ControlKind::Button, kFillSystem, "C", "choose the fill colour", ui::kControlSameRow},
        {ControlKind::Button, kFillList, "L", "fill colour from the colour list", ui::kControlSameRow},
        Label("材質(&M):"),
        {ControlKind::EditCombo, kMaterialBox, "", "material", 0, 20},
        UpDown(kMaterialUpDown, "steps the material"),
        {ControlKind::Button, kMaterialFree, "*", "the next free material", ui::kControlSameRow},
        Label("高さ(&H):"),
        Field(kElevation, "elevation"),
        Label("厚み(&A):"),
        Field(kHeight, "height"),
        Label("選択された総数："),
        {ControlKind::Label, kCountText, "", "", ui::kControlSameRow},
    };
    return t;
  }();
  return kTemplate;
}

CPropAttribPage::CPropAttribPage() : PropertyPage(Template(), kSlotAttributes) {}

// One row per list box: control, value, state, lowest and highest number, and whether text can be
// typed. An item's position is its number minus the lowest, so layer 5 is item 4 and fill colour 5
// is item 5. The rows point into the page block.
std::vector<CPropAttribPage::ListBox> CPropAttribPage::Boxes() {
  AttributePageData& a = pages().attributes;
  using A = AttributePageData;
  return {{kLayerBox, &a.layer, &a.state[A::kLayer], 1, 255, true},
          {kColorBox, &a.color, &a.state[A::kColor], 1, 252, false},
          {kLineTypeBox, &a.line_type, &a.state[A::kLineType], 1, 32, false},
          {kWidthBox, &a.width, &a.state[A::kWidth], 1, 16, true},
          {kFillBox, &a.fill_color, &a.state[A::kFill], 0, 253, false},
          {kMaterialBox, &a.material, &a.state[A::kMaterial], 0, 200, true}};
}

// Null means the control is not one of the list boxes, as with the group edit; callers then turn
// to the base class. The pointer refers into boxes_ and is good until that is filled again.
const CPropAttribPage::ListBox* CPropAttribPage::BoxOf(int id) {
  for (const ListBox& box : boxes_)
    if (box.id == id) return &box;
  return nullptr;
}

void CPropAttribPage::BindFields() {
  AttributePageData& a = pages().attributes;
  using A = AttributePageData;
  // The group is a plain edit with whole numbers, so it is bound here and has no row in Boxes.
  BindWholeNumber(kGroupEdit, &a.group, &a.state[A::kGroup], 0, 65535);
  // Here state and operator need different indices: kH is 7 among the fields, but op has two
  // entries and starts at kOpH, 0.
  BindNumber(kElevation, &a.h, &a.state[A::kH], &a.op[A::kOpH]);
  BindNumber(kHeight, &a.t, &a.state[A::kT], &a.op[A::kOpT]);
}

void CPropAttribPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // The rows are needed before the lists are filled and before any handler can find a box through
  // BoxOf.
  boxes_ = Boxes();
  const layer::AttributeBoxTables tables = Tables();
  // The custom fill item starts with the loaded RGB, so choosing it without opening a colour
  // dialog keeps that colour.
  custom_fill_ = static_cast<ui::Rgb>(pages().attributes.fill_rgb);
  // Filling and selecting below would otherwise reach OnControlChanged and mark fields as changed
  // that the user never touched.
  filling_ = true;
  std::vector<std::string> items;
  // The loops must run over the same ranges as the rows in Boxes, since positions are turned into
  // numbers by adding the row's lowest value.
  for (int n = 1; n <= 255; ++n) items.push_back(layer::LayerBoxText(tables, n));
  SetItems(kLayerBox, items);
  items.clear();
  for (int n = 1; n <= 252; ++n) items.push_back(std::to_string(n));
  SetItems(kColorBox, items);
  items.clear();
  for (int n = 1; n <= 32; ++n) items.push_back(std::to_string(n));
  SetItems(kLineTypeBox, items);
  items.clear();
  for (int n = 1; n <= 16; ++n) items.push_back(layer::WidthBoxText(tables, n));
  SetItems(kWidthBox, items);
  items.clear();
  for (int n = 0; n <= 253; ++n) items.push_back(std::to_string(n));
  SetItems(kFillBox, items);
  items.clear();
  // Materials start at 0, so position and number are equal; 0 gets a bare digit instead of a text
  // from the material table.
  for (int n = 0; n <= 200; ++n) items.push_back(n == 0 ? "0" : layer::MaterialBoxText(tables, n));
  SetItems(kMaterialBox, items);
  for (const ListBox& box : boxes_) {
    // A mixed value, or one outside the box's range, selects nothing and leaves the text empty.
    // Layer 12 gives position 11, and a loaded layer 0 gives -1.
    const bool shown = *box.state != kFieldMixed && *box.value >= box.first && *box.value <= box.last;
    const int index = shown ? *box.value - box.first : -1;
    SetSelection(box.id, index);
    // Boxes that take typing have a text of their own beside the selection, so it is set to match.
    if (box.typed) SetText(box.id, index >= 0 ? Control(box.id).items[index] : "");
  }
  filling_ = false;
}

// Any user change marks the field at once, but the value follows only for a chosen item. While a
// number is being typed the block keeps the old value until OnLeaveControl reads the text.
void CPropAttribPage::OnControlChanged(int id) {
  if (filling_) return;
  const ListBox* box = BoxOf(id);
  if (box == nullptr) {
    PropertyPage::OnControlChanged(id);
    return;
  }
  *box->state = kFieldChanged;
  const int index = Selection(id);
  // A chosen item (an editable box's text then is the item's) is taken at
  // once; a typed text when the box is left.
  const bool chosen = index >= 0 && (!box->typed || Text(id).empty() ||
                                     Text(id) == Control(id).items[index]);
  // Position plus lowest number gives the value: position 4 in the layer box is 1 + 4 = 5.
  if (chosen) *box->value = box->first + index;
  // The custom item takes the colour it shows.
  if (chosen && id == kFillBox && *box->value == kCustomFill)
    pages().attributes.fill_rgb = static_cast<std::int32_t>(custom_fill_);
}

// Without a document the tables are empty defaults, so the list texts can still be built.
layer::AttributeBoxTables CPropAttribPage::Tables() const {
  const document::COrvaneDoc* doc = document();
  return doc ? layer::AttributeBoxTables::FromDocument(*doc) : layer::AttributeBoxTables{};
}

// Pairs each up-down button with the field it steps; -1 stands for a control that is not such a
// button.
int CPropAttribPage::FieldOfUpDown(int up_down_id) {
  static constexpr std::pair<int, int> kPairs[] = {
      {kLayerUpDown, kLayerBox}, {kColorUpDown, kColorBox}, {kLineTypeUpDown, kLineTypeBox},
      {kWidthUpDown, kWidthBox}, {kGroupUpDown, kGroupEdit}, {kFillUpDown, kFillBox},
      {kMaterialUpDown, kMaterialBox}};
  for (const auto& [up_down, field] : kPairs)
    if (up_down == up_down_id) return field;
  return -1;
}

void CPropAttribPage::StepUpDown(int up_down_id, int code) {
  const int id = FieldOfUpDown(up_down_id);
  // Nothing happens for an unknown button, a page that is not open, or a field that is disabled.
  if (id < 0 || !is_open() || !Control(id).enabled) return;
  if (id == kGroupEdit) {
    // The group steps its number and is read at once, as when it is left.
    UserStep(id, code);
    // Leaving the field right after the step makes the base class read the new number, so the
    // block is up to date without the user moving on.
    UserLeaveControl(id);
    filling_ = true;
    SetText(id, Text(id));  // shown in the edit, which did not type it
    filling_ = false;
    return;
  }
  const ui::ControlState& state = Control(id);
  // Every box is stepped as a plain drop-down list, by one position at a time, even those that
  // take typing. The arrows thus move between items and do not calculate with typed text.
  const ui::ComboStepOutcome outcome =
      ui::StepSpinCombo(ui::ComboStyle::DropDownList, ui::kSpinIndex, 1, 1.0, state.selection,
                        static_cast<int>(state.items.size()), state.text, code);
  // An unchanged position, as at an end of the list, or none at all must not mark the field as
  // changed.
  if (outcome.selection == state.selection || outcome.selection < 0) return;
  // An editable box shows the item's text first, so the choice counts as
  // the item and not as typing.
  const ListBox* box = BoxOf(id);
  // OnControlChanged compares the text with the item. Were the old text still there, the step
  // would look like typing and the value would not be taken.
  if (box != nullptr && box->typed) {
    filling_ = true;
    SetText(id, state.items[outcome.selection]);
    filling_ = false;
  }
  // This goes through the same path as a user's choice, so OnControlChanged marks the field and
  // stores the number; filling_ must therefore be down at this point.
  UserSelect(id, outcome.selection);
  // A choice made by the user is not shown again by the model; the arrows
  // are not the list, so the list is told.
  filling_ = true;
  SetSelection(id, outcome.selection);
  filling_ = false;
}

// Runs a colour dialog starting from the present fill RGB. A missing chooser or a cancelled dialog
// leaves block and list as they were.
void CPropAttribPage::PickFill(const std::function<std::optional<ui::Rgb>(ui::Rgb)>& chooser) {
  AttributePageData& a = pages().attributes;
  const std::optional<ui::Rgb> chosen =
      chooser ? chooser(static_cast<ui::Rgb>(a.fill_rgb)) : std::nullopt;
  if (!chosen) return;
  custom_fill_ = *chosen;
  // The block is written directly, because the selection below is made with filling_ raised and
  // OnControlChanged then returns without storing anything.
  a.fill_color = kCustomFill;
  a.fill_rgb = static_cast<std::int32_t>(*chosen);
  a.state[AttributePageData::kFill] = kFieldChanged;
  filling_ = true;
  // The fill list starts at 0, so the number 253 is also the position of the custom item.
  SetSelection(kFillBox, kCustomFill);
  filling_ = false;
}

// Reads typed text in the layer, width and material boxes. The drop-down boxes took their value
// when an item was chosen, and they go to the base class together with the plain edits.
void CPropAttribPage::OnLeaveControl(int id) {
  const ListBox* box = BoxOf(id);
  if (box == nullptr || !box->typed) {
    PropertyPage::OnLeaveControl(id);
    return;
  }
  // Text that nobody changed is not read again, so a loaded or mixed value survives a mere visit
  // to the box.
  if (*box->state != kFieldChanged) return;
  // The number at the start of the text ("12:name" reads 12) within the
  // box's range; anything else leaves the field alone.
  std::size_t consumed = 0;
  const std::string text = Text(id);
  const long n = platform::ParseLong(text, &consumed);
  filling_ = true;
  // In the layer box "abc" gives no number and "300" is above 255. Both turn the field to mixed,
  // which means it is not written, and clear the selection.
  if (consumed == 0 || n < box->first || n > box->last) {
    *box->state = kFieldMixed;
    SetSelection(id, -1);
  } else {
    *box->value = static_cast<std::int32_t>(n);
    // The list follows the typed number: layer 12 selects position 11.
    SetSelection(id, static_cast<int>(n) - box->first);
  }
  filling_ = false;
}

// Handles the buttons beside the boxes. The block is written here directly and the controls are
// only made to match, with filling_ raised throughout.
void CPropAttribPage::OnCommand(int id) {
  document::COrvaneDoc* doc = document();
  if (doc == nullptr) return;
  AttributePageData& a = pages().attributes;
  using A = AttributePageData;
  filling_ = true;
  if (id == kLayerFree) {
    // The search starts from the present layer, but at 1 or above, since the block may still hold
    // 0.
    const int free = doc->GetFreeLayer(std::max(1, static_cast<int>(a.layer)));
    // A result of 0 or less leaves the field as it was.
    if (free > 0) {
      a.layer = free;
      a.state[A::kLayer] = kFieldChanged;
      // The layer list starts at 1, so a free layer 7 is position 6; selection and text are both
      // set because this box takes typing.
      SetSelection(kLayerBox, free - 1);
      SetText(kLayerBox, Control(kLayerBox).items[free - 1]);
    }
  } else if (id == kGroupFree) {
    const int free = doc->GetFreeGroup(std::max(1, static_cast<int>(a.group)));
    // Group 0 lies within the range of the field, so it is accepted here, unlike 0 for layers and
    // materials.
    if (free >= 0) {
      a.group = free;
      a.state[A::kGroup] = kFieldChanged;
      SetText(kGroupEdit, std::to_string(free));
    }
  } else if (id == kFillSystem) {
    // PickFill lowers filling_ before it returns, so code that needs the flag must not be added
    // after it in these two branches.
    PickFill(choose_system_color);
  } else if (id == kFillList) {
    PickFill(choose_list_color);
  } else if (id == kMaterialFree) {
    const int free = doc->GetFreeMaterial(std::max(1, static_cast<int>(a.material)));
    if (free > 0) {
      a.material = free;
      a.state[A::kMaterial] = kFieldChanged;
      // Materials count from 0 in the list, so the number is the position without subtracting 1.
      SetSelection(kMaterialBox, free);
      SetText(kMaterialBox, Control(kMaterialBox).items[free]);
    }
  }
  filling_ = false;
}

// Links slots to the functions that create their pages. The slot number ties a page to its block
// and template, so the order of these calls need not follow the tabs. The dimension pages are
// registered separately, by RegisterPropertyCommand.
void RegisterPropertyPages() {
  RegisterPropertyPage(kSlotAttributes, [] { return std::make_unique<CPropAttribPage>(); });
  RegisterPropertyPage(kSlotObjects, [] { return std::make_unique<CPropObjectPage>(); });
  RegisterPropertyPage(kSlotPolylines, [] { return std::make_unique<CPropPolylinePage>(); });
  RegisterPropertyPage(kSlot3DPolylines, [] { return std::make_unique<CProp3DPolylinePage>(); });
  RegisterPropertyPage(kSlotPackages, [] { return std::make_unique<CPropPackagePage>(); });
  RegisterPropertyPage(kSlotBlocks, [] { return std::make_unique<CPropBlockPage>(); });
  RegisterPropertyPage(kSlotPoints, [] { return std::make_unique<CPropPointPage>(); });
  RegisterPropertyPage(kSlotLines, [] { return std::make_unique<CPropLinePage>(); });
  RegisterPropertyPage(kSlotCircles, [] { return std::make_unique<CPropCirclePage>(); });
  RegisterPropertyPage(kSlotArcs, [] { return std::make_unique<CPropArcPage>(); });
  RegisterPropertyPage(kSlot3DLines, [] { return std::make_unique<CProp3DLinePage>(); });
  RegisterPropertyPage(kSlotEllipses, [] { return std::make_unique<CEllipsePropPage>(); });
  RegisterPropertyPage(kSlotEllipticArcs, [] { return std::make_unique<CEllipticArcPropPage>(); });
  RegisterPropertyPage(kSlotHolePolygons, [] { return std::make_unique<CHolePolygonPropPage>(); });
  RegisterPropertyPage(kSlotTexts, [] { return std::make_unique<CPropTextPage>(); });
  RegisterPropertyPage(kSlotLights, [] { return std::make_unique<CPropLightPage>(); });
  RegisterPropertyPage(kSlotCameras, [] { return std::make_unique<CPropCameraPage>(); });
  RegisterReferencePages();
}

}  // namespace commands::edit::property
