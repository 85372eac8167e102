// The MDL and SYM branches of opening and saving: a model or symbol file is
// read into the drawing's 3D primitives and block definitions, and a
// drawing is written as a model file after flattening. (A ".SYM" path that
// holds a native compound file opens as a native drawing; saving under
// ".SYM" writes the native file.)
#pragma once

#include <filesystem>
#include <string>

#include "fileio/file_formats.h"

namespace fileio {

class SymbolFileConverter : public FormatConverter {
 public:
  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
};

// Reads the bytes of a whole model or symbol file into the document as
// opening such a file does, without reporting; part files named by a model
// are looked for beside `path`. False when the bytes are not such a file.
bool ImportSymbolDrawingBytes(const std::string& bytes, const std::filesystem::path& path,
                              document::COrvaneDoc* doc, DrawingFileState* state);

// Installs the program's converter for MDL and SYM in the dispatch.
void InstallSymbolFileConverters();

// The text shown when a model or symbol file cannot be read: the reader's
// message with the path, and the reason.
inline constexpr char kSymbolFileDamagedMessage[] = "ファイルの形式が正しくありません。";
inline constexpr char kFlattenNoMemoryMessage[] = "メモリが不足しています。";

}  // namespace fileio
