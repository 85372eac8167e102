/*
 * Works out the paper and scale text that the read and write dialogs of the older drawing formats
 * start with, and holds the one dialog object that opening and saving fetch. The pointer is stored
 * without ownership, so whoever installs it must keep it alive until it is replaced or set to
 * null.
 */
#include "fileio/old_format_dialogs.h"

#include <algorithm>
#include <cmath>

#include "document/paper.h"
#include "geometry/format_double.h"

namespace fileio {
namespace {

OldFormatDialogs* g_dialogs = nullptr;

}  // namespace

int PaperTypeForCustomSize(double width, double height, int* orientation) {
  *orientation = width >= height ? 0 : 1;
  const double longer = std::max(width, height), shorter = std::min(width, height);
  int by_long = 0, by_short = 0;
  for (int type = 1; type <= 14; ++type) {
    const document::PaperSize* size = document::PaperSizeAt(type);
    if (!size) continue;
    if (by_long == 0 && size->long_side < longer) by_long = type;
    if (by_short == 0 && size->short_side < shorter) by_short = type;
  }
  if (by_long != 0 && by_long < by_short) return by_long;
  if (by_short != 0 && by_short < by_long) return by_short;
  return 7;
}

std::string ScaleText(double value) {
  return geometry::FormatDoubleString(value, geometry::kDecimalsTrim);
}

std::string ProposedScaleText(const OldWriteDialogValues& values) {
  // The positive and finite tests come before the division they protect. Without a usable
  // original, a rounded 0.02 gives the text for 50.
  if (values.has_original && values.original_scale > 0 && std::isfinite(values.original_scale) &&
      1.0 / values.original_scale <= values.largest)
    return ScaleText(values.original_scale);
  return values.rounded > 0 ? ScaleText(1.0 / values.rounded) : std::string();
}

void SetOldFormatDialogs(OldFormatDialogs* dialogs) { g_dialogs = dialogs; }
OldFormatDialogs* GetOldFormatDialogs() { return g_dialogs; }

}  // namespace fileio
