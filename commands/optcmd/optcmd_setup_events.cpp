/*
 * Answers the numbered events through which an option-command plug-in reads and changes
 * application settings, the bound drawing's page, attributes and tables, and a few of the
 * command's own switches. The table at the end ties each event number to a handler and to the
 * kinds of its arguments. A handler receives the session and the argument array, finds the object
 * it works on, and passes values in and out through the pointers in that array. It returns
 * "nothing bound" when that object is missing, "refused" for input it does not take or a string it
 * cannot hand over, and "done" otherwise. The handlers keep no state between events: what they
 * change lives in the settings, the drawing or the command.
 */
#include "commands/optcmd/optcmd_setup_events.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/orvane_app.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_event_values.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "fileio/file_hooks.h"
#include "fileio/native_drawing.h"

namespace command::optcmd {

namespace {

using document::AttributeEntry;
using document::COrvaneDoc;
using document::CurrentAttributes;

// The argument kinds in short form, so that a row of the event table fits its types on one line.
// Each kind has its accessor below: I2, I4, R8 and Str.
constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8, kStr = ORV_OPTCMD_STR;

// The longest "General"/"InitDrawing" path in CP932 bytes.
constexpr std::size_t kInitDrawingBytes = 259;

// The accessors give a reference to the plug-in's own variable, so one call serves for reading an
// input and for writing an output. The cast checks nothing: the accessor used for position i has
// to match the kind that the event's row lists at position i, or memory is read with the wrong
// width.
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }
// A string argument has one more level than the numbers: `value` points to the plug-in's char
// pointer, not to the characters. This reads the text only; handlers that give a string back go
// through ReplaceString.
const char* Str(OrvOptCmdArg* args, int i) { return *static_cast<char**>(args[i].value); }

// The session keeps its owner as a plain pointer, so this cast relies on the owner being a
// COptCommand. It gives null for a session that runs on its own.
COptCommand* CommandOf(OptionCommandSession& session) { return static_cast<COptCommand*>(session.owner); }

// The command's drawing, or null when none is bound.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  // Both conditions count: a session without a command has no drawing, and one with a command
  // still gives null while `document_bound` is off. Handlers ask again on each event and keep no
  // drawing pointer from one event to the next.
  COptCommand* command = CommandOf(session);
  return command && session.document_bound ? command->document() : nullptr;
}

// The main frame's windows paint again.
void Repaint() {
  // Either the application or its frame may be absent; then there is nothing to paint and the
  // caller carries on as usual.
  if (CommandApp* app = TheCommandApp())
    if (CommandFrame* frame = app->Frame()) frame->Refresh();
}

// Rebuilds the paper frame; these events leave the modified flag as it was.
void RebuildFrame(COrvaneDoc& doc) {
  // The flag is read before the update and put back after it, whatever the update does to it. An
  // unmodified drawing therefore stays unmodified after a paper or frame event, and one with
  // unsaved changes stays marked.
  const bool modified = doc.IsModified();
  document::UpdatePaperFrame(doc);
  doc.SetModifiedFlag(modified);
}

// Accepts an event that has no effect. The arguments are neither read nor written, so a plug-in
// that passes a variable for a result finds its own value still in it, with "done" as the answer.
std::int32_t Ignore(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_DONE; }

// --- Application settings.

AppSettings* Settings() {
  // Looked up afresh for each event; null when there is no application object.
  COrvaneApp* app = TheApp();
  return app ? &app->settings : nullptr;
}

// Declares `settings` in the handler that uses it and leaves that handler when there are none. It
// expands to two statements, one of them a declaration, so it belongs at the top level of a
// function body and not under an unbraced `if`.
#define ORV_SETTINGS_OR_UNBOUND           \
  AppSettings* settings = Settings();     \
  if (!settings) return ORV_OPTCMD_NOTHING_BOUND

// F: a setting, of AppSettings or of the view's part of it that AppSettings
// carries (so the member pointer's class is either).
template <auto F>
std::int32_t GetColour(OptionCommandSession&, OrvOptCmdArg* args) {
  // The colour crosses as the 32-bit pattern of the stored value, so a value with its top bit set
  // reaches the plug-in as a negative number. SetColour casts the other way and restores the same
  // pattern.
  ORV_SETTINGS_OR_UNBOUND;
  I4(args, 0) = static_cast<std::int32_t>(settings->*F);
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t SetColour(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The value is stored as it comes, with no range check and no repaint from here.
  settings->*F = static_cast<ColorValue>(I4(args, 0));
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t GetInt(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // For settings as wide as the argument: the number goes out unchanged, and SetInt stores what it
  // is given in the same way.
  I4(args, 0) = settings->*F;
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t SetInt(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  settings->*F = I4(args, 0);
  return ORV_OPTCMD_DONE;
}
// A 16-bit setting carried in an I4: sign-extended out, low 16 bits in.
template <auto F>
std::int32_t GetShortInI4(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The widening keeps the sign: a stored -1 reads as -1, not as 65535.
  I4(args, 0) = settings->*F;
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t SetShortFromI4(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The mask comes first, so a number too large for the setting wraps instead of being refused:
  // 70000 is stored as 4464, and 40000 as -25536. A plug-in that reads the setting back gets the
  // wrapped value.
  settings->*F = static_cast<std::int16_t>(static_cast<std::uint16_t>(I4(args, 0) & 0xFFFF));
  return ORV_OPTCMD_DONE;
}
// A 32-bit setting carried in an I2: its low 16 bits out, sign-extended in.
template <auto F>
std::int32_t GetIntInI2(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The upper half is dropped on the way out: a setting of 65537 reads as 1, and one of 65536 as
  // 0. Settings within the 16-bit range come out as they are.
  I2(args, 0) = static_cast<std::int16_t>(static_cast<std::uint16_t>(settings->*F & 0xFFFF));
  return ORV_OPTCMD_DONE;
}
template <auto F>
std::int32_t SetIntFromI2(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The 16-bit value widens with its sign, so -1 is stored as -1. The whole setting is replaced,
  // not only its low half.
  settings->*F = I2(args, 0);
  return ORV_OPTCMD_DONE;
}

// "General"/"HighLight" is a switch: it holds 1 or 0, whatever is passed.
std::int32_t GetHighlight(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // Just the value 1 counts as on; a setting that holds 2 reads as 0.
  I2(args, 0) = settings->HighLight == 1 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetHighlight(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // Any value but 0 turns the switch on: 5 and -1 are both stored as 1.
  settings->HighLight = I2(args, 0) != 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t GetInitDrawing(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  // The text goes out in UTF-8, the form in which the settings hold it. "Refused" here means that
  // the string could not be replaced; the setting itself is not touched.
  return ReplaceString(args, 0, settings->InitDrawing) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}
// A path longer than the setting holds is cut at a character boundary.
std::int32_t SetInitDrawing(OptionCommandSession&, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  std::string cp932;
  // The limit counts CP932 bytes, so the text is converted before it is cut and converted back for
  // storing. Cutting the UTF-8 text would measure the wrong length, as one character can take a
  // different number of bytes in each encoding. Text that cannot be converted is refused before
  // the setting is touched.
  if (!platform::TryUtf8ToCp932(Str(args, 0), &cp932)) return ORV_OPTCMD_REFUSED;
  settings->InitDrawing = platform::Cp932ToUtf8(platform::TruncateCp932(cp932, kInitDrawingBytes));
  return ORV_OPTCMD_DONE;
}

// The program file in the stored form of paths ("C:\..." under a mapped
// drive, else the path with backslashes).
std::string StoredProgramPath() {
  COrvaneApp* app = TheApp();
  // Without an application, or when the host names no program file, the result is empty and the
  // path mapper is not asked. GetProgramDrive and GetProgramPath both build on this, so the drive
  // always agrees with the path.
  const std::string local = app ? app->host().ProgramFilePath() : std::string();
  return local.empty() ? std::string() : platform::DefaultPathMapper().ToStored(local);
}
std::string StoredPathOf(const std::filesystem::path& local) { return platform::DefaultPathMapper().ToStored(local); }
std::int32_t GetProgramDrive(OptionCommandSession&, OrvOptCmdArg* args) {
  if (!TheApp()) return ORV_OPTCMD_NOTHING_BOUND;
  const std::string path = StoredProgramPath();
  // The drive is the first two characters, and just when the second is a colon: "C:\Apps\p.exe"
  // gives "C:". A path without a drive letter gives an empty string, and the event still succeeds.
  // The length test keeps the index inside a short or empty path.
  const bool drive = path.size() >= 2 && path[1] == ':';
  return ReplaceString(args, 0, drive ? path.substr(0, 2) : std::string()) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}
std::int32_t GetProgramPath(OptionCommandSession&, OrvOptCmdArg* args) {
  if (!TheApp()) return ORV_OPTCMD_NOTHING_BOUND;
  return ReplaceString(args, 0, StoredProgramPath()) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}

// The corners of the user's last selection by window, crossing or line.
std::int32_t GetLastSelectionWindow(OptionCommandSession&, OrvOptCmdArg* args) {
  COrvaneApp* app = TheApp();
  if (!app) return ORV_OPTCMD_NOTHING_BOUND;
  // The start goes to arguments 0 and 1, the end to 2 and 3, as x then y. The two points are not
  // sorted here, so the first need not be the lower left corner; a plug-in that wants a normal
  // rectangle orders them itself.
  const Point2d a = app->last_selection_start(), b = app->last_selection_end();
  R8(args, 0) = a.x, R8(args, 1) = a.y, R8(args, 2) = b.x, R8(args, 3) = b.y;
  return ORV_OPTCMD_DONE;
}

// --- The drawing's scale and paper.

#define ORV_DRAWING_OR_UNBOUND                  \
  COrvaneDoc* doc = DrawingOf(session);         \
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND

// Gives the scale as the page settings hold it; SetDrawingScale writes the same field.
std::int32_t GetDrawingScale(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  R8(args, 0) = doc->page_settings().drawing_scale;
  return ORV_OPTCMD_DONE;
}
// The frame divides by the scale: a scale that is not a positive number is
// refused.
std::int32_t SetDrawingScale(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const double scale = R8(args, 0);
  // The finite test is needed beside the comparison: NaN <= 0.0 is false, so the comparison alone
  // would let NaN through to the division. A refused scale leaves the old one and the frame as
  // they were.
  if (!std::isfinite(scale) || scale <= 0.0) return ORV_OPTCMD_REFUSED;
  doc->page_settings().drawing_scale = scale;
  Repaint();
  RebuildFrame(*doc);
  return ORV_OPTCMD_DONE;
}

// A table size takes its sides from the type and direction (any direction
// but 0 stands the paper upright); the free size 0 keeps its sides.
void ApplyPaperType(COrvaneDoc& doc) {
  document::PageSettings& page = doc.page_settings();
  const document::PaperSize* size = document::PaperSizeAt(page.paper_size_index);
  // Leaves before any side is changed for the free size, and also for an index the table does not
  // know. In both cases there is no repaint and no frame rebuild either.
  if (page.paper_size_index == 0 || !size) return;
  const bool upright = page.paper_orientation != 0;
  // A sheet of 210 by 297 becomes 210 wide and 297 high when upright, and 297 wide and 210 high
  // for direction 0.
  page.paper_width = upright ? size->short_side : size->long_side;
  page.paper_height = upright ? size->long_side : size->short_side;
  Repaint();
  RebuildFrame(doc);
}

std::int32_t GetPaperType(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 0) = doc->page_settings().paper_size_index;
  return ORV_OPTCMD_DONE;
}
// Types outside the paper table (0-16) are refused.
std::int32_t SetPaperType(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const std::int32_t type = I4(args, 0);
  // The upper bound is inclusive because 0 is the free size and the table's own sizes count from
  // 1, so the count itself is the last valid type.
  if (type < 0 || type > document::kPaperSizeCount) return ORV_OPTCMD_REFUSED;
  // Stored first, since ApplyPaperType reads the index from the page settings and takes no type as
  // an argument. Choosing type 0 thus changes the index alone: the sides of the previous size stay
  // in force.
  doc->page_settings().paper_size_index = type;
  ApplyPaperType(*doc);
  return ORV_OPTCMD_DONE;
}
std::int32_t GetPaperDirection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 0) = doc->page_settings().paper_orientation;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetPaperDirection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The number is kept as passed and read back as such: 5 stays 5 and counts as upright. With a
  // table size the sides are then worked out again; with the free size the direction is stored and
  // the sides stay.
  doc->page_settings().paper_orientation = I4(args, 0);
  ApplyPaperType(*doc);
  return ORV_OPTCMD_DONE;
}
// Reads the sides in force, whether they came from the paper table or were set directly. Width
// comes first, then height, with the direction already applied for a table size.
std::int32_t GetPaperSize(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  R8(args, 0) = doc->page_settings().paper_width;
  R8(args, 1) = doc->page_settings().paper_height;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetPaperSize(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Both numbers are tested before either is stored, so a refused pair changes neither side.
  if (!std::isfinite(R8(args, 0)) || !std::isfinite(R8(args, 1))) return ORV_OPTCMD_REFUSED;
  // The paper type is not changed to match. While a table type is set, a later type or direction
  // event works the sides out from the table again and replaces these; under the free type 0 they
  // last.
  doc->page_settings().paper_width = R8(args, 0);
  doc->page_settings().paper_height = R8(args, 1);
  RebuildFrame(*doc);
  return ORV_OPTCMD_DONE;
}
std::int32_t GetPaperOrigin(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  R8(args, 0) = doc->page_settings().paper_origin_x;
  R8(args, 1) = doc->page_settings().paper_origin_y;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetPaperOrigin(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Tested as a pair before the first store, so the origin never ends up with one new and one old
  // coordinate. Negative coordinates are accepted.
  if (!std::isfinite(R8(args, 0)) || !std::isfinite(R8(args, 1))) return ORV_OPTCMD_REFUSED;
  doc->page_settings().paper_origin_x = R8(args, 0);
  doc->page_settings().paper_origin_y = R8(args, 1);
  RebuildFrame(*doc);
  return ORV_OPTCMD_DONE;
}

// --- The drawing's unit factor and paper-frame pen, kept with its file
// settings.

#define ORV_FILE_SETTINGS_OR_UNBOUND                          \
  COrvaneDoc* doc = DrawingOf(session);                       \
  fileio::DrawingSettings* file = DrawingFileSettings(doc);   \
  if (!file) return ORV_OPTCMD_NOTHING_BOUND

std::int32_t GetUnitFactor(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_FILE_SETTINGS_OR_UNBOUND;
  // The factor comes from the drawing's file settings, not from its page settings, so a drawing
  // without file settings answers "nothing bound".
  R8(args, 0) = file->unit_factor;
  return ORV_OPTCMD_DONE;
}
// Lengths are divided by the factor: it must be a positive number.
std::int32_t SetUnitFactor(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_FILE_SETTINGS_OR_UNBOUND;
  const double factor = R8(args, 0);
  // As with the drawing scale, NaN needs the finite test because it passes the comparison. The
  // factor is just stored: unlike the scale, it causes no repaint and no frame rebuild here.
  if (!std::isfinite(factor) || factor <= 0.0) return ORV_OPTCMD_REFUSED;
  file->unit_factor = factor;
  return ORV_OPTCMD_DONE;
}

// One handler body for the pen's style, width and colour. The field is a template argument, so
// each event in the table gets its own function and needs no switch at run time.
template <std::int32_t fileio::DrawingSettings::*F>
std::int32_t GetFrameValue(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_FILE_SETTINGS_OR_UNBOUND;
  I4(args, 0) = file->*F;
  return ORV_OPTCMD_DONE;
}
// The frame's pen styles are 0-4 and its widths device pixels.
bool FramePenValue(std::int32_t fileio::DrawingSettings::*field, std::int32_t value) {
  // Compares member pointers to find which rule applies. The colour has no rule and falls through
  // to `true`, and so would a field added later, unless it gets a line of its own here.
  if (field == &fileio::DrawingSettings::frame_line_style) return value >= 0 && value <= 4;
  if (field == &fileio::DrawingSettings::frame_line_width) return value >= 0 && value <= 255;
  return true;
}
// Sets the value with the drawing and its view bound, rebuilds the frame
// and shows it in the view; the colour also makes frames take the drawing's
// own colour.
template <std::int32_t fileio::DrawingSettings::*F>
std::int32_t SetFrameValue(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_FILE_SETTINGS_OR_UNBOUND;
  // The view is looked up and the value tested before anything is stored, so a missing view or a
  // refused number leaves the file settings untouched. Reading the same value through
  // GetFrameValue needs no view.
  CommandView* view = session.view_bound ? CommandOf(session)->view() : nullptr;
  if (!view) return ORV_OPTCMD_NOTHING_BOUND;
  if (!FramePenValue(F, I4(args, 0))) return ORV_OPTCMD_REFUSED;
  file->*F = I4(args, 0);
  // F is fixed for each instance, so this holds for the colour event alone. Without application
  // settings the colour is still stored and the frame still rebuilt; just the switch is left out.
  if (F == &fileio::DrawingSettings::frame_color)
    if (AppSettings* settings = Settings()) settings->bUseDocWakuColor = 1;
  // The rebuild comes before the view is told to redraw, so that the redraw finds the new frame.
  // RebuildFrame also puts the modified flag back, so a pen change does not mark the drawing.
  RebuildFrame(*doc);
  view->InvalidateView();
  return ORV_OPTCMD_DONE;
}

#undef ORV_FILE_SETTINGS_OR_UNBOUND

// --- Current attributes (what new primitives take).

// The drawing keeps layers 0-4095; a layer number past them is refused.
constexpr int kMaxLayer = 4095;

// Layers above 255 can be current although they have no table entry: a number such as 300 is read
// and set here, while the layer flag and entry events refuse it.
std::int32_t GetCurrentLayer(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 0) = doc->current_attributes().layer;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetCurrentLayer(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The mask is applied before the range test: 65537 becomes 1 and is accepted, while -1 becomes
  // 65535 and is refused, as is 4096. Layer 0 passes.
  const int layer = I4(args, 0) & 0xFFFF;
  if (layer > kMaxLayer) return ORV_OPTCMD_REFUSED;
  doc->current_attributes().layer = static_cast<std::uint16_t>(layer);
  Repaint();
  return ORV_OPTCMD_DONE;
}
// Byte-wide attributes: zero-extended out, the low 8 bits in.
template <std::uint8_t CurrentAttributes::*F>
std::int32_t GetCurrentByte(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 0) = doc->current_attributes().*F;
  return ORV_OPTCMD_DONE;
}
// Numbers beyond a byte wrap and are not refused: 300 is stored as 44, and -1 as 255, which
// GetCurrentByte then reads as 255. `kRepaint` is chosen per event in the table: colour, line type
// and width repaint the windows, the S value and the fill colour do not.
template <std::uint8_t CurrentAttributes::*F, bool kRepaint>
std::int32_t SetCurrentByte(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->current_attributes().*F = static_cast<std::uint8_t>(I4(args, 0) & 0xFF);
  if (kRepaint) Repaint();
  return ORV_OPTCMD_DONE;
}
std::int32_t GetCurrentGroup(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The group is stored unsigned but given out with a sign: 65535 reads as -1. SetCurrentGroup
  // masks to 16 bits, so passing that -1 back stores 65535 again.
  I4(args, 0) = static_cast<std::int16_t>(doc->current_attributes().group);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetCurrentGroup(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Unlike the layer, the group has no upper limit below its 16 bits: 65536 wraps to 0 and is
  // accepted.
  doc->current_attributes().group = static_cast<std::uint16_t>(I4(args, 0) & 0xFFFF);
  Repaint();
  return ORV_OPTCMD_DONE;
}
std::int32_t GetFillRgb(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The 32 bits pass through unchanged in both directions; a value with its top bit set looks
  // negative to the plug-in.
  I4(args, 0) = static_cast<std::int32_t>(doc->current_attributes().fillrgb);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetFillRgb(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->current_attributes().fillrgb = static_cast<std::uint32_t>(I4(args, 0));
  return ORV_OPTCMD_DONE;
}

// The two further current doubles: kept with the current attributes (and
// saved with them by the attribute stack), taken by no primitive.
template <int kWhich>
std::int32_t GetCurrentFurther(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  R8(args, 0) = doc->current_attributes().further[kWhich];
  return ORV_OPTCMD_DONE;
}
template <int kWhich>
std::int32_t SetCurrentFurther(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->current_attributes().further[kWhich] = R8(args, 0);
  return ORV_OPTCMD_DONE;
}

// Layer, 0, colour, line type, width, material and group; the defaults
// without a drawing.
std::int32_t GetCurrentAttributes(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Does not leave early like the other drawing events: a missing drawing is a valid case here,
  // answered with the defaults and "done". The result code therefore does not tell a plug-in
  // whether a drawing is bound.
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) {
    const std::int32_t defaults[7] = {1, 0, 1, 1, 1, 0, 1};
    for (int i = 0; i < 7; ++i) I4(args, i) = defaults[i];
    return ORV_OPTCMD_DONE;
  }
  const CurrentAttributes& a = doc->current_attributes();
  // Position 1 is 0 whatever S value is current; the S value has its own event. Since the setter
  // does read position 1, a plug-in that writes these seven values back also sets the S value to
  // 0.
  const std::int32_t values[7] = {a.layer, 0, a.color, a.ltype, a.width, a.material,
                                  static_cast<std::int16_t>(a.group)};
  for (int i = 0; i < 7; ++i) I4(args, i) = values[i];
  return ORV_OPTCMD_DONE;
}
// Layer, S value, colour, line type, width, (not read), group; the material
// stays and nothing is repainted.
std::int32_t SetCurrentAttributes(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The layer is masked and tested as in SetCurrentLayer, before the first store, so a refused
  // layer leaves the other attributes as they were too.
  const int layer = I4(args, 0) & 0xFFFF;
  if (layer > kMaxLayer) return ORV_OPTCMD_REFUSED;
  CurrentAttributes& a = doc->current_attributes();
  a.layer = static_cast<std::uint16_t>(layer);
  // The remaining numbers keep their low bits, as in the single setters: a colour of 257 becomes
  // 1.
  a.svalue = static_cast<std::uint8_t>(I4(args, 1) & 0xFF);
  a.color = static_cast<std::uint8_t>(I4(args, 2) & 0xFF);
  a.ltype = static_cast<std::uint8_t>(I4(args, 3) & 0xFF);
  a.width = static_cast<std::uint8_t>(I4(args, 4) & 0xFF);
  // The index jumps from 4 to 6 because argument 5, where the getter gives the material, is not
  // read. The slot stays in the list so that getter and setter share one argument order.
  a.group = static_cast<std::uint16_t>(I4(args, 6) & 0xFFFF);
  return ORV_OPTCMD_DONE;
}

// --- Layers.

bool InTable(std::int32_t number, int last) { return number >= 1 && number <= last; }

std::int32_t ShowAllLayers(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Hands both arguments to the drawing as they are. No layer number is involved, so there is no
  // range to test, and the plug-in gets no value back.
  doc->ShowAllLayers(I4(args, 0), I2(args, 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t LockAllLayers(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->LockAllLayers(I4(args, 0), I2(args, 1));
  return ORV_OPTCMD_DONE;
}
// Layers 1-255 have flags; other numbers are refused.
std::int32_t IsLayerVisible(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  // The table stores "hidden" and the event asks "visible", so the bit is turned round: a set bit
  // gives 0. IsLayerLocked passes its bit on without turning it.
  I2(args, 1) = (doc->layer_table()[I4(args, 0)].bytes[document::layer_entry::kFlags] & document::layer_entry::kHidden) ? 0 : 1;
  return ORV_OPTCMD_DONE;
}
std::int32_t IsLayerLocked(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  I2(args, 1) = (doc->layer_table()[I4(args, 0)].bytes[document::layer_entry::kFlags] & document::layer_entry::kLocked) ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t ShowLayer(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The number is tested here, before the drawing is asked; a refused number leaves argument 3,
  // the place of the result, unwritten.
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  // Arguments 0 to 2 go in and the drawing's answer comes back in argument 3, cut to 16 bits. A
  // return of "done" says that the drawing was asked; what it answered stands in argument 3.
  I2(args, 3) = static_cast<std::int16_t>(doc->ShowLayer(I4(args, 0), I4(args, 1), I2(args, 2)));
  return ORV_OPTCMD_DONE;
}
std::int32_t LockLayer(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  I2(args, 3) = static_cast<std::int16_t>(doc->LockLayer(I4(args, 0), I4(args, 1), I2(args, 2)));
  return ORV_OPTCMD_DONE;
}
// Push and pop report through argument 0, which serves for output alone. The plug-in has to look
// there for the drawing's answer, since the event returns "done" whenever a drawing is bound.
std::int32_t PushLayerTable(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I2(args, 0) = static_cast<std::int16_t>(doc->PushLayerTable());
  return ORV_OPTCMD_DONE;
}
std::int32_t PopLayerTable(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I2(args, 0) = static_cast<std::int16_t>(doc->PopLayerTable());
  return ORV_OPTCMD_DONE;
}
// Argument 0 is handed to the drawing unchecked and its answer goes to argument 1. The events for
// a free group and a free S value have the same shape.
std::int32_t GetFreeLayer(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 1) = doc->GetFreeLayer(I4(args, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t GetFreeGroup(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 1) = doc->GetFreeGroup(I4(args, 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t GetFreeSValue(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I4(args, 1) = doc->GetFreeSValue(I4(args, 0));
  return ORV_OPTCMD_DONE;
}
// The index the next primitive takes; 0 without a drawing.
std::int32_t GetRecordCount(OptionCommandSession& session, OrvOptCmdArg* args) {
  // A missing drawing is answered with 0 and not with "nothing bound", so a plug-in cannot tell it
  // from a drawing whose count is 0.
  COrvaneDoc* doc = DrawingOf(session);
  I4(args, 0) = doc ? doc->used_count() : 0;
  return ORV_OPTCMD_DONE;
}

// --- Table entries: the bytes and words at the head of a 64-byte entry and
// its name (given only when not empty). A number outside the table is
// refused and every output keeps its value.

std::int32_t WordAt(const AttributeEntry& e, int offset) { return e.Get<std::int16_t>(offset); }

std::int32_t PutEntryName(const AttributeEntry& e, OrvOptCmdArg* args, int i) {
  const std::string name = e.name();
  // With an empty name the plug-in's string is not touched, so it has to be preset if an old text
  // there could be mistaken for a name.
  if (name.empty()) return ORV_OPTCMD_DONE;
  // Names are kept in CP932 and handed out in UTF-8. The callers have already filled the number
  // arguments by now, so when the string cannot be replaced the event is refused with the numbers
  // delivered.
  return ReplaceString(args, i, platform::Cp932ToUtf8(name)) ? ORV_OPTCMD_DONE : ORV_OPTCMD_REFUSED;
}

std::int32_t GetLayerEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  // Layer numbers index the table directly, with no shift by one, which is why number 0 has to be
  // ruled out above.
  const AttributeEntry& e = doc->layer_table()[I4(args, 0)];
  I4(args, 1) = e.bytes[0], I4(args, 2) = e.bytes[1];
  // Each word is given with its sign, at the even offsets 2, 4 and 6. Bytes 8 to 15 lie between
  // the words and the doubles and are not reported. SetLayerEntry uses the same offsets, so a
  // change of layout has to be made in both.
  I4(args, 3) = WordAt(e, 2), I4(args, 4) = WordAt(e, 4), I4(args, 5) = WordAt(e, 6);
  R8(args, 6) = e.Get<double>(16), R8(args, 7) = e.Get<double>(24);
  return PutEntryName(e, args, 8);
}
std::int32_t GetColourEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The colour table ends at 252, not at 255 as the layers do. A current colour can still be 253
  // to 255, since SetCurrentByte takes a whole byte.
  if (!InTable(I4(args, 0), 252)) return ORV_OPTCMD_REFUSED;
  const AttributeEntry& e = doc->color_table()[I4(args, 0)];
  I4(args, 1) = e.bytes[0], I4(args, 2) = e.bytes[1], I4(args, 3) = WordAt(e, 2);
  // Two full 32-bit values at offsets 4 and 8, so nothing is cut, unlike the word before them.
  I4(args, 4) = e.Get<std::int32_t>(4), I4(args, 5) = e.Get<std::int32_t>(8);
  return PutEntryName(e, args, 6);
}
std::int32_t GetLineTypeEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 32)) return ORV_OPTCMD_REFUSED;
  const AttributeEntry& e = doc->ltype_table()[I4(args, 0)];
  I4(args, 1) = e.bytes[0], I4(args, 2) = e.bytes[1];
  // Fifteen words fill arguments 3 to 17: k = 0 reads offset 2 into argument 3, and k = 14 reads
  // offset 30 into argument 17. The name follows at 18, so the loop's count, the name's index and
  // the row's argument count depend on one another.
  for (int k = 0; k < 15; ++k) I4(args, 3 + k) = WordAt(e, 2 + 2 * k);
  return PutEntryName(e, args, 18);
}
std::int32_t GetWidthEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Widths have 16 entries, while the current width is a whole byte and may name a number that has
  // no entry here.
  if (!InTable(I4(args, 0), 16)) return ORV_OPTCMD_REFUSED;
  const AttributeEntry& e = doc->width_table()[I4(args, 0)];
  I4(args, 1) = e.bytes[0], I4(args, 2) = e.bytes[1];
  I4(args, 3) = WordAt(e, 2), I4(args, 4) = WordAt(e, 4);
  return PutEntryName(e, args, 5);
}

// --- Table writers (312-315): the same fields the readers give, and the
// name (cut to its 31 bytes at a character boundary). A number outside
// the table changes nothing. No redraw, not marked modified.

void WordTo(AttributeEntry& e, int offset, std::int32_t v) { e.Set<std::int16_t>(offset, static_cast<std::int16_t>(v)); }
std::int32_t PutEntryNameFrom(AttributeEntry& e, OrvOptCmdArg* args, int i) {
  std::string cp932;
  // Called last by the writers, after the numbers are stored. A name that cannot be put into CP932
  // is refused and the old name stays, but the entry's numbers have already changed by then.
  if (!platform::TryUtf8ToCp932(Str(args, i), &cp932)) return ORV_OPTCMD_REFUSED;
  // An empty string is passed on like any other name, whereas the reader hands no empty name out.
  e.set_name(cp932);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetLayerEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 255)) return ORV_OPTCMD_REFUSED;
  AttributeEntry& e = doc->layer_table()[I4(args, 0)];
  // The two bytes keep the low 8 bits of their arguments: 256 is stored as 0, and -1 as 255. The
  // words after them keep the low 16 bits in the same way. Neither case is refused.
  e.bytes[0] = static_cast<std::uint8_t>(I4(args, 1)), e.bytes[1] = static_cast<std::uint8_t>(I4(args, 2));
  WordTo(e, 2, I4(args, 3)), WordTo(e, 4, I4(args, 4)), WordTo(e, 6, I4(args, 5));
  e.Set<double>(16, R8(args, 6)), e.Set<double>(24, R8(args, 7));
  return PutEntryNameFrom(e, args, 8);
}
std::int32_t SetColourEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 252)) return ORV_OPTCMD_REFUSED;
  AttributeEntry& e = doc->color_table()[I4(args, 0)];
  e.bytes[0] = static_cast<std::uint8_t>(I4(args, 1)), e.bytes[1] = static_cast<std::uint8_t>(I4(args, 2));
  WordTo(e, 2, I4(args, 3));
  // Both values are as wide as their arguments and are stored whole.
  e.Set<std::int32_t>(4, I4(args, 4)), e.Set<std::int32_t>(8, I4(args, 5));
  return PutEntryNameFrom(e, args, 6);
}
std::int32_t SetLineTypeEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 32)) return ORV_OPTCMD_REFUSED;
  AttributeEntry& e = doc->ltype_table()[I4(args, 0)];
  e.bytes[0] = static_cast<std::uint8_t>(I4(args, 1)), e.bytes[1] = static_cast<std::uint8_t>(I4(args, 2));
  // The mirror of the loop in GetLineTypeEntry, with the same offsets and argument numbers. All
  // fifteen words are written each time, so a plug-in that wants to change one of them reads the
  // entry first and passes the rest back.
  for (int k = 0; k < 15; ++k) WordTo(e, 2 + 2 * k, I4(args, 3 + k));
  return PutEntryNameFrom(e, args, 18);
}
std::int32_t SetWidthEntry(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!InTable(I4(args, 0), 16)) return ORV_OPTCMD_REFUSED;
  AttributeEntry& e = doc->width_table()[I4(args, 0)];
  e.bytes[0] = static_cast<std::uint8_t>(I4(args, 1)), e.bytes[1] = static_cast<std::uint8_t>(I4(args, 2));
  // Offsets 2 and 4, as in GetWidthEntry; the rest of the entry between these words and the name
  // is left as it is.
  WordTo(e, 2, I4(args, 3)), WordTo(e, 4, I4(args, 4));
  return PutEntryNameFrom(e, args, 5);
}

// --- The drawing's path and origin, the command's forwarding, a menu
// command (301-326).

std::int32_t GetDrawingPath(OptionCommandSession& session, OrvOptCmdArg* args) {
  // Cleared before the drawing is looked up, so that the flag reads 0 on every way out, also when
  // nothing is bound or the string is refused.
  I2(args, 1) = 0;
  ORV_DRAWING_OR_UNBOUND;
  // A drawing without a file is not an error: its path is handed over as an empty string with the
  // flag at 0. The mapper is asked just for a real path.
  const std::string path = doc->file_path().empty() ? std::string() : StoredPathOf(doc->file_path());
  if (!ReplaceString(args, 0, path)) return ORV_OPTCMD_REFUSED;
  // Set to 1 after the string has been delivered, so a 1 means that argument 0 holds a path.
  I2(args, 1) = path.empty() ? 0 : 1;
  return ORV_OPTCMD_DONE;
}
std::int32_t GetOrigin(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  R8(args, 0) = doc->page_settings().origin_x, R8(args, 1) = doc->page_settings().origin_y;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetOrigin(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  if (!std::isfinite(R8(args, 0)) || !std::isfinite(R8(args, 1))) return ORV_OPTCMD_REFUSED;
  // Stored in the page settings with no frame rebuild and no repaint, unlike the paper origin,
  // which is a separate pair of fields.
  doc->page_settings().origin_x = R8(args, 0), doc->page_settings().origin_y = R8(args, 1);
  return ORV_OPTCMD_DONE;
}
std::int32_t SetMouseForwarding(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandOf(session)->forward_mouse = I2(args, 0) != 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
std::int32_t SetKeyForwarding(OptionCommandSession& session, OrvOptCmdArg* args) {
  CommandOf(session)->forward_keys = I2(args, 0) != 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}
// 326: as if the command were chosen from the menu.
std::int32_t SendMenuCommand(OptionCommandSession&, OrvOptCmdArg* args) {
  CommandApp* app = TheCommandApp();
  CommandFrame* frame = app ? app->Frame() : nullptr;
  if (!frame) return ORV_OPTCMD_NOTHING_BOUND;
  // The number is handed to the frame unchecked. "Done" means that a frame took it, not that such
  // a command exists or has finished.
  frame->PostCommand(I4(args, 0));
  return ORV_OPTCMD_DONE;
}

// --- Flags by number (read and written as 16-bit values).

struct NumberedFlag {
  // The number a plug-in passes, with the setting it stands for. The member pointer accepts `int`
  // settings only; a setting of another width or from another object needs its own branch in the
  // two functions below.
  std::int32_t number;
  int AppSettings::*field;
};
// Numbers may have gaps but must not repeat: the search takes the first match, so a second row
// with the same number would never be reached. Some of these settings also have events of their
// own, such as IdleSel with 29 and 30; both ways reach the same field.
constexpr NumberedFlag kNumberedFlags[] = {
    {1001, &AppSettings::IdleSel},
    {1002, &AppSettings::MSelectInCmd},
    {1003, &AppSettings::KeepSel},
    {1004, &AppSettings::RButtonPMenu},
    {1005, &AppSettings::DialogModal},
    {1006, &AppSettings::bExecCommand},
    {1007, &AppSettings::StrictSnap},
    {1008, &AppSettings::DimDraft},
    {1009, &AppSettings::AutoFEPActivate},
    {1015, &AppSettings::bKeepOptionSelect},
    {1016, &AppSettings::bShiftSnap},
    {1017, &AppSettings::bPanDynamin},
    {1018, &AppSettings::bMoveSelectData},
    {1019, &AppSettings::bSelectBigCross},
    {1020, &AppSettings::bBasePointCopy},
    {1101, &AppSettings::HighLight},
    {1102, &AppSettings::DrawCtrlBoxAll},
    {1103, &AppSettings::PolylineBoxDraw},
    {1104, &AppSettings::bSplineMasterDraw},
    {1105, &AppSettings::BlockRect},
    {1106, &AppSettings::ArcLine},
    {1107, &AppSettings::EnableFontWidth},
    {1108, &AppSettings::DrawTextVelFont},
    {1109, &AppSettings::bFillPoly},
    {1110, &AppSettings::bDrawOR},
    {1111, &AppSettings::bPaintOR},
    {1112, &AppSettings::bDrawPrintLineType},
    {1113, &AppSettings::bDrawPrintLineColor},
    {1114, &AppSettings::bDrawPrintLineWidth},
    {1201, &AppSettings::bPrintPoint},
    {1202, &AppSettings::bPrintNoWhite},
    {1203, &AppSettings::bPrintNoWidth0},
    {1204, &AppSettings::bArcLinePr},
    {1205, &AppSettings::bFontWidthPr},
    {1206, &AppSettings::bTextVelPr},
    {1207, &AppSettings::bFillPolyPr},
    {1301, &AppSettings::AutoBackUp},
    {1302, &AppSettings::AutoSave},
    {1303, &AppSettings::bMakeThumbNailSaveAs},
    {1304, &AppSettings::bInitNoDoc},
    {1305, &AppSettings::bInitMaximize},
    {1306, &AppSettings::bAutoLinkCheck},
    {1401, &AppSettings::bCopyByPrint},
    {1402, &AppSettings::bCopyBlack},
};
// These numbers cannot be rows above: the search distance is a 16-bit setting, and the others live
// in the drawing, its file settings or the file reader's flags. GetNumberedFlag and
// SetNumberedFlag each have a branch for them, to be kept in step.
constexpr std::int32_t kSearchDotNumber = 1010;
constexpr std::int32_t kOriginMarkNumber = 2101, kFrameShownNumber = 2103;
// Set while a drawing is read only to take its settings.
constexpr std::int32_t kSettingsOnlyReadNumber = 1601;

// A null member pointer stands for "no such number". It differs from a pointer to any real member,
// even the first one of the class, so callers can test the result directly.
int AppSettings::*FlagField(std::int32_t number) {
  for (const NumberedFlag& flag : kNumberedFlags)
    if (flag.number == number) return flag.field;
  return nullptr;
}

// A number without a flag reads 0.
std::int32_t GetNumberedFlag(OptionCommandSession& session, OrvOptCmdArg* args) {
  // The settings are required for every number, including those that belong to a drawing, so
  // without an application even an unknown number gives "nothing bound".
  ORV_SETTINGS_OR_UNBOUND;
  const std::int32_t number = I4(args, 0);
  std::int32_t value = 0;
  if (int AppSettings::*field = FlagField(number)) {
    value = settings->*field;
  } else if (number == kSearchDotNumber) {
    value = settings->SearchDot;
  } else if (number == kSettingsOnlyReadNumber) {
    value = fileio::SessionFlags().settings_only ? 1 : 0;
  } else if (number == kOriginMarkNumber) {
    COrvaneDoc* doc = DrawingOf(session);
    // Leaves before argument 1 is written, so a plug-in without a drawing keeps its own value
    // there; it is not handed a 0 that looks like a flag turned off.
    if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
    value = doc->page_settings().origin_mark;
  } else if (number == kFrameShownNumber) {
    fileio::DrawingSettings* file = DrawingFileSettings(DrawingOf(session));
    if (!file) return ORV_OPTCMD_NOTHING_BOUND;
    value = file->frame_shown;
  }
  // One exit for all numbers: the low 16 bits go out, so 40000 reads as -25536 and 65536 as 0. An
  // unknown number comes through here too and gives 0 with "done".
  I2(args, 1) = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  return ORV_OPTCMD_DONE;
}
// A number without a flag changes nothing.
std::int32_t SetNumberedFlag(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_SETTINGS_OR_UNBOUND;
  const std::int32_t number = I4(args, 0);
  if (int AppSettings::*field = FlagField(number)) {
    // The value is stored as passed, widened with its sign, and not reduced to 0 or 1: 2 reads
    // back as 2.
    settings->*field = I2(args, 1);
  } else if (number == kSearchDotNumber) {
    settings->SearchDot = I2(args, 1);
  } else if (number == kSettingsOnlyReadNumber) {
    // This one is a bool, so any value but 0 turns it on and it reads back as 1.
    fileio::SessionFlags().settings_only = I2(args, 1) != 0;
  } else if (number == kOriginMarkNumber) {
    COrvaneDoc* doc = DrawingOf(session);
    if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
    doc->page_settings().origin_mark = I2(args, 1);
  } else if (number == kFrameShownNumber) {
    fileio::DrawingSettings* file = DrawingFileSettings(DrawingOf(session));
    if (!file) return ORV_OPTCMD_NOTHING_BOUND;
    // Just stored: the frame is neither rebuilt nor repainted here, unlike a change of the frame's
    // pen.
    file->frame_shown = I2(args, 1);
  }
  return ORV_OPTCMD_DONE;
}

#undef ORV_SETTINGS_OR_UNBOUND
#undef ORV_DRAWING_OR_UNBOUND

// Each row holds the event number, the plug-in generations that may fire it, its name, the
// handler, the argument count and the argument kinds. The handlers index their arguments by fixed
// position, so count and kinds have to agree with the handler's code: GetLayerEntry writes its
// name to argument 8, hence nine kinds with the string last. Outputs are listed as well as inputs.
// Event numbers are fixed by the plug-in interface, so a new event takes a free number and
// existing ones keep theirs.
constexpr EventRow kRows[] = {
    {5, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PROGRAM_DRIVE", GetProgramDrive, 1, {kStr}},
    {6, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PROGRAM_DRIVE", Ignore, 1, {kStr}},
    {7, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PROGRAM_PATH", GetProgramPath, 1, {kStr}},
    {8, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PROGRAM_PATH", Ignore, 1, {kStr}},
    {9, kAllGenerations, "ORV_OPTCMD_EVENT_GET_BACK_COLOR", GetColour<&AppSettings::BackColor>, 1, {kI4}},
    {10, kAllGenerations, "ORV_OPTCMD_EVENT_SET_BACK_COLOR", SetColour<&AppSettings::BackColor>, 1, {kI4}},
    {11, kAllGenerations, "ORV_OPTCMD_EVENT_GET_HIGHLIGHT_COLOR", GetColour<&AppSettings::HighlightColor>, 1, {kI4}},
    {12, kAllGenerations, "ORV_OPTCMD_EVENT_SET_HIGHLIGHT_COLOR", SetColour<&AppSettings::HighlightColor>, 1, {kI4}},
    {13, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CTRL_COLOR", GetColour<&AppSettings::CtrlColor>, 1, {kI4}},
    {14, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CTRL_COLOR", SetColour<&AppSettings::CtrlColor>, 1, {kI4}},
    {15, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURSOR_COLOR", GetColour<&AppSettings::CursorColor>, 1, {kI4}},
    {16, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURSOR_COLOR", SetColour<&AppSettings::CursorColor>, 1, {kI4}},
    {17, kAllGenerations, "ORV_OPTCMD_EVENT_GET_SNAP_MODE", GetShortInI4<&AppSettings::SnapMode>, 1, {kI4}},
    {18, kAllGenerations, "ORV_OPTCMD_EVENT_SET_SNAP_MODE", SetShortFromI4<&AppSettings::SnapMode>, 1, {kI4}},
    {19, kAllGenerations, "ORV_OPTCMD_EVENT_GET_SEARCH_DOT", GetShortInI4<&AppSettings::SearchDot>, 1, {kI4}},
    {20, kAllGenerations, "ORV_OPTCMD_EVENT_SET_SEARCH_DOT", SetShortFromI4<&AppSettings::SearchDot>, 1, {kI4}},
    {21, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAW_CTRL_BOX_ALL", GetIntInI2<&AppSettings::DrawCtrlBoxAll>, 1, {kI2}},
    {22, kAllGenerations, "ORV_OPTCMD_EVENT_SET_DRAW_CTRL_BOX_ALL", SetIntFromI2<&AppSettings::DrawCtrlBoxAll>, 1, {kI2}},
    {23, kAllGenerations, "ORV_OPTCMD_EVENT_GET_ESC_CHECK", GetInt<&AppSettings::nESCCheck>, 1, {kI4}},
    {24, kAllGenerations, "ORV_OPTCMD_EVENT_SET_ESC_CHECK", SetInt<&AppSettings::nESCCheck>, 1, {kI4}},
    {25, kAllGenerations, "ORV_OPTCMD_EVENT_GET_USE_BIG_ICON", GetIntInI2<&AppSettings::UseBigIcon>, 1, {kI2}},
    {26, kAllGenerations, "ORV_OPTCMD_EVENT_SET_USE_BIG_ICON", SetIntFromI2<&AppSettings::UseBigIcon>, 1, {kI2}},
    {27, kAllGenerations, "ORV_OPTCMD_EVENT_GET_ENABLE_FONT_WIDTH", GetIntInI2<&AppSettings::EnableFontWidth>, 1, {kI2}},
    {28, kAllGenerations, "ORV_OPTCMD_EVENT_SET_ENABLE_FONT_WIDTH", SetIntFromI2<&AppSettings::EnableFontWidth>, 1, {kI2}},
    {29, kAllGenerations, "ORV_OPTCMD_EVENT_GET_IDLE_SELECT", GetIntInI2<&AppSettings::IdleSel>, 1, {kI2}},
    {30, kAllGenerations, "ORV_OPTCMD_EVENT_SET_IDLE_SELECT", SetIntFromI2<&AppSettings::IdleSel>, 1, {kI2}},
    {31, kAllGenerations, "ORV_OPTCMD_EVENT_GET_RBUTTON_POPUP_MENU", GetIntInI2<&AppSettings::RButtonPMenu>, 1, {kI2}},
    {32, kAllGenerations, "ORV_OPTCMD_EVENT_SET_RBUTTON_POPUP_MENU", SetIntFromI2<&AppSettings::RButtonPMenu>, 1, {kI2}},
    {33, kAllGenerations, "ORV_OPTCMD_EVENT_GET_MULTI_SELECT_IN_COMMAND", GetIntInI2<&AppSettings::MSelectInCmd>, 1, {kI2}},
    {34, kAllGenerations, "ORV_OPTCMD_EVENT_SET_MULTI_SELECT_IN_COMMAND", SetIntFromI2<&AppSettings::MSelectInCmd>, 1, {kI2}},
    {35, kAllGenerations, "ORV_OPTCMD_EVENT_GET_KEEP_SELECTION", GetIntInI2<&AppSettings::KeepSel>, 1, {kI2}},
    {36, kAllGenerations, "ORV_OPTCMD_EVENT_SET_KEEP_SELECTION", SetIntFromI2<&AppSettings::KeepSel>, 1, {kI2}},
    {37, kAllGenerations, "ORV_OPTCMD_EVENT_GET_HIGHLIGHT", GetHighlight, 1, {kI2}},
    {38, kAllGenerations, "ORV_OPTCMD_EVENT_SET_HIGHLIGHT", SetHighlight, 1, {kI2}},
    {39, kAllGenerations, "ORV_OPTCMD_EVENT_GET_INIT_DRAWING", GetInitDrawing, 1, {kStr}},
    {40, kAllGenerations, "ORV_OPTCMD_EVENT_SET_INIT_DRAWING", SetInitDrawing, 1, {kStr}},
    {41, kAllGenerations, "ORV_OPTCMD_EVENT_GET_SELECT_TYPE", GetInt<&AppSettings::SelectType>, 1, {kI4}},
    {42, kAllGenerations, "ORV_OPTCMD_EVENT_SET_SELECT_TYPE", SetInt<&AppSettings::SelectType>, 1, {kI4}},
    {43, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_43", Ignore, 1, {kI4}},
    {44, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_44", Ignore, 1, {kI4}},
    {45, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_45", Ignore, 1, {kI2}},
    {46, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_46", Ignore, 1, {kI2}},
    {47, kAllGenerations, "ORV_OPTCMD_EVENT_GET_LAST_SELECTION_WINDOW", GetLastSelectionWindow, 4, {kR8, kR8, kR8, kR8}},
    {48, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_48", Ignore, 4, {kR8, kR8, kR8, kR8}},
    {49, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAWING_SCALE", GetDrawingScale, 1, {kR8}},
    {50, kAllGenerations, "ORV_OPTCMD_EVENT_SET_DRAWING_SCALE", SetDrawingScale, 1, {kR8}},
    {51, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAPER_TYPE", GetPaperType, 1, {kI4}},
    {52, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PAPER_TYPE", SetPaperType, 1, {kI4}},
    {53, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAPER_DIRECTION", GetPaperDirection, 1, {kI4}},
    {54, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PAPER_DIRECTION", SetPaperDirection, 1, {kI4}},
    {55, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAPER_SIZE", GetPaperSize, 2, {kR8, kR8}},
    {56, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PAPER_SIZE", SetPaperSize, 2, {kR8, kR8}},
    {57, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_57", Ignore, 1, {kR8}},
    {58, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_58", Ignore, 1, {kR8}},
    {59, kAllGenerations, "ORV_OPTCMD_EVENT_GET_PAPER_ORIGIN", GetPaperOrigin, 2, {kR8, kR8}},
    {60, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PAPER_ORIGIN", SetPaperOrigin, 2, {kR8, kR8}},
    {61, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_61", Ignore, 1, {kR8}},
    {62, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_62", Ignore, 1, {kR8}},
    {63, kAllGenerations, "ORV_OPTCMD_EVENT_GET_UNIT_FACTOR", GetUnitFactor, 1, {kR8}},
    {64, kAllGenerations, "ORV_OPTCMD_EVENT_SET_UNIT_FACTOR", SetUnitFactor, 1, {kR8}},
    {65, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FRAME_LINE_TYPE", GetFrameValue<&fileio::DrawingSettings::frame_line_style>, 1, {kI4}},
    {66, kAllGenerations, "ORV_OPTCMD_EVENT_SET_FRAME_LINE_TYPE", SetFrameValue<&fileio::DrawingSettings::frame_line_style>, 1, {kI4}},
    {67, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FRAME_LINE_WIDTH", GetFrameValue<&fileio::DrawingSettings::frame_line_width>, 1, {kI4}},
    {68, kAllGenerations, "ORV_OPTCMD_EVENT_SET_FRAME_LINE_WIDTH", SetFrameValue<&fileio::DrawingSettings::frame_line_width>, 1, {kI4}},
    {69, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FRAME_COLOR", GetFrameValue<&fileio::DrawingSettings::frame_color>, 1, {kI4}},
    {70, kAllGenerations, "ORV_OPTCMD_EVENT_SET_FRAME_COLOR", SetFrameValue<&fileio::DrawingSettings::frame_color>, 1, {kI4}},
    {71, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_LAYER", GetCurrentLayer, 1, {kI4}},
    {72, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_LAYER", SetCurrentLayer, 1, {kI4}},
    {73, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_COLOR", GetCurrentByte<&CurrentAttributes::color>, 1, {kI4}},
    {74, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_COLOR", SetCurrentByte<&CurrentAttributes::color, true>, 1, {kI4}},
    {75, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_LINE_TYPE", GetCurrentByte<&CurrentAttributes::ltype>, 1, {kI4}},
    {76, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_LINE_TYPE", SetCurrentByte<&CurrentAttributes::ltype, true>, 1, {kI4}},
    {77, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_WIDTH", GetCurrentByte<&CurrentAttributes::width>, 1, {kI4}},
    {78, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_WIDTH", SetCurrentByte<&CurrentAttributes::width, true>, 1, {kI4}},
    {79, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_GROUP", GetCurrentGroup, 1, {kI4}},
    {80, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_GROUP", SetCurrentGroup, 1, {kI4}},
    {81, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_SVALUE", GetCurrentByte<&CurrentAttributes::svalue>, 1, {kI4}},
    {82, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_SVALUE", SetCurrentByte<&CurrentAttributes::svalue, false>, 1, {kI4}},
    {83, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_1", GetCurrentFurther<0>, 1, {kR8}},
    {84, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_1", SetCurrentFurther<0>, 1, {kR8}},
    {85, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_FURTHER_VALUE_2", GetCurrentFurther<1>, 1, {kR8}},
    {86, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_FURTHER_VALUE_2", SetCurrentFurther<1>, 1, {kR8}},
    {87, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_FILL_COLOR", GetCurrentByte<&CurrentAttributes::fillcolor>, 1, {kI4}},
    {88, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_FILL_COLOR", SetCurrentByte<&CurrentAttributes::fillcolor, false>, 1, {kI4}},
    {89, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_FILL_RGB", GetFillRgb, 1, {kI4}},
    {90, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_FILL_RGB", SetFillRgb, 1, {kI4}},
    {91, kAllGenerations, "ORV_OPTCMD_EVENT_SHOW_ALL_LAYERS", ShowAllLayers, 2, {kI4, kI2}},
    {92, kAllGenerations, "ORV_OPTCMD_EVENT_LOCK_ALL_LAYERS", LockAllLayers, 2, {kI4, kI2}},
    {93, kAllGenerations, "ORV_OPTCMD_EVENT_IS_LAYER_VISIBLE", IsLayerVisible, 2, {kI4, kI2}},
    {94, kAllGenerations, "ORV_OPTCMD_EVENT_IS_LAYER_LOCKED", IsLayerLocked, 2, {kI4, kI2}},
    {95, kAllGenerations, "ORV_OPTCMD_EVENT_SHOW_LAYER", ShowLayer, 4, {kI4, kI4, kI2, kI2}},
    {96, kAllGenerations, "ORV_OPTCMD_EVENT_LOCK_LAYER", LockLayer, 4, {kI4, kI4, kI2, kI2}},
    {97, kAllGenerations, "ORV_OPTCMD_EVENT_PUSH_LAYER_TABLE", PushLayerTable, 1, {kI2}},
    {98, kAllGenerations, "ORV_OPTCMD_EVENT_POP_LAYER_TABLE", PopLayerTable, 1, {kI2}},
    {99, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FREE_LAYER", GetFreeLayer, 2, {kI4, kI4}},
    {100, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FREE_GROUP", GetFreeGroup, 2, {kI4, kI4}},
    {101, kAllGenerations, "ORV_OPTCMD_EVENT_GET_FREE_SVALUE", GetFreeSValue, 2, {kI4, kI4}},
    {102, kAllGenerations, "ORV_OPTCMD_EVENT_GET_RECORD_COUNT", GetRecordCount, 1, {kI4}},
    {105, kAllGenerations, "ORV_OPTCMD_EVENT_GET_CURRENT_ATTRIBUTES", GetCurrentAttributes, 7, {kI4, kI4, kI4, kI4, kI4, kI4, kI4}},
    {220, kAllGenerations, "ORV_OPTCMD_EVENT_SET_CURRENT_ATTRIBUTES", SetCurrentAttributes, 7, {kI4, kI4, kI4, kI4, kI4, kI4, kI4}},
    {226, kAllGenerations, "ORV_OPTCMD_EVENT_GET_LAYER_ENTRY", GetLayerEntry, 9, {kI4, kI4, kI4, kI4, kI4, kI4, kR8, kR8, kStr}},
    {227, kAllGenerations, "ORV_OPTCMD_EVENT_GET_COLOR_ENTRY", GetColourEntry, 7, {kI4, kI4, kI4, kI4, kI4, kI4, kStr}},
    {228, kAllGenerations, "ORV_OPTCMD_EVENT_GET_LINE_TYPE_ENTRY", GetLineTypeEntry, 19, {kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kStr}},
    {229, kAllGenerations, "ORV_OPTCMD_EVENT_GET_WIDTH_ENTRY", GetWidthEntry, 6, {kI4, kI4, kI4, kI4, kI4, kStr}},
    {301, kAllGenerations, "ORV_OPTCMD_EVENT_GET_DRAWING_PATH", GetDrawingPath, 2, {kStr, kI2}},
    {303, kAllGenerations, "ORV_OPTCMD_EVENT_GET_SELECT_KAKUNIN", GetInt<&AppSettings::SelectKakunin>, 1, {kI4}},
    {304, kAllGenerations, "ORV_OPTCMD_EVENT_SET_SELECT_KAKUNIN", SetInt<&AppSettings::SelectKakunin>, 1, {kI4}},
    {305, kAllGenerations, "ORV_OPTCMD_EVENT_SET_MOUSE_FORWARDING", SetMouseForwarding, 1, {kI2}},
    {306, kAllGenerations, "ORV_OPTCMD_EVENT_SET_KEY_FORWARDING", SetKeyForwarding, 1, {kI2}},
    {310, kAllGenerations, "ORV_OPTCMD_EVENT_GET_ORIGIN", GetOrigin, 2, {kR8, kR8}},
    {311, kAllGenerations, "ORV_OPTCMD_EVENT_SET_ORIGIN", SetOrigin, 2, {kR8, kR8}},
    {312, kAllGenerations, "ORV_OPTCMD_EVENT_SET_LAYER_ENTRY", SetLayerEntry, 9, {kI4, kI4, kI4, kI4, kI4, kI4, kR8, kR8, kStr}},
    {313, kAllGenerations, "ORV_OPTCMD_EVENT_SET_COLOR_ENTRY", SetColourEntry, 7, {kI4, kI4, kI4, kI4, kI4, kI4, kStr}},
    {314, kAllGenerations, "ORV_OPTCMD_EVENT_SET_LINE_TYPE_ENTRY", SetLineTypeEntry, 19, {kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kI4, kStr}},
    {315, kAllGenerations, "ORV_OPTCMD_EVENT_SET_WIDTH_ENTRY", SetWidthEntry, 6, {kI4, kI4, kI4, kI4, kI4, kStr}},
    {326, kAllGenerations, "ORV_OPTCMD_EVENT_SEND_MENU_COMMAND", SendMenuCommand, 1, {kI4}},
    {333, kAllGenerations, "ORV_OPTCMD_EVENT_GET_NUMBERED_FLAG", GetNumberedFlag, 2, {kI4, kI2}},
    {334, kAllGenerations, "ORV_OPTCMD_EVENT_SET_NUMBERED_FLAG", SetNumberedFlag, 2, {kI4, kI2}},
};

}  // namespace

// The span looks into the constant table, which lasts as long as the program, so a caller may keep
// it without copying the rows.
std::span<const EventRow> SettingAndSetupEvents() { return kRows; }

}  // namespace command::optcmd
