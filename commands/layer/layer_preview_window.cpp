/*
 * Runs the layer list as a command around a session that joins the drawing, the stored settings,
 * the preview model and a base view for the cell pictures. Start builds the session, hands it to
 * the installed runner, then writes the model back and saves the settings. Clicks pass through the
 * session to the model, which decides whether the move dialog opens; the option dialog only
 * changes the cell size class.
 */
#include "commands/layer/layer_preview_window.h"

#include <algorithm>

#include "commands/layer/layer_move_dialog.h"
#include "document/orvane_doc.h"
#include "view/navigation/navigation_target.h"

namespace commands::layer {
namespace {

// Empty until SetLayerPreviewWindowRunner is called; Start then skips the window and the
// write-back. The function-local static is built on first use, so installing a runner during
// static initialisation works.
LayerPreviewWindowRunner& Runner() {
  static LayerPreviewWindowRunner runner;
  return runner;
}

}  // namespace

void SetLayerPreviewWindowRunner(LayerPreviewWindowRunner runner) { Runner() = std::move(runner); }

view::ViewTransform PictureBaseOf(command::CommandView* view, const document::COrvaneDoc& doc) {
  if (view::navigation::NavigationTarget* target = view::navigation::NavigationOf(view))
    return target->Transform();
  // Without a navigation target the whole drawing is fitted, or the default transform is kept when
  // there are no extents.
  view::ViewTransform t;
  view::Box3 box{};
  if (view::PictureExtents(doc, view::PictureLayerFlags{}, &box)) view::FitPictureToBox(box, &t);
  return t;
}

view::ViewTransform LayerPictureTransform(const document::COrvaneDoc& doc,
                                          const view::ViewTransform& base,
                                          const view::PictureLayerFlags& flags, int width,
                                          int height, bool fit_extents) {
  view::ViewTransform t = view::PictureTransform(base, width, height);
  view::Box3 box{};
  // When the shown layers have no extents, the picture keeps the base view scaled to its size.
  if (fit_extents && view::PictureExtents(doc, flags, &box)) view::FitPictureToBox(box, &t);
  return t;
}

// The model's initialiser reads settings_, so settings_ has to be declared before model_ in the
// class.
LayerPreviewSession::LayerPreviewSession(document::COrvaneDoc& doc, command::CommandView* view)
    : doc_(doc),
      view_(view),
      settings_(LayerPreviewSettings::Load()),
      model_(doc, settings_.columns, settings_.rows),
      base_(PictureBaseOf(view, doc)) {
  model_.RefreshListing(settings_.list_all);
  model_.ScrollTo(0);
}

view::PictureLayerFlags LayerPreviewSession::CellFlags(int layer) const {
  // The flags come from the working table, so edits not yet written back to the drawing already
  // count in the cell pictures.
  return view::OnlyLayerShown(view::PictureFlagsOf(model_.table()), layer);
}

view::ViewTransform LayerPreviewSession::CellTransform(int layer, int width, int height) const {
  return LayerPictureTransform(doc_, base_, CellFlags(layer), width, height,
                               settings_.fit_extents);
}

bool LayerPreviewSession::SelectionClick(int layer, bool shift, bool ctrl) {
  // False also covers clicks that only changed the selection; true means the dialog was confirmed
  // and the listing rebuilt.
  if (!model_.SelectionClick(layer, shift, ctrl)) return false;
  CLayerMoveDlg dialog(doc_, model_.table(), model_.Selection(), layer);
  dialog.picture_base = base_;
  dialog.fit_extents = settings_.fit_extents;
  if (dialog.DoModal() != 1) return false;
  model_.AfterTransfer(settings_.list_all);
  return true;
}

void LayerPreviewSession::SetSelectionMode(bool on) {
  selection_mode_ = on;
  // Leaving the mode drops the anchor as well, so a later Shift click cannot extend from a
  // forgotten layer.
  if (!on) model_.ClearSelection();
}

void LayerPreviewSession::SetListAll(bool on) {
  settings_.list_all = on;
  model_.RefreshListing(on);
}

bool LayerPreviewSession::RunOptions() {
  CLayerPreviewOptionDlg dialog(settings_.size_class);
  // Confirming the class already in use counts as no change and keeps the pictures.
  if (dialog.DoModal() != 1 || dialog.size_class() == settings_.size_class) return false;
  settings_.size_class = dialog.size_class();
  model_.DropAllPictures();
  return true;
}

int CLayerPreview::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (view != nullptr && document != nullptr && Runner()) {
    LayerPreviewSession session(*document, view);
    // The runner must return only after the window has closed, because the session is written back
    // and destroyed right after it.
    Runner()(session);
    // OK, Cancel and the close box alike keep what the window changed.
    session.model().WriteBack();
    // The grid may have been changed through SetGrid, which updates the model but not the
    // settings, so it is copied before saving.
    session.settings().columns = session.model().columns();
    session.settings().rows = session.model().rows();
    session.settings().Save();
  }
  End();
  return 0;
}

const ui::DialogTemplate& LayerPreviewOptionTemplate() {
  using ui::ControlDecl;
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kLayerPreviewOptionTemplate,
      "レイヤ一覧オプション",
      {
          ControlDecl{ControlKind::GroupBegin, -1, "子ウィンドウの大きさ", "the size of the cells"},
          ControlDecl{ControlKind::Radio, kCellSizeBig, "大(&L)", "big cells"},
          ControlDecl{ControlKind::Radio, kCellSizeMedium, "中(&M)", "medium cells"},
          ControlDecl{ControlKind::Radio, kCellSizeSmall, "小(&S)", "small cells"},
          ControlDecl{ControlKind::GroupEnd},
          ControlDecl{ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          ControlDecl{ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return t;
}

CLayerPreviewOptionDlg::CLayerPreviewOptionDlg(int size_class)
    : ui::CCommandDialog(LayerPreviewOptionTemplate()), size_class_(size_class) {}

void CLayerPreviewOptionDlg::OnInitDialog() {
  SetChecked(kCellSizeBig, size_class_ == 2);
  SetChecked(kCellSizeMedium, size_class_ == 1);
  // Any other class shows as small.
  SetChecked(kCellSizeSmall, size_class_ != 1 && size_class_ != 2);
}

void CLayerPreviewOptionDlg::OnControlChanged(int id) {
  if (id != kCellSizeBig && id != kCellSizeMedium && id != kCellSizeSmall) return;
  // A button reported as unchecked is ignored; only the one being checked clears the other two.
  if (!Checked(id)) return;
  for (int other : {kCellSizeBig, kCellSizeMedium, kCellSizeSmall}) SetChecked(other, other == id);
}

void CLayerPreviewOptionDlg::OnOK() {
  // An out-of-range class shown as small becomes 0 on OK, which RunOptions then treats as a
  // change.
  size_class_ = Checked(kCellSizeBig) ? 2 : Checked(kCellSizeMedium) ? 1 : 0;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::layer
