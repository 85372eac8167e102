// A native drawing file (plain ".MPX" or compound ".MPZ") read into a
// document as opening it does, the document's finishing steps after a read
// included (its block packages, curves, dimension and leader packages
// rebuilt, its file references' paths made current), and prepared for a
// native save. A drawing that was taken must save and read back: the
// program writes what it reads. The properties of a drawing are also read
// from the file alone (the settings sheet imports them).
//
// Opening a file checks the records while it copies them in; the drawing
// it ends with must be the one the checks after the whole read give.
//
// Reading into a document first allocates its record array; most mutated
// files fail in the file reader already, so the bytes are read alone first
// and only those the reader takes go on into a document.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_file_properties.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/native_layout.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  fileio::NativeFileContent content;
  if (!fileio::ParseNativeDrawing(bytes, &content)) return 0;
  document::PropertySetItemArray properties;
  document::ReadNativeDrawingProperties(content.drawing, &properties);
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  if (!fileio::ReadNativeDrawingBytes(bytes, &doc, &state)) return 0;
  // The path makes the finishing also bring the file references' stored
  // paths up to date (none is found in a folder that does not exist).
  fileio::FinishReadDrawing(doc, fileio::FileFormat::Mpz, "/nonexistent/fuzzed.mpz");
  {
    document::COrvaneDoc opened;
    fileio::DrawingFileState opened_state;
    fileio::HeldKinds kinds;
    fileio::ChecksAhead ahead;
    if (!fileio::ReadNativeDrawingBytes(bytes, &opened, &opened_state, &kinds, &ahead)) std::abort();
    fileio::FinishReadDrawing(opened, fileio::FileFormat::Mpz, "/nonexistent/fuzzed.mpz", 0, &kinds,
                              &ahead);
    const int used = doc.used_count();
    if (opened.used_count() != used || opened.live_count() != doc.live_count() ||
        std::memcmp(std::as_const(opened).records(), std::as_const(doc).records(),
                    (static_cast<std::size_t>(used) + 1) * sizeof(geometry::PrimitiveRecord)) != 0)
      std::abort();
  }
  doc.CalcExtents(0);
  fileio::PrepareDrawingForNativeSave(doc);
  const fileio::NativeDrawing drawing = fileio::CaptureDrawing(doc, state);
  std::string written;
  fileio::WriteNativeLayout(drawing, nullptr, {}, /*compound=*/false, &written);
  document::COrvaneDoc back;
  fileio::DrawingFileState back_state;
  if (!fileio::ReadNativeDrawingBytes(written, &back, &back_state)) std::abort();
  return 0;
}
