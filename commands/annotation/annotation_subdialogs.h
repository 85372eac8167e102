// The sub-dialogs the option dialogs of the annotation commands hand over
// to: the text-size dialog (189) of the command's text style and the
// attribute list (321), and the style values the text-size dialog asks to
// measure in the drawing.
#pragma once

#include "app/text_style.h"
#include "command/command.h"
#include "command/input_request.h"
#include "geometry/primitive_record.h"

class AppStyleDialogHost;
namespace text {
class CTextSizeDlg;
}
namespace commands::layer {
class CAttribListDlg;
}

namespace commands::annotation {

// Shows the text-size dialog with the style choice on `style`.
void ShowTextSizeDialog(command::CCommand& command, AppStyleDialogHost& host,
                        text::CTextSizeDlg& dialog, document::COrvaneDoc* doc, int style_index,
                        const TextStyle& style);
// Shows the attribute list with nothing chosen, filled from the
// application's attribute sets and the drawing's colours.
void ShowAttributeList(command::CCommand& command, layer::CAttribListDlg& list,
                       const document::COrvaneDoc* doc);
// Asks the drawing for what the text-size dialog's pick request `pick`
// needs: the style of a picked text (one point) or a measured size or slant
// (two points). False when the request asks for nothing.
bool RequestStyleReference(command::CCommand& command, int pick);
// The frame a slant measured in the drawing is read in: the drafter's
// whenever the drafter is on, or the display's, turned only when the
// drafter turns the display itself (a drafter that only turns the input
// frames leaves such a slant as drawn).
enum class SlantFrame { kDrafter, kTurnedDisplay };
// A value of the style measured between the application's first two
// entered points for the text-size dialog's request `pick` (a slant in the
// frame `slant_frame`, else a length: on paper for a scale-independent
// style, else divided by the writing-scale factor).
void MeasureStyleValue(int pick, command::CommandView* view, const document::COrvaneDoc* doc,
                       TextStyle* style, SlantFrame slant_frame = SlantFrame::kDrafter);

// The primitive under the cursor of the view that took a one-point pick
// (`head`) and the record whose colour, line type and width it gives: a
// package's member the pick hit, else the primitive itself. False when
// nothing is there.
struct PickedAttributes {
  const geometry::PrimitiveRecord* head = nullptr;
  const geometry::PrimitiveRecord* source = nullptr;
};
bool PickAttributesAtCursor(command::CommandView* view, PickedAttributes* picked);

}  // namespace commands::annotation
