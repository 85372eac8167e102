#include "commands/edit/property/property_pages.h"

#include <memory>

namespace commands::edit::property {

namespace {

using ui::ControlKind;
using ui::ControlDecl;

ControlDecl Label(const char* text, unsigned flags = 0) {
  return {ControlKind::Label, -1, text, "", flags};
}
ControlDecl Field(int id, const char* role, unsigned flags = 0) {
  return {ControlKind::Edit, id, "", role, flags, 12};
}
ControlDecl Shown(int id, const char* role) {
  return {ControlKind::Edit, id, "", role, ui::kControlReadOnly, 12};
}
// The closing row of every page: the number of primitives of the kind.
void AddCount(std::vector<ControlDecl>* controls) {
  controls->push_back(Label("選択された個数："));
  controls->push_back({ControlKind::Label, kCountText, "", "", ui::kControlSameRow});
}

ui::DialogTemplate MakeTemplate(int id, std::vector<ControlDecl> controls) {
  AddCount(&controls);
  ui::DialogTemplate t;
  t.id = id;
  t.controls = std::move(controls);
  return t;
}

}  // namespace

// ----- Points, lines, circles, arcs and 3D lines

const ui::DialogTemplate& CPropPointPage::Template() {
  static const ui::DialogTemplate kTemplate = MakeTemplate(
      kTemplateId, {Label("座標(&P):"), Field(kStartX, "x"), Field(kStartY, "y", ui::kControlSameRow)});
  return kTemplate;
}

CPropPointPage::CPropPointPage() : PropertyPage(Template(), kSlotPoints) {}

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

void CPropCirclePage::BindFields() {
  CirclePageData& b = pages().circles;
  BindNumber(kCentreX, &b.x, &b.state[b.kX], &b.op[b.kX]);
  BindNumber(kCentreY, &b.y, &b.state[b.kY], &b.op[b.kY]);
  BindNumber(kRadius, &b.radius, &b.state[b.kRadius], &b.op[b.kRadius]);
  BindShownNumber(kLength, &b.circumference, &b.state[b.kCircumference]);
  BindShownNumber(kArea, &b.area, &b.state[b.kArea]);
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

void CHolePolygonPropPage::BindFields() {
  HolePolygonPageData& b = pages().hole_polygons;
  BindShownInteger(kElements, &b.elements, &b.state[b.kElements]);
  BindShownInteger(kHoles, &b.holes, &b.state[b.kHoles]);
}

void RegisterPropertyPages() {
  RegisterPropertyPage(kSlotPoints, [] { return std::make_unique<CPropPointPage>(); });
  RegisterPropertyPage(kSlotLines, [] { return std::make_unique<CPropLinePage>(); });
  RegisterPropertyPage(kSlotCircles, [] { return std::make_unique<CPropCirclePage>(); });
  RegisterPropertyPage(kSlotArcs, [] { return std::make_unique<CPropArcPage>(); });
  RegisterPropertyPage(kSlot3DLines, [] { return std::make_unique<CProp3DLinePage>(); });
  RegisterPropertyPage(kSlotEllipses, [] { return std::make_unique<CEllipsePropPage>(); });
  RegisterPropertyPage(kSlotEllipticArcs, [] { return std::make_unique<CEllipticArcPropPage>(); });
  RegisterPropertyPage(kSlotHolePolygons, [] { return std::make_unique<CHolePolygonPropPage>(); });
}

}  // namespace commands::edit::property
