/*
 * Runs the command as a chain of callbacks: selection, result dialog, text size dialog, point
 * input, drawing, and back to the result dialog. dialog_id_ tells ShowOptionDialog which dialog to
 * open and OptionDialogClosed which one has just closed, so it is set before each request that
 * changes dialogs. pick_ marks a detour into the drawing to fetch a style or a size. LayoutTable
 * fills table_ from the results and the style, and both the outline and the final drawing take
 * their measures from it, so it has to run first.
 */
#include "analysis/takeoff/adding_count.h"

#include <cmath>

#include "analysis/takeoff/takeoff_count.h"
#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/takeoff_settings.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "text/text_services.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/annotation/annotation_subdialogs.h"
#include "document/text_edit.h"
#include "app/style_dialog_host.h"
#include "app/text_style.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace analysis::takeoff {

namespace sf = text::style_field;

CAddingCount::CAddingCount() { style_ = MakeDefaultTextStyle(); }
// Defined here because the header only forward-declares the host and the size dialog, and
// unique_ptr needs the complete types to delete them.
CAddingCount::~CAddingCount() = default;

int CAddingCount::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  command::CommandApp* app = command::TheCommandApp();
  if (!app || !document) {
    platform::ErrorBeep();
    return End();
  }
  // Made on the first start and reused on later ones. The dialog is constructed on the host, which
  // is declared before it in the class and therefore outlives it.
  if (!host_) {
    host_ = std::make_unique<AppStyleDialogHost>();
    size_dialog_ = std::make_unique<text::CTextSizeDlg>(*host_);
  }
  // Set on each start, since a kept host may have served another drawing.
  host_->drawing = document;
  style_ = app->CurrentTextSetting().style;
  dialog_id_ = CTakeOffResultDlg::kTemplateId;
  // Has to come before the count, which works against the loaded masters.
  LoadMasters();
  if (document->CountSelected() > 0) {
    CountQuantities();
    RequestOptionDialog();
  } else {
    RequestSelection();
  }
  return 0;
}

void CAddingCount::LoadMasters() {
  command::CommandApp* app = command::TheCommandApp();
  document::COrvaneDoc* doc = document();
  if (!app || !doc) return;
  const int by_name = app->CommandProfile().GetInt(kTakeOffSection, "ResultSortByName", 0);
  // Writing the value back puts the key into the profile even when it was absent and the default 0
  // was used.
  app->CommandProfile().WriteInt(kTakeOffSection, "ResultSortByName", by_name);
  // The qualifier is needed: inside the class the plain name finds the member function, which
  // hides the namespace one. The same goes for CountQuantities and LayoutTable.
  TakeOffMasters masters = takeoff::LoadMasters(*doc, by_name ? MasterOrder::ByName : MasterOrder::ById);
  result_dialog_.masters = std::move(masters.items);
  result_dialog_.category = std::move(masters.category);
}

void CAddingCount::CountQuantities() {
  if (!document()) return;
  result_dialog_.results = takeoff::CountQuantities(*document(), result_dialog_.masters);
}

int CAddingCount::ShowOptionDialog() {
  if (dialog_id_ == kSizeDialogId && size_dialog_) {
    text::CTextSizeDlg& d = *size_dialog_;
    d.Options = 0;
    d.StyleIndex = style_index_;
    d.Style = style_;
    // The dialog object is reused, so a pick request from an earlier round would otherwise be read
    // again when it closes.
    d.PickRequest = text::kPickNone;
    if (d.Create(this)) d.ShowWindow(true);
    return 0;
  }
  // The reports carry the drawing's title.
  result_dialog_.drawing_title = takeoff::ReportDrawingTitle(document());
  if (result_dialog_.Create(this)) result_dialog_.ShowWindow(true);
  return 0;
}

int CAddingCount::OptionDialogClosed(int result) {
  // The result dialog closed: 1 leads on to the size dialog, while another result ends the command
  // or asks for a new selection, depending on KeepSel.
  if (dialog_id_ != kSizeDialogId) {
    if (result == 1) {
      dialog_id_ = kSizeDialogId;
      RequestOptionDialog();
      return 0;
    }
    command::CommandApp* app = command::TheCommandApp();
    if (app && TheAppSettings()->KeepSel == 1) {
      End();
      return 0;
    }
    if (document()) document()->SelectAll(0, 1, 1);
    RequestSelection();
    return 0;
  }
  // Leaving the size dialog without OK steps back to the result dialog, with style_ unchanged.
  if (result != 1) {
    dialog_id_ = CTakeOffResultDlg::kTemplateId;
    RequestOptionDialog();
    return 0;
  }
  // Taken over before the pick is looked at, so that edits made in the dialog are still there when
  // it reopens after the pick.
  style_index_ = size_dialog_->StyleIndex;
  style_ = size_dialog_->Style;
  pick_ = size_dialog_->PickRequest;
  if (pick_ != text::kPickNone) {
    // A text's style or a size measured in the drawing, then the dialog.
    if (commands::annotation::RequestStyleReference(*this, pick_)) return 0;
    pick_ = text::kPickNone;
    RequestOptionDialog();
    return 0;
  }
  if (command::CommandApp* app = command::TheCommandApp()) app->CurrentTextSetting().style = style_;
  scale_ = view() ? view()->DrawingScale() : 1.0;
  // The order matters: the outline needs the table's width and height, and the input request
  // points at the outline's records.
  LayoutTable();
  BuildOutline();
  AskTablePosition();
  return 0;
}

// Ends a pick started from the size dialog. A cancelled pick keeps style_ and resets the style
// index to -1; either way the size dialog reopens.
void CAddingCount::OnInputDone(int result, command::CommandView* view) {
  command::CommandView* v = view ? view : this->view();
  if (result != 1) {
    style_index_ = -1;
  } else if (pick_ == text::kPickWholeStyle) {
    command::CommandApp* app = command::TheCommandApp();
    command::CommandPicks* picks = v ? v->Picks() : nullptr;
    const command::Point3d p = app ? app->entered_point(0) : command::Point3d{};
    const int index = picks && document() ? picks->PickText({p.x, p.y}) : -1;
    document::TextStyle style{};
    std::string raw;
    double rotation = 0, value = 0;
    std::uint16_t origin = 0;
    std::int8_t style_index = -1;
    if (index < 0 || !document::GetTextAttributes(*document(), index, &style, &raw, nullptr,
                                                  &rotation, &origin, &style_index, &value)) {
      // No text under the point: ask again and leave pick_ set, so that the next point comes back
      // to this branch.
      platform::ErrorBeep();
      RequestPoints(1, 0);
      return;
    }
    style_ = style;
    style_index_ = style_index;
  } else {
    // The table stands along the drawing's axes: a slant picked on a
    // display the drafter does not turn is the slant as drawn.
    commands::annotation::MeasureStyleValue(pick_, v, document(), &style_,
                                            commands::annotation::SlantFrame::kTurnedDisplay);
  }
  pick_ = text::kPickNone;
  dialog_id_ = kSizeDialogId;
  RequestOptionDialog();
}

int CAddingCount::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : document();
  // An empty selection ends the command on result 2; on other results the user is asked again.
  if (!doc || doc->CountSelected() == 0) {
    if (result == 2) {
      End();
    } else {
      RequestSelection();
    }
    return 0;
  }
  command::CommandApp* app = command::TheCommandApp();
  // With this setting result 1 only adds a round of selecting, and a different result is needed to
  // go on to the count.
  if (app && TheAppSettings()->MSelectInCmd && result == 1) {
    RequestSelection();
    return 0;
  }
  if (view) {
    SetView(view);
    SetDocument(doc);
  }
  CountQuantities();
  dialog_id_ = CTakeOffResultDlg::kTemplateId;
  RequestOptionDialog();
  return 0;
}

void CAddingCount::LayoutTable() {
  double h = text::StyleDouble(style_, sf::kHeight);
  double w = text::StyleDouble(style_, sf::kWidth);
  double s = text::StyleDouble(style_, sf::kSpacing);
  // A width of 0 means as wide as high.
  if (w == 0.0) w = h;
  double factor = scale_;
  // A scale-independent style uses the inverse of the page's unit ratio instead of the drawing
  // scale: a ratio of 50 gives a factor of 0.02. Ratios that are zero, negative or not finite fall
  // back to 1.
  if (style_.bytes[sf::kScaleIndependent]) {
    const double ratio = document() ? document()->page_settings().unit_ratio : 1.0;
    factor = std::isfinite(ratio) && ratio > 0 ? 1.0 / ratio : 1.0;
  }
  if (!std::isfinite(factor) || factor <= 0) factor = 1.0;
  h *= factor;
  w *= factor;
  s *= factor;
  if (style_.bytes[sf::kVertical]) std::swap(h, w);
  table_ = takeoff::LayoutTable(result_dialog_.results, h, w, s);
}

// Builds the rectangle with its top-left corner at the origin, extending down to -H, so that a
// plain move by the cursor position places it.
void CAddingCount::BuildOutline() {
  outline_.assign(5, geometry::PrimitiveRecord{});
  const double W = table_.width, H = table_.height;
  const double xs[5] = {0, W, W, 0, 0}, ys[5] = {0, 0, -H, -H, 0};
  int made = 0;
  if (document()) {
    for (int i = 0; i < 4; ++i)
      if (document()->MakeLine(&outline_[made], xs[i], ys[i], xs[i + 1], ys[i + 1], 0, 0) >= 0)
        ++made;
  }
  outline_.resize(made);
  outline_.push_back(geometry::EndMarkerRecord());
}

void CAddingCount::AskTablePosition() {
  InitInputRequest(&request_);
  request_.point_input = 1;
  request_.input_kind = command::kKindPoint2D;
  request_.prompt = std::string(platform::MessageText(kPromptPosition)).substr(0, 127);
  request_.rubber_records = outline_.data();
  // The end marker is not counted.
  request_.rubber_count = static_cast<int>(outline_.size()) - 1;
  request_.drag_image = 1;
  request_.drag_image_follow = 1;
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CAddingCount::UpdateRubberBand() {
  if (view() && view()->DrawingScale() != scale_) scale_ = view()->DrawingScale();
  // Rebuilt at the origin on each call, because the move below uses the cursor's absolute position
  // and would otherwise add up from call to call.
  LayoutTable();
  BuildOutline();
  const int lines = static_cast<int>(outline_.size()) - 1;
  geometry::MovePrimitives(outline_.data(), lines, request_.world.x, request_.world.y, 0);
  // Rebuilding may have moved the vector's storage, so the pointer is set again.
  request_.rubber_records = outline_.data();
  request_.rubber_count = lines;
}

void CAddingCount::OnPoint(command::CommandView* view) {
  if (request_.button == 2 || request_.key == command::kKeyEscape) {
    dialog_id_ = kSizeDialogId;
    RequestOptionDialog();
    return;
  }
  // Anything but button 1 continues the same request.
  if (request_.button != 1) {
    StartInput(&request_);
    return;
  }
  if (view && view->Document()) {
    SetView(view);
    SetDocument(view->Document());
  }
  const double x = request_.world.x, y = request_.world.y;
  // Laid out again because the document may have just changed, and with it the unit ratio.
  LayoutTable();
  DrawTable(x, y);
  dialog_id_ = CTakeOffResultDlg::kTemplateId;
  RequestOptionDialog();
}

int CAddingCount::DrawTable(double x0, double y0) {
  document::COrvaneDoc* doc = document();
  command::CommandApp* app = command::TheCommandApp();
  if (!doc || !app) return -1;
  // Texts and lines share one undo step.
  doc->BeginUndoStep();
  // The loop overwrites the application's current text setting for each cell; the matching pop
  // brings back the user's own.
  app->PushTextSetting();
  int added = 0;
  const double h = table_.row_unit;
  for (std::size_t r = 0; r < table_.rows.size(); ++r) {
    // Rows are two units high and the text point lies in the middle: with h = 300, row 1 lies
    // between the rules at 600 and 1200 below the top, its text at 900.
    const double y = y0 - 2.0 * static_cast<double>(r) * h - h;
    double start = x0;
    for (int j = 0; j < kResultColumns; ++j) {
      const std::string& cell = table_.rows[r][j];
      if (!cell.empty()) {
        app->CurrentTextSetting().style = style_;
        app->CurrentTextSetting().alignment = TableBasePointCode(j);
        app->CurrentTextSetting().angle = 0.0;
        const int index = doc->AddText(cell, TableTextX(table_, j, start), y, 0.0);
        if (index >= 0) {
          doc->MarkPrimitiveCreated(index);
          doc->DrawPrimitive(index, 1);
          ++added;
        }
      }
      // Advances for empty cells too, or the later columns would slip to the left.
      start += table_.widths[j];
    }
  }
  app->PopTextSetting();
  auto line = [&](double x1, double y1, double x2, double y2) {
    const int index = doc->AddLine(x1, y1, x2, y2, 0, 0);
    if (index < 0) return;
    doc->MarkPrimitiveCreated(index);
    doc->DrawPrimitive(index, 1);
    ++added;
  };
  // One rule more than there are rows, to close the table at the bottom.
  for (std::size_t k = 0; k <= table_.rows.size(); ++k) {
    const double y = y0 - 2.0 * static_cast<double>(k) * h;
    line(x0, y, x0 + table_.width, y);
  }
  double x = x0;
  line(x, y0, x, y0 - table_.height);
  for (int j = 0; j < kResultColumns; ++j) {
    x += table_.widths[j];
    line(x, y0, x, y0 - table_.height);
  }
  if (added == 0) return -1;
  doc->SetModifiedFlag(true);
  return 0;
}

}  // namespace analysis::takeoff
