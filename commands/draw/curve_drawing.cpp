/*
 * Gives curve commands a starting division count, a reusable record buffer for the polyline shown
 * while points are added, and one parser for the typed count. Fill enlarges the buffer when
 * needed, and used_ alone says how much of it is valid.
 */
#include "commands/draw/curve_drawing.h"

#include <algorithm>
#include <new>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "commands/draw/bezier_curve.h"
#include "platform/numbers.h"

namespace commands::draw {

namespace {
constexpr int kPreviewStart = 1000;
}  // namespace

int DefaultCurveDivision() {
  const AppSettings* app_settings = TheAppSettings();
  return app_settings && app_settings->nDivSpline > 0 ? app_settings->nDivSpline : 10;
}

bool CurvePreview::Fill(const std::vector<geometry::PrimitiveRecord>& curve) {
  used_ = 0;
  if (curve.empty()) return false;
  // One more record for the end marker: a curve of 20 records needs 21, and used_ becomes 21.
  const int needed = static_cast<int>(curve.size()) + 1;
  const int grown =
      GrownBufferCapacity(records_.empty() ? kPreviewStart : capacity(), needed);
  try {
    if (grown != capacity()) records_.resize(static_cast<std::size_t>(grown));
  } catch (const std::bad_alloc&) {
    return false;  // no preview; the input goes on
  }
  std::copy(curve.begin(), curve.end(), records_.begin());
  records_[curve.size()] = geometry::EndMarkerRecord();
  used_ = needed;
  return true;
}

void CurvePreview::Free() {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<geometry::PrimitiveRecord>().swap(records_);
  used_ = 0;
}

bool DivisionCountReads(const std::string& text, int* count) {
  long n = 0;
  if (!platform::ParseLongExact(text, &n) || n <= 0 || n > kMaxCurveDivision) return false;
  if (count) *count = static_cast<int>(n);
  return true;
}

}  // namespace commands::draw
