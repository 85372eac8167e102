// Loading and writing the page data of overlays, symbols and images: their
// flags, placement, image sizes and the file they point at.
//
// Writing happens only when a field of the kind changed. The array is
// compacted first; then every reference that takes part gets its changed
// doubles (an image's scale and paper size kept consistent through its
// picture), is pointed at another file when one exists where the page
// says, takes its flags with the polarity of its kind, and has its file
// fetched again.
#pragma once

#include <string>
#include <string_view>

#include "commands/edit/property/page_data.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit::property {

// One loaded reference (its head and the records readable from it) into
// its block: the first fills the values, a later one marks those it does
// not share as mixed. The three path strings compare ignoring case.
void LoadOverlay(const geometry::PrimitiveRecord* head, int count, OverlayPageData* b);
void LoadSymbol(const geometry::PrimitiveRecord* head, int count, SymbolPageData* b);
void LoadImage(const geometry::PrimitiveRecord* head, int count, ImagePageData* b);

// The path a reference is pointed at: with a new file name, the page's
// folder when that changed too, else the stored folder; with only a new
// folder, the stored file name in it. Empty when neither changed.
std::string RelinkedPath(std::string_view stored_name, std::string_view stored_folder,
                         bool name_changed, std::string_view page_name, bool folder_changed,
                         std::string_view page_folder);

// A file name or folder as the 260-byte fields take it: at most 259 bytes,
// cut at a whole CP932 character, into `field`.
void CopyReferencePath(std::string_view text, char (&field)[kReferencePathBytes]);

// The writers (run by StorePageData after the other kinds).
void StoreOverlays(document::COrvaneDoc* doc, const OverlayPageData& b);
void StoreSymbols(document::COrvaneDoc* doc, const SymbolPageData& b);
void StoreImages(document::COrvaneDoc* doc, const ImagePageData& b);
// The three above, after one compaction when any of them has a change.
void StoreFileReferences(document::COrvaneDoc* doc, const PropertyPages& pages);

}  // namespace commands::edit::property
