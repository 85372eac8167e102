/*
 * Converts lengths between settings and drawing units, each direction undoing the other with the
 * same factor.
 */
#include "commands/annotation/annotation_scale.h"

#include "commands/edit/scale_primitive.h"
#include "document/orvane_doc.h"

namespace commands::annotation {

double WritingScaleFactor(const document::COrvaneDoc& doc) {
  return edit::WritingScaleFactorOf(doc);
}

double ToDrawingLength(const document::COrvaneDoc& doc, double value, bool on_paper) {
  // With a drawing scale of 0.01, 3 on paper becomes 300 in the drawing, and FromDrawingLength
  // turns 300 back into 3.
  if (on_paper) return value / doc.page_settings().drawing_scale;
  return value * WritingScaleFactor(doc);
}

double FromDrawingLength(const document::COrvaneDoc& doc, double length, bool on_paper) {
  if (on_paper) return length * doc.page_settings().drawing_scale;
  return length / WritingScaleFactor(doc);
}

}  // namespace commands::annotation
