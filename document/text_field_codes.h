// The drawing's side of the texts' field codes: its file, comment, paper,
// scales, record count and property set.
#pragma once

#include <memory>

#include "text/field_codes.h"

namespace document {

class COrvaneDoc;

// A source that reads `doc` whenever a code is expanded (it must not
// outlive the document).
std::unique_ptr<text::FieldCodeSource> MakeDocumentFieldCodes(const COrvaneDoc& doc);

}  // namespace document
