// One primitive as it crosses to and from a plug-in: the 58 by-reference
// arguments of the primitive list, read from the drawing (103) or the
// record buffer (141) and built into the drawing (104) or appended to the
// buffer (142); the text builder behind 111 and 149, the command's number
// format and the face lookup that the text events share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/optcmd/optcmd_events.h"
#include "text/text_style.h"
#include "geometry/primitive_record.h"
#include "text/text_style.h"

namespace document {
class COrvaneDoc;
}

namespace command::optcmd {

class COptCommand;

inline constexpr int kPrimitiveArgumentCount = ORV_OPTCMD_PRIMITIVE_ARGUMENTS;

// The argument types of the list, position 1 first.
std::span<const std::int32_t, kPrimitiveArgumentCount> PrimitiveArgumentTypes();

std::span<const EventRow> PrimitiveListEvents();

// The value in the command's number format: the style's unit, digit count
// (style byte 92), rounding to halves (bit 1 of byte 88), trailing zeros
// dropped (bit 0) and digits grouped by threes with "," (bit 2), the unit's
// suffix when byte 85 asks for it. The unit's kind goes into byte 86.
// CP932.
std::string FormatCommandNumber(double value, document::TextStyle& setting);

// A face as texts store it: kind 0 the built-in vector font (an empty name
// or "VEL-MOR"), 1 an outline font with the character set and pitch and
// family of the font list (0 and 0 for a face it does not list). CP932.
struct ResolvedFace {
  int kind = 0;
  std::uint8_t charset = 0;
  std::uint8_t pitch_and_family = 0;
};
ResolvedFace ResolveFaceName(std::string_view face);

// Where BuildTextPrimitive puts the text.
enum class TextTarget { kDrawing = 0, kRecordBuffer = 1 };

// A text (kind 5) or numeric text (kind 20, `text` its value) in the
// command's text settings, added to the drawing or appended to the record
// buffer as 104 and 142 do; `utf8` is the plug-in's string. The index, or
// -1 when it could not be built or stored. Without a drawing, a text for
// the drawing is not built and `index` keeps its value (false).
bool BuildTextPrimitive(COptCommand& command, document::COrvaneDoc* doc, int kind, TextTarget target, int link,
                        std::string_view utf8, double x, double y, double h, double kaiten, int genten, int item,
                        std::int32_t* index);

// The records of a numeric text (type 20) of `prefix` (CP932) and the
// value in the command's number format, in the command's text settings at
// the drawing's current attributes and unit factor (without a drawing:
// layer, colour, line type, width and group 1, factor 1). Its record
// count, or -1 when memory runs out.
int BuildNumericTextRecords(COptCommand& command, document::COrvaneDoc* doc, double value, std::string_view prefix,
                            double x, double y, double h, double kaiten, int genten,
                            std::vector<geometry::PrimitiveRecord>* records);

}  // namespace command::optcmd
