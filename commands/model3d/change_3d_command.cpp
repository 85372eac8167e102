/*
 * Turns selected 2D primitives into their 3D form, with a single setting that keeps or deletes the
 * source. Start loads that setting and goes to the dialog or, without one, straight to the
 * selection; a confirmed dialog saves the setting and continues there. Eligible and Converted
 * decide which records take part, and ConvertOne builds the 3D records and leaves the exchange in
 * the drawing to ReplaceByConverted, shared with the 2D conversion.
 */
#include "commands/model3d/change_3d_command.h"

#include "commands/draw/option_dialog.h"
#include "commands/model3d/change_2d_command.h"
#include "commands/model3d/change_3d_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

const ui::DialogTemplate& CChange3D::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "３次元変換";
    t.controls = {
        {ui::ControlKind::CheckBox, kLeave, "元データを残す(&R)"},
        {ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CChange3D::CChange3D() : dialog_(std::make_unique<SolidDialog>(Template())) {
  // The check box is bound to the address of leave, the same variable the settings table reads and
  // writes.
  dialog_->checks = {{kLeave, &leave}};
}

CChange3D::~CChange3D() = default;

int CChange3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  if (no_dialog()) ContinueWithSelection();
  else RequestOptionDialog();
  return 0;
}

int CChange3D::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CChange3D::OptionDialogClosed(int result) {
  // A dialog that was not confirmed returns before the save, so the stored setting stays as it
  // was.
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, Bindings());
  ContinueWithSelection();
  return 0;
}

bool CChange3D::Eligible(const geometry::PrimitiveRecord& r) const {
  if (!(r.flag() & geometry::kFlagSelected) || !geometry::IsLive(r)) return false;
  if (!IsChange3DSource(r.type())) return false;
  const document::COrvaneDoc* doc = document();
  // The subtraction requires r to lie in the document's record array; a copied record would give a
  // meaningless index and length.
  const int index = static_cast<int>(&r - doc->records());
  return HasChange3DContent(&r, doc->used_count() - index);
}

bool CChange3D::Converted(const geometry::PrimitiveRecord& r) const {
  // A curve polyline has no 3D form; it is left as it is, not deleted.
  return Eligible(r) && IsConvertedTo3D(r);
}

bool CChange3D::ConvertOne(int index) {
  document::COrvaneDoc* doc = document();
  geometry::RecordBuffer converted;
  // A primitive without a 3D form ends the pass as a full drawing does, so
  // the user is told why the rest stayed 2D.
  const int n = ConvertTo3DForm(doc->RecordAt(index), doc->used_count() - index, leave, &converted);
  // Both negative results, no 3D form and no memory, stop here before the drawing is changed, so
  // the source stays.
  return n >= 0 && ReplaceByConverted(doc, index, converted, leave);
}

}  // namespace commands::model3d
