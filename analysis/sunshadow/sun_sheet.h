// The azimuth and magnification sheet ("方位角・倍率一覧シート"): for each
// time of the day at the pitch of the time shadows, the sun's azimuth and
// the shadow magnification (shadow length per unit of height), laid out as
// a table of three columns for the drawing.
//
// The sun is placed by SunAt. A sun at the zenith has azimuth 0; while it
// is at or below the horizon its row leaves the azimuth and the
// magnification empty (they have no finite value then).
#pragma once

#include <string>
#include <vector>

#include "analysis/sunshadow/sun_position.h"
#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace command {
class CommandApp;
}
namespace document {
class COrvaneDoc;
}

namespace analysis::sunshadow {

// p = 10^d; mode 0 ceil(p x) / p, mode 1 floor(p x) / p, any other mode
// floor(p x + 0.5) / p (on signed values).
double RoundByMode(double x, int digits, int mode);

// How the values are written: E decimals, azimuth format (0 degrees, 1
// degrees and minutes, 2 with seconds) and rounding mode.
struct SheetFormat {
  int digits = 3;
  int unit = 0;
  int rounding = 0;
};

struct SheetRow {
  double hours = 0;
  std::string time, azimuth, magnification;  // UTF-8
};

// The times of the rows: from the start at the pitch, not later than the
// end (a hair of rounding allowed).
std::vector<double> SheetTimes(double start_hour, double end_hour, int pitch_minutes);
// Rows with the header: 1 + the number of times.
int CountSheetRows(double start_hour, double end_hour, int pitch_minutes);
inline int CountSheetRecords(int rows) { return rows * 13 + 5; }

// The azimuth A (degrees, from south, + west) and the magnification as a
// row writes them.
std::string FormatAzimuth(double A, const SheetFormat& format);
std::string FormatMagnification(double M, const SheetFormat& format);

SheetRow MakeSheetRow(const SunConditions& sun, double hours, const SheetFormat& format);

struct SheetLayoutInput {
  SunConditions sun;
  double start_hour = 8, end_hour = 16;
  int pitch_minutes = 60;
  SheetFormat format;
  document::TextStyle style{};
  int text_layer = 1, text_colour = 1, line_layer = 1, line_colour = 1;
};

// The sheet at the origin: its lines, then the header and row texts
// centred in their columns. The drawing's attributes and the text setting
// are used and restored. False when the records cannot be had.
bool LayoutSheet(document::COrvaneDoc& doc, command::CommandApp& app, const SheetLayoutInput& input,
                 std::vector<geometry::PrimitiveRecord>* out);

}  // namespace analysis::sunshadow
