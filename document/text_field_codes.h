// The drawing's side of the texts' field codes: its file, comment, paper,
// scales, record count and property set.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "text/field_codes.h"

namespace document {

class COrvaneDoc;

// The file layer's answer for a drawing's file and comment (CP932): false
// for a drawing it does not hold, which then shows its own file_path() and
// comment().
using DrawingFileFacts =
    std::function<bool(const COrvaneDoc& doc, std::filesystem::path* path, std::string* comment)>;
// The file layer's keeping of a comment given to a drawing it holds: false
// for a drawing it does not hold, which then keeps the comment itself.
using DrawingCommentKeeper = std::function<bool(const COrvaneDoc& doc, std::string_view cp932)>;
// Installs the answer of `owner`; clearing removes it only while it is
// still that owner's.
void SetDrawingFileFacts(const void* owner, DrawingFileFacts facts, DrawingCommentKeeper keep_comment = {});
void ClearDrawingFileFacts(const void* owner);
// The installed answer for `doc`: false when none is installed or it does
// not hold the drawing.
bool HeldDrawingFileFacts(const COrvaneDoc& doc, std::filesystem::path* path, std::string* comment);
// Gives a held drawing's file layer the comment: false when none is
// installed or it does not hold the drawing.
bool KeepHeldDrawingComment(const COrvaneDoc& doc, std::string_view cp932);

// A source that reads `doc` whenever a code is expanded (it must not
// outlive the document).
std::unique_ptr<text::FieldCodeSource> MakeDocumentFieldCodes(const COrvaneDoc& doc);

}  // namespace document
