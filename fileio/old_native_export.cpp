#include "fileio/old_native_export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/orvane_doc.h"
#include "fileio/mpw_values.h"
#include "fileio/old_native_formats.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace fileio {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr double kLimit = CMppConverter::kCoordinateLimit;

// What differs between the two formats' entries.
struct MppFormat {
  using Converter = CMppConverter;
  using Word = std::uint16_t;
  static constexpr double kLimit = CMppConverter::kCoordinateLimit;
  static constexpr double kAngleFactor = 100;  // hundredths of a degree
  static constexpr Word kEndWord = 0xFFFF;
  static constexpr bool kWide = false;
};

struct MpwFormat {
  using Converter = CMpwConverter;
  using Word = std::uint32_t;
  static constexpr double kLimit = CMpwConverter::kCoordinateLimit;
  static constexpr double kAngleFactor = 1000000;  // millionths of a degree
  static constexpr Word kEndWord = 0x0000FFFF;
  static constexpr bool kWide = true;
};

int OutCode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
  int code = 0;
  if (x < xmin) code |= 1;
  else if (x > xmax) code |= 2;
  if (y < ymin) code |= 4;
  else if (y > ymax) code |= 8;
  return code;
}

// Values are rounded half away from zero.
std::uint16_t Word16(double v) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))); }
std::uint32_t Word32(double v) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(v)));
}

template <typename Format>
class OldEntryWriter {
 public:
  using Word = typename Format::Word;
  using Converter = typename Format::Converter;
  static constexpr double kRange = Format::kLimit;

  OldEntryWriter(document::COrvaneDoc* doc, const MppExportOptions& options, Converter* mpp,
                 double s, double cx, double cy)
      : doc_(doc), options_(options), mpp_(mpp), s_(s), cx_(cx), cy_(cy) {}

  bool Put(const Word (&words)[7]) {
    if (at_ >= mpp_->capacity && mpp_->Grow(std::max(mpp_->capacity * 2, 1024)) == 0) return false;
    for (int column = 0; column < 7; ++column) mpp_->SetWord(at_, column, words[column]);
    ++at_;
    return true;
  }

  bool Primitive(const PrimitiveRecord* b) {
    const int color = options_.colors[std::min<int>(b->color(), 252)];
    const int ltype = options_.line_types[std::min<int>(b->ltype(), 32)];
    word0_ = static_cast<Word>(b->layer() & 0xFF);
    group_ = b->group();
    word2_ = static_cast<Word>((color & 0xFF) << 8 | (ltype & 0xFF));
    switch (b->type()) {
      case geometry::OBJ_POINT:
        return options_.point_conversion != 1 ||
               Circle(Get(b, f::point::x), Get(b, f::point::y), 1.0 / s_, 0, 360, 0, true);
      case geometry::OBJ_LINE: {
        // MPW keeps the link to the numeric text that shows the line's
        // length, when that text exists and is such a text (item 1).
        Word word2 = word2_;
        if (Format::kWide && b->linkno() != 0) {
          const int text = doc_->FindTextByLink(b->linkno(), 0);
          if (text >= 0 && Get(doc_->RecordAt(text), f::text::item) == 1)
            word2_ = static_cast<Word>(word2_ | static_cast<Word>(b->linkno()) << 16);
        }
        const bool written = Line(Get(b, f::line::x1), Get(b, f::line::y1), Get(b, f::line::x2),
                                  Get(b, f::line::y2));
        word2_ = word2;
        return written;
      }
      case geometry::OBJ_3DLINE:
        return Line(Get(b, f::line3d::x1), Get(b, f::line3d::y1), Get(b, f::line3d::x2),
                    Get(b, f::line3d::y2));
      case geometry::OBJ_CIRCLE:
        return Circle(Get(b, f::circle::x), Get(b, f::circle::y), Get(b, f::circle::r), 0, 360,
                      Get(b, f::circle::paintmarker), false);
      case geometry::OBJ_ARC:
        return Circle(Get(b, f::circle::x), Get(b, f::circle::y), Get(b, f::circle::r),
                      Get(b, f::circle::sdeg), Get(b, f::circle::edeg), 0, false);
      default:
        return true;
    }
  }

  bool Finish() {
    return Put({Format::kEndWord, 0, 0, 0, 0, 0, 0}) && (mpp_->count = at_, true);
  }

 private:
  double X(double x) const { return (x - cx_) * s_; }
  double Y(double y) const { return -(y - cy_) * s_; }

  bool Line(double x1, double y1, double x2, double y2) {
    double X1 = X(x1), Y1 = Y(y1), X2 = X(x2), Y2 = Y(y2);
    if (ClipLineToRect(&X1, &Y1, &X2, &Y2, -kRange, -kRange, kRange, kRange) == 0) return true;
    return Put({static_cast<Word>(kOldEntryLine << 8 | word0_), group_, word2_, Coordinate(X1),
                Coordinate(Y1), Coordinate(X2), Coordinate(Y2)});
  }

  static Word Coordinate(double v) {
    if constexpr (Format::kWide) return Word32(v);
    else return Word16(v);
  }
  static bool InRange(double v) { return v >= -kRange && v <= kRange; }

  bool Circle(double x, double y, double r, double sdeg, double edeg, int marker, bool point) {
    const double X0 = X(x), Y0 = Y(y), R = r * s_;
    const bool full = sdeg == 0 && edeg == 360;
    const Word fill = marker > 0 ? static_cast<Word>(0x100 + marker - 1) : 0;
    const Word full_circle = static_cast<Word>(std::lround(360 * Format::kAngleFactor));
    const Word start =
        full ? 0 : static_cast<Word>(std::llround(sdeg * Format::kAngleFactor));
    const Word end = full ? full_circle
                          : static_cast<Word>(std::llround(edeg * Format::kAngleFactor));
    if constexpr (Format::kWide) {
      // The centre may lie far beyond 32 bits: high part x 2^31 + low part.
      std::int32_t high_x, low_x, high_y, low_y;
      constexpr double kTwo31 = 2147483648.0;
      if (std::isfinite(R) && R >= 0 && R <= 4294967296.0 && std::fabs(X0 / kTwo31) <= kTwo31 &&
          std::fabs(Y0 / kTwo31) <= kTwo31 && SplitMpwCoordinate(X0, &high_x, &low_x) &&
          SplitMpwCoordinate(Y0, &high_y, &low_y)) {
        return Put({static_cast<Word>(kOldEntryCircle << 8 | word0_), group_, word2_,
                    static_cast<Word>(low_x), static_cast<Word>(low_y),
                    static_cast<Word>(std::llround(R)), fill}) &&
               Put({static_cast<Word>(kOldEntryContinuation << 8), 0, 0,
                    static_cast<Word>(high_x), static_cast<Word>(high_y), start, end});
      }
    } else if (InRange(X0) && InRange(Y0) && R <= kRange) {
      return Put({static_cast<Word>(kOldEntryCircle << 8 | word0_), group_, word2_,
                  Coordinate(X0), Coordinate(Y0), static_cast<Word>(std::lround(R)), fill}) &&
             Put({static_cast<Word>(kOldEntryContinuation << 8), 0, 0, 0, 0, start, end});
    }
    if (point) return true;  // a point outside the range is left out
    // Chords of one degree, each cut to the range.
    if (edeg <= sdeg) edeg += 360;
    const int steps = std::max(1, static_cast<int>(std::ceil(edeg - sdeg)));
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    for (int i = 0; i < steps; ++i) {
      const double a0 = (sdeg + (edeg - sdeg) * i / steps) * kRad;
      const double a1 = (sdeg + (edeg - sdeg) * (i + 1) / steps) * kRad;
      if (!Line(x + r * std::cos(a0), y + r * std::sin(a0), x + r * std::cos(a1),
                y + r * std::sin(a1)))
        return false;
    }
    return true;
  }

  document::COrvaneDoc* doc_;
  const MppExportOptions& options_;
  Converter* mpp_;
  double s_, cx_, cy_;
  int at_ = 0;
  Word word0_ = 0, group_ = 0, word2_ = 0;
};

}  // namespace

MppExportOptions::MppExportOptions() {
  for (int n = 0; n < 253; ++n) colors[n] = n <= 6 ? n : 5;
  for (int n = 0; n < 33; ++n) line_types[n] = n <= 5 ? n : 1;
}

MppExportOptions MpwExportOptions() {
  MppExportOptions options;
  for (int n = 0; n < 253; ++n) options.colors[n] = n <= 9 ? n : 5;
  options.arc_clip = 10.0;
  return options;
}

int ClipLineToRect(double* x1, double* y1, double* x2, double* y2, double xmin, double ymin,
                   double xmax, double ymax) {
  int code1 = OutCode(*x1, *y1, xmin, ymin, xmax, ymax);
  int code2 = OutCode(*x2, *y2, xmin, ymin, xmax, ymax);
  if (!std::isfinite(*x1) || !std::isfinite(*y1) || !std::isfinite(*x2) || !std::isfinite(*y2))
    return 0;
  if ((code1 | code2) == 0) return 1;
  for (int guard = 0; guard < 8; ++guard) {
    if ((code1 | code2) == 0) return -1;
    if (code1 & code2) return 0;
    const int out = code1 ? code1 : code2;
    double x, y;
    if (out & 8) {
      x = *x1 + (*x2 - *x1) * (ymax - *y1) / (*y2 - *y1);
      y = ymax;
    } else if (out & 4) {
      x = *x1 + (*x2 - *x1) * (ymin - *y1) / (*y2 - *y1);
      y = ymin;
    } else if (out & 2) {
      y = *y1 + (*y2 - *y1) * (xmax - *x1) / (*x2 - *x1);
      x = xmax;
    } else {
      y = *y1 + (*y2 - *y1) * (xmin - *x1) / (*x2 - *x1);
      x = xmin;
    }
    if (out == code1) {
      *x1 = x, *y1 = y;
      code1 = OutCode(x, y, xmin, ymin, xmax, ymax);
    } else {
      *x2 = x, *y2 = y;
      code2 = OutCode(x, y, xmin, ymin, xmax, ymax);
    }
  }
  return (code1 | code2) == 0 ? -1 : 0;
}

namespace {

// Brings a scale down to 1, 2, 4, 5 or 10 times a power of ten.
double RoundScale(double s) {
  double factor = 1.0;
  while (s >= 10) s /= 10, factor *= 10;
  while (s < 1) s *= 10, factor /= 10;
  const double step = s < 2 ? 1 : s < 4 ? 2 : s < 5 ? 4 : s < 10 ? 5 : 10;
  return step * factor;
}

// File units per drawing unit for the extents: the format's range over half
// the larger side, then MPP halves it when that leaves more than 5 and MPW
// caps it at 100,000.
template <typename Format>
double CalcScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  doc->CalcExtents(0, 0, arc_centre);
  const double* e = doc->extents();
  const double larger = std::max(e[3] - e[0], e[4] - e[1]);
  double s = larger > 0 ? Format::kLimit / (larger / 2) : 1.0;
  if (!std::isfinite(s) || s <= 0) s = 1.0;
  if (Format::kWide) s = std::min(s, 100000.0);
  else if (2 * s > 10) s /= 2;
  return round ? RoundScale(s) : s;
}

template <typename Format>
void ChooseScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  const double a0 = CalcScale<Format>(doc, false, 0);
  const double a1 = CalcScale<Format>(doc, false, 1);
  const int mode = a0 / a1 > arc_clip ? 0 : 1;
  *largest = mode == 0 ? a0 : a1;
  *rounded = CalcScale<Format>(doc, true, mode);
}

template <typename Format>
int ExportEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                  typename Format::Converter* mpp) {
  first = std::max(first, 0);
  doc->CalcExtents(0);
  double s;
  if (options.use_converter_scale == 1 && mpp->scale != 0 && std::isfinite(mpp->scale)) {
    s = 1.0 / mpp->scale;
  } else {
    double largest;
    ChooseScale<Format>(doc, options.arc_clip, &largest, &s);
  }
  // MPW exports a copied part of a drawing too: its extents count from the
  // first record written.
  doc->CalcExtents(0, Format::kWide ? first : 0);
  const double* e = doc->extents();
  const double cx = (e[0] + e[3]) / 2;
  double cy = (e[1] + e[4]) / 2;
  // Small drawings sit above the file's origin.
  const double h = std::trunc((e[4] - cy) * s);
  if constexpr (Format::kWide) {
    const double d = 2000000000.0 - h;
    if (d > 750000000.0) cy -= 750000000.0 / s;
    else if (d > 250000000.0) cy -= (d - 250000000.0) / s;
    mpp->extents_min_x = e[0];
    mpp->extents_min_y = e[1];
    mpp->extents_max_x = e[3];
    mpp->extents_max_y = e[4];
    mpp->version = 6;
  } else {
    const double d = kLimit - h;
    if (d > 12000) cy -= 12000 / s;
    else if (d > 4000) cy -= (d - 2000) / s;
    mpp->version = 5;
  }
  mpp->centre_x = cx;
  mpp->centre_y = cy;
  mpp->offset_x = mpp->offset_y = 0;
  if (options.use_converter_scale != 1) mpp->scale = 1.0 / s;

  if (mpp->capacity == 0 && !mpp->AllocateDefault()) return 0;
  OldEntryWriter<Format> writer(doc, options, mpp, s, cx, cy);
  for (int i = first; i < doc->used_count();) {
    const PrimitiveRecord* b = doc->RecordAt(i);
    if (b->type() == geometry::EMARK) break;
    if (b->type() == 0 || b->type() >= geometry::kFirstSystemType) {
      ++i;
      continue;
    }
    const int step = std::max<int>(b->nrec(), 1);
    if (geometry::IsLive(*b) && !writer.Primitive(b)) return 0;
    i += step;
  }
  return writer.Finish() ? 1 : 0;
}

}  // namespace

double CalcMppScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  return CalcScale<MppFormat>(doc, round, arc_centre);
}

void ChooseMppScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  ChooseScale<MppFormat>(doc, arc_clip, largest, rounded);
}

int ExportMppEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMppConverter* mpp) {
  return ExportEntries<MppFormat>(doc, first, options, mpp);
}

double CalcMpwScale(document::COrvaneDoc* doc, bool round, int arc_centre) {
  return CalcScale<MpwFormat>(doc, round, arc_centre);
}

void ChooseMpwScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded) {
  ChooseScale<MpwFormat>(doc, arc_clip, largest, rounded);
}

int ExportMpwEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMpwConverter* mpw) {
  return ExportEntries<MpwFormat>(doc, first, options, mpw);
}

}  // namespace fileio
