/*
 * Reads a drawing file as a hatch pattern and keeps a copy of its records for painting.
 * LoadPatternDrawing opens the file hidden, fills the pattern and the preview from it and closes
 * it again; PaintPatternPreview later works from the preview. After a failed load both the
 * pattern's and the preview's records are empty.
 */
#include "commands/draw/pattern_preview.h"

#include <algorithm>
#include <cmath>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "fileio/dialogs/comment_dialogs.h"
#include "fileio/drawing_documents.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "view/file_preview.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;

// The records of the drawing as the preview keeps them: block references
// freed, block packages plain, 5 end markers behind the used records.
std::vector<PrimitiveRecord> PreviewRecords(const document::COrvaneDoc& doc) {
  const int used = doc.used_count();
  std::vector<PrimitiveRecord> records(static_cast<std::size_t>(used) + 5,
                                       geometry::EndMarkerRecord());
  std::copy(doc.records(), doc.records() + used, records.begin());
  // A two-record arc is stepped over whole, so its second record is not taken for a head, while a
  // package moves on by 1 to reach its members. A count of 0 also moves on by 1, which keeps the
  // loop going.
  for (int i = 0; i < used;) {
    PrimitiveRecord& r = records[static_cast<std::size_t>(i)];
    const int type = r.type();
    if (type == geometry::EMARK) break;
    const int n = r.nrec();
    if (type == geometry::OBJ_BLOCK) {
      // Frees at least the head when the count is 0, and stops at the used records when the count
      // runs past them.
      for (int k = 0; k < std::max(n, 1) && i + k < used; ++k)
        records[static_cast<std::size_t>(i + k)].set_type(geometry::OBJ_FREE);
    } else if (type == geometry::OBJ_PACKAGE && Get(&r, geometry::fields::package::packageid) == 1) {
      Set(&r, geometry::fields::package::packageid, 0);
      r.set_linkno(0);
    }
    // A package's own records are visited one by one.
    i += type >= 1 && type < 64 && type != geometry::OBJ_PACKAGE && n > 0 ? n : 1;
  }
  return records;
}

}  // namespace

// Extent, origin, scale and tables keep their values here; the next successful load overwrites
// them.
void PatternPreview::Free() {
  records.clear();
  live_count = 0;
  width_text.clear();
  height_text.clear();
  comment.clear();
}

bool LoadPatternDrawing(const std::filesystem::path& path, PatternPreview* preview,
                        HatchPattern* pattern) {
  // Either target may be null. Both are emptied first, so an early failure leaves no earlier
  // pattern behind.
  if (preview) preview->Free();
  if (pattern) pattern->records.clear();
  COrvaneApp* app = TheApp();
  bool read = false;
  // Every kind the program opens serves: the pattern is read by the
  // ordinary open, hidden, so a DXF pattern goes through the DXF reader.
  if (app && !path.empty()) {
    fileio::DrawingDocuments& documents = app->drawing_documents();
    // A drawing the user has open is never read as a pattern.
    if (!documents.IsDocumentOpen(path)) {
      fileio::OpenedDrawing* hidden = documents.OpenDocumentByPath(path, false, false, false, 0);
      if (hidden && hidden->doc) {
        document::COrvaneDoc& doc = *hidden->doc;
        // Read into a local, so *pattern is filled only after every check has passed.
        HatchPattern read_pattern;
        read = ReadHatchPattern(doc, &read_pattern);
        if (read && preview) {
          doc.CalcExtents(0);
          const double* e = doc.extents();
          preview->extent = {e[0], e[1], e[2], e[3], e[4], e[5]};
          // The extent is tested only when a preview is wanted; a drawing without finite bounds
          // then fails the whole load.
          read = std::all_of(preview->extent.begin(), preview->extent.end(),
                             [](double v) { return std::isfinite(v); });
          preview->records = PreviewRecords(doc);
          preview->live_count = doc.live_count();
          preview->origin_x = read_pattern.origin_x;
          preview->origin_y = read_pattern.origin_y;
          preview->scale = doc.page_settings().drawing_scale;
          preview->tables = view::DrawingTables::FromDocument(doc);
          // Elements 0 and 3 bound x, 1 and 4 bound y: with 2 and 12 in x the width text is
          // 10.000000.
          preview->width_text = platform::FormatC("%f", std::fabs(e[3] - e[0]));
          preview->height_text = platform::FormatC("%f", std::fabs(e[4] - e[1]));
          preview->comment = platform::Cp932ToUtf8(fileio::CommentOf(*hidden->state));
          if (!read) preview->Free();
        }
        // The move comes after the preview has taken the origin from read_pattern, and whatever is
        // needed from doc must be copied before the drawing is closed below.
        if (read && pattern) *pattern = std::move(read_pattern);
        documents.CloseDrawing(hidden->doc.get());
      }
    }
  }
  // An empty path or a drawing that is already open ends here too, with the same message as an
  // unreadable file.
  if (!read) {
    if (pattern) pattern->records.clear();
    platform::ShowMessage(kPatternReadMessage, platform::kMbOk);
  }
  return read;
}

bool LoadHatchPatternFile(const std::filesystem::path& path, HatchPattern* pattern) {
  return LoadPatternDrawing(path, nullptr, pattern);
}

void PaintPatternPreview(COrvaneApp& app, view::Canvas& canvas, int width, int height,
                         const PatternPreview& preview) {
  std::vector<int> order;
  // Without a loaded preview, records stays null and order empty, yet the paint call is still
  // made. Otherwise order gets the live heads, leaving out the freed block references and the
  // system types.
  const PrimitiveRecord* records = preview.loaded() ? preview.records.data() : nullptr;
  if (records)
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, preview.slot_count()))
      if (records[p.index].type() != geometry::OBJ_FREE &&
          records[p.index].type() < geometry::kFirstSystemType)
        order.push_back(p.index);
  view::PaintRecordPreview(app, canvas, width, height, preview.tables, records,
                           preview.slot_count(), order, preview.extent, view::StoredFileView{});
}

}  // namespace commands::draw
