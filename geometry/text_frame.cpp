/*
 * Works out the five corner points of a text's frame from its stored sizes, flags and string.
 * CalcTextRecordFrame reads the flags and hands over to the boxed, the fitted or the general form;
 * the first two lay out an upright rectangle and turn it with RotateCorners, while the general one
 * builds the rotation into its corner sums. Results go into the caller's two arrays. A primitive
 * with no readable record leaves those arrays untouched, and one with fewer than three puts all
 * five points on the text's origin.
 */
#include "geometry/text_frame.h"

#include <cmath>
#include <string>
#include <utility>

#include "geometry/angles.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"

namespace geometry {

// Measures the widest line and the stacked height first, then finds corner 0 from the alignment
// and reaches the others by adding the turned side vectors. Empty text keeps all five points at
// (x, y).
void CalcTextFrameCorners(std::string_view text, double x, double y, double /*z*/, double height,
                          double width, double spacing, double pitch, double angle, int code,
                          double xs[5], double ys[5]) {
  for (int i = 0; i < 5; ++i) {
    xs[i] = x;
    ys[i] = y;
  }
  if (text.empty()) return;

  const double cell = width + spacing;
  double running = 0;
  double widest = 0;
  int carriage_returns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (platform::IsCp932LeadByte(byte)) {
      if (i + 1 >= text.size()) break;  // a lone lead byte at the end is no character
      ++i;
      running += cell;
    } else if (byte == '\r') {
      // The last cell's spacing is not part of the line: width 10 and spacing 2 make three
      // characters 3 * 12 - 2 = 34 wide. The test keeps an empty line at 0 when the spacing is
      // positive.
      if (running >= spacing) running -= spacing;
      ++carriage_returns;
      if (running > widest) widest = running;
      running = 0;
    } else {
      running += cell;
    }
  }
  // The last line has no carriage return to close it, so it is trimmed and compared here.
  if (running >= spacing) running -= spacing;
  const double frame_width = running > widest ? running : widest;

  // A carriage return at the very end opens no further line: "A\r" is one line, "A\rB" two. back()
  // needs the early return for empty text above.
  const int lines = carriage_returns + (text.back() == '\r' ? 0 : 1);
  // Pitch is the gap between lines: three lines of height 10 and pitch 4 take 30 + 8 = 38.
  const double frame_height = lines <= 1 ? height : lines * height + (lines - 1) * pitch;

  // Code 5, for example, gives 1 and 1: centred both ways.
  const int horizontal = code % 4;
  const int vertical = code / 4;
  const double a = horizontal == 1 ? frame_width / 2 : horizontal == 2 ? frame_width : 0;
  const double v = vertical == 1 ? frame_height / 2 : vertical == 2 ? frame_height : 0;

  const double c = std::cos(angle * kDegToRad);
  const double s = std::sin(angle * kDegToRad);
  // The offset (-a, -v) from the origin to the bottom-left corner, turned by the angle.
  xs[0] = x - a * c + v * s;
  ys[0] = y - a * s - v * c;
  xs[1] = xs[0] - frame_height * s;
  ys[1] = ys[0] + frame_height * c;
  xs[2] = xs[1] + frame_width * c;
  ys[2] = ys[1] + frame_width * s;
  xs[3] = xs[0] + frame_width * c;
  ys[3] = ys[0] + frame_width * s;
  xs[4] = xs[0];
  ys[4] = ys[0];
}

}  // namespace geometry

namespace geometry {
namespace {

namespace tf = fields::text;

// Records of the primitive that may be read: its own count, never more than
// the caller can give. 0 for a null record.
int ReadableRecords(const PrimitiveRecord* text, int available) {
  if (text == nullptr || available <= 0) return 0;
  // A stored count of 0 is taken as one record, the head itself.
  const int own = text->nrec() == 0 ? 1 : text->nrec();
  return own < available ? own : available;
}

void RotateCorners(double x0, double y0, double degrees, double xs[5], double ys[5]) {
  if (degrees == 0) return;
  const double c = std::cos(degrees * kDegToRad);
  const double s = std::sin(degrees * kDegToRad);
  for (int i = 0; i < 5; ++i) {
    // Both differences are taken before either coordinate is overwritten, as each result needs the
    // two old values.
    const double dx = xs[i] - x0;
    const double dy = ys[i] - y0;
    xs[i] = x0 + c * dx - s * dy;
    ys[i] = y0 + s * dx + c * dy;
  }
}

void SetAllCorners(double x, double y, double xs[5], double ys[5]) {
  for (int i = 0; i < 5; ++i) {
    xs[i] = x;
    ys[i] = y;
  }
}

// Character height, width, spacing and pitch of a text, in drawing units.
struct TextMetrics {
  double height, width, spacing, pitch;
};

TextMetrics ReadMetrics(const PrimitiveRecord* text, double drawing_scale) {
  TextMetrics m;
  m.height = Get(text, tf::takasa);
  m.width = Get(text, tf::haba);
  // Must come before the scaling and the swap, so that the borrowed width is scaled exactly as the
  // height is.
  if (m.width == 0) m.width = m.height;
  m.spacing = Get(text, tf::kankaku);
  m.pitch = Get(text, tf::pitch);
  // A drawing scale of 0 leaves the sizes as stored instead of dividing by it.
  if (Get(text, tf::scaleflag) != 0 && drawing_scale != 0) {
    m.height /= drawing_scale;
    m.width /= drawing_scale;
    m.spacing /= drawing_scale;
    m.pitch /= drawing_scale;
  }
  // Only the cell's sides change places; spacing and pitch keep their roles.
  if (Get(text, tf::tateflag) != 0) std::swap(m.height, m.width);
  return m;
}

// The stored string with only what the frame measures: characters, carriage
// returns, tabs as blanks; other control characters dropped.
std::string FrameText(const PrimitiveRecord* text, int readable) {
  // Line feeds are among the bytes dropped, so a CR LF pair reaches CalcTextFrameCorners as a
  // single line end.
  const std::string raw = ReadTextString(text, readable);
  std::string kept;
  kept.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(raw[i]);
    if (platform::IsCp932LeadByte(byte)) {
      kept.push_back(raw[i]);
      // The second byte is copied with its lead, since its value may itself look like a lead byte
      // and put the scan out of step.
      if (i + 1 < raw.size()) kept.push_back(raw[++i]);
    } else if (byte == '\t') {
      kept.push_back(' ');
    } else if (byte == '\r' || (byte >= 0x20 && byte != 0x7F)) {
      kept.push_back(raw[i]);
    }
  }
  return kept;
}

}  // namespace

void CalcBoxedTextCorners(const PrimitiveRecord* text, int available, double xs[5],
                          double ys[5]) {
  const int readable = ReadableRecords(text, available);
  if (readable == 0) return;
  const double x = Get(text, tf::x);
  const double y = Get(text, tf::y);
  if (readable < 3) return SetAllCorners(x, y, xs, ys);
  const double w = Get(text, tf::x1);
  const double b = Get(text, tf::y1);
  // The box hangs down from the origin: y = 50 and b = 20 put its bottom at 30.
  xs[0] = x, ys[0] = y - b;
  xs[1] = x, ys[1] = y;
  xs[2] = x + w, ys[2] = y;
  xs[3] = x + w, ys[3] = y - b;
  xs[4] = x, ys[4] = y - b;
  RotateCorners(x, y, Get(text, tf::kaiten), xs, ys);
}

void CalcFixedWidthTextCorners(const PrimitiveRecord* text, int available, double drawing_scale,
                               double xs[5], double ys[5]) {
  const int readable = ReadableRecords(text, available);
  if (readable == 0) return;
  const double x = Get(text, tf::x);
  const double y = Get(text, tf::y);
  if (readable < 3) return SetAllCorners(x, y, xs, ys);
  const TextMetrics m = ReadMetrics(text, drawing_scale);
  // Line breaks count once whether stored as CR LF, CR or LF; a break at the
  // very end still opens a line, as the CR LF form of the text shows it.
  const std::string raw = ReadTextString(text, readable);
  int lines = 1;
  // Plain bytes will do here: the second byte of a CP932 character is never as low as CR or LF.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      ++lines;
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (raw[i] == '\n') {
      ++lines;
    }
  }
  const double w = Get(text, tf::x1);
  // Each line adds height and pitch, and the pitch after the last is taken off: 3 * (10 + 4) - 4 =
  // 38.
  const double top = y + lines * (m.height + m.pitch) - m.pitch;
  xs[0] = x, ys[0] = y;
  xs[1] = x, ys[1] = top;
  xs[2] = x + w, ys[2] = top;
  xs[3] = x + w, ys[3] = y;
  xs[4] = x, ys[4] = y;
  RotateCorners(x, y, Get(text, tf::kaiten), xs, ys);
}

void CalcTextRecordFrame(const PrimitiveRecord* text, int available, double drawing_scale,
                         double xs[5], double ys[5]) {
  const int readable = ReadableRecords(text, available);
  if (readable == 0) return;
  if (readable < 3) return SetAllCorners(Get(text, tf::x), Get(text, tf::y), xs, ys);
  // Tested first, so a text with both flags set is treated as boxed.
  if (Get(text, tf::rectflag) != 0) return CalcBoxedTextCorners(text, readable, xs, ys);
  if (Get(text, tf::fitflag) != 0)
    return CalcFixedWidthTextCorners(text, readable, drawing_scale, xs, ys);
  const TextMetrics m = ReadMetrics(text, drawing_scale);
  // The temporary string lives until the call returns, which keeps the view passed to it valid.
  CalcTextFrameCorners(FrameText(text, readable), Get(text, tf::x), Get(text, tf::y), 0,
                       m.height, m.width, m.spacing, m.pitch, Get(text, tf::kaiten),
                       Get(text, tf::genten), xs, ys);
}

}  // namespace geometry
