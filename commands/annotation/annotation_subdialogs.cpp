/*
 * Prepares and shows the dialogs that annotation commands hand over to, and turns picks in the
 * drawing into values for them. For a style value, RequestStyleReference first asks for the
 * points; once they are entered, MeasureStyleValue reads them from the application and stores one
 * field of the style. The caller has to pass the same pick request to both.
 */
#include "commands/annotation/annotation_subdialogs.h"

#include <algorithm>
#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "app/style_dialog_host.h"
#include "command/command_view.h"
#include "command/picked_record.h"
#include "commands/annotation/annotation_scale.h"
#include "commands/draw/option_dialog.h"
#include "commands/layer/attribute_boxes.h"
#include "commands/layer/attribute_list.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace commands::annotation {

void ShowTextSizeDialog(command::CCommand& command, AppStyleDialogHost& host,
                        text::CTextSizeDlg& d, document::COrvaneDoc* doc, int style_index,
                        const TextStyle& style) {
  host.drawing = doc;
  d.Options = text::TSD_STYLE_CHOICE;
  d.StyleIndex = style_index;
  d.Style = style;
  // Clears a request left from an earlier showing, so it is not taken for a new one.
  d.PickRequest = text::kPickNone;
  draw::ShowCommandDialog(command, d);
}

void ShowAttributeList(command::CCommand& command, layer::CAttribListDlg& list,
                       const document::COrvaneDoc* doc) {
  // Choice, row count, sets and colours are all put in place before Rebuild. Without application
  // settings the table keeps its present contents.
  list.list.chosen_row = -1;
  list.list.row_count = layer::kAttributeSetCount;
  if (const AppSettings* app_settings = TheAppSettings())
    std::copy(app_settings->AttribSets.begin(), app_settings->AttribSets.end(),
              list.list.table.begin());
  if (doc) list.list.colors = layer::AttributeBoxTables::FromDocument(*doc).colors;
  list.list.Rebuild();
  draw::ShowCommandDialog(command, list);
}

bool RequestStyleReference(command::CCommand& command, int pick) {
  if (pick == text::kPickWholeStyle) {
    command.RequestPoints(1, 0);
    return true;
  }
  if (pick == text::kPickSpacing || pick == text::kPickSlant || pick == text::kPickHeight ||
      pick == text::kPickWidth || pick == text::kPickLineSpacing) {
    // A slant is requested as a distance too: only the two entered points matter, and
    // MeasureStyleValue works out the angle from them.
    draw::RequestMeasure(command, draw::Measure::kDistance);
    return true;
  }
  return false;
}

void MeasureStyleValue(int pick, command::CommandView* view, const document::COrvaneDoc* doc,
                       TextStyle* style, SlantFrame slant_frame) {
  command::CommandApp* app = command::TheCommandApp();
  if (!app) return;
  const command::Point3d p1 = app->entered_point(0), p2 = app->entered_point(1);
  double dx = p2.x - p1.x, dy = p2.y - p1.y;
  if (pick == text::kPickSlant) {
    double angle = geometry::CalcAngleDeg(dx, dy);
    // With the drafter on at 30 degrees, a line drawn at 45 gives a slant of 15. In the
    // kTurnedDisplay frame this holds only for drafter mode 0; otherwise it stays 45.
    const bool turned = view && view->DrafterOn() &&
                        (slant_frame == SlantFrame::kDrafter || view->DrafterMode() == 0);
    if (turned) angle -= view->DrafterAngle();
    text::SetStyleDouble(style, text::style_field::kSlant, angle);
    return;
  }
  // Sizes of an output-size style are on paper; others are scaled by the
  // writing-scale factor.
  if (doc) {
    // The inverse of the conversion to drawing lengths: at a drawing scale of 0.01, 500 measured
    // for a paper-size style gives 5.
    const double f = style->bytes[text::style_field::kScaleIndependent]
                         ? doc->page_settings().drawing_scale
                         : 1.0 / WritingScaleFactor(*doc);
    dx *= f;
    dy *= f;
  }
  const double length = std::hypot(dx, dy);
  const int field = pick == text::kPickSpacing  ? text::style_field::kSpacing
                    : pick == text::kPickHeight ? text::style_field::kHeight
                    : pick == text::kPickWidth  ? text::style_field::kWidth
                                                : text::style_field::kLineSpacing;
  text::SetStyleDouble(style, field, length);
}

bool PickAttributesAtCursor(command::CommandView* view, PickedAttributes* picked) {
  int head = -1;
  const int source = command::PickedRecordAtCursor(view, &head);
  // On failure `picked` is left untouched. On success it points at the drawing's own records, not
  // at copies.
  if (source < 0) return false;
  document::COrvaneDoc* doc = view->Document();
  picked->head = doc->RecordAt(head);
  picked->source = doc->RecordAt(source);
  return true;
}

}  // namespace commands::annotation
