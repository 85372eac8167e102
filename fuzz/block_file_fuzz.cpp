// A drawing file loaded as a block definition: read as opening it does, then
// moved to its origin, stripped of references and generated curves, checked
// and compacted into the block's records.
#include <memory>

#include "document/orvane_doc.h"
#include "fileio/block_files.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"
#include "fileio/native_files.h"
#include "fuzz/fuzz_input.h"

namespace {

// Hidden drawings come from the fuzzer's bytes; there are no dialogs.
class BytesBlockServices : public fileio::BlockFileServices {
 public:
  explicit BytesBlockServices(std::string bytes) : bytes_(std::move(bytes)) {}

  bool ChooseFiles(const fileio::BlockOpenRequest&, std::string*, bool*) override { return false; }
  fileio::WindowlessDrawing OpenHidden(const std::string&) override {
    fileio::WindowlessDrawing hidden;
    auto doc = std::make_unique<document::COrvaneDoc>();
    if (fileio::ReadNativeDrawingBytes(bytes_, doc.get(), &state_)) hidden.doc = std::move(doc);
    return hidden;
  }
  std::unique_ptr<document::COrvaneDoc> NewHidden() override { return nullptr; }
  std::vector<std::string> OpenDrawingPaths() override { return {}; }
  fileio::BlockLoadAnswer AskBlockLoad(std::string*, const std::string&, const document::COrvaneDoc&,
                                       const fileio::FileBlock&) override {
    return fileio::BlockLoadAnswer::kLoad;
  }
  bool PromptSaveFileName(const std::string&, std::string*) override { return false; }
  bool SaveCopyAs(document::COrvaneDoc&, const std::string&) override { return false; }

 private:
  std::string bytes_;
  fileio::DrawingFileState state_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes the file reader refuses never reach a document (whose record
  // array is costly to make for each input).
  const std::string bytes = fuzz::Bytes(data, size);
  fileio::NativeFileContent content;
  if (!fileio::ParseNativeDrawing(bytes, &content)) return 0;
  BytesBlockServices services(bytes);
  fileio::FileBlock block;
  fileio::ReadBlockFile(services, "/nonexistent/fuzz/BLOCK.MPZ", &block);
  return 0;
}
