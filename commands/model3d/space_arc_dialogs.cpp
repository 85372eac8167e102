/*
 * Derives the 3D arc and circle option dialogs from the plane ones. Each template is a copy of the
 * plane template with its own id and caption, handed to the plane dialog's constructor. Controls
 * that must stay out of sight are hidden once the base class has initialised the dialog.
 */
#include "commands/model3d/space_arc_dialogs.h"

#include <algorithm>

#include "commands/draw/box_dialogs.h"

namespace commands::model3d {

namespace {

// A plane dialog's template under a new id and caption, without the
// polyline switch.
ui::DialogTemplate WithoutPolyline(const ui::DialogTemplate& plane, int id, const char* caption) {
  ui::DialogTemplate t = plane;
  t.id = id;
  t.caption = caption;
  // Matching goes by control id, so a template that lacks the switch passes through unchanged.
  t.controls.erase(std::remove_if(t.controls.begin(), t.controls.end(),
                                  [](const ui::ControlDecl& c) {
                                    return c.id == draw::CPolygonalOptionDlg::kPolyline;
                                  }),
                   t.controls.end());
  return t;
}

}  // namespace

const ui::DialogTemplate& CPArc3DDlg::Template() {
  // Built on the first call and kept, so the returned reference stays valid after the constructor.
  static const ui::DialogTemplate kTemplate =
      WithoutPolyline(draw::CPArcOptionDlg::Template(), kTemplateId, "3D線分円弧");
  return kTemplate;
}

CPArc3DDlg::CPArc3DDlg() : draw::CPArcOptionDlg(Template()) {}

void CPArc3DDlg::OnInitDialog() {
  draw::CPArcOptionDlg::OnInitDialog();
  draw::ShowDlgItem(*this, kCircumscribe, false);
}

const ui::DialogTemplate& CPCircle3DDlg::Template() {
  static const ui::DialogTemplate kTemplate =
      WithoutPolyline(draw::CPCircleOptionDlg::Template(), kTemplateId, "3D線分円");
  return kTemplate;
}

CPCircle3DDlg::CPCircle3DDlg() : draw::CPCircleOptionDlg(Template()) {}

void CPCircle3DDlg::OnInitDialog() {
  draw::CPCircleOptionDlg::OnInitDialog();
  // Only the standard part is ever shown, whatever "Detail" says.
  const int detail = values.detail;
  // Zero holds only while ApplyDetail runs; without the restore below the dialog would hand back 0
  // whatever it was given.
  values.detail = 0;
  ApplyDetail();
  values.detail = detail;
  draw::ShowDlgItem(*this, kDetail, false);
}

void CPCircle3DDlg::OnCommand(int id) {
  if (id == kDetail) return;  // nothing shows the button
  draw::CPCircleOptionDlg::OnCommand(id);
}

}  // namespace commands::model3d
