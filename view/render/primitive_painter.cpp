/*
 * Turns drawing records into canvas calls: world coordinates become pixels, a colour and pen are
 * picked for the drawing mode, and the shape is stroked, filled or marked. DrawPrimitive switches
 * on the record type and hands over to DrawPrimitive3D outside the plan projection; hooks draw the
 * shapes with no code here, and containers walk their members back through the dispatcher. A
 * renderer here checks and clips its geometry first, then calls ResolveStroke, draws, and ends
 * with FinishStroke to put the pen back. Between BeginPass and EndPass the chosen table pen is
 * remembered in cached_color_ and cached_style_, which the pen code keeps in step with the canvas.
 */
#include "view/render/primitive_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "geometry/curve_points.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "view/render/rect_item_placeholder.h"

namespace view {

namespace f = geometry::fields;
using geometry::kDegToRad;
using geometry::kTwoPi;

namespace {

// ResolveRgb, ResolveIndex and ResolveFillRgb all test for this value, and they must agree, or a
// locked shape would get its line and its fill by different rules.
constexpr ColorValue kNoColor = 0xFFFFFFFFu;  // "LockColor" -1: the own colour
// Merge ORs new pixels into the target and copy overwrites them. Xor is left in place by
// FillCircle when the canvas already has it, since drawing twice under xor restores the target.
constexpr int kRopXor = 7, kRopCopy = 13, kRopMerge = 15;
// Upper limit for the angle of one chord. Chords aim at 10 pixels, so a radius of 100 pixels gives
// 0.1 radian; at 20 pixels that would be 0.5, and this limit cuts it to 0.26, or 24 chords for a
// full circle.
constexpr double kMaxArcStep = 0.2617993877991494;  // 15 degrees

// Renderers call this before clipping because a NaN makes both x < min and x > max false, so it
// would pass the range tests as if it were visible.
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Drops the top byte so that colours compare by their red, green and blue alone: 0x02FFFFFF and
// 0x00FFFFFF both count as white.
ColorValue RgbOnly(ColorValue c) { return c & 0xFFFFFF; }

// Weighted brightness, cut down to a whole level: pure red gives 0.299 * 255 = 76.2, so 76 in all
// three channels.
ColorValue GreyOf(ColorValue c) {
  const double g = 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
  const int level = g < 0 ? 0 : g > 255 ? 255 : static_cast<int>(g);
  return Rgb(level, level, level);
}

// Works in 64 bits, so the lowest int can be negated and two pixel coordinates can be added
// without overflow.
long long Abs(long long v) { return v < 0 ? -v : v; }

// Casting a double that does not fit into an int is undefined, so the ends are clamped first: 3e9
// becomes 2147483647, NaN becomes 0, and -2.7 is cut towards zero to -2.
int SaturatedTrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables and kinds.

DrawingTables DrawingTables::FromDocument(const document::COrvaneDoc& doc) {
  // Copies what painting needs out of the document's three attribute tables. A table the document
  // lacks is skipped, which leaves the matching entries as DrawingTables initialises them.
  DrawingTables t;
  const document::AttributeEntry* colors = doc.color_table();
  const document::AttributeEntry* ltypes = doc.ltype_table();
  const document::AttributeEntry* widths = doc.width_table();
  for (int i = 0; i < 256; ++i) {
    if (colors) {
      t.colors[i].screen = colors[i].Get<std::uint32_t>(document::color_entry::kColor);
      t.colors[i].print = colors[i].Get<std::uint32_t>(document::color_entry::kColorCopy);
      t.color_pen_width[i] = colors[i].Get<std::uint16_t>(document::color_entry::kPenWidth);
    }
    if (ltypes) {
      // Read as a signed number and forced into 0 to 4, because the value later serves as the
      // column of the pen table. A stored 0xFFFF reads as -1 and ends up as 0.
      const int style = ltypes[i].Get<std::int16_t>(document::ltype_entry::kClass);
      t.ltype_style[i] = static_cast<std::int16_t>(style >= 0 && style <= 4 ? style : 0);
    }
    if (widths) t.width_device[i] = widths[i].Get<std::uint16_t>(document::width_entry::kPenWidth);
    if (ltypes)
      for (int k = 0; k < document::ltype_entry::kPatternLength; ++k)
        t.ltype_pattern[i][k] = ltypes[i].Get<std::uint16_t>(document::ltype_entry::kPattern + 2 * k);
    if (widths) t.width_mm[i] = widths[i].Get<std::uint16_t>(document::width_entry::kValue);
  }
  t.drawing_scale = doc.page_settings().drawing_scale;
  // The negated comparison catches NaN as well as zero and negative scales. The scale is a divisor
  // in pen width and point size, so it must stay positive and finite.
  if (!(t.drawing_scale > 0) || !std::isfinite(t.drawing_scale)) t.drawing_scale = 1.0;
  return t;
}

// Lets the document's own reset functions fill temporary tables and copies those, so the defaults
// follow whatever a reset document gets. Fields not set here, the drawing scale among them, keep
// their initial values.
DrawingTables DrawingTables::Defaults() {
  std::array<document::AttributeEntry, 256> colors{}, ltypes{}, widths{};
  document::ResetColorTable(colors.data(), 0x02FFFFFF);
  document::ResetLineTypeTable(ltypes.data());
  document::ResetWidthTable(widths.data());
  DrawingTables t;
  for (int i = 0; i < 256; ++i) {
    t.colors[i].screen = colors[i].Get<std::uint32_t>(document::color_entry::kColor);
    t.colors[i].print = colors[i].Get<std::uint32_t>(document::color_entry::kColorCopy);
    t.color_pen_width[i] = colors[i].Get<std::uint16_t>(document::color_entry::kPenWidth);
    t.ltype_style[i] = ltypes[i].Get<std::int16_t>(document::ltype_entry::kClass);
    t.width_device[i] = widths[i].Get<std::uint16_t>(document::width_entry::kPenWidth);
    for (int k = 0; k < document::ltype_entry::kPatternLength; ++k)
      t.ltype_pattern[i][k] = ltypes[i].Get<std::uint16_t>(document::ltype_entry::kPattern + 2 * k);
    t.width_mm[i] = widths[i].Get<std::uint16_t>(document::width_entry::kValue);
  }
  return t;
}

// The current mode forces both flags of its own dimension on, and the other dimension keeps its
// settings. With Mode3D 0 and nEdit3D 0, edit2d is 1 and edit3d stays 0, so WalkPackage shows
// solid members in the locked colour.
KindFlags KindFlags::FromSettings(const PaintSettings& s) {
  KindFlags k{s.nEdit2D, s.nEdit3D, s.nView2D, s.nView3D};
  if (s.Mode3D == 0) {
    k.edit2d = 1;
    k.view2d = 1;
  } else {
    k.edit3d = 1;
    k.view3d = 1;
  }
  return k;
}

// Decides with IsSolidPrimitive which edit flag governs a package member. Blocks count as solid
// when they span exactly 3 records, packages when bit 0 of byte 17 is set. Ellipses, elliptic
// arcs, symbols and images are in neither group, so no edit flag locks them.
int IsFlatPrimitive(const PrimitiveRecord* r) {
  switch (r->type()) {
    case geometry::OBJ_POINT: case geometry::OBJ_LINE: case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT:
    case geometry::OBJ_POLYLINE: case geometry::OBJ_RECTITEM:
      return 1;
    case geometry::OBJ_BLOCK: return r->nrec() != 3;
    case geometry::OBJ_PACKAGE: return (r->bytes[17] & 1) == 0;
    default: return 0;
  }
}

// The block and package tests are the exact opposites of those in IsFlatPrimitive, so such a
// record belongs to just one group. Change both together.
int IsSolidPrimitive(const PrimitiveRecord* r) {
  switch (r->type()) {
    case geometry::OBJ_3DLINE: case geometry::OBJ_3DPOLY: case geometry::OBJ_3DHOLE:
    case geometry::OBJ_CAMERA: case geometry::OBJ_LIGHT:
      return 1;
    case geometry::OBJ_BLOCK: return r->nrec() == 3;
    case geometry::OBJ_PACKAGE: return (r->bytes[17] & 1) != 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Colours and pens.

PrimitivePainter::PrimitivePainter(PaintHost& host, const ViewTransform& transform,
                                   const DrawingTables& tables)
    : PrimitivePainter(host.paint_settings(), transform, tables) {}

// Settings, transform and pen table are held by address, so they must outlive the painter, and
// later changes to them show in the next drawing call.
PrimitivePainter::PrimitivePainter(const PaintSettings& settings, const ViewTransform& transform,
                                   const DrawingTables& tables, ColorPenTable& pens)
    : s_(&settings), pens_(&pens), t_(&transform), tables_(tables) {
  kinds = KindFlags::FromSettings(settings);
  InstallShapeRenderers();
  InstallReferenceRenderers();
}

// Makes a second painter for a part of the same pass, with the same settings and transform but the
// pen table the caller gives. SelectTablePen writes to that table on first use, so painters
// working at the same time need separate tables. A new member that affects the picture has to be
// copied here too, or bands will differ from the rest.
std::unique_ptr<PrimitivePainter> PrimitivePainter::MakeBandPainter(const PaintSettings& settings,
                                                                    ColorPenTable& pens,
                                                                    const Canvas& band) const {
  auto p = std::make_unique<PrimitivePainter>(settings, *t_, tables_, pens);
  // The constructor has just derived these flags from the settings; this painter's current ones
  // replace them, as they may have been changed since.
  p->kinds = kinds;
  p->container_draw = container_draw;
  p->device_line_work = device_line_work;
  p->hidden_line = hidden_line;
  p->pass_fill_poly = pass_fill_poly;
  p->pass_fill_poly_pr = pass_fill_poly_pr;
  p->text_fields = text_fields;
  p->text_measurer = text_measurer;
  p->document = document;
  p->light_table = light_table;
  p->painting_all_ = painting_all_;
  // The pass refers to the band's canvas and not to this painter's, so whether it counts as a
  // printer is asked of the band itself.
  if (painting_all_) {
    p->pass_canvas_ = &band;
    p->pass_printer_ = band.IsPrinter();
  }
  p->kept_texts_ = kept_texts_;
  p->kept_doc_ = kept_doc_;
  // The remembered pen is carried over, so the band canvas has to start with that same pen
  // selected: SelectTablePen skips SetPen when row and style match.
  p->cached_color_ = cached_color_;
  p->cached_style_ = cached_style_;
  return p;
}

// Makes the missing pens and brushes ahead of use, after which SelectTablePen finds its entry and
// no longer writes to the table. Entries that exist are kept as they are, even if the settings
// have changed since they were made.
void PrimitivePainter::MakeTablePens(const Canvas& c) {
  // The same arguments the renderers give on first use.
  const bool printing = Printer(c) || s_->bDrawPrintLineColor;
  ColorPenTable& table = *pens_;
  for (int row = 0; row < kPenRowCount; ++row) {
    for (int style = 0; style <= 4; ++style)
      if (!table.pens[row][style].exists)
        SetTablePen(table, *s_, tables_.colors.data(), 256, row, style, printing,
                    container_draw != 0, tables_.color_mode);
    if (!table.brushes[row].exists)
      SetTableBrush(table, *s_, tables_.colors.data(), 256, row, printing, container_draw != 0,
                    tables_.color_mode);
  }
}

bool PrimitivePainter::FillOn(const Canvas& c) const { return FillOn(Printer(c)); }

// A pass value of 0 or more overrides the setting, and a negative one defers to it. With
// pass_fill_poly 0 and bFillPoly 1, nothing is filled on screen.
bool PrimitivePainter::FillOn(bool printer) const {
  if (printer) return (pass_fill_poly_pr >= 0 ? pass_fill_poly_pr : s_->bFillPolyPr) != 0;
  return (pass_fill_poly >= 0 ? pass_fill_poly : s_->bFillPoly) != 0;
}

// The canvas may be null, which counts as no printer. Setting the cache to -1 matches no row, so
// the first SelectTablePen of the pass really sets its pen.
void PrimitivePainter::BeginPass(const Canvas* canvas) {
  painting_all_ = true;
  pass_canvas_ = canvas;
  pass_printer_ = canvas != nullptr && canvas->IsPrinter();
  cached_color_ = cached_style_ = -1;
}

// From here on SelectTablePen sets the pen at each call, and ResolveStroke goes back to saving and
// restoring the canvas pen around a table pen.
void PrimitivePainter::EndPass(Canvas&) {
  painting_all_ = false;
  pass_canvas_ = nullptr;
  vector_font_.Release();
  cached_color_ = cached_style_ = -1;
}

// Gives the colour for pens built outside the table. ResolveIndex answers the same question with a
// table row, so a mode added or changed in one needs the same change in the other.
ColorValue PrimitivePainter::ResolveRgb(Canvas& c, int mode, int color,
                                        std::uint32_t color_arg) const {
  const DrawingColor& own = tables_.colors[color & 0xFF];
  switch (mode) {
    case kModeNormal:
      if (Printer(c) || container_draw) return own.screen;
      // Print colours shown on screen: color_mode 0 turns everything black, 1 turns the print
      // colour grey, and other values leave it as it is.
      if (s_->bDrawPrintLineColor) {
        if (tables_.color_mode == 0) return Rgb(0, 0, 0);
        if (tables_.color_mode == 1) return GreyOf(own.print);
        return own.print;
      }
      // A line in the background colour could not be seen, so it takes the cursor colour. The top
      // byte is ignored, so 0x02000000 matches a background of 0.
      if (s_->bDrawDiffColorBack == 1 && RgbOnly(own.screen) == RgbOnly(s_->BackColor))
        return s_->CursorColor;
      return own.screen;
    case kModeColorIndex: return tables_.colors[color_arg & 0xFF].screen;
    case kModeErase: return s_->BackColor;
    case kModeSelected: return s_->HighlightColor;
    case kModeCursor: return s_->CursorColor;
    case kModeRgb: return color_arg;
    case kModeLocked: return s_->LockColor == kNoColor ? own.screen : s_->LockColor;
    case kModeOverlay:
      return tables_.overlay_color < 0 ? own.screen
                                       : static_cast<ColorValue>(tables_.overlay_color);
    case kModeSystem9: return pens_->pens[kPenRowCursorXor][0].color;
    default: return own.screen;
  }
}

// Returns the pen table row for a mode: the record's colour number, or one of the extra rows.
// kModeRgb has no row and gives -1, which makes TakesTablePen refuse and ResolveStroke build a pen
// from ResolveRgb.
int PrimitivePainter::ResolveIndex(int mode, int color, std::uint32_t color_arg) const {
  switch (mode) {
    case kModeNormal: return color;
    case kModeColorIndex: return static_cast<int>(color_arg & 0xFF);
    case kModeErase: return kPenRowBack;
    case kModeSelected: return kPenRowHighlight;
    case kModeCursor: return kPenRowCursor;
    case kModeLocked: return s_->LockColor == kNoColor ? color : kPenRowLock;
    case kModeOverlay: return tables_.overlay_color < 0 ? color : kPenRowOverlay;
    case kModeSystem9: return kPenRowCursorXor;
    default: return -1;
  }
}

// Picks the fill colour separately from the line colour, since a fill has its own index and can
// carry a direct colour.
ColorValue PrimitivePainter::ResolveFillRgb(Canvas& c, int mode, int fill_index,
                                            ColorValue fillrgb, std::uint32_t color_arg) const {
  const bool print_colours = Printer(c) || s_->bDrawPrintLineColor;
  auto convert = [&](ColorValue rgb) {
    if (tables_.color_mode == 0) return Rgb(0, 0, 0);
    if (tables_.color_mode == 1) return GreyOf(rgb);
    return rgb;
  };
  const ColorValue display = tables_.colors[fill_index & 0xFF].screen;
  ColorValue result;
  switch (mode) {
    case kModeNormal:
      // Index 253 means the colour is stored in the record as fillrgb instead of in the table. It
      // goes through the black or grey conversion on paper and when print colours are shown.
      if (fill_index == 253) {
        result = print_colours ? convert(fillrgb) : fillrgb;
      } else if (Printer(c)) {
        result = display;
      } else if (s_->bDrawPrintLineColor) {
        result = convert(tables_.colors[fill_index & 0xFF].print);
      } else {
        result = display;
      }
      break;
    case kModeColorIndex: result = tables_.colors[color_arg & 0xFF].screen; break;
    case kModeErase: result = s_->BackColor; break;
    // A selected shape keeps its own fill; the highlight colour appears on the outline alone.
    case kModeSelected: case kModeSystem9: result = display; break;
    case kModeCursor: result = s_->CursorColor; break;
    case kModeRgb: result = color_arg; break;
    case kModeLocked: result = s_->LockColor == kNoColor ? display : s_->LockColor; break;
    case kModeOverlay:
      result = tables_.overlay_color < 0 ? display : static_cast<ColorValue>(tables_.overlay_color);
      break;
    default: result = display; break;
  }
  // Paper gets the plain 24-bit colour, without whatever the top byte of a table entry holds.
  if (Printer(c)) result = RgbOnly(result);
  return result;
}

bool PrimitivePainter::PrintFiltered(Canvas& c, const PrimitiveRecord* r) const {
  return PrintFiltered(Printer(c), r);
}

// True means the record is left off the output. The rules apply on a printer, or to a container
// when bCopyByPrint is set, and white is judged by the print colour, so a print entry of
// 0x02FFFFFF is dropped under bPrintNoWhite. For zero width, pen_width_by_color decides first; the
// record's own width counts only without it and with bPrintNoWidth0Attrib set.
bool PrimitivePainter::PrintFiltered(bool printer, const PrimitiveRecord* r) const {
  if (!(printer || (container_draw && s_->bCopyByPrint))) return false;
  const int color = r->color();
  if (s_->bPrintNoWhite == 1 && RgbOnly(tables_.colors[color].print) == 0xFFFFFF) return true;
  if (s_->bPrintNoWidth0 == 1) {
    if (tables_.pen_width_by_color) return tables_.color_pen_width[color] == 0;
    if (s_->bPrintNoWidth0Attrib) return tables_.width_device[r->width()] == 0;
  }
  return false;
}

// True when line type and width both come from the attribute tables, source 1 by the record's
// number and source 2 by the caller's, and the mode is one of the listed ones other than a direct
// colour. StrokePath needs this before it honours the width and pattern settings.
bool PrimitivePainter::RecordAttributes(const DrawArgs& a) const {
  return (a.ltype_source == 1 || a.ltype_source == 2) &&
         (a.width_source == 1 || a.width_source == 2) && a.mode >= 1 && a.mode <= 9 &&
         a.mode != kModeRgb;
}

// An index out of range falls back to row 0 or style 0, so a bad value can't read outside the
// table. SelectTablePen applies the same limits.
const PenDescription& PrimitivePainter::TablePen(int index, int style) const {
  if (index < 0 || index >= kPenRowCount) index = 0;
  if (style < 0 || style > 4) style = 0;
  return pens_->pens[index][style];
}

// Sets a table pen, making it on first use. The limits come before the cache test so that the
// remembered pair is the one really used, and within a pass an unchanged pair costs no canvas
// call. pen_selections_ counts the calls that do reach the canvas.
void PrimitivePainter::SelectTablePen(Canvas& c, int index, int style) {
  if (index < 0 || index >= kPenRowCount) index = 0;
  if (style < 0 || style > 4) style = 0;
  if (painting_all_ && index == cached_color_ && style == cached_style_) return;
  ColorPenTable& table = *pens_;
  if (!table.pens[index][style].exists)
    SetTablePen(table, *s_, tables_.colors.data(), 256, index, style,
                Printer(c) || s_->bDrawPrintLineColor, container_draw != 0, tables_.color_mode);
  c.SetPen(TablePen(index, style));
  ++pen_selections_;
  if (painting_all_) {
    cached_color_ = index;
    cached_style_ = style;
  }
}

// Chooses how a stroke is made. True width is tested before the thin pattern, so width wins when
// both settings are on. With device_line_work 1, bDrawPrintLineWidth 0 and bDrawPrintLineType 1, a
// line with table attributes gets the thin pattern; with bDrawPrintLineType 0 it gets a plain pen.
// Points never take the pattern path.
PrimitivePainter::Path PrimitivePainter::StrokePath(const DrawArgs& a, bool point) const {
  const bool record_attrs = RecordAttributes(a);
  if (point)
    return (a.ltype_source == 4 || (record_attrs && device_line_work == 0)) ? Path::kTrueWidth
                                                                            : Path::kPlainPen;
  if (a.ltype_source == 4 ||
      (record_attrs && (s_->bDrawPrintLineWidth == 1 || device_line_work == 0)))
    return Path::kTrueWidth;
  if (record_attrs && device_line_work && s_->bDrawPrintLineWidth != 1 &&
      s_->bDrawPrintLineType == 1)
    return Path::kThinPattern;
  return Path::kPlainPen;
}

// Source 1 looks up the record's line type and source 2 the type number in ltype_arg, while for
// other sources ltype_arg is itself the style. A style outside 0 to 4 becomes 0.
int PrimitivePainter::PlainPenStyle(const PrimitiveRecord* r, const DrawArgs& a) const {
  int style;
  if (a.ltype_source == 1) style = tables_.ltype_style[r->ltype()];
  else if (a.ltype_source == 2) style = tables_.ltype_style[a.ltype_arg & 0xFF];
  else style = a.ltype_arg;
  return style < 0 || style > 4 ? 0 : style;
}

// The table is indexed by colour row and style alone. Explicit styles (source 3), explicit or
// scaled widths (sources 3 and 4) and direct colours don't fit that, so they need a pen of their
// own.
bool PrimitivePainter::TakesTablePen(const DrawArgs& a, int index) const {
  return !(a.ltype_source == 3 || a.width_source == 3 || a.width_source == 4 ||
           a.mode == kModeRgb || index < 0);
}

// Picks the path, sets up the canvas pen and notes in the Stroke what FinishStroke must undo. The
// geometry has to be clipped first, so that invisible shapes cost no pen change.
PrimitivePainter::Stroke PrimitivePainter::ResolveStroke(Canvas& c, const PrimitiveRecord* r,
                                                         const DrawArgs& a, bool point) {
  Stroke s;
  // A filtered record leaves before the canvas is touched, so callers that return on kSkip owe no
  // FinishStroke.
  if (PrintFiltered(c, r)) return s;
  s.path = StrokePath(a, point);
  const int color = r->color();
  switch (s.path) {
    case Path::kTrueWidth: {
      // A pen of the true width; the renderer walks the dash pattern.
      s.restore = c.pen();
      s.restore_pen = true;
      s.reset_ends = true;
      c.SetPenEnds(s_->bExtCreatePen ? s_->nExtCreatePenEndCap : 0,
                   s_->bExtCreatePen ? s_->nExtCreatePenLineJoin : 0);
      c.SetPen({true, 0, TrueWidthPixels(r, a), ResolveRgb(c, a.mode, color, a.color_arg)});
      // A pen set past the table makes the remembered pair unreliable. Forgetting it costs at most
      // one extra selection and ensures that the next SelectTablePen sets its pen.
      if (painting_all_) cached_color_ = cached_style_ = -1;
      break;
    }
    case Path::kThinPattern:
      // Within a pass the table pen stays selected, so a run of lines in one colour sets it once.
      // Outside a pass the caller's pen is saved and put back.
      if (!painting_all_) {
        s.restore = c.pen();
        s.restore_pen = true;
      }
      // Style 0 whatever the record's line type, because DrawPatternSegment and its siblings draw
      // the dashes themselves; a dashed pen would break them up a second time.
      SelectTablePen(c, ResolveIndex(a.mode, color, a.color_arg), 0);
      break;
    case Path::kPlainPen: {
      const int style = PlainPenStyle(r, a);
      // Source 1 uses the record's width number, 2 the caller's number and 3 the caller's width in
      // pixels. Source 4 takes hundredths and scales them: width_arg 25, drawing scale 1 and
      // m_ScaleX 10 give 0.25 * 10 = 2.5, cut to 2 pixels.
      int width = 0;
      if (a.width_source == 1) width = tables_.width_device[r->width()];
      else if (a.width_source == 2) width = tables_.width_device[a.width_arg & 0xFF];
      else if (a.width_source == 3) width = a.width_arg;
      else if (a.width_source == 4)
        width = SaturatedTrunc(a.width_arg * 0.01 / tables_.drawing_scale * t_->m_ScaleX);
      const int index = ResolveIndex(a.mode, color, a.color_arg);
      if (!TakesTablePen(a, index)) {
        s.restore = c.pen();
        s.restore_pen = true;
        // The width is held between 0 and 1000 pixels, which covers negative arguments and the
        // huge values a strong zoom gives source 4.
        c.SetPen({true, style, std::clamp(width, 0, 1000),
                  ResolveRgb(c, a.mode, color, a.color_arg)});
        if (painting_all_) cached_color_ = cached_style_ = -1;
      } else {
        if (!painting_all_) {
          s.restore = c.pen();
          s.restore_pen = true;
        }
        SelectTablePen(c, index, style);
      }
      break;
    }
    case Path::kSkip: break;
  }
  return s;
}

// Undoes exactly what ResolveStroke noted. A renderer that got a path other than kSkip must call
// this on its way out, or a pen of true width and its line ends would leak into the next shape.
void PrimitivePainter::FinishStroke(Canvas& c, const Stroke& s) {
  if (s.restore_pen) c.SetPen(s.restore);
  if (s.reset_ends) c.SetPenEnds(0, 0);
}

// ---------------------------------------------------------------------------
// Dispatcher.

int PrimitivePainter::DrawPrimitive(Canvas& canvas, const PrimitiveRecord* r, int available,
                                    const DrawArgs& args, const AttributeOverride* override) {
  // available is the number of records that may be read from r on. A null record or an empty range
  // draws nothing, and the result is 0 in either case.
  if (r == nullptr || available < 1) return 0;
  if (t_->m_nProjection != kPlan2D) return DrawPrimitive3D(canvas, r, available, args, override);
  // The record's own count is not taken on trust: it is raised to at least 1 and cut to what is
  // available. A count of 10 with 4 records left gives 4, and a count of 0 gives 1.
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  // An unset hook draws nothing and is no error. A hook that is set receives the limited count n,
  // not the raw one.
  auto hook = [&](const RecordHook& h) {
    if (h) h(canvas, r, n, args);
    return 0;
  };
  switch (r->type()) {
    case geometry::OBJ_POINT: return DrawPointPrimitive(canvas, r, n, args);
    case geometry::OBJ_LINE: return DrawLinePrimitive(canvas, r, n, args);
    case geometry::OBJ_CIRCLE: return DrawCirclePrimitive(canvas, r, n, args);
    case geometry::OBJ_ARC: return DrawArcPrimitive(canvas, r, n, args);
    case geometry::OBJ_TEXT: case geometry::OBJ_NUMTEXT: return hook(draw_text);
    case geometry::OBJ_BLOCK:
      // Outside a package walk a block shows just as a frame, on screen and with BlockRect 1;
      // paper gets no frame.
      if (s_->BlockRect == 1 && !Printer(canvas)) hook(draw_block_frame);
      return 0;
    case geometry::OBJ_ELLIPSE: return hook(draw_ellipse);
    case geometry::OBJ_EARC: return hook(draw_elliptic_arc);
    case geometry::OBJ_POLYLINE: return hook(draw_polyline);
    case geometry::OBJ_3DPOLY: case geometry::OBJ_3DHOLE:
      if (r->nrec() < 2) return 0;
      // Record 0 is the header, so members start at 1. Each member is told how many records
      // remain, and RecordStep must move forward by at least one for the loop to end.
      for (int i = 1; i < n;) {
        DrawPrimitive(canvas, r + i, n - i, args, override);
        i += geometry::RecordStep(r[i]);
      }
      return 0;
    case geometry::OBJ_3DLINE:
      // Without a hook the 3D line goes through the flat line code. In plan view its heights play
      // no part, so it appears as its footprint.
      if (draw_line3d) return hook(draw_line3d);
      return DrawLinePrimitive(canvas, r, n, args);
    case geometry::OBJ_SYMBOL: return hook(draw_symbol);
    case geometry::OBJ_IMAGE:
      // On paper (or for a container with print colours) a picture follows
      // the same white and width-0 rules as the lines it is drawn among.
      if (PrintFiltered(canvas, r)) return 0;
      return hook(draw_image);
    case geometry::OBJ_RECTITEM:
      // No embedded object runs here: without another renderer the record
      // shows as its placeholder.
      if (draw_rect_item) return hook(draw_rect_item);
      return DrawRectItemPrimitive(*this, canvas, r, n, args);
    case geometry::OBJ_PACKAGE: WalkPackage(canvas, r, n, args, false); return 0;
    case geometry::OBJ_CAMERA: return hook(draw_camera);
    case geometry::OBJ_LIGHT: return hook(draw_light);
    default: return 0;
  }
}

// Draws under a projection. With hidden_line set it draws nothing at all. Types without a case
// here, such as texts, images and rectangle items, appear in plan view only.
int PrimitivePainter::DrawPrimitive3D(Canvas& canvas, const PrimitiveRecord* r, int available,
                                      const DrawArgs& args, const AttributeOverride* override) {
  if (hidden_line) return 0;
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  auto line3d = [&](const PrimitiveRecord* rec, int avail) {
    if (draw_line3d) draw_line3d(canvas, rec, avail, args);
    else DrawLinePrimitive(canvas, rec, avail, args);
  };
  auto hook = [&](const RecordHook& h) {
    if (h) h(canvas, r, n, args);
    return 0;
  };
  switch (r->type()) {
    case geometry::OBJ_POINT: return DrawPointPrimitive(canvas, r, n, args);
    case geometry::OBJ_BLOCK:
      if (s_->BlockRect == 1 && !Printer(canvas)) hook(draw_block_frame);
      return 0;
    case geometry::OBJ_3DLINE: line3d(r, n); return 0;
    case geometry::OBJ_3DPOLY:
      // Only the 3D lines of a polygon are drawn, and other members are stepped over. The hole
      // case below sends its members through this method again, so nested shapes are drawn by
      // their own type.
      for (int i = 1; i < n;) {
        if (r[i].type() == geometry::OBJ_3DLINE) line3d(r + i, n - i);
        i += geometry::RecordStep(r[i]);
      }
      return 0;
    case geometry::OBJ_3DHOLE:
      for (int i = 1; i < n;) {
        DrawPrimitive3D(canvas, r + i, n - i, args, override);
        i += geometry::RecordStep(r[i]);
      }
      return 0;
    case geometry::OBJ_SYMBOL: return hook(draw_symbol);
    case geometry::OBJ_CAMERA: return hook(draw_camera);
    case geometry::OBJ_LIGHT: return hook(draw_light);
    case geometry::OBJ_PACKAGE: WalkPackage(canvas, r, n, args, true); return 0;
    case geometry::OBJ_POLYLINE: {
      // Byte 16 holds the polyline's kind. Kinds 2, 3 and 4 draw nothing outside plan view; the
      // others fall through to the flat shapes and their conversion.
      const int kind = r->bytes[16];
      if (kind == 2 || kind == 3 || kind == 4) return 0;
      [[fallthrough]];
    }
    case geometry::OBJ_LINE: case geometry::OBJ_CIRCLE: case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE: case geometry::OBJ_EARC: {
      // Flat shapes are turned into 3D records in a local buffer that lives until the drawing
      // returns. Only the first record is dispatched, so the converter must deliver one shape with
      // its members behind it. It must not hand back a flat type that needs converting, or the
      // recursion would not end.
      if (convert_to_3d) {
        geometry::RecordBuffer poly;
        if (!convert_to_3d(r, n, &poly) || poly.count() < 1) return 0;
        return DrawPrimitive3D(canvas, poly.data(), poly.count(), args, override);
      }
      // Without the converter a line is still drawn, projected end to end.
      if (r->type() == geometry::OBJ_LINE) return DrawLinePrimitive(canvas, r, n, args);
      return 0;
    }
    default: return 0;
  }
}

// Draws the members of a package, in plan or projected, by sending each one back through the
// matching dispatcher.
void PrimitivePainter::WalkPackage(Canvas& canvas, const PrimitiveRecord* r, int n,
                                   const DrawArgs& args, bool three_d) {
  // While BlockRect is 1, packages whose byte 16 is 1 don't show their contents on screen; paper
  // still gets them.
  if (r->bytes[16] == 1 && s_->BlockRect == 1 && !Printer(canvas)) return;
  // The members are drawn with the package's attribute word and group;
  // the drawing itself is never written, so an interrupted walk leaves
  // nothing changed behind.
  const AttributeOverride own{r->attr(), r->group()};
  auto draw_member = [&](int i) {
    const PrimitiveRecord* m = r + i;
    const bool takes = m->type() >= 1 && m->type() <= 63;
    DrawArgs margs = args;
    // Members of a kind that can't be edited show in the locked colour. This applies to normal
    // drawing on screen only: changing the mode of an erase would leave the member visible, and a
    // selection would lose its highlight.
    if (args.mode == kModeNormal && !Printer(canvas)) {
      if ((kinds.edit2d == 0 && IsFlatPrimitive(m)) || (kinds.edit3d == 0 && IsSolidPrimitive(m)))
        margs.mode = kModeLocked;
    }
    if (three_d) DrawPrimitive3D(canvas, m, n - i, margs, takes ? &own : nullptr);
    else DrawPrimitive(canvas, m, n - i, margs, takes ? &own : nullptr);
  };
  // With fills on, plan view draws layer 255 first and layer 0 last, so lower layers end up on
  // top. A filled circle on layer 5 therefore can't cover a line on layer 0, whatever their order
  // in the package. Within a layer the record order is kept.
  const int fill_poly = pass_fill_poly >= 0 ? pass_fill_poly : s_->bFillPoly;
  if (!three_d && fill_poly) {
    for (int layer = 255; layer >= 0; --layer)
      for (int i = 1; i < n; i += geometry::RecordStep(r[i]))
        if (r[i].layer() == layer) draw_member(i);
  } else {
    for (int i = 1; i < n; i += geometry::RecordStep(r[i])) draw_member(i);
  }
}

// Draws a record in its own colours, or paints it over in the background colour. The brush is
// emptied so that closed outlines don't fill with whatever brush the canvas had; brush and raster
// operation are put back at the end.
void PrimitivePainter::DrawOrErase(Canvas& c, const PrimitiveRecord* r, int available,
                                   bool draw) {
  const BrushDescription brush = c.brush();
  c.SetBrush({});
  int rop = c.rop();
  // Merging applies to drawing only. An erase ORed into the target could not clear the pixels
  // already there.
  if (draw && s_->bDrawOR) rop = c.SetRop(kRopMerge);
  DrawPrimitive(c, r, available, PlainArgs(draw ? kModeNormal : kModeErase));
  if (draw && s_->bDrawOR) c.SetRop(rop);
  c.SetBrush(brush);
}

// Works as DrawOrErase does when drawing, but in the locked mode, so with LockColor unset the
// record keeps its own colour.
void PrimitivePainter::DrawUndoRecord(Canvas& c, const PrimitiveRecord* r, int available) {
  const BrushDescription brush = c.brush();
  c.SetBrush({});
  int rop = c.rop();
  if (s_->bDrawOR) rop = c.SetRop(kRopMerge);
  DrawPrimitive(c, r, available, PlainArgs(kModeLocked));
  if (s_->bDrawOR) c.SetRop(rop);
  c.SetBrush(brush);
}

// Selecting draws the shape and then the marks, so the marks lie on top; deselecting takes them
// away in the opposite order. Deselecting paints the shape in the background colour and does not
// redraw it normally, which is left to the caller.
void PrimitivePainter::DrawSelected(Canvas& c, const PrimitiveRecord* r, int available,
                                    bool select) {
  const BrushDescription brush = c.brush();
  c.SetBrush({});
  if (select) {
    DrawPrimitive(c, r, available, PlainArgs(kModeSelected));
    if (s_->DrawCtrlBoxAll) DrawMarks(c, r, available, true);
  } else {
    if (s_->DrawCtrlBoxAll) DrawMarks(c, r, available, false);
    DrawPrimitive(c, r, available, PlainArgs(kModeErase));
  }
  c.SetBrush(brush);
}

// ---------------------------------------------------------------------------
// Marks.

void PrimitivePainter::DrawMarkAt(Canvas& c, double x, double y, double z, bool show,
                                  int shape) {
  // Paints one control mark at a world point. Shape 0 is a hollow square, 1 a filled square, 2 a
  // hollow circle and 3 a filled circle; another value paints nothing. Points outside the window
  // are dropped.
  if (!Finite({x, y, z})) return;
  if (t_->DrafterRotates()) t_->RotateToView(x, y, &x, &y);
  if (t_->m_nProjection != kPlan2D) {
    double u, v, d;
    t_->ProjectToView(x, y, z, &u, &v, &d);
    if (t_->m_nProjection == kPerspective) {
      // This test must come before the division: for a point at or behind the eye the divisor is
      // near zero or of the wrong sign, and the mark would land somewhere arbitrary.
      if (t_->PerspectiveOutCode(u, v, d) != 0 || d < kNearDepth) return;
      t_->PerspectiveDivide(&u, &v, &d);
      x = u;
      y = v;
    } else {
      x = u;
      y = v;
      if (x < t_->m_WinXMin || x > t_->m_WinXMax || y < t_->m_WinYMin || y > t_->m_WinYMax) return;
    }
  } else if (x < t_->m_WinXMin || x > t_->m_WinXMax || y < t_->m_WinYMin || y > t_->m_WinYMax) {
    return;
  }
  int px, py;
  t_->WorldToScreen(x, y, &px, &py, 0);
  // The size is the reach on either side of the centre pixel, and right and bottom are exclusive.
  // With CtrlBoxSize 3 the box is 3 + 1 + 3 = 7 pixels wide.
  const int s = s_->CtrlBoxSize;
  const PixelRect box{px - s, py - s, px + s + 1, py + s + 1};
  // Hiding a mark paints the same pixels in the background row's colour, so it works only if
  // position and size are the same as when it was shown.
  const int row = show ? kPenRowControl : kPenRowBack;
  ColorPenTable& table = *pens_;
  // A table brush that has been made takes precedence over the settings, which serve until then.
  const ColorValue color = table.brushes[row].exists ? table.brushes[row].color
                                                     : (show ? s_->CtrlColor : s_->BackColor);
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  switch (shape) {
    case 0:
      c.FillRect({box.left, box.top, box.right, box.top + 1}, color);
      c.FillRect({box.left, box.bottom - 1, box.right, box.bottom}, color);
      c.FillRect({box.left, box.top, box.left + 1, box.bottom}, color);
      c.FillRect({box.right - 1, box.top, box.right, box.bottom}, color);
      break;
    case 1: c.FillRect(box, color); break;
    case 2:
    case 3:
      c.SetPen({true, 0, 0, color});
      c.SetBrush(shape == 3 ? BrushDescription{true, color} : BrushDescription{});
      c.Ellipse(box.left, box.top, box.right, box.bottom);
      break;
    default: break;
  }
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
  if (painting_all_) cached_color_ = cached_style_ = -1;
}

// Shows or hides the marks of a record by type. Both ways run the same code, because hiding must
// reach exactly the pixels that showing painted. Filled squares stand for middles and centres,
// hollow ones for ends and corners.
void PrimitivePainter::DrawMarks(Canvas& c, const PrimitiveRecord* r, int available, bool show) {
  if (r == nullptr || available < 1) return;
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  switch (r->type()) {
    case geometry::OBJ_POINT:
      DrawMarkAt(c, Get(r, f::point::x), Get(r, f::point::y), Get(r, f::point::h), show, 0);
      break;
    case geometry::OBJ_LINE: {
      const double x1 = Get(r, f::line::x1), y1 = Get(r, f::line::y1);
      const double x2 = Get(r, f::line::x2), y2 = Get(r, f::line::y2), h = Get(r, f::line::h);
      DrawMarkAt(c, x1, y1, h, show, 0);
      DrawMarkAt(c, x2, y2, h, show, 0);
      DrawMarkAt(c, (x1 + x2) / 2, (y1 + y2) / 2, h, show, 1);
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      // The fields of a circle or arc reach into a second record, so one cut off after its first
      // record gets no marks.
      if (n >= 2) DrawCircleMarks(c, r, n, show);
      break;
    case geometry::OBJ_3DLINE: {
      const double x1 = Get(r, f::line3d::x1), y1 = Get(r, f::line3d::y1), z1 = Get(r, f::line3d::z1);
      const double x2 = Get(r, f::line3d::x2), y2 = Get(r, f::line3d::y2), z2 = Get(r, f::line3d::z2);
      DrawMarkAt(c, x1, y1, z1, show, 0);
      DrawMarkAt(c, x2, y2, z2, show, 0);
      DrawMarkAt(c, (x1 + x2) / 2, (y1 + y2) / 2, (z1 + z2) / 2, show, 1);
      break;
    }
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC: {
      // The centre filled; the ends of the axes, or the arc's start, end
      // and middle, at parametric angles turned by the rotation.
      if (n < 2) break;
      const double x = Get(r, f::ellipse::x), y = Get(r, f::ellipse::y), h = Get(r, f::ellipse::h);
      const double a = Get(r, f::ellipse::xr), b = Get(r, f::ellipse::yr);
      const double turn = Get(r, f::ellipse::rotate);
      DrawMarkAt(c, x, y, h, show, 1);
      double at[4] = {0, 90, 180, 270};
      int marks = 4;
      if (r->type() == geometry::OBJ_EARC) {
        const double s = Get(r, f::ellipse::sdeg), e = Get(r, f::ellipse::edeg);
        // The middle of an arc that runs through 0 degrees needs half a turn more: from 350 to 10
        // the plain mean is 180, and adding 180 gives 360, the true middle.
        at[0] = s, at[1] = e, at[2] = (s + e) / 2 + (s >= e ? 180 : 0);
        marks = 3;
      }
      for (int k = 0; k < marks; ++k) {
        double px = 0, py = 0;
        geometry::CalcPointOnEllipse(x, y, a, b, turn, at[k], &px, &py);
        DrawMarkAt(c, px, py, h, show, 0);
      }
      break;
    }
    case geometry::OBJ_POLYLINE: {
      // A plain polyline: the ends of its lines, the ends and middles of
      // its arcs.
      if (Get(r, f::polyline::polyid) != 0) break;
      // The members are marked at the polyline's height, not at a height of their own.
      const double h = Get(r, f::polyline::h);
      for (int i = 1; i < n; i += geometry::RecordStep(r[i])) {
        const PrimitiveRecord* s = r + i;
        if (s->type() == geometry::OBJ_LINE) {
          DrawMarkAt(c, Get(s, f::line::x1), Get(s, f::line::y1), h, show, 0);
          DrawMarkAt(c, Get(s, f::line::x2), Get(s, f::line::y2), h, show, 0);
        } else if (s->type() == geometry::OBJ_ARC && i + 1 < n) {
          // The i + 1 < n test above ensures that the arc's second record lies inside the polyline
          // before its angles are read.
          DrawArcPointMarks(c, s, h, show);
        }
      }
      break;
    }
    case geometry::OBJ_3DPOLY: {
      // The start of each edge is marked and then the end of the last one, so an open run of edges
      // is covered too: three edges give four marks.
      const PrimitiveRecord* last = nullptr;
      for (int i = 1; i < n; i += geometry::RecordStep(r[i])) {
        if (r[i].type() != geometry::OBJ_3DLINE) continue;
        last = r + i;
        DrawMarkAt(c, Get(last, f::line3d::x1), Get(last, f::line3d::y1), Get(last, f::line3d::z1), show, 0);
      }
      if (last)
        DrawMarkAt(c, Get(last, f::line3d::x2), Get(last, f::line3d::y2), Get(last, f::line3d::z2), show, 0);
      break;
    }
    case geometry::OBJ_3DHOLE:
      for (int i = 1; i < n; i += geometry::RecordStep(r[i]))
        if (r[i].type() == geometry::OBJ_3DLINE)
          DrawMarkAt(c, Get(r + i, f::line3d::x1), Get(r + i, f::line3d::y1),
                     Get(r + i, f::line3d::z1), show, 0);
      break;
    case geometry::OBJ_RECTITEM: {
      // For this type x2 and y2 hold a width and a height, and y1 is the top edge. With x1 10, y1
      // 50, x2 30 and y2 20 the corners lie at x 10 and 40, y 50 and 30.
      const double x = Get(r, f::rectitem::x1), y = Get(r, f::rectitem::y1);
      const double w = Get(r, f::rectitem::x2), h = Get(r, f::rectitem::y2);
      DrawMarkAt(c, x, y, 0, show, 0);
      DrawMarkAt(c, x + w, y, 0, show, 0);
      DrawMarkAt(c, x, y - h, 0, show, 0);
      DrawMarkAt(c, x + w, y - h, 0, show, 0);
      break;
    }
    case geometry::OBJ_BLOCK: case geometry::OBJ_SYMBOL: case geometry::OBJ_PACKAGE: {
      if (!record_extents) break;
      if (r->type() == geometry::OBJ_PACKAGE && r->bytes[16] == 1) break;
      // The box holds the lowest x, y and z in 0 to 2 and the highest in 3 to 5. A low x above the
      // high x means there is no extent, and nothing is marked.
      double box[6];
      record_extents(r, box);
      if (box[0] > box[3]) break;
      // Solid blocks, symbols and solid packages get marks at the bottom and top heights when the
      // projection value is 2 or more, eight in all. Otherwise four marks at the lower height are
      // enough.
      const bool both = t_->m_nProjection >= 2 &&
                        ((r->type() == geometry::OBJ_BLOCK && r->nrec() == 3) ||
                         r->type() == geometry::OBJ_SYMBOL ||
                         (r->type() == geometry::OBJ_PACKAGE && (r->bytes[17] & 1)));
      for (int level = 0; level < (both ? 2 : 1); ++level) {
        const double z = level == 0 ? box[2] : box[5];
        DrawMarkAt(c, box[0], box[1], z, show, 0);
        DrawMarkAt(c, box[3], box[1], z, show, 0);
        DrawMarkAt(c, box[3], box[4], z, show, 0);
        DrawMarkAt(c, box[0], box[4], z, show, 0);
      }
      break;
    }
    default: break;
  }
}

void PrimitivePainter::DrawCircleMarks(Canvas& c, const PrimitiveRecord* r, int, bool show) {
  const double x = Get(r, f::circle::x), y = Get(r, f::circle::y), h = Get(r, f::circle::h);
  const double rad = Get(r, f::circle::r);
  DrawMarkAt(c, x, y, h, show, 1);
  if (r->type() == geometry::OBJ_CIRCLE) {
    DrawMarkAt(c, x + rad, y, h, show, 0);
    DrawMarkAt(c, x, y + rad, h, show, 0);
    DrawMarkAt(c, x - rad, y, h, show, 0);
    DrawMarkAt(c, x, y - rad, h, show, 0);
    return;
  }
  DrawArcPointMarks(c, r, h, show);
}

// Marks the start, end and middle of an arc at the height given, so that arcs inside a polyline
// can use the polyline's. When the start is not below the end, the mean lies on the far side and
// is turned by 180: 300 to 60 gives 180, then 360.
void PrimitivePainter::DrawArcPointMarks(Canvas& c, const PrimitiveRecord* r, double h, bool show) {
  const double x = Get(r, f::circle::x), y = Get(r, f::circle::y), rad = Get(r, f::circle::r);
  const double s = Get(r, f::circle::sdeg), e = Get(r, f::circle::edeg);
  double mid = (s + e) / 2;
  if (s >= e) mid += 180;
  for (double a : {s, e, mid})
    DrawMarkAt(c, x + rad * std::cos(a * kDegToRad), y + rad * std::sin(a * kDegToRad), h, show, 0);
}

// ---------------------------------------------------------------------------
// Points.

bool PrimitivePainter::ToView(double* x, double* y, double z, double* depth,
                              bool* perspective_ok) const {
  // Moves a point into view coordinates in place: the drafter rotation first, then the projection.
  // The depth is written only outside plan view, so callers set it beforehand. In perspective a
  // point outside the view volume or too near the eye returns false, with perspective_ok false and
  // the division left out.
  if (t_->DrafterRotates()) t_->RotateToView(*x, *y, x, y);
  *perspective_ok = true;
  if (t_->m_nProjection != kPlan2D) {
    double u, v, d;
    t_->ProjectToView(*x, *y, z, &u, &v, &d);
    if (t_->m_nProjection == kPerspective) {
      if (t_->PerspectiveOutCode(u, v, d) != 0 || d < kNearDepth) {
        *perspective_ok = false;
        return false;
      }
      t_->PerspectiveDivide(&u, &v, &d);
    }
    *x = u;
    *y = v;
    *depth = d;
  }
  return true;
}

// Draws a point as a marker, on paper only with bPrintPoint set. The visibility tests run before
// the pen is touched.
int PrimitivePainter::DrawPointPrimitive(Canvas& c, const PrimitiveRecord* r, int,
                                         const DrawArgs& a) {
  if (Printer(c) && !s_->bPrintPoint) return 0;
  double x = Get(r, f::point::x), y = Get(r, f::point::y);
  const double z = Get(r, f::point::h);
  if (!Finite({x, y, z})) return 0;
  double depth = 0;
  bool ok;
  if (!ToView(&x, &y, z, &depth, &ok)) return 0;
  // In perspective ToView has already rejected points outside the volume, so the clip rectangle is
  // checked for the other projections only.
  if (t_->m_nProjection != kPerspective &&
      (x < t_->m_ClipXMin || x > t_->m_ClipXMax || y < t_->m_ClipYMin || y > t_->m_ClipYMax))
    return 0;
  const Stroke s = ResolveStroke(c, r, a, true);
  if (s.path == Path::kSkip) return 0;
  const BrushDescription old_brush = c.brush();
  // Read after ResolveStroke, so the brush takes the colour of the pen just chosen. Read earlier,
  // it would be the previous shape's.
  ColorValue brush_color = c.pen().color;
  c.SetBrush({true, brush_color});
  int px, py;
  t_->WorldToScreen(x, y, &px, &py, 0);
  DrawPointMarker(c, px, py, r->bytes[32]);
  c.SetBrush(old_brush);
  FinishStroke(c, s);
  return 0;
}

// Draws one of the marker shapes around a pixel. The reach d is a fixed pixel count on screen with
// bPointSizeFix and device_line_work set; otherwise it follows the drawing scale: size 2, scale 1
// and m_ScaleX 10 give 2 * 10 * 0.5 = 10.
void PrimitivePainter::DrawPointMarker(Canvas& c, int x, int y, int kind) {
  int d;
  if (!Printer(c) && device_line_work && s_->bPointSizeFix) {
    d = s_->PointDrawLength;
  } else {
    d = SaturatedTrunc(s_->PrintPointSize / tables_.drawing_scale * t_->m_ScaleX * 0.5);
  }
  // Kind 0 defers to the setting. A reach of 0 would collapse the other shapes, so kind 1, a box
  // one pixel in size, replaces them.
  if (kind == 0) kind = s_->nPrintPointType;
  if (d <= 0) kind = 1;
  d = std::min(d, 16000);  // keeps every marker coordinate inside the device range
  // m and k are the sides of a 30 degree slope, used by the six-armed star and the triangle: d 100
  // gives m 86 and k 50.
  const int m = static_cast<int>(d * 0.8660254), k = static_cast<int>(d * 0.5), e = d / 2;
  auto plus = [&] {
    c.MoveTo(x - d, y); c.LineTo(x + d + 1, y);
    c.MoveTo(x, y - d); c.LineTo(x, y + d + 1);
  };
  auto square = [&](int h) {
    c.MoveTo(x - h, y - h);
    c.LineTo(x + h, y - h); c.LineTo(x + h, y + h); c.LineTo(x - h, y + h); c.LineTo(x - h, y - h);
  };
  switch (kind) {
    case 1:
      c.MoveTo(x, y);
      c.LineTo(x + 1, y); c.LineTo(x + 1, y + 1); c.LineTo(x, y + 1); c.LineTo(x, y);
      break;
    case 2: plus(); break;
    case 3:
      c.MoveTo(x - d, y - d); c.LineTo(x + d + 1, y + d + 1);
      c.MoveTo(x - d, y + d); c.LineTo(x + d + 1, y - d - 1);
      break;
    case 4: c.Arc(x - d, y - d, x + d, y + d, x + d, y, x + d, y); break;
    case 5: square(d); break;
    case 6: plus(); c.Arc(x - e, y - e, x + e, y + e, x + e, y, x + e, y); break;
    case 7: plus(); square(e); break;
    case 8:
      c.MoveTo(x, y - d); c.LineTo(x, y + d);
      c.MoveTo(x - m, y - k); c.LineTo(x + m, y + k);
      c.MoveTo(x - m, y + k); c.LineTo(x + m, y - k);
      break;
    case 9:
      c.MoveTo(x, y - d);
      c.LineTo(x - m, y + k); c.LineTo(x + m, y + k); c.LineTo(x, y - d);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Lines.

bool PrimitivePainter::ToVisibleViewSegment(double* x1, double* y1, double z1, double* x2,
                                            double* y2, double z2) const {
  // Brings a segment into view coordinates and cuts it to the visible part, changing the ends in
  // place. The heights come in by value and are overwritten with depths, which the perspective
  // clip needs; it runs before the window clip, because its result is what the window clip works
  // on. False means nothing is left to draw.
  const ViewTransform& t = *t_;
  if (t.DrafterRotates()) {
    t.RotateToView(*x1, *y1, x1, y1);
    t.RotateToView(*x2, *y2, x2, y2);
  }
  if (t.m_nProjection != kPlan2D) {
    double u1, v1, u2, v2;
    t.ProjectToView(*x1, *y1, z1, &u1, &v1, &z1);
    t.ProjectToView(*x2, *y2, z2, &u2, &v2, &z2);
    *x1 = u1; *y1 = v1; *x2 = u2; *y2 = v2;
  }
  if (t.m_nProjection == kPerspective && !t.ClipPerspectiveSegment(x1, y1, &z1, x2, y2, &z2))
    return false;
  return t.ClipSegment(x1, y1, x2, y2) != 0;
}

// Handles flat and 3D lines alike: a flat line has one height, which is used for both ends.
int PrimitivePainter::DrawLinePrimitive(Canvas& c, const PrimitiveRecord* r, int,
                                        const DrawArgs& a) {
  double x1, y1, z1, x2, y2, z2;
  if (r->type() == geometry::OBJ_3DLINE) {
    x1 = Get(r, f::line3d::x1); y1 = Get(r, f::line3d::y1); z1 = Get(r, f::line3d::z1);
    x2 = Get(r, f::line3d::x2); y2 = Get(r, f::line3d::y2); z2 = Get(r, f::line3d::z2);
  } else {
    x1 = Get(r, f::line::x1); y1 = Get(r, f::line::y1);
    x2 = Get(r, f::line::x2); y2 = Get(r, f::line::y2);
    z1 = z2 = Get(r, f::line::h);
  }
  if (!Finite({x1, y1, z1, x2, y2, z2})) return 0;
  // Cutting comes before the pen choice, so a line outside the view costs no pen change, and the
  // pixel coordinates stay near the window.
  if (!ToVisibleViewSegment(&x1, &y1, z1, &x2, &y2, z2)) return 0;
  const ViewTransform& t = *t_;
  const Stroke s = ResolveStroke(c, r, a, false);
  if (s.path == Path::kSkip) return 0;
  if (s.path == Path::kTrueWidth || s.path == Path::kThinPattern) {
    DrawPatternSegment(c, x1, y1, x2, y2, StrokePattern(r, a));
  } else {
    int px1, py1, px2, py2;
    t.WorldToScreen(x1, y1, &px1, &py1, 0);
    t.WorldToScreen(x2, y2, &px2, &py2, 0);
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
  }
  FinishStroke(c, s);
  return 0;
}

// ---------------------------------------------------------------------------
// Circles and arcs.

int PrimitivePainter::TestCircleVisibility(double x, double y, double r) const {
  // Returns 0 for a circle whose box lies outside the clip rectangle, 1 for one strictly inside
  // and -1 for the rest. A box that just touches the border counts as -1: radius 5 around 0 in a
  // clip range of -5 to 5 is not inside.
  double b[6];
  geometry::CalcCircleBounds(x, y, r, 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  const ViewTransform& t = *t_;
  if (b[3] < t.m_ClipXMin || b[0] > t.m_ClipXMax || b[4] < t.m_ClipYMin || b[1] > t.m_ClipYMax)
    return 0;
  if (t.m_ClipXMin >= b[0] || b[3] >= t.m_ClipXMax || t.m_ClipYMin >= b[1] || b[4] >= t.m_ClipYMax)
    return -1;
  return 1;
}

// Gives the same three answers, but from the box of the arc itself, which can be much smaller than
// the circle's. As only boxes are compared, -1 does not promise that a piece of the arc is
// visible.
int PrimitivePainter::TestArcVisibility(double x, double y, double r, double s, double e) const {
  double b[6];
  geometry::CalcArcBounds(x, y, r, s, e, 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  const ViewTransform& t = *t_;
  if (b[3] < t.m_ClipXMin || b[0] > t.m_ClipXMax || b[4] < t.m_ClipYMin || b[1] > t.m_ClipYMax)
    return 0;
  if (t.m_ClipXMin >= b[0] || b[3] >= t.m_ClipXMax || t.m_ClipYMin >= b[1] || b[4] >= t.m_ClipYMax)
    return -1;
  return 1;
}

int PrimitivePainter::DrawCircleOutline(Canvas& c, double x, double y, double r) {
  return DrawCircleOutlineSeen(c, x, y, r, TestCircleVisibility(x, y, r));
}

// Takes the visibility from the caller, who has already worked it out, and returns it unchanged.
// The emptied brush keeps the ellipse call from filling the shape.
int PrimitivePainter::DrawCircleOutlineSeen(Canvas& c, double x, double y, double r, int v) {
  if (v == 0) return 0;
  int cx, cy;
  t_->WorldToScreen(x, y, &cx, &cy, 0);
  // Computed in 64 bits, because a radius that saturates at the largest int would overflow when 1
  // is added.
  const long long fr = static_cast<long long>(SaturatedTrunc(r * t_->m_ScaleX)) + 1;
  // The two sums keep the coordinates and the box's width and height within 16 bits. Centre 400
  // and reach 101 give 501 + 299 = 800 and pass; centre 0 and reach 20000 give 40000, and the
  // circle is drawn as a clipped polyline.
  if (Abs(cx + fr) + Abs(cx - fr) <= 32767 && Abs(cy + fr) + Abs(cy - fr) <= 32767) {
    const BrushDescription brush = c.brush();
    c.SetBrush({});
    const int f = static_cast<int>(fr);
    const bool ok = c.Ellipse(cx - f, cy - f, cx + f + 1, cy + f + 1);
    c.SetBrush(brush);
    // If the canvas refuses the ellipse, a circle that crosses the border still gets the polyline.
    if (ok || v != -1) return v;
  }
  DrawClippedArcPolyline(c, x, y, r, 0, 360);
  return v;
}

int PrimitivePainter::DrawArcOutline(Canvas& c, double x, double y, double r, double s,
                                     double e) {
  return DrawArcOutlineSeen(c, x, y, r, s, e, TestArcVisibility(x, y, r, s, e));
}

int PrimitivePainter::DrawArcOutlineSeen(Canvas& c, double x, double y, double r, double s,
                                         double e, int v) {
  if (v == 0) return 0;
  // The angle covered going counter-clockwise: 350 to 10 gives 10 + 360 - 350 = 20. An end equal
  // to the start gives a full 360.
  const double sweep = s >= e ? e + 360 - s : e - s;
  int left, top, right, bottom, sx, sy, ex, ey;
  t_->WorldToScreen(x - r, y + r, &left, &top, 0);
  t_->WorldToScreen(x + r, y - r, &right, &bottom, 0);
  t_->WorldToScreen(x + r * std::cos(s * kDegToRad), y + r * std::sin(s * kDegToRad), &sx, &sy, 0);
  t_->WorldToScreen(x + r * std::cos(e * kDegToRad), y + r * std::sin(e * kDegToRad), &ex, &ey, 0);
  // An arc whose box has no width in pixels draws nothing.
  if (left == right) return v;
  // Start and end on one pixel mean either a tiny arc or almost a full circle, and the sweep tells
  // them apart. A tiny one must stop here, since an arc call with equal end points can come out as
  // the whole circle.
  if (sx == ex && sy == ey && sweep < 180) return v;
  const bool printer = Printer(c);
  // Screen and printer have separate settings for drawing arcs as chords. A radius beyond the int
  // range in pixels takes that way as well.
  if ((s_->ArcLine == 1 && !printer) || (s_->bArcLinePr == 1 && printer) ||
      r * t_->m_ScaleY > 2147483647.0) {
    DrawClippedArcPolyline(c, x, y, r, s, e);
    return v;
  }
  if (Abs(right) + Abs(left) <= 32767 && Abs(bottom) + Abs(top) <= 32767 &&
      c.Arc(left, top, right + 1, bottom + 1, sx, sy, ex, ey))
    return v;
  DrawClippedArcPolyline(c, x, y, r, s, e);
  return v;
}

// Skips a point that falls on the pixel reached last, so the many short chords of a fine curve
// don't repeat canvas calls.
void PrimitivePainter::LineToPixel(Canvas& c, double x, double y, int* lx, int* ly,
                                   bool* have) {
  int px, py;
  t_->WorldToScreen(x, y, &px, &py, 0);
  if (*have && px == *lx && py == *ly) return;
  c.LineTo(px, py);
  *lx = px;
  *ly = py;
  *have = true;
}

// Draws the visible parts of an arc as chords. It finds where the circle crosses the clip border,
// sorts those points by angle between start and end, and draws the pieces whose middle lies
// inside.
void PrimitivePainter::DrawClippedArcPolyline(Canvas& c, double x, double y, double r,
                                              double s, double e) {
  if (!Finite({x, y, r, s, e}) || r < 0) return;
  const ViewTransform& t = *t_;
  // The given angles are kept for IsAngleOnArc, because e may be raised by 360 for the stepping
  // below.
  const double start_deg = s, end_deg = e;
  // An arc whose end equals its start is the whole circle.
  if (e <= s) e += 360;
  const double sr = s * kDegToRad, er = e * kDegToRad;
  const double step = std::min(t.m_UnitsPerPixelX * 10 / r, kMaxArcStep);
  struct Entry {
    double x, y, a;
  };
  // Room for the start, two crossings on each of four edges and the end: 1 + 8 + 1 = 10. The check
  // in crossing stops at 9 so that the end still has its place.
  Entry list[10];
  int n = 0;
  list[n++] = {x + r * std::cos(sr), y + r * std::sin(sr), sr};
  auto crossing = [&](double px, double py) {
    if (n >= 9) return;
    double a = geometry::CalcAngleRad(px - x, py - y);
    if (!geometry::IsAngleOnArc(start_deg, end_deg, a * geometry::kRadToDeg)) return;
    // Crossings past 0 degrees are lifted by a full turn so that they sort after the start. On an
    // arc from 350 to 10, a crossing at 0 becomes 360, between 350 and 370.
    if (a < sr) a += kTwoPi;
    list[n++] = {px, py, a};
  };
  const double xedges[2] = {t.m_ClipXMax, t.m_ClipXMin};
  const double yedges[2] = {t.m_ClipYMax, t.m_ClipYMin};
  for (int k = 0; k < 4; ++k) {
    const bool vertical = k == 0 || k == 2;
    const double edge = vertical ? xedges[k / 2] : yedges[k / 2];
    const double c0 = vertical ? x : y;
    // The strict comparison leaves out edges the circle misses or merely touches, and it keeps the
    // root below above zero.
    if (!(c0 - r < edge && edge < c0 + r)) continue;
    const double half = std::sqrt(r * r - (edge - c0) * (edge - c0));
    for (int sign : {1, -1}) {
      if (vertical) {
        const double py = y + sign * half;
        if (py > t.m_ClipYMin && py < t.m_ClipYMax) crossing(edge, py);
      } else {
        const double px = x + sign * half;
        if (px > t.m_ClipXMin && px < t.m_ClipXMax) crossing(px, edge);
      }
    }
  }
  // The start is already in place and the end is added after the sort, so only the crossings are
  // put in order.
  std::sort(list + 1, list + n, [](const Entry& a, const Entry& b) { return a.a < b.a; });
  list[n++] = {x + r * std::cos(er), y + r * std::sin(er), er};
  for (int i = 0; i + 1 < n; ++i) {
    const Entry& p = list[i];
    const Entry& q = list[i + 1];
    // Between two neighbouring crossings the arc does not change sides, so its middle decides for
    // the whole piece.
    const double mid = (p.a + q.a) / 2;
    const double mx = x + r * std::cos(mid), my = y + r * std::sin(mid);
    if (mx < t.m_ClipXMin || mx > t.m_ClipXMax || my < t.m_ClipYMin || my > t.m_ClipYMax)
      continue;
    int lx, ly;
    t.WorldToScreen(p.x, p.y, &lx, &ly, 0);
    c.MoveTo(lx, ly);
    bool have = true;
    if (q.a - p.a > 1e-7) {
      int guard = 0;
      for (double a = p.a + step; a < q.a && guard < 1000000; a += step, ++guard) {
        // On a huge radius the step can be too small to change the angle at all; this and the
        // guard count keep the loop finite.
        if (a + step <= a) break;  // a step below the angle's precision
        LineToPixel(c, x + r * std::cos(a), y + r * std::sin(a), &lx, &ly, &have);
      }
    }
    int qx, qy;
    t.WorldToScreen(q.x, q.y, &qx, &qy, 0);
    // The exact end point is set without the same-pixel check, so even a piece that stays on one
    // pixel gets a line call.
    c.LineTo(qx, qy);
  }
}

int PrimitivePainter::DrawCirclePrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                          const DrawArgs& a) {
  if (available < 2) return 0;
  double x = Get(r, f::circle::x), y = Get(r, f::circle::y);
  const double rad = Get(r, f::circle::r);
  if (!Finite({x, y, rad}) || rad < 0) return 0;
  if (t_->DrafterRotates()) t_->RotateToView(x, y, &x, &y);
  const int visible = TestCircleVisibility(x, y, rad);
  if (visible == 0) return 0;
  // Checked here as well as in ResolveStroke, because the fill comes first and would otherwise
  // appear for a circle that is to be left out.
  if (PrintFiltered(c, r)) return 0;
  // Fill colour 0 means no fill. The fill goes before the outline so that it can't cover it.
  const std::uint8_t fill = Get(r, f::circle::fillcolor);
  if (fill != 0 && FillOn(c))
    FillCircle(c, r, a.mode, a.color_arg);
  const Stroke s = ResolveStroke(c, r, a, false);
  if (s.path == Path::kSkip) return 0;
  if (s.path == Path::kTrueWidth || s.path == Path::kThinPattern)
    DrawPatternCircle(c, x, y, rad, StrokePattern(r, a));
  else
    DrawCircleOutlineSeen(c, x, y, rad, visible);
  FinishStroke(c, s);
  return 0;
}

int PrimitivePainter::DrawArcPrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                       const DrawArgs& a) {
  if (available < 2) return 0;
  double x = Get(r, f::circle::x), y = Get(r, f::circle::y);
  const double rad = Get(r, f::circle::r);
  double s = Get(r, f::circle::sdeg), e = Get(r, f::circle::edeg);
  if (!Finite({x, y, rad, s, e}) || rad < 0) return 0;
  if (t_->DrafterRotates()) {
    // The angles have to turn with the centre. A start of 30 under a draft angle of 45 becomes
    // -15, which NormalizeAngleDeg then brings back into range.
    t_->RotateToView(x, y, &x, &y);
    s -= t_->m_DraftAngle;
    e -= t_->m_DraftAngle;
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
  }
  // The whole circle's box holds the arc's and is cheaper to find: outside
  // the view, the arc is too; strictly inside, so is the arc.
  const int around = TestCircleVisibility(x, y, rad);
  if (around == 0) return 0;
  const int visible = around == 1 ? 1 : TestArcVisibility(x, y, rad, s, e);
  if (visible == 0) return 0;
  const Stroke st = ResolveStroke(c, r, a, false);
  if (st.path == Path::kSkip) return 0;
  if (st.path == Path::kTrueWidth || st.path == Path::kThinPattern)
    DrawPatternArc(c, x, y, rad, s, e, StrokePattern(r, a));
  else
    DrawArcOutlineSeen(c, x, y, rad, s, e, visible);
  FinishStroke(c, st);
  return 0;
}

bool PrimitivePainter::BuildVisibleCirclePolygon(double cx, double cy, double r,
                                                 std::vector<PixelPoint>* out) {
  // Collects in out the outline of the circle's visible part, in pixels, for a circle too big for
  // an ellipse call. The list must be empty on entry, since emit compares with its last point.
  // False means there is nothing to fill.
  const ViewTransform& t = *t_;
  // The view is widened by two pixels on each side, so the straight edges along the border, and
  // their rounding, fall outside what is shown.
  const double m = 2 * t.m_UnitsPerPixelX;
  const double x0 = t.m_ClipXMin - m, x1 = t.m_ClipXMax + m;
  const double y0 = t.m_ClipYMin - m, y1 = t.m_ClipYMax + m;
  const double step = std::min(t.m_UnitsPerPixelX * 10 / r, kMaxArcStep);
  auto emit = [&](double x, double y) {
    int px, py;
    t.WorldToScreen(x, y, &px, &py, 0);
    if (out->empty() || !(out->back() == PixelPoint{px, py})) out->push_back({px, py});
  };
  // Steps along the circle and then sets the exact end, so that neighbouring pieces meet without a
  // gap.
  auto arc = [&](double from, double to) {
    int guard = 0;
    for (double a = from; a < to && guard < 1000000; a += step, ++guard) {
      emit(cx + r * std::cos(a), cy + r * std::sin(a));
      if (a + step <= a) break;
    }
    emit(cx + r * std::cos(to), cy + r * std::sin(to));
  };
  // The whole circle inside the view: the plain polygon.
  if (cx - r >= x0 && cx + r <= x1 && cy - r >= y0 && cy + r <= y1) {
    arc(0, kTwoPi);
    return true;
  }
  // Otherwise only the part inside the (slightly widened) view: arcs of
  // the circle inside it and the view's border inside the circle, so the
  // point count follows the view's size, not the circle's.
  const double W = x1 - x0, H = y1 - y0;
  // Turns a border point into its distance along the border, with a small tolerance for rounding.
  // For W 100 and H 50, a point 20 above the lower right corner gives 120, and one halfway down
  // the left side gives 250 + 25 = 275.
  auto perimeter = [&](double x, double y) {  // counter-clockwise from (x0, y0)
    if (std::fabs(y - y0) <= 1e-9 * (1 + std::fabs(y0))) return x - x0;
    if (std::fabs(x - x1) <= 1e-9 * (1 + std::fabs(x1))) return W + (y - y0);
    if (std::fabs(y - y1) <= 1e-9 * (1 + std::fabs(y1))) return W + H + (x1 - x);
    return 2 * W + H + (y1 - y);
  };
  std::vector<double> angles;
  auto add = [&](double px, double py) { angles.push_back(geometry::CalcAngleRad(px - cx, py - cy)); };
  for (double ex : {x0, x1})
    if (std::fabs(ex - cx) < r) {
      const double h = std::sqrt(r * r - (ex - cx) * (ex - cx));
      for (double py : {cy - h, cy + h})
        if (py >= y0 && py <= y1) add(ex, py);
    }
  for (double ey : {y0, y1})
    if (std::fabs(ey - cy) < r) {
      const double h = std::sqrt(r * r - (ey - cy) * (ey - cy));
      for (double px : {cx - h, cx + h})
        if (px >= x0 && px <= x1) add(px, ey);
    }
  auto inside_circle = [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Without crossings, and with the inner circle dealt with above, the view lies either wholly
  // inside the circle or wholly outside it. One corner is enough to tell, and inside means the
  // whole view is filled.
  if (angles.empty()) {
    if (!inside_circle(x0, y0)) return false;  // disjoint: nothing to fill
    for (const auto& k : corners) emit(k[0], k[1]);
    return true;
  }
  std::sort(angles.begin(), angles.end());
  const std::size_t count = angles.size();
  const double corner_param[4] = {0, W, W + H, 2 * W + H};
  const double P = 2 * (W + H);
  for (std::size_t i = 0; i < count; ++i) {
    const double a = angles[i];
    // The last crossing is paired with the first one a full turn on, which closes the outline.
    const double b = i + 1 < count ? angles[i + 1] : angles[0] + kTwoPi;
    const double mid = (a + b) / 2;
    const double mx = cx + r * std::cos(mid), my = cy + r * std::sin(mid);
    if (mx >= x0 && mx <= x1 && my >= y0 && my <= y1) {
      arc(a, b);
      continue;
    }
    // Along the view's border from where the circle leaves to where it
    // comes back, through the corners in between.
    const double ax = cx + r * std::cos(a), ay = cy + r * std::sin(a);
    const double bx = cx + r * std::cos(b), by = cy + r * std::sin(b);
    emit(ax, ay);
    const double pa = perimeter(ax, ay);
    double pb = perimeter(bx, by);
    // A smaller end value means the way passes the starting corner. With P 300, pa 280 and pb 30,
    // the end becomes 330 and the corner at 0 is found on the second lap, as 300.
    if (pb < pa) pb += P;
    for (int lap = 0; lap < 2; ++lap)
      for (int k = 0; k < 4; ++k) {
        const double q = corner_param[k] + lap * P;
        if (q > pa && q < pb) emit(corners[k][0], corners[k][1]);
      }
  }
  return out->size() >= 3;
}

// Fills a circle with an ellipse call, a polygon or a blend. It reads the centre from the record
// and turns it itself, so callers must not pass it rotated values.
void PrimitivePainter::FillCircle(Canvas& c, const PrimitiveRecord* r, int mode,
                                  std::uint32_t color_arg) {
  const ViewTransform& t = *t_;
  double x = Get(r, f::circle::x), y = Get(r, f::circle::y);
  const double rad = Get(r, f::circle::r);
  if (!Finite({x, y, rad})) return;
  if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
  int cx, cy;
  t.WorldToScreen(x, y, &cx, &cy, 0);
  double fl, ft, fr, fb;
  t.WorldToScreenF(x - rad, y + rad, &fl, &ft, 0);
  t.WorldToScreenF(x + rad, y - rad, &fr, &fb, 0);
  // Gives up when the radius or the box can't be expressed as an int in pixels, before any of the
  // conversions that need it.
  if (rad * t.m_ScaleY > 2147483647.0) return;
  for (double v : {fl, ft, fr, fb})
    if (!(std::fabs(v) < 2147483647.0)) return;
  // The reach is the same truncated radius plus 1 that DrawCircleOutlineSeen uses, so fill and
  // outline cover the same box.
  const long long l = static_cast<long long>(SaturatedTrunc(rad * t.m_ScaleX)) + 1;
  long long left = cx - l, right = cx + l, top = cy - l, bottom = cy + l;
  const bool as_ellipse = std::max({Abs(left), Abs(right), Abs(top), Abs(bottom)}) <= 32766 &&
                          Abs(top) + Abs(bottom) <= 32767 && Abs(left) + Abs(right) <= 32767;
  std::vector<PixelPoint> polygon;
  if (!as_ellipse) {
    // Less than a pixel in radius and outside the coordinate range: nothing worth a polygon.
    if (rad * t.m_ScaleX < 1) return;
    if (!BuildVisibleCirclePolygon(x, y, rad, &polygon)) return;
    // The extremes start reversed, so the first point sets all four. The box then covers the
    // visible polygon instead of the whole circle.
    left = top = std::numeric_limits<int>::max();
    right = bottom = std::numeric_limits<int>::min();
    for (const PixelPoint& p : polygon) {
      left = std::min<long long>(left, p.x);
      right = std::max<long long>(right, p.x);
      top = std::min<long long>(top, p.y);
      bottom = std::max<long long>(bottom, p.y);
    }
  }
  const ColorValue color = ResolveFillRgb(c, mode, Get(r, f::circle::fillcolor),
                                          Get(r, f::circle::fillrgb), color_arg);
  const int tp = Get(r, f::circle::tp);
  // Blending needs a raster target whose pixels can be mixed, and the copy operation. An erase
  // must cover fully, so it takes the solid way.
  if (tp != 0 && c.rop() == kRopCopy && mode != kModeErase && c.IsRaster()) {
    // Transparent: blend the shape over what the target already shows.
    PixelRect box{static_cast<int>(std::max<long long>(left, static_cast<long long>(t.m_ScrLeft))),
                  static_cast<int>(std::max<long long>(top, static_cast<long long>(t.m_ScrTop))),
                  static_cast<int>(std::min<long long>(right + 1, static_cast<long long>(t.m_ScrRight))),
                  static_cast<int>(std::min<long long>(bottom + 1, static_cast<long long>(t.m_ScrBottom)))};
    // The box has been cut to the screen rectangle, so an empty one means that no pixel would
    // change.
    if (box.empty()) return;
    std::vector<PixelPoint> local;
    if (as_ellipse) {
      // The ellipse as a polygon of short chords.
      const double rx = (right - left + 1) / 2.0, ry = (bottom - top + 1) / 2.0;
      const double ox = left + rx, oy = top + ry;
      // About two chords per pixel of radius, held between 24 and 4096: a radius of 100.5 gives
      // 201. The points are relative to the cut box and may be negative where the circle reaches
      // out of it.
      const int steps = std::clamp(static_cast<int>(rx * 2), 24, 4096);
      for (int i = 0; i < steps; ++i) {
        const double ang = kTwoPi * i / steps;
        local.push_back({static_cast<int>(std::lround(ox + rx * std::cos(ang))) - box.left,
                         static_cast<int>(std::lround(oy + ry * std::sin(ang))) - box.top});
      }
    } else {
      for (const PixelPoint& p : polygon) local.push_back({p.x - box.left, p.y - box.top});
    }
    BlendPolygonFill(c, box, local, color, tp);
    return;
  }
  const int old_rop = c.rop();
  // An xor operation already set is kept. Otherwise bPaintOR merges fills on screen, but not on
  // paper and not for an erase, which must overwrite.
  if (old_rop != kRopXor)
    c.SetRop(s_->bPaintOR && !Printer(c) && mode != kModeErase ? kRopMerge : kRopCopy);
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  // The null pen leaves the edge to the stroke drawn afterwards, in its own colour and width.
  c.SetPen({true, kPenNull, 0, 0});
  c.SetBrush({true, color});
  if (as_ellipse)
    c.Ellipse(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right + 1),
              static_cast<int>(bottom + 1));
  else
    c.Polygon(polygon.data(), static_cast<int>(polygon.size()));
  // The pen goes back exactly as it was, so the pen remembered for the pass still holds and the
  // cache needs no reset here.
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
  c.SetRop(old_rop);
}

}  // namespace view
