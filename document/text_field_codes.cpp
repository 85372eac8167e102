/*
 * Links drawings to the text code that expands field codes, and holds one process-wide pair of
 * callbacks through which a file layer can answer for a drawing's path and comment. The callbacks
 * are installed under an owner pointer: a new install replaces the earlier pair whole, and a clear
 * by another owner changes nothing. Lookups pass on the callback's answer and give false when none
 * is set, so a caller can fall back to the document's own values. The field code source keeps a
 * reference to the document and reads it on each call.
 */
#include "document/text_field_codes.h"

#include "document/orvane_doc.h"
#include "document/paper.h"

namespace document {
namespace {

struct FileFactsProvider {
  const void* owner = nullptr;
  DrawingFileFacts facts;
  DrawingCommentKeeper keep_comment;
};

FileFactsProvider& Provider() {
  static FileFactsProvider provider;
  return provider;
}

class DocumentFieldCodes : public text::FieldCodeSource {
 public:
  explicit DocumentFieldCodes(const COrvaneDoc& doc) : doc_(doc) {}

  void GetDrawingFacts(text::DrawingFacts* facts) const override {
    const PageSettings& page = doc_.page_settings();
    facts->path = doc_.file_path();
    facts->comment = doc_.comment();
    facts->paper_size_index = page.paper_size_index;
    facts->paper_orientation = page.paper_orientation;
    // A size index that PaperDimensions does not accept takes the width and height stored in the
    // page settings.
    if (!PaperDimensions(page.paper_size_index, page.paper_orientation, &facts->paper_width,
                         &facts->paper_height)) {
      facts->paper_width = page.paper_width;
      facts->paper_height = page.paper_height;
    }
    facts->paper_scale = page.drawing_scale;
    facts->writing_scale_ratio = page.annotation_ratio;
    facts->live_records = doc_.live_count();
  }

  std::optional<std::string> PropertyValue(std::string_view name) const override {
    return doc_.TextFieldValue(name);
  }

 private:
  const COrvaneDoc& doc_;
};

}  // namespace

void SetDrawingFileFacts(const void* owner, DrawingFileFacts facts, DrawingCommentKeeper keep_comment) {
  Provider() = FileFactsProvider{owner, std::move(facts), std::move(keep_comment)};
}

void ClearDrawingFileFacts(const void* owner) {
  if (Provider().owner == owner) Provider() = FileFactsProvider{};
}

bool HeldDrawingFileFacts(const COrvaneDoc& doc, std::filesystem::path* path, std::string* comment) {
  const DrawingFileFacts& file = Provider().facts;
  // An empty std::function tests false, so the call is skipped instead of throwing.
  return file && file(doc, path, comment);
}

bool KeepHeldDrawingComment(const COrvaneDoc& doc, std::string_view cp932) {
  const DrawingCommentKeeper& keep = Provider().keep_comment;
  return keep && keep(doc, cp932);
}

std::unique_ptr<text::FieldCodeSource> MakeDocumentFieldCodes(const COrvaneDoc& doc) {
  return std::make_unique<DocumentFieldCodes>(doc);
}

}  // namespace document
