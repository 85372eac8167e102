// The DWG and DXF branches of opening and saving: the document hands its
// drawing to the exchange and takes one from it through three interfaces
// that the exchange implements. A session loads or saves the file and holds
// the exchange's own drawing; a reader converts that drawing into the
// document; a writer converts the document into it. Until the exchange
// installs its factories, DWG and DXF have no converter and opening and
// saving them are refused as every format without one is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fileio/file_formats.h"

namespace document {
class COrvaneDoc;
class DocumentView;
}  // namespace document

namespace fileio {

// The reader's results: two scale values, the paper's width and height in
// millimetres, the paper type and its direction. A reader starts with the
// values below and overwrites what the file gives.
struct DwgResultWords {
  double scale_x = 0.01;
  double scale_y = 0.01;
  double paper_width = 594.0;
  double paper_height = 420.0;
  std::int32_t paper_type = 3;
  std::int32_t direction = 0;
};

// The context of one DWG/DXF open or save.
class CDwgSession {
 public:
  virtual ~CDwgSession() = default;
  // Prepares for reading (true) or writing; false on failure.
  virtual bool Init(bool reading) = 0;
  // 0 on success.
  virtual int LoadFile(const std::filesystem::path& path) = 0;
  // The opened file's name with its extension, given before the import.
  virtual void SetFileName(const std::string& name) = 0;
  // The empty drawing a save converts into; 0 on success.
  virtual int CreateDocument() = 0;
  // Whether a save writes DWG (true) or DXF.
  virtual void SetOutputDwg(bool dwg) = 0;
  // 0 on success. Writes through the atomic writer (platform/atomic_file.h),
  // so that a failed save leaves the file that was there as it was.
  virtual int SaveFile(const std::filesystem::path& path) = 0;
  // Frees what the session holds; called before it is deleted.
  virtual void Close() = 0;

  // Receive a successful reader's results.
  DwgResultWords results;
};

// Converts the session's drawing into a document.
class CDwgReader {
 public:
  virtual ~CDwgReader() = default;
  void SetTarget(document::COrvaneDoc* doc, CDwgSession* session) {
    doc_ = doc;
    session_ = session;
  }
  // Non-zero on success; fills the result words with what the file gives.
  virtual int Run() = 0;
  const DwgResultWords& results() const { return results_; }

 protected:
  document::COrvaneDoc* doc_ = nullptr;
  CDwgSession* session_ = nullptr;
  DwgResultWords results_;
};

// Converts a document into the session's new drawing; the view, when given,
// is the document's first drawing view.
class CDwgWriter {
 public:
  virtual ~CDwgWriter() = default;
  void SetTarget(document::COrvaneDoc* doc, CDwgSession* session, document::DocumentView* view) {
    doc_ = doc;
    session_ = session;
    view_ = view;
  }
  // Non-zero on success.
  virtual int Run() = 0;

 protected:
  document::COrvaneDoc* doc_ = nullptr;
  CDwgSession* session_ = nullptr;
  document::DocumentView* view_ = nullptr;
};

// What the exchange supplies. A factory returning null is a failure of
// that step.
class DwgExchange {
 public:
  virtual ~DwgExchange() = default;
  virtual std::unique_ptr<CDwgSession> CreateSession() = 0;
  virtual std::unique_ptr<CDwgReader> CreateReader() = 0;
  virtual std::unique_ptr<CDwgWriter> CreateWriter() = 0;
};

// Installs the exchange (the caller keeps it alive) together with the DWG
// and DXF converters of the dispatch; null removes both.
void SetDwgExchange(DwgExchange* exchange);
DwgExchange* GetDwgExchange();

// The document's import: runs a reader over the session's drawing. On
// success the reader's result words are copied into the session's; on
// failure those stay as they were. The reader's result, or 0 when no reader
// could be made.
int ImportDwg(document::COrvaneDoc* doc, CDwgSession* session);

// The document's export: runs a writer with the document's first drawing
// view (none when it has no drawing view). The writer's result, or 0 when no
// writer could be made.
int ExportDwg(document::COrvaneDoc* doc, CDwgSession* session);

// Settles scale and paper after an import from the session's result words:
// a positive scale is taken, otherwise the direction and a named paper's
// size are taken and the scale fits the paper; then a named paper (type
// other than 0) is taken with the direction and its table size, otherwise
// the direction and the smallest paper that holds the drawing; the paper is
// centred on the extents.
void SettleImportedPage(const DwgResultWords& words, document::COrvaneDoc* doc);

// The DWG and DXF entries of the open and save dispatch.
class DwgFileConverter : public FormatConverter {
 public:
  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
};

}  // namespace fileio
