/*
 * Turns copied primitives into the bytes of an MPW file and such bytes back into primitives. Both
 * directions work on a local CMpwConverter, so the file image kept in the drawing's state is not
 * involved.
 */
#include "fileio/mpw_clipboard.h"

#include <algorithm>
#include <cmath>

#include "document/orvane_doc.h"
#include "fileio/byte_order.h"
#include "fileio/document_file.h"
#include "fileio/mpp_file_converter.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"

namespace fileio {

std::vector<unsigned char> MakeMpwClipboardImage(document::COrvaneDoc* doc,
                                                 const DrawingFileState& state, int first,
                                                 double base_x, double base_y) {
  CMpwConverter mpw;
  // A negative first counts as 0 and one past the end gives no records. With 1000 records used and
  // first at 900, copied is 100 and Allocate is asked for 4200.
  const int copied = std::max(doc->used_count() - std::max(first, 0), 0);
  if (!mpw.Allocate(2 * copied + 4000)) return {};
  MppExportOptions options = ExportOptionsFromSettings<CMpwConverter>();
  if (ExportMpwEntries(doc, first, options, &mpw) != 1) return {};
  // The copy's base point stands in for the drawing's origin.
  mpw.origin_x = mpw.point_b_x = base_x;
  mpw.origin_y = mpw.point_b_y = base_y;
  mpw.grid_spacing_x = doc->grid_x();
  mpw.grid_spacing_y = doc->grid_y();
  const double scale = doc->page_settings().drawing_scale;
  if (scale > 0) mpw.scale_denominator = 1.0 / scale;
  mpw.BuildHeader();
  // Only the scale real is divided by the drawing's scale factor; every
  // other header value stays as written.
  const double factor = state.settings.entry_scale_factor;
  // Written straight into the header that BuildHeader has just made, so mpw.scale itself keeps its
  // value. A factor that is zero, negative or not finite leaves the header as built.
  if (std::isfinite(factor) && factor > 0) StoreF64(mpw.header + 8, mpw.scale / factor);
  return mpw.Image();
}

int PasteMpwClipboardImage(const unsigned char* data, std::size_t size,
                           const OldImportOptions& options, document::COrvaneDoc* doc) {
  CMpwConverter mpw;
  if (mpw.ReadFromBuffer(data, size) != 0) return -1;
  mpw.ParseHeader();
  return ImportMpwEntries(mpw, options, doc);
}

}  // namespace fileio
