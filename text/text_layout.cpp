/*
 * Measures text records and derives their outline, extents, wrapped height, visibility and split
 * lines. Sizes are brought to world units, then a block or wrap routine walks the string with a
 * width callback, and the result becomes five points, the last repeating the first. Character
 * widths come either from the record's nominal size or from a measuring device, whose pixels are
 * divided back to world units. Measuring needs at least four records; a shorter run collapses to a
 * point or is refused. Setting the slant matrix replaces the geometry library's current 2D matrix.
 */
#include "text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/record_buffer.h"
#include "geometry/text_frame.h"
#include "platform/cp932.h"

namespace text {

namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kMmPerInchInverse = 0.03937007874015748;

bool IsText(const PrimitiveRecord* r) {
  return r && (r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT);
}

// Printable ASCII and the half-width katakana of CP932. Control codes, 0x7F and double-byte lead
// bytes fall outside and get no width in wrapped text.
bool IsPrintableSingle(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

void AllAt(double x, double y, double xs[5], double ys[5]) {
  for (int i = 0; i < 5; ++i) {
    xs[i] = x;
    ys[i] = y;
  }
}

// The block of a text: widest line and line breaks, by a per-character
// width. A character whose width cannot be had (false) adds nothing.
template <typename WidthOf>
void MeasureBlock(std::string_view s, double spacing, WidthOf width_of, double* widest,
                  int* breaks) {
  double r = 0, w_max = 0;
  int n = 0;
  // Each measured character adds spacing after itself, so the last one's is taken off: three of
  // width 10 with spacing 2 add up to 36 and measure 34. The guard keeps an empty line from going
  // below 0.
  auto close = [&] {
    if (r >= spacing) r -= spacing;
    w_max = std::max(w_max, r);
  };
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    if (s[pos] == '\r') {
      close();
      ++n;
      r = 0;
    } else {
      double w;
      if (width_of(s.substr(pos, len), &w)) r += w + spacing;
    }
    pos += len;
  }
  close();
  // A final '\r' ends its line without opening another: "AB\r" has 0 breaks, "AB\r\r" has 1.
  if (!s.empty() && s.back() == '\r' && n > 0) --n;
  *widest = w_max;
  *breaks = n;
}

// The five points of a block W wide and H high anchored by its code.
void BlockOutline(double x, double y, double W, double H, int genten, double angle,
                  double xs[5], double ys[5]) {
  const double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
  // The remainder gives left, centre or right and the quotient bottom, middle or top, from 0 to 2.
  // Code 9 is 9 % 4 = 1 and 9 / 4 = 2: top centre. A 3 in either place acts as 0.
  const int horizontal = genten % 4, vertical = genten / 4;
  const double along = horizontal == 1 ? W / 2 : horizontal == 2 ? W : 0;
  const double up = vertical == 1 ? H / 2 : vertical == 2 ? H : 0;
  // The anchor's offset inside the block is turned with the text and subtracted, which yields the
  // lower left corner.
  const double x0 = x - (along * c - up * s), y0 = y - (up * c + along * s);
  xs[0] = x0;
  ys[0] = y0;
  // From there the order is upper left, upper right, lower right. With x0 = y0 = 0, W = 4 and H =
  // 2, a turn of 90 degrees gives (-2, 0), (-2, 4), (0, 4).
  xs[1] = x0 - H * s;
  ys[1] = y0 + H * c;
  xs[2] = x0 + W * c - H * s;
  ys[2] = y0 + W * s + H * c;
  xs[3] = x0 + W * c;
  ys[3] = y0 + W * s;
  xs[4] = x0;
  ys[4] = y0;
}

// The outline of a box text whose wrapped contents are H high.
void WrappedOutline(double x, double y, double box_width, double H, double angle, double xs[5],
                    double ys[5]) {
  const double a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
  // A box text is anchored at its upper left corner and hangs down, so point 1 is the position
  // itself and point 0 lies H below it. Their distance is the height GetWrappedTextHeight reports.
  xs[1] = x;
  ys[1] = y;
  xs[0] = x + H * s;
  ys[0] = y - H * c;
  xs[2] = x + box_width * c;
  ys[2] = y + box_width * s;
  xs[3] = xs[2] + H * s;
  ys[3] = ys[2] - H * c;
  xs[4] = xs[0];
  ys[4] = ys[0];
}

// Line breaks of the box wrap by a per-character width; characters whose
// width is not known (false) take no room.
template <typename WidthOf>
int WrapBreaks(std::string_view s, double box_width, double spacing, WidthOf width_of) {
  double r = 0;
  int n = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    const std::string_view ch = s.substr(pos, len);
    pos += len;
    if (ch[0] == '\r') {
      ++n;
      r = 0;
      continue;
    }
    double w;
    if (!width_of(ch, &w)) continue;
    // The spacing after the last character does not count against the box. Box 10, width 4,
    // spacing 1: the second character ends at 5 + 4 = 9 and fits, the third would end at 14 and
    // opens a line with r = 5.
    if (r + w > box_width) {
      ++n;
      r = w + spacing;
    } else {
      r += w + spacing;
    }
  }
  return n;
}

// The measuring device of an outline-font text: the measurer, its pixels
// per world unit, and the factor k of the 500-pixel mode.
struct FontMeasure {
  const TextMeasurer* measurer = nullptr;
  double scale_x = 1, scale_y = 1;
  // The values in sizes are k times the real ones, so results must be divided by k; 1 leaves them
  // alone.
  double k = 1;
  TextFontSpec font;
  TextSizes sizes;
  bool ok = false;
};

FontMeasure PrepareFontMeasure(const PrimitiveRecord* text, int available,
                               const TextLayoutContext& ctx) {
  FontMeasure m;
  m.measurer = ctx.window_measurer ? ctx.window_measurer : &CurrentTextMeasurer();
  m.scale_x = ctx.scale_x;
  m.scale_y = ctx.scale_y;
  // Capping by available last keeps the copy within the caller's array even if the record's nrec
  // claims more.
  const int n = std::min<int>(std::max<int>(text->nrec(), 1), available);
  std::vector<PrimitiveRecord> copy(text, text + n);
  if (n < 4) copy.resize(4, PrimitiveRecord{});
  if (ctx.text_measure_mode && !ctx.use_500_corner && ctx.printer_measurer &&
      ctx.printer_dpi_x > 0 && ctx.printer_dpi_y > 0) {
    m.measurer = ctx.printer_measurer;
    // Pixels per world unit: 600 dpi at a drawing scale of 0.01 gives 600 * 0.01 / 25.4 = 0.236.
    m.scale_x = ctx.printer_dpi_x * ctx.drawing_scale * kMmPerInchInverse;
    m.scale_y = ctx.printer_dpi_y * ctx.drawing_scale * kMmPerInchInverse;
  }
  if (ctx.text_measure_mode && ctx.use_500_corner) {
    // Measure at a font 500 pixels high whatever the zoom. A height of 0
    // (or one that is not a number) has no font.
    const double takasa = Get(copy.data(), tf::takasa);
    // Chosen so that takasa * k * scale_y is 500: with takasa 5 and scale_y 2, k is 50 and the
    // height becomes 250 units or 500 pixels. The factor drawing_scale cancels the division
    // MakeTextFont does for scaleflag.
    double k = 500.0 / (std::fabs(m.scale_y) * takasa);
    if (Get(copy.data(), tf::scaleflag)) k *= ctx.drawing_scale;
    if (!std::isfinite(k) || k <= 0) return m;
    m.k = k;
    // Width, spacing and gap grow with the height to keep the proportions; the copy takes the
    // change, so the caller's record stays as it was.
    for (auto field : {tf::takasa, tf::haba, tf::kankaku, tf::pitch})
      Set(copy.data(), field, Get(copy.data(), field) * k);
  }
  // FontCharWidth divides by this scale. The negated comparison refuses NaN as well as 0.
  if (!(std::fabs(m.scale_x) > 0) || !std::isfinite(m.scale_x)) return m;
  m.ok = MakeTextFont(copy.data(), n < 4 ? 4 : n, ctx.drawing_scale, std::fabs(m.scale_y),
                      ctx.font_use_width != 0, ctx.text_height_fit != 0, &m.font, &m.sizes);
  return m;
}

// The device width of one character in world units; false when the font
// gives neither width.
bool FontCharWidth(const FontMeasure& m, std::string_view ch, double* w) {
  const FontRequest request = m.font.Request();
  double px;
  // The ABC advance is tried first and the plain width is the fallback. 12 pixels at 3 pixels per
  // unit make 4 units, still enlarged by k in the 500-pixel mode.
  if (!m.measurer->CharAbcWidth(request, ch, &px) && !m.measurer->CharWidth(request, ch, &px))
    return false;
  *w = px / std::fabs(m.scale_x);
  return true;
}

void PlainOutline(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx,
                  double xs[5], double ys[5]) {
  const double x = Get(text, tf::x), y = Get(text, tf::y);
  AllAt(x, y, xs, ys);
  const TextSizes sz = NormalizedTextSizes(text, ctx.drawing_scale);
  const std::string s = DisplayedText(text, available, ctx.fields);
  if (s.empty()) return;
  double W;
  int n;
  // No device is asked: double-byte characters take the full width and single-byte ones
  // half_width_ratio of it, control codes included.
  MeasureBlock(s, sz.spacing, [&](std::string_view ch, double* w) {
    *w = ch.size() == 2 ? sz.width : sz.width * ctx.half_width_ratio;
    return true;
  }, &W, &n);
  // n breaks make n + 1 lines with n gaps: height 5, gap 2 and n = 2 give 7 * 3 - 2 = 19.
  const double H = n == 0 ? sz.height : (sz.height + sz.line_gap) * (n + 1) - sz.line_gap;
  BlockOutline(x, y, W, H, Get(text, tf::genten), Get(text, tf::kaiten), xs, ys);
}

void FontOutline(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx,
                 double xs[5], double ys[5]) {
  const double x = Get(text, tf::x), y = Get(text, tf::y);
  AllAt(x, y, xs, ys);
  const std::string s = DisplayedText(text, available, ctx.fields);
  if (s.empty()) return;
  const FontMeasure m = PrepareFontMeasure(text, available, ctx);
  if (!m.ok) return;
  double W;
  int n;
  MeasureBlock(s, m.sizes.spacing,
               [&](std::string_view ch, double* w) { return FontCharWidth(m, ch, w); }, &W, &n);
  double H = n == 0 ? m.sizes.height
                    : (m.sizes.height + m.sizes.line_gap) * (n + 1) - m.sizes.line_gap;
  W /= m.k;
  H /= m.k;
  BlockOutline(x, y, W, H, Get(text, tf::genten), Get(text, tf::kaiten), xs, ys);
}

void WrappedTextOutline(const PrimitiveRecord* text, int available,
                        const TextLayoutContext& ctx, double xs[5], double ys[5]) {
  const double x = Get(text, tf::x), y = Get(text, tf::y);
  AllAt(x, y, xs, ys);
  const std::string s = DisplayedText(text, available, ctx.fields);
  const double box = Get(text, tf::x1);
  const bool font = Get(text, tf::fonttype) != 0 && Get(text, tf::haba) == 0;
  double H;
  if (font) {
    const FontMeasure m = PrepareFontMeasure(text, available, ctx);
    if (!m.ok) return;
    // The box grows by k because character widths and spacing are enlarged by it too.
    const int n = WrapBreaks(s, box * m.k, m.sizes.spacing, [&](std::string_view ch, double* w) {
      if (ch.size() == 1 && !IsPrintableSingle(ch[0])) return false;
      return FontCharWidth(m, ch, w);
    });
    H = (m.sizes.height + (m.sizes.line_gap + m.sizes.height) * n) / m.k;
  } else {
    const TextSizes sz = NormalizedTextSizes(text, ctx.drawing_scale);
    if (sz.height == 0) return;
    const int n = WrapBreaks(s, box, sz.spacing, [&](std::string_view ch, double* w) {
      if (ch.size() == 2) {
        *w = sz.width;
        return true;
      }
      if (!IsPrintableSingle(ch[0])) return false;
      *w = sz.width * ctx.half_width_ratio;
      return true;
    });
    H = sz.height + (sz.line_gap + sz.height) * n;
  }
  // Leaves the outline a point, which GetWrappedTextHeight reads as failure.
  if (!std::isfinite(H)) return;
  WrappedOutline(x, y, box, H, Get(text, tf::kaiten), xs, ys);
}

}  // namespace

FontRequest TextFontSpec::Request() const {
  FontRequest r;
  r.face = face;
  r.height = std::abs(height);
  r.bold = weight >= 700;
  r.italic = italic;
  r.underline = underline;
  r.charset = charset;
  r.pitch_and_family = pitch_and_family;
  return r;
}

TextSizes NormalizedTextSizes(const PrimitiveRecord* text, double drawing_scale) {
  TextSizes s;
  s.height = Get(text, tf::takasa);
  const double haba = Get(text, tf::haba);
  s.width = haba == 0 ? s.height : haba;
  s.spacing = Get(text, tf::kankaku);
  s.line_gap = Get(text, tf::pitch);
  // Paper sizes become world sizes: 3 at a scale of 0.01 gives 300. A scale of 0 leaves the sizes
  // undivided.
  if (Get(text, tf::scaleflag) && drawing_scale != 0) {
    s.height /= drawing_scale;
    s.width /= drawing_scale;
    s.spacing /= drawing_scale;
    s.line_gap /= drawing_scale;
  }
  if (Get(text, tf::tateflag)) std::swap(s.height, s.width);
  return s;
}

bool MakeTextFont(const PrimitiveRecord* text, int available, double drawing_scale,
                  double pixel_scale, bool cell, bool height_fit, TextFontSpec* font,
                  TextSizes* sizes) {
  // On failure *font and *sizes keep their old contents; they are written together at the end.
  if (!IsText(text) || available < 4) return false;
  TextSizes s;
  s.height = Get(text, tf::takasa);
  s.width = Get(text, tf::haba);
  s.spacing = Get(text, tf::kankaku);
  s.line_gap = Get(text, tf::pitch);
  if (Get(text, tf::scaleflag) && drawing_scale != 0) {
    s.height /= drawing_scale;
    s.width /= drawing_scale;
    s.spacing /= drawing_scale;
    s.line_gap /= drawing_scale;
  }
  const double k = pixel_scale > 0 ? pixel_scale : 1.0;
  s.height *= k;
  s.width *= k;
  s.spacing *= k;
  s.line_gap *= k;
  // Without a width the swap would make the height 0 and lose the font. NormalizedTextSizes needs
  // no such test, since it has already replaced a width of 0.
  if (Get(text, tf::tateflag) && s.width != 0) std::swap(s.height, s.width);
  // Sizes that are not numbers, or too large for a font, give no font.
  if (!std::isfinite(s.height) || !std::isfinite(s.width) || std::fabs(s.height) >= 1e9 ||
      std::fabs(s.width) >= 1e9)
    return false;
  TextFontSpec f;
  // Truncated as a device would, but a height a rounding error short of a
  // whole pixel counts as that pixel.
  const int h = static_cast<int>(s.height + (s.height > 0 ? 1e-7 : -1e-7));
  // Less than one pixel gives no font. The limit of 1e9 above keeps the conversion to int in
  // range.
  if (h == 0) return false;
  f.face = geometry::GetText(text, tf::facename);
  if (f.face.empty()) return false;
  // The platform reads a positive height as cell height and a negative one as character height.
  f.height = cell || height_fit ? h : -h;
  // Half the nominal width serves as the average character width; 0 leaves the font its own
  // proportions.
  f.width = static_cast<int>(std::fabs(s.width) * 0.5);
  const double angle = Get(text, tf::kaiten);
  // Tenths of a degree: 450 becomes 90 and then 900. The fmod also keeps huge angles within int.
  f.escapement = std::isfinite(angle) ? static_cast<int>(std::fmod(angle, 360.0) * 10) : 0;
  f.weight = Get(text, tf::bold) ? 700 : 400;
  f.italic = Get(text, tf::italic) != 0;
  f.underline = Get(text, tf::underline) != 0;
  f.strikeout = Get(text, tf::strikeout) != 0;
  f.charset = Get(text, tf::charset);
  f.pitch_and_family = Get(text, tf::family);
  // Back to world units, untruncated, so layout does not inherit the font's rounding to whole
  // pixels.
  s.height /= k;
  s.width /= k;
  s.spacing /= k;
  s.line_gap /= k;
  *font = f;
  *sizes = s;
  return true;
}

std::string DisplayedText(const PrimitiveRecord* text, int available,
                          const FieldCodeSource* fields) {
  std::string shown;
  if (!IsText(text) || GetTextString(text, available, &shown, nullptr, fields) <= 0) return {};
  return shown;
}

void GetTextOutline(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx,
                    double xs[5], double ys[5]) {
  if (!IsText(text) || available < 1) {
    AllAt(0, 0, xs, ys);
    return;
  }
  AllAt(Get(text, tf::x), Get(text, tf::y), xs, ys);
  if (available < 4) return;
  // The order matters: a box wins over a fixed width, and both win over the font test.
  if (Get(text, tf::rectflag)) {
    geometry::CalcBoxedTextCorners(text, available, xs, ys);
  } else if (Get(text, tf::fitflag)) {
    geometry::CalcFixedWidthTextCorners(text, available, ctx.drawing_scale, xs, ys);
  } else if (Get(text, tf::fonttype) != 0 && Get(text, tf::haba) == 0) {
    FontOutline(text, available, ctx, xs, ys);
  } else {
    PlainOutline(text, available, ctx, xs, ys);
  }
}

void GetTextExtents(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx,
                    double box[6]) {
  double xs[5], ys[5];
  GetTextOutline(text, available, ctx, xs, ys);
  box[0] = *std::min_element(xs, xs + 4);
  box[1] = *std::min_element(ys, ys + 4);
  box[3] = *std::max_element(xs, xs + 4);
  box[4] = *std::max_element(ys, ys + 4);
  box[2] = box[5] = IsText(text) && available >= 1 ? Get(text, tf::h) : 0.0;
}

int GetWrappedTextHeight(const PrimitiveRecord* text, int available,
                         const TextLayoutContext& ctx, double* length) {
  *length = 0;
  if (!IsText(text) || available < 4 || !Get(text, tf::rectflag)) return 0;
  if (Get(text, tf::takasa) == 0) return 0;
  double xs[5], ys[5];
  WrappedTextOutline(text, available, ctx, xs, ys);
  const double h = std::hypot(xs[1] - xs[0], ys[1] - ys[0]);
  if (!(h > 0) || !std::isfinite(h)) return 0;
  *length = h;
  return 1;
}

void SetTextSlantMatrix(double angle, double slant, int vertical) {
  geometry::ResetMatrix2D();
  geometry::Matrix3x3 shear;
  geometry::SetIdentity3x3(&shear);
  const double t = std::tan(slant * kDegToRad);
  if (vertical) shear.m[0][1] = -t;
  else shear.m[1][0] = t;
  // The shear goes in before the turn, so the slant follows the text's own axes and not the
  // drawing's.
  geometry::ConcatMatrix2D(shear);
  geometry::Matrix3x3 turn;
  const double a = angle * kDegToRad;
  geometry::SetRotate3x3(&turn, std::sin(a), std::cos(a));
  geometry::ConcatMatrix2D(turn);
}

int IsTextVisible(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx) {
  if (!IsText(text) || available < 1) return 0;
  double b[6] = {0, 0, 0, 0, 0, 0};
  geometry::CalcTextRecordBounds(text, available, ctx.drawing_scale, b[0], b[1], b[2], b[3],
                                 b[4], b[5]);
  // Both tests are strict, so a box that touches the clip edge is neither outside nor inside and
  // gives -1, as one crossing it does.
  if (b[3] < ctx.clip_xmin || ctx.clip_xmax < b[0] || b[4] < ctx.clip_ymin ||
      ctx.clip_ymax < b[1])
    return 0;
  if (ctx.clip_xmin < b[0] && b[3] < ctx.clip_xmax && ctx.clip_ymin < b[1] &&
      b[4] < ctx.clip_ymax)
    return 1;
  return -1;
}

int SplitBoxTextLines(const PrimitiveRecord* text, int available, const TextLayoutContext& ctx,
                      geometry::RecordBuffer* out) {
  if (!IsText(text) || available < 4) return -1;
  std::string s = DisplayedText(text, available, ctx.fields);
  if (!s.empty() && s.back() == '\r') s.pop_back();
  if (s.empty()) return -1;
  const double pixel_scale = std::fabs(ctx.scale_y);
  TextFontSpec font;
  TextSizes sz;
  if (!MakeTextFont(text, available, ctx.drawing_scale, pixel_scale, ctx.font_use_width != 0,
                    ctx.text_height_fit != 0, &font, &sz))
    return -1;
  const TextMeasurer& measurer =
      ctx.window_measurer ? *ctx.window_measurer : CurrentTextMeasurer();
  const FontRequest request = font.Request();
  // Wrapping compares pixels, because the measurer answers in pixels; line positions stay in world
  // units.
  const double box = Get(text, tf::x1) * pixel_scale;
  const double spacing = sz.spacing * pixel_scale;

  // Lines gather here first, so a failure halfway adds nothing to out and the turn can work on
  // finished lines.
  geometry::RecordBuffer lines;
  int total = 0;
  double line_y = Get(text, tf::y);
  const double step = sz.height + sz.line_gap;
  auto emit = [&](std::string_view line) {
    const int records = geometry::TextRecordCount(line.size());
    std::vector<PrimitiveRecord> rec(static_cast<std::size_t>(records), PrimitiveRecord{});
    std::memcpy(rec.data(), text, 4 * sizeof(PrimitiveRecord));
    // The copied fourth record still holds text of the whole string; clearing it keeps leftovers
    // out of a shorter line.
    for (int i = 3; i < records; ++i)
      std::memset(rec[i].bytes + tf::kStringOffset, 0, tf::kBytesPerRecord);
    geometry::StoreTextString(rec.data(), line);
    Set(rec.data(), tf::y, line_y);
    // 8 is top left by BlockOutline's code (8 % 4 = 0, 8 / 4 = 2), so the line hangs down from
    // line_y.
    Set(rec.data(), tf::genten, static_cast<std::uint16_t>(8));
    if (!lines.Append(rec.data(), records)) return false;
    total += records;
    line_y -= step;
    return true;
  };
  std::size_t start = 0;
  double r = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = TextCharLength(s, pos);
    if (len == 0) break;
    const std::string_view ch = std::string_view(s).substr(pos, len);
    if (ch[0] == '\r') {
      if (!emit(std::string_view(s).substr(start, pos - start))) return -1;
      pos += 1;
      start = pos;
      r = 0;
      continue;
    }
    double w = 0;
    if (len == 2 || IsPrintableSingle(ch[0])) {
      if (!measurer.CharAbcWidth(request, ch, &w) && !measurer.CharWidth(request, ch, &w)) w = 0;
    }
    // With box 100, width 40 and spacing 5, the second character ends at 45 + 40 = 85; the third
    // would end at 130, so the line is stored without it and it starts the next.
    if (r + w > box) {
      if (!emit(std::string_view(s).substr(start, pos - start))) return -1;
      start = pos;
      r = w + spacing;
    } else {
      r += w + spacing;
    }
    pos += len;
  }
  if (start < s.size() && !emit(std::string_view(s).substr(start))) return -1;
  // Turned texts: every line's position turns about the text's position.
  const double angle = Get(text, tf::kaiten);
  if (angle != 0) {
    const double a = angle * kDegToRad, c = std::cos(a), sn = std::sin(a);
    const double ox = Get(text, tf::x), oy = Get(text, tf::y);
    // A line may span several records, so the walk goes from head to head; the floor of 1 prevents
    // an endless loop on an nrec of 0.
    for (int i = 0; i < lines.count(); i += std::max<int>(lines[i].nrec(), 1)) {
      const double dx = Get(&lines[i], tf::x) - ox, dy = Get(&lines[i], tf::y) - oy;
      Set(&lines[i], tf::x, ox + dx * c - dy * sn);
      Set(&lines[i], tf::y, oy + dx * sn + dy * c);
    }
  }
  if (!out->Append(lines.data(), lines.count())) return -1;
  return total;
}

}  // namespace text
