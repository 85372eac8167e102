// Turning an SXF file into a drawing: the tables become the drawing's
// layers, colours, line types and widths; the sheet its paper; composite
// curves "CORG:%d" outlines for the fills; drawing groups packages; drawing
// parts block definitions with their references; partial drawings are
// placed onto the sheet (exploded) at the scale of the first one, or kept as
// drawing files of their own placed by symbol references; every feature
// becomes primitive records.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sxf/sxf_file.h"
#include "fileio/held_kinds.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::sxf {

// The drawing's colours 1-16 that the predefined SXF colours 1-16 map to.
int DrawingColourOfPredefined(int code);
// The drawing line type and pattern kind (0 solid .. 4 two-dot chain) of a
// predefined SXF line type code 1-15.
int DrawingLineTypeOfPredefined(int code);
int PatternKindOfPredefined(int code);
// The pattern kind of a user line type by the first of "continuous_",
// "dashed_", "dotted_", "chain_", "chain double dash_", "chain triple dash_"
// in its name (0 when none).
int PatternKindOfName(std::string_view name);
// The drawing's arrow shape of an SXF arrow code (0 for unknown codes).
int ArrowShapeOfCode(int code);
// The drawing point style of an SXF marker code (0 for unknown codes).
int PointStyleOfMarker(int marker);

struct SxfImportReport {
  int features = 0;                    // features converted
  std::vector<std::string> dropped;    // features that gave nothing, and why
  // The file holds no SXF drawing (no sheet, figure or curve): a STEP file
  // of another schema, above all, whose schema is kept (CP932).
  bool no_drawing = false;
  std::string schema;
  // What the drawing's records hold once the import is done, when it could
  // tell without a walk over them.
  std::optional<fileio::HeldKinds> kinds;
};

// Partial drawings kept as drawing files of their own: each is saved as a
// ".mpz" file in `folder` and placed on the sheet by a symbol reference.
// `written` lists the files this import wrote, `made_folder` says whether it
// created the folder; RemovePartialDrawingFiles takes back only those.
struct SxfPartialDrawingFiles {
  std::filesystem::path folder;
  bool made_folder = false;
  std::vector<std::filesystem::path> written;
};

// Converts the first assembly's features into the drawing on a thread of
// its own while the file is still being read (pass feed() to
// SxfFile::Open): the kinds that depend on the tables only, up to the first
// other kind. When that assembly turns out to be the partial drawing whose
// records the import adds to the drawing first (placed whole by the sheet's
// first feature, and nothing read before it), ImportSxfDrawing goes on after
// them; otherwise it takes them out again and imports as it would without,
// as does the destructor when no import took them. The drawing is left
// alone by everyone else until Wait returns.
class SxfEarlyImport {
 public:
  explicit SxfEarlyImport(document::COrvaneDoc* doc);
  ~SxfEarlyImport();
  SxfEarlyImport(const SxfEarlyImport&) = delete;
  SxfEarlyImport& operator=(const SxfEarlyImport&) = delete;

  SfcFeatureFeed* feed();
  // Waits until the thread has converted what it takes.
  void Wait();
  // Whether an import went on from what was converted early.
  bool went_on() const;

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// Fills the document, which the caller has reset, from the file open for
// reading. Partial drawings are placed onto the sheet (exploded), or with
// `files` saved as files of their own and referenced. With `early`, goes on
// from what it converted while the file was read. 1, or 0 when memory ran
// out or a partial drawing could not be saved.
int ImportSxfDrawing(SxfFile* file, document::COrvaneDoc* doc, SxfImportReport* report,
                     SxfPartialDrawingFiles* files = nullptr, SxfEarlyImport* early = nullptr);

// The file name (title and ".mpz") of a partial drawing: the figure's name
// with path separators, drive colons and control characters made '_', a
// leading '.' prefixed by '_' (so no name leaves the folder), an empty name
// "partial"; then made unique, ASCII case ignored, against `taken` and the
// files in `folder` by "_1", "_2", ... before the extension.
std::string PartialDrawingFileName(std::string_view figure_name, const std::vector<std::string>& taken,
                                   const std::filesystem::path& folder);

// Deletes the files this import wrote, and the folder only when the import
// made it and it is empty now.
void RemovePartialDrawingFiles(SxfPartialDrawingFiles* files);

}  // namespace exchange::sxf
