/*
 * Links the page settings of a drawing with the sheet drawn around it. A paper length divided by
 * drawing_scale is a length in drawing units, and the frame, both fitting functions and the dialog
 * code rest on that relation. Dialog values travel as denominator texts that are built from the
 * settings, checked, and written back only when the check passes. The fitting functions write page
 * settings alone, leaving the frame records and the modified flag as they were. OriginEdit works
 * on the same settings and keeps the starting origin and mark so that a command can be taken back.
 */
#include "document/paper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace document {
namespace {

// Sizes as the drawings have always stored them (A0 1189 x 840, A6 149 x 105).
constexpr PaperSize kPaperSizes[kPaperSizeCount] = {
    {"A0", 1189, 840}, {"A1", 840, 594},  {"A2", 594, 420},  {"A3", 420, 297},
    {"A4", 297, 210},  {"A5", 210, 149},  {"A6", 149, 105},  {"B0", 1456, 1028},
    {"B1", 1028, 728}, {"B2", 728, 515},  {"B3", 515, 364},  {"B4", 364, 257},
    {"B5", 257, 182},  {"B6", 182, 128},  {"Letter", 270, 208}, {"Legal", 343, 208},
};

constexpr double kShrink = 0.9900990099009901;  // 1 / 1.01

// Elements 3 and 4 minus 0 and 1 give the size, so one corner takes three places in the array. The
// shrink reduces the extents, not the paper: a width of 299 becomes about 296.04 and then fits a
// 297 sheet.
void ExtentsSize(const COrvaneDoc& doc, int shrink, double* w, double* h) {
  const double* e = doc.extents();
  *w = e[3] - e[0];
  *h = e[4] - e[1];
  if (shrink) {
    *w *= kShrink;
    *h *= kShrink;
  }
}

// The denominator text of a scale: trailing zeros and a bare point removed.
std::string DenominatorText(double value) {
  return geometry::FormatDoubleString(value, geometry::kDecimalsTrim);
}

// The parsed number is stored even when the answer is false, so test the result before using it.
// The isfinite test also turns away NaN.
bool PositiveNumber(const std::string& text, double* value) {
  *value = platform::ParseDouble(text);
  return std::isfinite(*value) && *value > 0;
}

}  // namespace

const PaperSize* PaperSizeAt(int index) {
  if (index < 1 || index > kPaperSizeCount) return nullptr;
  return &kPaperSizes[index - 1];
}

int PaperDimensions(int index, int orientation, double* width, double* height) {
  const PaperSize* size = PaperSizeAt(index);
  // On 0 the outputs are left unwritten, so the caller must supply its own sides.
  if (size == nullptr) return 0;
  *width = orientation == 1 ? size->short_side : size->long_side;
  *height = orientation == 1 ? size->long_side : size->short_side;
  return 1;
}

void UpdatePaperFrame(COrvaneDoc& doc) {
  PageSettings& p = doc.page_settings();
  const double l = p.paper_origin_x, t = p.paper_origin_y;
  // The origin is the top-left corner, so the right edge is added and the bottom subtracted. A 297
  // x 210 sheet at scale 0.01 covers 29700 x 21000 drawing units.
  const double r = l + p.paper_width / p.drawing_scale;
  const double b = t - p.paper_height / p.drawing_scale;
  const double lines[4][4] = {{l, b, r, b}, {r, b, r, t}, {r, t, l, t}, {l, t, l, b}};
  for (int i = 0; i < 4; ++i)
    doc.MakeLine(&p.paper_frame[i], lines[i][0], lines[i][1], lines[i][2], lines[i][3], 0, 0);
  p.paper_frame[4] = geometry::EndMarkerRecord();
}

void MovePaper(COrvaneDoc& doc, double dx, double dy) {
  PageSettings& p = doc.page_settings();
  // The shift is in drawing units, like the origin itself, and is not divided by the scale.
  p.paper_origin_x += dx;
  p.paper_origin_y += dy;
  UpdatePaperFrame(doc);
  doc.SetModifiedFlag();
}

int FitScaleToPaper(COrvaneDoc& doc, int shrink) {
  double w, h;
  ExtentsSize(doc, shrink, &w, &h);
  PageSettings& p = doc.page_settings();
  // Without a positive width or height there is nothing to fit: the scale
  // stays rather than becoming infinite.
  if (!(w > 0) && !(h > 0)) return 0;
  // A drawing that is one horizontal line has no height, so its width alone decides.
  double ratio;
  if (!(w > 0))
    ratio = p.paper_height / h;
  else if (!(h > 0))
    ratio = p.paper_width / w;
  else
    ratio = std::min(p.paper_width / w, p.paper_height / h);
  // A paper side of 0 gives the ratio 0 and the logarithm minus infinity; leaving here keeps the
  // old scale.
  const double a = std::log10(ratio);
  if (!std::isfinite(a)) return 0;
  // Extents 10000 x 5000 on 297 x 210 paper give the ratio 0.0297 and s = 0.01. Doubling needs 200
  // x 100 and fits, five times needs 500 x 250 and does not, so the scale becomes 0.02.
  const double s = std::pow(10.0, std::floor(a));
  p.drawing_scale = s;
  // The comparisons are strict: a step to 2 or 5 that would fill the paper exactly is not taken.
  if (w * 2 * s < p.paper_width && h * 2 * s < p.paper_height)
    p.drawing_scale = (w * 5 * s < p.paper_width && h * 5 * s < p.paper_height) ? 5 * s : 2 * s;
  return 1;
}

int FitPaperToExtents(COrvaneDoc& doc, int shrink) {
  double w, h;
  ExtentsSize(doc, shrink, &w, &h);
  PageSettings& p = doc.page_settings();
  // Indices 7 down to 1 run from A6 to A0, so the first hit is the smallest sheet. At scale 0.01,
  // landscape extents of 30000 x 20000 pass over A4 (29700 wide) and take A3.
  for (int index = 7; index >= 1; --index) {
    double pw, ph;
    PaperDimensions(index, p.paper_orientation, &pw, &ph);
    if (w <= pw / p.drawing_scale && h <= ph / p.drawing_scale) {
      p.paper_size_index = index;
      p.paper_width = pw;
      p.paper_height = ph;
      return 1;
    }
  }
  p.paper_size_index = 1;
  PaperDimensions(1, p.paper_orientation, &p.paper_width, &p.paper_height);
  return 0;
}

double EntryScaleRatio(const COrvaneDoc* doc) {
  if (doc == nullptr) return 1.0;
  const double ratio = doc->page_settings().annotation_ratio;
  return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

double CoordinateDivisor(const COrvaneDoc& doc) {
  const double divisor = doc.page_settings().unit_ratio;
  return std::isfinite(divisor) && divisor > 0 ? divisor : 1.0;
}

void SetAnnotationScale(COrvaneDoc& doc, double annotation_ratio) {
  PageSettings& p = doc.page_settings();
  // The ratio and the two values derived from it are written together; changing one alone would
  // make text sizes and typed lengths disagree. A ratio of 50 with a length unit factor of 1000
  // gives 0.05 for both.
  p.annotation_ratio = annotation_ratio;
  // Texts are sized and typed lengths entered by the same factor.
  doc.text_values().annotation_factor = annotation_ratio / p.length_unit_factor;
  p.unit_ratio = doc.text_values().annotation_factor;
}

ScaleSetValues ScaleSetValuesFromDocument(const COrvaneDoc& doc) {
  const PageSettings& p = doc.page_settings();
  ScaleSetValues v;
  v.paper_size_index = p.paper_size_index;
  v.orientation = p.paper_orientation;
  v.scale_text = DenominatorText(1.0 / p.drawing_scale);
  // Scale 0.01 with annotation ratio 2 shows 100 and 50; ApplyScaleSet inverts this as 1 / (50 *
  // 0.01) = 2.
  v.annotation_text = DenominatorText(1.0 / (p.annotation_ratio * p.drawing_scale));
  if (!PaperDimensions(p.paper_size_index, p.paper_orientation, &v.paper_width, &v.paper_height)) {
    v.paper_width = p.paper_width;
    v.paper_height = p.paper_height;
  }
  return v;
}

int CheckScaleSetValues(const ScaleSetValues& values) {
  double scale_denominator = 0, annotation_denominator = 0;
  // A denominator too near 0 (1e-320) is a positive number whose scale, 1
  // over it, is infinite: the paper and every annotation size would be too.
  if (!PositiveNumber(values.scale_text, &scale_denominator) ||
      !std::isfinite(1.0 / scale_denominator))
    return kScaleCombo;
  // A denominator near the largest number gives a finite scale, but the
  // sheet in drawing units, its sides over the scale, and the paper's place
  // that follows from it would be infinite: the saved drawing too.
  if (!std::isfinite(values.paper_width * scale_denominator) ||
      !std::isfinite(values.paper_height * scale_denominator))
    return kScaleCombo;
  if (!PositiveNumber(values.annotation_text, &annotation_denominator)) return kAnnotationCombo;
  // Computed in the same form as in ApplyScaleSet, so the check sees the very number that would be
  // stored.
  const double annotation_ratio = 1.0 / (annotation_denominator * (1.0 / scale_denominator));
  if (values.scale_text != values.annotation_text &&
      !(std::isfinite(annotation_ratio) && annotation_ratio > 0))
    return kAnnotationCombo;
  return 0;
}

int ApplyScaleSet(COrvaneDoc& doc, const ScaleSetValues& values,
                  const platform::Profile& profile) {
  if (CheckScaleSetValues(values) != 0) return 0;
  const int upper_left = profile.GetInt("PropertyDrawing", "bPaperOrgUL", 0);
  PageSettings& p = doc.page_settings();
  // These are read before the settings are overwritten, because the old lower edge is computed
  // from them below.
  const double old_height = p.paper_height, old_scale = p.drawing_scale;
  const double old_origin_y = p.paper_origin_y;
  p.paper_size_index = values.paper_size_index;
  p.drawing_scale = 1.0 / platform::ParseDouble(values.scale_text);
  // Equal texts give exactly 1 with no rounding from the two divisions.
  const double ratio =
      values.scale_text == values.annotation_text
          ? 1.0
          : 1.0 / (platform::ParseDouble(values.annotation_text) * p.drawing_scale);
  SetAnnotationScale(doc, ratio);
  p.paper_width = values.paper_width;
  p.paper_height = values.paper_height;
  p.paper_orientation = values.orientation;
  // An old top of 21000 with height 210 at 0.01 puts the lower edge at 0. A new height of 297 at
  // 0.02 then puts the top at 14850, and the edge stays at 0.
  if (upper_left == 0)
    p.paper_origin_y = p.paper_height / p.drawing_scale + (old_origin_y - old_height / old_scale);
  UpdatePaperFrame(doc);
  doc.SetModifiedFlag();
  return 1;
}

// The document must outlive this object. The run has to end in Accept or Cancel, since only these
// write origin_mark again.
OriginEdit::OriginEdit(COrvaneDoc& doc) : doc_(&doc) {
  PageSettings& p = doc.page_settings();
  x_ = kept_x_ = p.origin_x;
  y_ = kept_y_ = p.origin_y;
  mark_ = kept_mark_ = p.origin_mark;
  p.origin_mark = 1;  // shown while the command runs
}

void OriginEdit::Accept(double x, double y, int mark) {
  PageSettings& p = doc_->page_settings();
  x_ = p.origin_x = x;
  y_ = p.origin_y = y;
  mark_ = p.origin_mark = mark;
  doc_->SetModifiedFlag();
}

// The values go into this object only; the page settings keep their origin until a point arrives.
void OriginEdit::BeginPick(double x, double y, int mark) {
  x_ = x;
  y_ = y;
  mark_ = mark;
  picking_ = true;
  platform::UserServices().SetPromptText(platform::MessageText(kMessagePickOrigin));
}

void OriginEdit::PickDone(int entered, double x, double y) {
  // A point that arrives when no pick is running is ignored. If the input ends without a point, x_
  // and y_ still hold the dialog's values.
  if (entered == 1 && picking_) {
    PageSettings& p = doc_->page_settings();
    x_ = p.origin_x = x;
    y_ = p.origin_y = y;
  }
  picking_ = false;
}

// The kept values are not changed after construction, so this also takes back points picked in
// between.
void OriginEdit::Cancel() {
  PageSettings& p = doc_->page_settings();
  p.origin_x = x_ = kept_x_;
  p.origin_y = y_ = kept_y_;
  p.origin_mark = mark_ = kept_mark_;
  picking_ = false;
}

}  // namespace document
