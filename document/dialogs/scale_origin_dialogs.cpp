#include "document/dialogs/scale_origin_dialogs.h"

#include "document/dialogs/drawing_settings.h"

namespace document {
namespace {

const ui::DialogTemplate& ScaleSetTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = ScaleSetDialogIds::kDialogId;
    t.caption = "縮尺・用紙の設定";
    // The paper page's controls, with the scales, the layout group and
    // the orientation picture.
    t.controls = PaperControls();
    t.controls.push_back({ui::ControlKind::Button, 1, "OK"});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

const ui::DialogTemplate& OriginTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = OriginDialogIds::kDialogId;
    t.caption = "作図原点";
    t.controls.push_back({ui::ControlKind::Label, -1, "&X:"});
    t.controls.push_back({ui::ControlKind::Edit, OriginDialogIds::kOriginX, "0"});
    t.controls.push_back({ui::ControlKind::Label, -1, "&Y:"});
    t.controls.push_back({ui::ControlKind::Edit, OriginDialogIds::kOriginY, "0"});
    t.controls.push_back({ui::ControlKind::Button, OriginDialogIds::kTakeFromDrawing, "図面(&Z)"});
    t.controls.push_back({ui::ControlKind::Button, OriginDialogIds::kReset, "ﾘｾｯﾄ(&R)"});
    t.controls.push_back({ui::ControlKind::CheckBox, OriginDialogIds::kShowOrigin, "原点表示(&O)"});
    t.controls.push_back({ui::ControlKind::Button, 1, "OK"});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

}  // namespace

const ui::DialogTemplate& ScaleSetDialogTemplate() { return ScaleSetTemplate(); }
const ui::DialogTemplate& OriginDialogTemplate() { return OriginTemplate(); }

ScaleSetDialog::ScaleSetDialog() : ui::CCommandDialog(ScaleSetTemplate()) {}

void ScaleSetDialog::OnControlChanged(int id) {
  if (filling) return;
  filling = true;
  ApplyPaperControlRule(*this, id);
  filling = false;
}

OriginDialog::OriginDialog() : ui::CCommandDialog(OriginTemplate()) {}

void OriginDialog::OnCommand(int id) {
  if (id == kTakeFromDrawing) {
    take_from_drawing = true;
    OnOK();
  } else if (id == kReset) {
    SetText(kOriginX, "0");
    SetText(kOriginY, "0");
  }
}

}  // namespace document
