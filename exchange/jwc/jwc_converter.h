// The JWC converter of the document's open and save: the settings from the
// profile, the option sheet, the file through the format's reader and
// writer, the drawing through the import and the export.
#pragma once

#include <filesystem>
#include <string>

#include "exchange/jwc/jwc_export.h"
#include "exchange/jwc/jwc_settings.h"
#include "fileio/file_formats.h"
#include "fileio/held_kinds.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::jwc {

// The two option sheets, shown before a file is read or written. Each
// returns true for OK with the edited values taken back, false for Cancel.
class JwcSheets {
 public:
  virtual ~JwcSheets() = default;
  virtual bool ShowReadSheet(JwcSettings* settings, const std::filesystem::path& path) = 0;
  // The sheet edits exporter->settings(), the pen table in *settings, the
  // exporter's text types and layer names; `path` is the file to be written.
  virtual bool ShowWriteSheet(JwcSettings* settings, JwcExporter* exporter, const std::filesystem::path& path) = 0;
};

class CJwcConverter : public fileio::FormatConverter {
 public:
  // Without sheets (null) both directions use the stored settings as they
  // are, as an import does while a drawing is opened hidden.
  explicit CJwcConverter(JwcSheets* sheets = nullptr) : sheets_(sheets) {}

  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              fileio::DrawingFileState* state) override;

  // The core of each direction on bytes, without profile, sheet or file:
  // false with the message in *error. With `kinds`, what the imported
  // records hold (as KindsHeld would answer).
  static bool ImportBytes(std::string_view bytes, const JwcReadSettings& settings,
                          document::COrvaneDoc* doc, std::string* error,
                          fileio::HeldKinds* kinds = nullptr);
  static bool ExportBytes(JwcExporter* exporter, std::string* bytes, std::string* error);

 private:
  JwcSheets* sheets_;
};

// Installs a converter for ".jwc" into the open and save dispatch for the
// life of the program (the sheets may be null).
void InstallJwcConverter(JwcSheets* sheets);

}  // namespace exchange::jwc
