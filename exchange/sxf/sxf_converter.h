// The SXF converter of the document's open and save for the SFC form and the
// AP202 form (".p21"): the settings from the program's profile, the option
// dialogs (none while a drawing is opened hidden or saved without a person),
// the file through SxfFile, the drawing through the import and the export.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/sxf/sxf_export.h"
#include "exchange/sxf/sxf_import.h"
#include "exchange/sxf/sxf_settings.h"
#include "fileio/file_formats.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::sxf {

class CSxfConverter : public fileio::FormatConverter {
 public:
  // Without dialogs (null) both directions use the stored settings.
  explicit CSxfConverter(SxfDialogs* dialogs = nullptr) : dialogs_(dialogs) {}

  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override;

  // The core of each direction without profile or dialog: false with the
  // message (UTF-8) in *error. The export writes through a temporary file.
  static bool ImportFile(const std::filesystem::path& path, const SxfReadSettings& settings,
                         document::COrvaneDoc* doc, SxfImportReport* report, std::string* error);
  // The folder of partial drawings kept as files (nFigureConv 0) for the
  // SXF file at `path`, created when missing; false when it cannot be had.
  static bool PartialDrawingFolder(const std::filesystem::path& path, SxfPartialDrawingFiles* files);
  static bool ExportFile(const std::filesystem::path& path, const SxfWriteSettings& settings,
                         const document::COrvaneDoc& doc, SxfExportReport* report, std::string* error);

  // What the last run left out (features dropped), for the user and tests.
  const std::vector<std::string>& last_dropped() const { return last_dropped_; }

 private:
  void ReportDropped(const std::vector<std::string>& dropped, bool writing);
  static void ReportNoDrawing(const std::filesystem::path& path, const std::string& schema);

  SxfDialogs* dialogs_;
  std::vector<std::string> last_dropped_;
};

// Installs a converter for ".sfc" into the open and save dispatch for the
// life of the program (the dialogs may be null).
void InstallSxfConverter(SxfDialogs* dialogs);

}  // namespace exchange::sxf
