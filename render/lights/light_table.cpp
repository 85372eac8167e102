/*
 * Edits all lights of the drawing in a copy that the dialog holds, and stores the copy on OK.
 * Start fills the copy, the grid is built on that same array, and OptionDialogClosed writes it
 * back before it looks for a pending pick. A pick asks for points or an angle; OnInputDone puts
 * the result into the copy and requests the dialog again. One run can therefore close the dialog,
 * and write the drawing, several times before End.
 */
#include "render/lights/light_table.h"

#include <cmath>

#include "command/command_app.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/lights/light_property.h"
#include "ui/spin.h"

namespace render::lights {
namespace {

// Without a running application the point falls back to a default Point3d.
command::Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : command::Point3d{};
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog.

const ui::DialogTemplate& CLightDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate{
      kLightTableDialog,
      "ライトの一覧",
      {
          {ControlKind::Picture, kLightTableGrid, "", "the light grid", 0, 90, 20, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", ui::kControlSameRow, 0, 0, 0},
          {ControlKind::Picture, kLightTablePreview, "", "the light preview", ui::kControlSameRow, 0, 0, 0},
      }};
  return kTemplate;
}

CLightDlg::CLightDlg() : library::CTableEditorDialog(Template(), "Light") {}

CLightDlg::~CLightDlg() = default;

void CLightDlg::OnInitDialog() {
  grid::CGridEditDialog::OnInitDialog();
  // Both flags start cleared on each opening, so a library pick has to be used up before the
  // dialog is requested again, as CLight::OnInputDone does.
  libraryPickA = libraryPickB = 0;
  preview_.settings.Read("Light");
  auto grid = std::make_unique<CLightGridWnd>(lights, this, mode, rowCount, "Light");
  // The grid's dialogs and wizard start from this preview's settings and
  // give theirs back.
  grid->editor_preview = &preview_;
  AdoptGrid(std::move(grid));
}

void CLightDlg::DestroyWindow() {
  // The window is tested before the base class destroys it; a call with no window leaves the
  // stored settings alone.
  if (window_exists()) preview_.settings.Write("Light");
  library::CTableEditorDialog::DestroyWindow();
}

void CLightDlg::ShowLibrary() { library_host_.Open(2, this, nullptr, InitLight); }

void CLightDlg::CloseLibraryWindow(bool press_ok_for_pick) {
  if (CLightLibraryDlg* library = library_host_.library())
    if (library->PickPending()) {
      // The flags are copied before Close, while the library's own values can still be read. They
      // then outlast the library and tell CLight which cone angle to measure.
      libraryPickA = library->pickA;
      libraryPickB = library->pickB;
    }
  // The library's "図面" closes it and this editor for the points.
  if (library_host_.Close() && press_ok_for_pick) PressButton(1);
}

void CLightDlg::UpdatePreview(int row) {
  // A row outside 1 to rowCount, or beyond the array, shows a default light.
  const LightRecord shown = row >= 1 && row <= rowCount && row < kLightTableSlots ? lights[row] : LightRecord{};
  // The comparison is made in both directions, and the repaint is skipped only if neither finds a
  // difference.
  if (!LightsDiffer(shown, preview_.light) && !LightsDiffer(preview_.light, shown)) return;
  preview_.light = shown;
  if (repaint_preview) repaint_preview();
}

// ---------------------------------------------------------------------------
// The command.

CLight::CLight() : dialog_(std::make_unique<CLightDlg>()) {}

CLight::~CLight() {
  if (dialog_->window_exists()) dialog_->DestroyWindow();
}

int CLight::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  dialog_->mode = 0x11;
  dialog_->rowCount = CLightGridWnd::kRowCount;
  // Every slot is cleared first, because the copy from the drawing stops at kLastStoredLight and
  // an earlier run may have filled the slots above it.
  for (LightRecord& light : dialog_->lights) light = LightRecord{};
  if (doc_) CopyLightRecords(*doc_, dialog_->lights, kLastStoredLight);
  // A run starts unchanged whatever an earlier run did.
  dialog_->modified = false;
  dialog_->pick = {};
  picked_points_ = 0;
  RequestOptionDialog();
  return 0;
}

int CLight::End() {
  doc_ = nullptr;
  return CCommand::End();
}

int CLight::ShowOptionDialog() {
  commands::draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CLight::OptionDialogClosed(int result) {
  // This comes before the pick checks, so closing for a pick also stores the edits made so far.
  // The document is marked as changed only if the dialog recorded a change.
  if (result == 1 && doc_) {
    WriteLightRecords(*doc_, dialog_->lights, kLastStoredLight);
    if (dialog_->modified) doc_->SetModifiedFlag();
  }
  if (result == 1 && dialog_->LibraryPickPending()) {
    commands::draw::RequestMeasure(*this, commands::draw::Measure::kSweepAngle);
    return 0;
  }
  const library::GridPickRequest& pick = dialog_->pick;
  if (result == 1 && pick.pending()) {
    // The row is checked before it indexes the array. A light of kind 2 picked from page 2 asks
    // for one point; the same light from another page, or a light of kind 4, asks for two.
    const bool point_light = pick.row >= 1 && pick.row < kLightTableSlots && (dialog_->lights[pick.row].Kind & 2);
    picked_points_ = point_light && pick.page == 2 ? 1 : 2;
    RequestPoints(picked_points_, 1);
    return 0;
  }
  End();
  return 0;
}

void CLight::OnInputDone(int result, command::CommandView*) {
  if (dialog_->LibraryPickPending()) {
    double angle = 0;
    if (commands::draw::TakeMeasurement(result, commands::draw::Measure::kSweepAngle, nullptr, &angle)) {
      // The angle goes into the record saved by the library host, not into a grid row, since the
      // library asked for it.
      LightRecord& light = dialog_->library_host().saved_record;
      (dialog_->libraryPickA ? light.ConeA : light.ConeB) = angle;
    }
    // Cleared even when the measurement failed; otherwise the next OK would be taken for another
    // angle pick.
    dialog_->libraryPickA = dialog_->libraryPickB = 0;
    RequestOptionDialog();
    return;
  }
  const library::GridPickRequest pick = dialog_->pick;
  const double scale = doc_ ? doc_->page_settings().unit_ratio : 1.0;
  // The scale is a divisor, so zero and non-finite values are refused along with a row outside the
  // table. With a ratio of 1000, a picked x of 2500 is stored as 2.5.
  if (result == 1 && pick.pending() && pick.row >= 1 && pick.row <= dialog_->rowCount && std::isfinite(scale) &&
      scale != 0) {
    LightRecord& light = dialog_->lights[pick.row];
    const command::Point3d p0 = Entered(0), p1 = Entered(1);
    double* fields[6] = {&light.X0, &light.Y0, &light.Z0, &light.X1, &light.Y1, &light.Z1};
    const double values[6] = {p0.x / scale, p0.y / scale, p0.z / scale, p1.x / scale, p1.y / scale, p1.z / scale};
    // A point light takes only the first three fields, so its X1, Y1 and Z1 keep their values.
    const int count = (light.Kind & 2) ? 3 : 6;
    grid::CGridUndoStack& undo = dialog_->undo_stack();
    undo.BeginAction(0x10, pick.page, pick.sheet, pick.column, pick.row);
    for (int i = 0; i < count; ++i) {
      // Unchanged coordinates get no undo entry and do not set the modified flag.
      if (!std::isfinite(values[i]) || *fields[i] == values[i]) continue;
      const std::string old_text = platform::FormatC("%lf", *fields[i]);
      *fields[i] = values[i];
      undo.RecordCell(0x10, old_text, platform::FormatC("%lf", values[i]), -1, -1, 2, 1, i + 1, pick.row, 0, 0);
      dialog_->modified = true;
    }
    undo.EndAction();
  }
  // The pick is dropped whether or not it was applied, and the dialog comes back in either case.
  dialog_->pick = {};
  RequestOptionDialog();
}

}  // namespace render::lights
