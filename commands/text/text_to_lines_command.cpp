/*
 * Replaces selected texts by the lines or polylines that draw their characters. The command
 * gathers options and a selection, and ConvertSelectedTexts then walks the texts, splits those of
 * several lines and sends each piece through ConvertText to StrokeText (vector font, single lines)
 * or OutlineText (outline font, closed polylines). Both return a negative value on failure and
 * otherwise a record index, or 0 when nothing was drawn; the caller's decision to deselect and
 * delete a text rests on that. The four ...At methods reach the same two converters for one given
 * text, without the selection and its bookkeeping.
 */
#include "commands/text/text_to_lines_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "app/command_dispatch.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/text/text_records.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "fileio/old_text_codes.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "geometry/vector_font/vector_font.h"
#include "platform/user_services.h"
#include "text/glyph_outline.h"
#include "text/text_layout.h"
#include "text/text_measure.h"
#include "text/vector_text_layout.h"

namespace commands::text {

namespace {

using geometry::PrimitiveRecord;
namespace tf = geometry::fields::text;

constexpr char kSection[] = "Text";
// The size an outline font is set at before its glyphs are scaled back: the
// larger of height and width becomes this many logical units.
constexpr double kOutlineScaleUnits = 10000.0;

// A scale that is zero, negative or not finite is replaced by 1, so the text sizes derived from it
// stay usable.
double DrawingScaleOf(const document::COrvaneDoc& doc) {
  const double scale = doc.page_settings().drawing_scale;
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

double HalfWidthRatioOf(const document::COrvaneDoc& doc) {
  const double ratio = doc.text_values().single_byte_width_ratio;
  return std::isfinite(ratio) && ratio > 0 ? ratio : 0.5;
}

// Missing application settings count as the option being on.
bool FontUseWidthOn() { return !TheAppSettings() || TheAppSettings()->bFontUseWidth != 0; }

// The characters of a string, one or two bytes each; stops at a lone lead
// byte.
template <typename Visit>
void ForEachChar(std::string_view s, Visit visit) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = ::text::TextCharLength(s, pos);
    // A length of 0 would leave pos where it is and loop for ever.
    if (len == 0) break;
    visit(s.substr(pos, len));
    pos += len;
  }
}

// The lines of a text take the attributes of its header for as long as the
// object lives (layer word cut to its low 12 bits, colour, line type, width
// and group); the current attributes come back afterwards.
class TextAttributesInForce {
 public:
  // doc_ stays null when the option is off or the push fails, so the destructor pops exactly what
  // was pushed here.
  TextAttributesInForce(document::COrvaneDoc* doc, const PrimitiveRecord& head, bool on)
      : doc_(on && doc->PushAttributes() ? doc : nullptr) {
    if (!doc_) return;
    document::CurrentAttributes& a = doc_->current_attributes();
    // The mask drops the upper four bits: 0x1003 gives layer 0x003.
    a.layer = static_cast<std::uint16_t>(head.attr() & 0x0FFF);
    a.color = head.color();
    a.ltype = head.ltype();
    a.width = head.width();
    a.group = head.group();
  }
  ~TextAttributesInForce() {
    if (doc_) doc_->PopAttributes();
  }
  // A copy would pop the attributes a second time.
  TextAttributesInForce(const TextAttributesInForce&) = delete;
  TextAttributesInForce& operator=(const TextAttributesInForce&) = delete;

 private:
  document::COrvaneDoc* doc_;
};

}  // namespace

CText2Line::CText2Line() : dialog_(std::make_unique<CText2LineDlg>()) {}

CText2Line::~CText2Line() = default;

namespace {
std::vector<draw::SettingBinding> Bindings(CText2Line& c) {
  return {{"Text2LineSelectedAtr", &c.UseTextAttributes, 0.0},
          {"Text2LineDelete", &c.DeleteTexts, 1.0}};
}
}  // namespace

// Without the dialog an existing selection is converted at once, and the command ends if the pass
// is over. The way it was started is remembered, because OnSelectionDone later chooses by it
// between ending and going back to the dialog.
int CText2Line::Start(command::CommandView* view, command::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> settings = Bindings(*this);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, settings)) return End();
  view_ = view;
  doc_ = document;
  started_without_dialog_ = no_dialog();
  if (!started_without_dialog_) {
    RequestOptionDialog();
    return 0;
  }
  if (doc_->CountSelected() > 0) {
    ConvertSelectedTexts();
    if (FinishPass(false)) End();
  } else {
    RequestSelection();
  }
  return 0;
}

int CText2Line::End() {
  // Settings are written while a drawing is held; clearing doc_ afterwards keeps a repeated End
  // from doing it again.
  if (doc_) {
    edit::ReleaseSelectionAtEnd(doc_);
    draw::SaveSettings(kSection, Bindings(*this));
  }
  doc_ = nullptr;
  return CCommand::End();
}

int CText2Line::ShowOptionDialog() {
  dialog_->UseTextAttributes = UseTextAttributes;
  dialog_->DeleteTexts = DeleteTexts;
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CText2Line::OptionDialogClosed(int result) {
  // Any result but OK ends the command, and the options edited in the dialog are dropped.
  if (result != 1) {
    End();
    return 0;
  }
  UseTextAttributes = dialog_->UseTextAttributes;
  DeleteTexts = dialog_->DeleteTexts;
  if (!doc_ || doc_->CountSelected() < 1) {
    RequestSelection();
    return 0;
  }
  ConvertSelectedTexts();
  if (FinishPass(false)) End();
  return 0;
}

int CText2Line::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* document = view ? view->Document() : doc_;
  if (!document || document->CountSelected() < 1) {
    // Result 2 with nothing selected steps back: to the dialog if there was one, else out of the
    // command. Any other result without a selection beeps and asks again.
    if (result == 2) {
      if (started_without_dialog_) End();
      else RequestOptionDialog();
    } else {
      platform::ErrorBeep();
      RequestSelection();
    }
    return 0;
  }
  view_ = view ? view : view_;
  doc_ = document;
  ConvertSelectedTexts();
  if (FinishPass(true)) {
    if (started_without_dialog_) End();
    else RequestOptionDialog();
  }
  return 0;
}

// True tells the callers that the pass is over; whether that means End or the dialog is their
// choice. On false they do nothing more.
bool CText2Line::FinishPass(bool) { return edit::KeepOrNextSelection(*this, doc_); }

int CText2Line::ConvertSelectedTexts() {
  if (!doc_) return 0;
  // Taken before anything is added, so the search does not run on into records that the conversion
  // puts beyond this count.
  const int end = doc_->used_count();
  int converted = 0;
  bool step_opened = false;
  std::string s;
  for (int i = document::FindNextSelectedDisplayText(*doc_, &s, 0, end, false, false); i >= 0;) {
    // The undo step is opened at the first text found, so a selection without texts leaves no
    // empty step behind.
    if (!step_opened) {
      doc_->BeginUndoStep();
      step_opened = true;
    }
    if (DeleteTexts) doc_->HighlightPrimitive(i, 0, document::kR2CopyPen);
    // The text is copied: adding lines may move the records.
    const int n = std::clamp<int>(doc_->RecordAt(i)->nrec(), 1, doc_->used_count() - i);
    // The index i is used again after the conversion for flags, deletion and the next search, so
    // added records must not shift the ones before them.
    const std::vector<PrimitiveRecord> text(doc_->RecordAt(i), doc_->RecordAt(i) + n);
    int result = -1;
    {
      // The inner block ends this object's life before the original text is touched, so the text's
      // attributes apply to the new lines alone.
      TextAttributesInForce attributes(doc_, text[0], UseTextAttributes != 0);
      int count = 0;
      std::vector<PrimitiveRecord> block;
      const int split = doc_->SplitTextIntoLines(text.data(), &count, &block);
      // No split means the text is converted whole, with the displayed string the search
      // delivered.
      if (split <= 0) {
        result = ConvertText(text.data(), n, s);
      } else {
        // Every line on its own, with its own displayed string; the text
        // counts as converted only when every line was.
        result = 0;
        const int records = static_cast<int>(block.size());
        // Steps from one primitive of the block to the next; the minimum of 1 guards against a
        // record count of 0, and m below is cut to what is left of the block.
        for (int k = 0; k < records; k += std::max<int>(block[k].nrec(), 1)) {
          if (!IsText(block[k])) continue;
          const int m = std::min<int>(std::max<int>(block[k].nrec(), 1), records - k);
          const std::string line = ::text::DisplayedText(&block[k], m, doc_->field_codes());
          const int r = ConvertText(&block[k], m, line);
          // The first positive index is kept and a failure overrides it: 5 then 9 gives 5, and 5
          // then -1 gives -1. After a failure the remaining lines are not tried, but what earlier
          // lines drew stays in the drawing.
          if (r < 0) result = -1;
          else if (result == 0 && r > 0) result = r;
          if (result < 0) break;
        }
      }
    }
    // 0 passes as well, so a text with nothing to draw, such as blanks, counts as converted. A
    // failed text skips this block and is neither deselected nor deleted.
    if (result >= 0) {
      doc_->SetPrimitiveFlags(i, 1, 0);
      if (DeleteTexts) doc_->DeletePrimitive(i, 1);
      // The count is lowered by hand together with the flags above, and never below 0.
      doc_->set_selected_count(std::max(0, doc_->selected_count() - 1));
      doc_->SetModifiedFlag();
      ++converted;
    }
    i = document::FindNextSelectedDisplayText(*doc_, &s, i + n, end, false, false);
  }
  return converted;
}

int CText2Line::ConvertText(const PrimitiveRecord* t, int n, std::string_view s) {
  // The text's own header chooses the converter and whether the string is laid out in a box.
  const bool outline = Get(t, tf::fonttype) != 0;
  const bool box = Get(t, tf::rectflag) != 0;
  return outline ? OutlineText(t, n, s, box) : StrokeText(t, n, s, box);
}

int CText2Line::ServeText(command::CommandView* view, int index, std::string_view s, bool outline,
                          bool box) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc || index < 0 || index >= doc->used_count() || !IsText(*doc->RecordAt(index))) return -1;
  // The converters work on doc_, so the view's drawing is put there for the call and the command's
  // own one restored afterwards. No undo step is opened here and the current attributes are used,
  // not the text's.
  document::COrvaneDoc* held = doc_;
  doc_ = doc;
  const int n = std::clamp<int>(doc->RecordAt(index)->nrec(), 1, doc->used_count() - index);
  const std::vector<PrimitiveRecord> text(doc->RecordAt(index), doc->RecordAt(index) + n);
  const int result = outline ? OutlineText(text.data(), n, s, box)
                             : StrokeText(text.data(), n, s, box);
  doc_ = held;
  return result;
}

int CText2Line::OutlineTextAt(command::CommandView* view, int index, std::string_view string) {
  // The four entry points differ in the two flags alone: outline or stroke, and with or without
  // the box. The text's own font type and box flag are not consulted.
  return ServeText(view, index, string, true, false);
}
int CText2Line::StrokeTextAt(command::CommandView* view, int index, std::string_view string) {
  return ServeText(view, index, string, false, false);
}
int CText2Line::StrokeTextAt2(command::CommandView* view, int index, std::string_view string) {
  return ServeText(view, index, string, false, true);
}
int CText2Line::OutlineTextAt2(command::CommandView* view, int index, std::string_view string) {
  return ServeText(view, index, string, true, true);
}

// ----- The vector font

int CText2Line::StrokeText(const PrimitiveRecord* t, int n, std::string_view s, bool box) {
  if (!doc_ || n < 4) return -1;
  const ::text::TextSizes sz = ::text::NormalizedTextSizes(t, DrawingScaleOf(*doc_));
  // The last test is written as a negation so that it refuses zero and negative heights alike.
  if (!std::isfinite(sz.height) || !std::isfinite(sz.width) || !std::isfinite(sz.spacing) ||
      !std::isfinite(sz.line_gap) || !(sz.height > 0))
    return -1;
  const double z = Get(t, tf::h);
  const bool vertical = Get(t, tf::tateflag) != 0;
  // Paired with CloseVectorFont below; a return added between the two would leave the font open.
  geometry::OpenVectorFont();
  ::text::SetTextSlantMatrix(Get(t, tf::kaiten), Get(t, tf::katamuki), vertical);
  std::uint8_t glyph[geometry::kVectorFontGlyphBufferSize];
  int result = 0;
  bool full = false;
  ::text::LayoutVectorText(t, s, sz, HalfWidthRatioOf(*doc_), box,
                           [&](const ::text::VectorTextCell& cell) {
    // The callbacks return nothing and cannot stop the layout, so once the drawing is full the
    // remaining characters and strokes are passed over by this flag.
    if (full) return;
    // Two bytes are joined with the first as the high one: 0x82 and 0xA0 give 0x82A0.
    const std::string_view ch = cell.character;
    // A single byte is drawn as its full-width form; one that is not
    // printable has the full-width space, which has no strokes.
    const std::uint16_t code =
        ch.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(ch[0]) << 8 |
                                                    static_cast<unsigned char>(ch[1]))
                       : fileio::FullWidthOf(static_cast<unsigned char>(ch[0]));
    // A character without a glyph is left out and the rest of the text still drawn, whereas
    // OutlineText fails the whole text in that case.
    if (geometry::GetVectorFontGlyph(code, glyph) != 1) return;
    int last = -1;
    ::text::PlaceVectorGlyphStrokes(code, glyph, cell.x, cell.y, cell.width, sz.height, vertical,
                                    [&](double x1, double y1, double x2, double y2) {
      if (full) return;
      const int line = doc_->AddLine(x1, y1, x2, y2, z, 0);
      if (line < 0) {
        // The drawing cannot grow: the text stops here, the lines added stay.
        full = true;
        return;
      }
      doc_->MarkPrimitiveCreated(line, 1);
      doc_->DrawPrimitive(line, 1);
      last = line;
    });
    if (result == 0 && last >= 0) result = last;
  });
  geometry::CloseVectorFont();
  // A text stopped part of the way still returns its line index and so counts as converted; it
  // fails when the drawing was full before any index was gained.
  if (full && result == 0) result = -1;
  if (result >= 0) doc_->SetModifiedFlag();
  return result;
}

// ----- Outline fonts

int CText2Line::OutlineText(const PrimitiveRecord* t, int n, std::string_view s, bool box) {
  // Glyphs are fetched at a large size, scaled back and turned by the text's angle. A boxed text
  // is laid out in one walk that wraps as it goes. Any other text takes two: the first measures
  // the line widths, from which the origin follows, and the second draws.
  if (!doc_ || n < 4) return -1;
  const double drawing_scale = DrawingScaleOf(*doc_);
  // These sizes serve to find F: height 5 and width 4 give F = 10000 / 5 = 2000, so a glyph
  // coordinate of 6000 comes back as 3 units. The sizes used for the layout are those MakeTextFont
  // returns.
  const ::text::TextSizes plain = ::text::NormalizedTextSizes(t, drawing_scale);
  if (!std::isfinite(plain.height) || !(plain.height > 0)) return -1;
  // The font is made F times the text's size, and its glyphs scaled back.
  const double F = kOutlineScaleUnits / std::max(plain.height, std::fabs(plain.width));
  ::text::TextFontSpec font;
  ::text::TextSizes sz;
  const bool cell_font = FontUseWidthOn();
  if (!::text::MakeTextFont(t, n, drawing_scale, F, cell_font, false, &font, &sz)) return -1;
  if (!std::isfinite(sz.spacing) || !std::isfinite(sz.line_gap)) return -1;
  // A width of 0 leaves the advances to the font; any other width gives fixed cells.
  const bool fixed = sz.width != 0;
  ::text::FontRequest request = font.Request();
  request.height = sz.height * F;
  request.width = fixed ? std::fabs(sz.width) * F : 0;
  const ::text::TextMeasurer& measurer = ::text::CurrentTextMeasurer();
  const ::text::GlyphOutlineSource& source = ::text::CurrentGlyphOutlineSource();
  const double ratio = HalfWidthRatioOf(*doc_);
  double descent = 0;
  measurer.Descent(request, &descent);
  descent /= F;
  // The glyph's own advance, in world units.
  auto glyph_width = [&](std::string_view ch, double* w) {
    // The ABC width is tried first and the plain character width when that fails; with neither,
    // the character has no advance.
    double units;
    if (!measurer.CharAbcWidth(request, ch, &units) && !measurer.CharWidth(request, ch, &units))
      return false;
    *w = units / F;
    return true;
  };
  // In fixed cells a two-byte character takes the full width and a single byte the ratio of it:
  // width 4 with ratio 0.5 gives 4 and 2. No font is asked in that case, so it cannot fail.
  auto advance = [&](std::string_view ch, double* w) {
    if (fixed) {
      *w = ch.size() == 2 ? std::fabs(sz.width) : std::fabs(sz.width) * ratio;
      return true;
    }
    return glyph_width(ch, w);
  };
  const double angle = Get(t, tf::kaiten);
  const double cs = std::cos(angle * geometry::kDegToRad);
  const double sn = std::sin(angle * geometry::kDegToRad);
  const double x = Get(t, tf::x), y = Get(t, tf::y), z = Get(t, tf::h);
  // The distance from one baseline to the next.
  const double line_step = sz.height + sz.line_gap;
  const bool centre = cell_font && fixed;

  int result = 0;
  // A glyph or size the font cannot give fails the text; a drawing that
  // cannot grow stops it, keeping what was added.
  bool failed = false, full = false;
  std::vector<::text::GlyphContour> contours;
  std::vector<double> xs, ys;
  std::vector<PrimitiveRecord> records;
  // One character with its pen at (px, py) on the baseline.
  auto draw_char = [&](std::string_view ch, double px, double py) {
    if (failed || full) return;
    // Polylines of characters drawn before the failure remain, although the text as a whole then
    // returns -1.
    if (source.GlyphContours(request, ch, &contours) != ::text::GlyphResult::kDone) {
      failed = true;
      return;
    }
    if (centre) {
      // A glyph is centred in its cell.
      double w = 0, cell = 0;
      // Half the room left over moves the pen along the baseline: a glyph 3 wide in a cell of 4
      // shifts by 0.5, split over x and y by the angle. Without a glyph width the pen stays where
      // it is.
      advance(ch, &cell);
      if (glyph_width(ch, &w)) {
        px += (cell - w) / 2 * cs;
        py += (cell - w) / 2 * sn;
      }
    }
    for (const ::text::GlyphContour& contour : contours) {
      // A single point forms no line.
      if (contour.size() < 2) continue;
      xs.clear();
      ys.clear();
      for (const ::text::GlyphPoint& p : contour) {
        // Scaled back first, then turned about the pen: with F = 2000 and 90 degrees the point
        // (2000, 0) becomes (1, 0) and lands one unit above the pen.
        const double u = p.x / F, v = p.y / F;
        xs.push_back(px + u * cs - v * sn);
        ys.push_back(py + u * sn + v * cs);
      }
      // Closed back to its start point.
      xs.push_back(xs.front());
      ys.push_back(ys.front());
      // Counts the closing point too, so a contour of three points needs four records.
      const int count = static_cast<int>(xs.size());
      records.assign(static_cast<std::size_t>(count), PrimitiveRecord{});
      doc_->MakePolyline(records.data(), count, xs.data(), ys.data(), 0, 0, 0, z, 0);
      const int added = doc_->AddPrimitive(count, records.data());
      if (added < 0) {
        // The drawing cannot grow: the text stops here, the polylines added stay.
        full = true;
        return;
      }
      doc_->MarkPrimitiveCreated(added, 1);
      doc_->DrawPrimitive(added, 1);
      // Set with each polyline, because the drawing has changed even if a later character fails
      // the text.
      doc_->SetModifiedFlag();
      // Here the first polyline added gives the result.
      if (result == 0) result = added;
    }
  };
  // A place (along, down) relative to the text's point, turned by the angle.
  auto place = [&](double ox, double oy, double along, double up, double* px, double* py) {
    *px = ox + along * cs - up * sn;
    *py = oy + along * sn + up * cs;
  };
  // The characters in order: CR starts a line, LF draws nothing, every
  // other character comes with its advance (a character without one fails
  // the text).
  auto walk = [&](const std::function<void()>& line_break,
                  const std::function<void(std::string_view, double)>& character) {
    ForEachChar(s, [&](std::string_view ch) {
      if (failed) return;
      // Tested before the advance is asked for, so line breaks need no width from the font.
      if (ch[0] == '\r') return line_break();
      if (ch[0] == '\n') return;
      double w;
      if (!advance(ch, &w)) {
        failed = true;
        return;
      }
      character(ch, w);
    });
  };

  if (box) {
    const double box_width = Get(t, tf::x1);
    // Places are measured from the text's point as the top of the box: with height 5 and descent 1
    // the first baseline lies 4 below it.
    double u = 0, v = -(sz.height - descent);
    walk([&] {
      u = 0;
      v -= line_step;
    }, [&](std::string_view ch, double w) {
      // The spacing behind a character does not count towards the limit. In a box 10 wide, with
      // advance 4 and spacing 1, characters start at 0 and 5; the third would reach 14 and goes to
      // the next line.
      if (u + w > box_width) {
        u = 0;
        v -= line_step;
      }
      double px, py;
      place(x, y, u, v, &px, &py);
      draw_char(ch, px, py);
      u += w + sz.spacing;
    });
    // A full drawing fails the text when no polyline was added; otherwise the index of the first
    // one is returned.
    return failed || (full && result == 0) ? -1 : result;
  }

  // The block: each line's width and the widest.
  std::vector<double> widths{0};
  // The spacing is added after every character here; the surplus one at the line's end is taken
  // off below.
  walk([&] { widths.push_back(0); },
       [&](std::string_view, double w) { widths.back() += w + sz.spacing; });
  if (failed) return -1;
  // A CR at the very end opens no line of its own, so "AB\r" is measured as one line.
  if (!s.empty() && s.back() == '\r') widths.pop_back();
  double W = 0;
  for (double& w : widths) {
    // Two characters of 4 with spacing 1 were summed to 10 and become 9. With a positive spacing
    // an empty line stays at 0.
    if (w >= sz.spacing) w -= sz.spacing;
    W = std::max(W, w);
  }
  const int lines = static_cast<int>(widths.size());
  const double total = lines * sz.height + (lines - 1) * sz.line_gap;
  // One number holds both alignments: 5 gives horizontal 1 and vcode 1, the centre both ways.
  // Horizontal 1 is the middle, 2 the right end, and any other value the left.
  const int genten = Get(t, tf::genten);
  const int horizontal = genten % 4, vcode = genten / 4;
  const double along = horizontal == 1 ? W / 2 : horizontal == 2 ? W : 0;
  double up = 0;
  // The height of the anchor above the bottom of the first line. Three lines of height 5 with a
  // gap of 2 make a total of 19: vcode 0 gives 5 - 19 = -14, the bottom of the last line, vcode 1
  // gives -4.5, the middle, and others give 5, the top.
  if (lines == 1) up = vcode == 1 ? sz.height / 2 : vcode == 2 ? sz.height : 0;
  else up = vcode == 0 ? sz.height - total : vcode == 1 ? sz.height - total / 2 : sz.height;
  // The baseline lies the descent above the bottom of the characters.
  up -= descent;
  // The anchor's offset is turned by the angle and subtracted, so that the anchor itself falls on
  // the text's point.
  const double ox = x - (along * cs - up * sn), oy = y - (along * sn + up * cs);
  int line = 0;
  double pen = 0;
  auto line_start = [&](int index) {
    // After a final CR the drawing walk still counts one line more than was measured, hence the
    // limit on the index. In a block 20 wide a line of 12 starts at 4 when centred and at 8 when
    // set to the right.
    const double w = widths[static_cast<std::size_t>(std::min(index, lines - 1))];
    return horizontal == 1 ? (W - w) / 2 : horizontal == 2 ? W - w : 0.0;
  };
  pen = line_start(0);
  // Has to step the pen just as the measuring walk summed the widths, or the lines would no longer
  // be aligned.
  walk([&] {
    ++line;
    pen = line_start(line);
  }, [&](std::string_view ch, double w) {
    double px, py;
    place(ox, oy, pen, -line * line_step, &px, &py);
    draw_char(ch, px, py);
    pen += w + sz.spacing;
  });
  return failed || (full && result == 0) ? -1 : result;
}

void RegisterTextToLinesCommand() {
  // Registered as a factory, so each call of it makes a new command object.
  RegisterCommandClass("T2LINE", [] { return std::make_unique<CText2Line>(); });
}

}  // namespace commands::text
