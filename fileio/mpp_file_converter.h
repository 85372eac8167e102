// The MPP and MPW branches of opening and saving: reads a ".MPP" or ".MPW"
// file into a drawing and writes a drawing as one, keeping each drawing's
// converter between open and save so that saving again proposes the file's
// scale and writes back the header bytes the program does not interpret.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "fileio/file_formats.h"

namespace fileio {

class CMppConverter;
class CMpwConverter;

template <typename Converter>
class OldFileConverter : public FormatConverter {
 public:
  OldFileConverter();
  ~OldFileConverter() override;

  bool Import(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;
  bool Export(const std::filesystem::path& path, document::COrvaneDoc* doc,
              DrawingFileState* state) override;

  // The converter a drawing keeps (null when it has none); Forget drops it
  // when the drawing is closed.
  Converter* ConverterOf(const document::COrvaneDoc* doc);
  void Forget(const document::COrvaneDoc* doc);

 private:
  std::map<const document::COrvaneDoc*, std::unique_ptr<Converter>> converters_;
};

using MppFileConverter = OldFileConverter<CMppConverter>;
// MPW also carries the drafter and the links between lines and their
// length texts.
using MpwFileConverter = OldFileConverter<CMpwConverter>;

extern template class OldFileConverter<CMppConverter>;
extern template class OldFileConverter<CMpwConverter>;

}  // namespace fileio
