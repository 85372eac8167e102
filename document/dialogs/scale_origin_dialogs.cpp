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

bool ScaleSetDialog::ExchangeData(bool save) {
  // The command fills the fields itself; only what the user confirms is
  // read here.
  if (!save) return true;
  return ExchangeDouble(true, kPaperWidth, &paper_width) &&
         ExchangeDouble(true, kPaperHeight, &paper_height);
}

OriginDialog::OriginDialog() : ui::CCommandDialog(OriginTemplate()) {}

bool OriginDialog::ExchangeData(bool save) {
  // The command fills the fields with the origin's own texts; only what the
  // user confirms is read here.
  if (!save) return true;
  return ExchangeDouble(true, kOriginX, &x) && ExchangeDouble(true, kOriginY, &y);
}

void OriginDialog::OnCommand(int id) {
  if (id == kTakeFromDrawing) {
    take_from_drawing = true;
    OnOK();
    // A refused field keeps the dialog open: its next OK is a plain one.
    if (window_exists()) take_from_drawing = false;
  } else if (id == kReset) {
    SetText(kOriginX, "0");
    SetText(kOriginY, "0");
  }
}

}  // namespace document
