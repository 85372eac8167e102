/*
 * Turns selected 3D primitives into 2D ones with a level and a thickness. Start loads the settings
 * and goes either to the option dialog or straight to the selection. A dialog closed with a pick
 * leads to a measurement on a figure, and OnInputDone may bring the dialog back; closed without
 * one, it leads to the selection. Eligible filters the records, and ConvertOne builds the 2D
 * records in a separate buffer before ReplaceByConverted touches the drawing.
 */
#include "commands/model3d/change_2d_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/user_services.h"

namespace commands::model3d {

using H = HeightThicknessRowIds;

const ui::DialogTemplate& Change2DDialog::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "２次元変換";
    HeightThickness::AddRows(&t.controls, false);
    t.controls.push_back({ui::ControlKind::CheckBox, kLeave, "元データを残す(&R)"});
    t.controls.push_back({ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

Change2DDialog::Change2DDialog() : SolidDialog(Template()) {}

bool Change2DDialog::ExchangeData(bool save) {
  if (!save) return SolidDialog::ExchangeData(save);
  struct Field {
    int id;
    double low;
  };
  // The texts are checked before the base class is asked to save, so a refused value ends the
  // exchange early. The height may be negative, the thickness may not. Checking stops at the first
  // bad field, so two bad fields take two tries at OK.
  for (const Field f : {Field{H::kHeight, -kMaxHeightValue}, Field{H::kThickness, 0.0}}) {
    double v = 0;
    // A NaN compares false with both limits and would pass the range test, so finiteness is asked
    // separately.
    if (!platform::ParseDoubleExact(Text(f.id), &v) || !std::isfinite(v) || v < f.low ||
        v > kMaxHeightValue) {
      UserSetText(f.id, "0");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageBadValue, platform::kMbOk);
      return false;
    }
  }
  return SolidDialog::ExchangeData(save);
}

CChange2D::CChange2D() : dialog_(std::make_unique<Change2DDialog>()) {
  values.BindTo(dialog_.get(), false);
  dialog_->checks.push_back({Change2DDialog::kLeave, &leave});
}

CChange2D::~CChange2D() = default;

std::vector<draw::SettingBinding> CChange2D::Bindings() {
  std::vector<draw::SettingBinding> t = values.Bindings();
  t.push_back({"Leave", &leave, 0});
  return t;
}

int CChange2D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  pick_ = 0;
  if (no_dialog()) ContinueWithSelection();
  else RequestOptionDialog();
  return 0;
}

int CChange2D::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CChange2D::OptionDialogClosed(int result) {
  // The pick is taken and cleared before the result is looked at, so a pick from a cancelled
  // dialog cannot act when the dialog closes the next time.
  const int pick = dialog_->pick;
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, Bindings());
  pick_ = pick;
  if (pick_ != 0) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 0;
  }
  ContinueWithSelection();
  return 0;
}

void CChange2D::OnInputDone(int result, command::CommandView* view) {
  if (values.AnswerPick(*this, &pick_, result, view)) return;
  RequestOptionDialog();
}

bool CChange2D::Eligible(const geometry::PrimitiveRecord& r) const {
  if (!(r.flag() & geometry::kFlagSelected) || !geometry::IsLive(r)) return false;
  if (!IsChange2DSource(r.type())) return false;
  const document::COrvaneDoc* doc = document();
  // The index comes from the address, so r must be an element of the document's own record array,
  // not a copy. It gives the number of records left up to the used count, which bounds the walk
  // through a package.
  const int index = static_cast<int>(&r - doc->records());
  return HasChange2DContent(&r, doc->used_count() - index);
}

bool CChange2D::ConvertOne(int index) {
  document::COrvaneDoc* doc = document();
  // The scaled values go into a local copy, so the dialog's numbers stay in the user's units and
  // are not multiplied again for the next primitive. With a ratio of 1000 a height of 2.5 is
  // written as 2500.
  const double factor = draw::UnitRatio(doc);
  Change2DValues v;
  v.height_flag = values.height_flag;
  v.height = values.height * factor;
  v.thickness_flag = values.thickness_flag;
  v.thickness = values.thickness * factor;
  v.leave = leave;
  geometry::RecordBuffer converted;
  const int n = ConvertTo2D(doc->RecordAt(index), doc->used_count() - index, v, &converted);
  // A count of 0 is a success: a vertical line has no 2D form, and without leave its source is
  // still deleted.
  return n >= 0 && ReplaceByConverted(doc, index, converted, leave);
}

bool ReplaceByConverted(document::COrvaneDoc* doc, int index,
                        const geometry::RecordBuffer& converted, int leave) {
  const int n = converted.count();
  if (n > 0) {
    // Room is made before anything is added, so a full drawing returns false with the source still
    // in place.
    if (!draw::MakeRoomForRun(doc, n + 1)) return false;
    const int added = doc->AddPrimitive(converted);
    if (added < 0) return false;
    doc->MarkPrimitiveCreated(added, 1);
    doc->SetPrimitiveFlags(added, geometry::kFlagSelected, 1);
  }
  // The source goes last, once its replacement is in the drawing; each failure above returns
  // before this.
  if (!leave) edit::DeleteReplacedPrimitive(doc, index);
  return true;
}

}  // namespace commands::model3d
