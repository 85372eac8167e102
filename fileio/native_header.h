// The 8192-byte header of native drawing files: its fields by offset, and
// the translation between the header and a drawing's values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fileio/native_drawing.h"

namespace fileio {

using NativeFileHeader = std::array<unsigned char, kHeaderSize>;

// Field offsets used by the readers and writers of the sections.
namespace header_offset {
inline constexpr int kVersion = 34;        // u16
inline constexpr int kRecords = 36;        // section offsets, i32 each
inline constexpr int kLayers = 40;
inline constexpr int kColors = 44;
inline constexpr int kLineTypes = 48;
inline constexpr int kWidths = 52;
inline constexpr int kViewStates = 56;
inline constexpr int kTextStyles = 60;
inline constexpr int kLayerStates = 64;
inline constexpr int kUnused1 = 68;
inline constexpr int kUnused2 = 72;
inline constexpr int kBlocks = 76;
inline constexpr int kNativeEnd = 80;
inline constexpr int kRevision = 84;
inline constexpr int kRecordCount = 88;    // counts, i32 each
inline constexpr int kLayerCount = 92;
inline constexpr int kColorCount = 96;
inline constexpr int kLineTypeCount = 100;
inline constexpr int kWidthCount = 104;
inline constexpr int kViewStateCount = 108;
inline constexpr int kTextStyleCount = 112;
inline constexpr int kLayerStateCount = 116;
inline constexpr int kBlockCount = 128;
inline constexpr int kMainWindow = 288;    // 4 doubles: minimum x, y, maximum x, y
}  // namespace header_offset

inline constexpr int kWrittenVersion = 4;
inline constexpr int kWrittenRevision = 2;

int HeaderVersion(const NativeFileHeader& header);
int HeaderRevision(const NativeFileHeader& header);
std::int32_t HeaderI32(const NativeFileHeader& header, int offset);
void SetHeaderI32(NativeFileHeader& header, int offset, std::int32_t value);

// The millimetre-to-drawing-unit factor of unit number 0-6 (1.0 otherwise).
double UnitFactor(int unit);

// Fills `header` from the drawing, its main view (null: the main-view fields
// stay zero) and the application's values. Section offsets other than the
// records' first-pass 8192 are left zero for the writer.
void BuildFileHeader(const NativeDrawing& drawing, const MainViewValues* main_view,
                     const AppHeaderValues& app, NativeFileHeader* header);

// Takes a header that was just read into the drawing's settings and into the
// main view (null: no view), by version and revision. Counts are the
// reader's business. Texts are copied up to their NUL within their fields.
void ApplyFileHeader(const NativeFileHeader& header, DrawingSettings* settings,
                     MainViewValues* main_view);

// The part of a template drawing's header that a new drawing takes: print
// settings, page header and footer, paper frame and current attributes.
void ApplyTemplateHeader(const NativeFileHeader& header, bool take_rotation,
                         DrawingSettings* settings);

// Checks what a header read from a file claims: known offsets inside the file
// and after the header, counts within the table sizes, texts NUL-terminated
// in their fields. `size` is the number of bytes available from the header's
// first byte. False with a reason in *why when the header cannot be one.
bool CheckFileHeader(const NativeFileHeader& header, std::uint64_t size, std::string* why);

}  // namespace fileio
