/*
 * Moves model and symbol files between disk and the drawing document. Reading parses the whole
 * file before the document is reset, so a file the parser refuses leaves the drawing alone.
 * Writing compacts the document, sizes the entry array from it, flattens the drawing and only then
 * converts and writes.
 */
#include "fileio/symbol_file_converter.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/new_drawing.h"
#include "fileio/symbol_conversion.h"
#include "fileio/symbol_file.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

void Show(const std::string& text) {
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

// Takes a read file into the document, reset for reading to hold it.
bool TakeSymbolFile(CSymbolFile& file, document::COrvaneDoc* doc, DrawingFileState* state) {
  // Asks for three records per entry, computed in 64 bits: 400,000,000 entries would want
  // 1,200,000,000, above the limit of 1,073,741,823, and are refused before the document is reset.
  const long long wanted = std::max<long long>(document::kInitialRecordCapacity,
                                               3LL * file.entry_count());
  if (wanted > 0x7FFFFFFF / 2 || !ResetForRead(doc, state, static_cast<int>(wanted))) return false;
  DeleteContents(doc, state);
  LoadTemplateSettings({}, doc, state);
  ImportSymbolFile(doc, file);
  file.Free();
  return true;
}

}  // namespace

bool ImportSymbolDrawingBytes(const std::string& bytes, const std::filesystem::path& path,
                              document::COrvaneDoc* doc, DrawingFileState* state) {
  CSymbolFile file;
  return file.ReadBytes(bytes, path) == CSymbolFile::kOk && TakeSymbolFile(file, doc, state);
}

bool SymbolFileConverter::Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
                                 DrawingFileState* state) {
  CSymbolFile file;
  const int result = file.Read(path);
  if (result != CSymbolFile::kOk) {
    if (!SessionFlags().quiet_open) {
      std::string text = FileErrorText(kOpenFailedMessage, path);
      // A wrong kind or count adds the reason; the other failures show the path message alone.
      if (result == CSymbolFile::kBadKind || result == CSymbolFile::kDamaged)
        text += std::string("\n") + kSymbolFileDamagedMessage;
      Show(text);
    }
    return false;
  }
  return TakeSymbolFile(file, doc, state);
}

bool SymbolFileConverter::Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
                                 DrawingFileState* state) {
  doc->Compact();
  CSymbolFile file;
  // Taken after Compact and before flattening: 1000 records give room for 5000 entries.
  const long long room = 2LL * doc->used_count() + 3000;
  if (room > 0x7FFFFFFF || !file.Allocate(static_cast<int>(room))) {
    Show(FileErrorText(kWriteErrorMessage, path));
    return false;
  }
  // A drawing only partly flattened is never written as if it were whole.
  if (!FlattenForExport(doc, kFlattenSymbolFile)) {
    Show(FileErrorText(kWriteErrorMessage, path) + "\n" + kFlattenNoMemoryMessage);
    return false;
  }
  ExportSymbolFile(*doc, &file);
  // Write shows its own message when it fails, so none is added here.
  const bool ok = file.Write(path) == CSymbolFile::kOk;
  file.Free();
  return ok;
}

void InstallSymbolFileConverters() {
  // Static, so the address handed over stays valid after this function returns.
  static SymbolFileConverter converter;
  SetFormatConverter(FileFormat::Mdl, &converter);
  SetFormatConverter(FileFormat::Sym, &converter);
}

}  // namespace fileio
