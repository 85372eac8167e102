// Renders the option dialogs of the 3D modelling commands to PNG files for
// review: model3d_gallery <output folder>. Fails when a text of a dialog does
// not fit its control.
#include <memory>
#include <vector>

#include "commands/edit/divide_command.h"
#include "commands/model3d/cut3d_command.h"
#include "commands/model3d/illegal_face_command.h"
#include "commands/edit/duplicate_dialog.h"
#include "commands/model3d/box3d_command.h"
#include "commands/model3d/mirror3d_command.h"
#include "commands/model3d/pipe_command.h"
#include "commands/model3d/move3d_command.h"
#include "commands/model3d/qt/model3d_dialog_widgets.h"
#include "commands/model3d/revolve_command.h"
#include "commands/model3d/space_arc_dialogs.h"
#include "commands/model3d/rotate3d_command.h"
#include "commands/model3d/scale3d_command.h"
#include "commands/model3d/skin_command.h"
#include "commands/model3d/space_polygon_command.h"
#include "commands/model3d/sphere_command.h"
#include "commands/model3d/tri_divide_command.h"
#include "commands/model3d/wakeup_command.h"
#include "ui/qt/dialog_gallery.h"

namespace {

using namespace commands::model3d;

// Gives the gallery a dialog model filled with sample values for a template, chosen by its id. The
// caller owns the model. The ids are case labels, so two dialogs with the same id would not
// compile.
std::unique_ptr<ui::DialogModel> SampleModel(const ui::DialogTemplate& t) {
  switch (t.id) {
    case CMove3DDlg::kTemplateId:
      return std::make_unique<CMove3DDlg>();
    case CMirror3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CMirror3DDlg>();
      dialog->values.Type3D = 3;
      return dialog;
    }
    case CRotate3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CRotate3DDlg>();
      dialog->values.nRotateAxis = kRotateFree;
      dialog->values.Rotation = 1;
      dialog->values.RotationAngle = 45;
      return dialog;
    }
    case CScale3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CScale3DDlg>();
      dialog->values.Scale = 1;
      dialog->values.ScaleX = 2;
      dialog->values.ZCheck = 0;
      return dialog;
    }
    case CRPolygon3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CRPolygon3DDlg>();
      dialog->sides = 6;
      return dialog;
    }
    // The type choosers in their 3D form.
    case commands::draw::CPArcDlg::kTemplateId: {
      // The argument selects the 3D form and has to agree with the Template(true) that main()
      // lists for this dialog.
      auto dialog = std::make_unique<commands::draw::CPArcDlg>(true);
      dialog->choice = 2;
      return dialog;
    }
    case commands::draw::CPCircleDlg::kTemplateId:
      return std::make_unique<commands::draw::CPCircleDlg>(true);
    case CPArc3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CPArc3DDlg>();
      dialog->values.type = 0;
      return dialog;
    }
    case CPCircle3DDlg::kTemplateId: {
      auto dialog = std::make_unique<CPCircle3DDlg>();
      dialog->values.type = 1;  // the radius row taken out
      return dialog;
    }
    case commands::edit::CDivideDlg::kTemplate3DId: {
      // The class is told which template to use, and this must be the same id that selected the
      // case, or the model would not match the controls being drawn.
      auto dialog = std::make_unique<commands::edit::CDivideDlg>(commands::edit::CDivideDlg::kTemplate3DId);
      dialog->values.Type = 3;
      dialog->values.Line = 1;
      return dialog;
    }
    case commands::edit::CDuplicateDlg::kTemplate3DId: {
      // Detailed, with the distance list.
      auto dialog = std::make_unique<commands::edit::CDuplicateDlg>(
          commands::edit::CDuplicateDlg::kTemplate3DId);
      dialog->values.Detail = 1;
      dialog->values.Plan = 1;
      return dialog;
    }
    case CWakeupDlg::kTemplateId: {
      auto dialog = std::make_unique<CWakeupDlg>();
      dialog->direction = 0;
      dialog->move = 1;
      dialog->drag = 1;
      return dialog;
    }
    case CCut3DDlg::kTemplateId: {
      // The dialog receives only a pointer and is used after this function has returned, so the
      // value is static; a local variable would be gone by then.
      static int remain = 1;
      return std::make_unique<CCut3DDlg>(&remain);
    }
    case CIllegalFaceDlg::kTemplateId: {
      // Static for the same reason as the value of the cut dialog: the settings must outlive this
      // call.
      static IllegalFaceSettings settings;
      auto dialog = std::make_unique<CIllegalFaceDlg>(&settings);
      // A heading and three result lines, separated by \r\n, so that the report is rendered with
      // text in it.
      dialog->report =
          "チェック結果\r\nゆがんだ面を持つ図形：2 個\r\nゆがんだポリゴン：1 個\r\nゆがんだ穴ポリゴン：1 個";
      return dialog;
    }
    case CRevolveDlg::kTemplateId: {
      // CRevolveDlg stores the addresses of these fields in its control tables, so they must live
      // as long as the dialog. They keep their initial values here.
      static RevolveValues values;
      return std::make_unique<CRevolveDlg>(&values);
    }
    // The sphere, box, pipe, skin and triangle division templates in main() have no case above and
    // end up here, without a sample model.
    default:
      return nullptr;
  }
}

}  // namespace

// To show another dialog, add its template to this list; a case in SampleModel is needed only when
// it should appear with particular values.
int main(int argc, char** argv) {
  const std::vector<const ui::DialogTemplate*> templates = {
      &CMove3DDlg::Template(), &CMirror3DDlg::Template(), &CRotate3DDlg::Template(),
      &CScale3DDlg::Template(), &CRPolygon3DDlg::Template(), &CWakeupDlg::Template(),
      &CPArc3DDlg::Template(), &CPCircle3DDlg::Template(),
      &commands::draw::CPArcDlg::Template(true), &commands::draw::CPCircleDlg::Template(),
      &commands::edit::CDivideDlg::Template(commands::edit::CDivideDlg::kTemplate3DId),
      &CIllegalFaceDlg::Template(), &CCut3DDlg::Template(),
      &commands::edit::CDuplicateDlg::Template(commands::edit::CDuplicateDlg::kTemplate3DId),
      &CRevolveDlg::Template(), &CSphere::Template(), &CRect3D::Template(),
      &CPipeDlg::Template(), &CSkinDlg::Template(), &CTriDivide::Template()};
  // InstallModel3dDialogWidgets is handed over, not called here; it registers the plane-kind
  // picture buttons of the mirror dialog. The result of the gallery run becomes the exit code.
  return ui::RunDialogGalleryProgram(argc, argv, "model3d_gallery", templates, SampleModel,
                                     InstallModel3dDialogWidgets);
}
