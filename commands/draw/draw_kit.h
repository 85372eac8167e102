// The small kit every drawing command is built from: its settings bound to
// members, the rows that fill an input step, storing a finished figure as one
// undo step, the group number a figure takes, and popup list menus.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"

namespace command {
class CommandApp;
}
namespace geometry {
struct PrimitiveRecord;
}
namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// ----- Settings
// One key of a command's settings section and the member that holds it:
// integers as profile integers, doubles as decimal text.
struct SettingBinding {
  std::string_view key;
  std::variant<int*, double*> member;
  double default_value = 0.0;
};

// Puts every member to its default (a command's values before any start).
void ResetSettings(std::span<const SettingBinding> table);
// Reads every key of the section; a missing key keeps the member's value.
void LoadSettings(command::CommandApp& app, std::string_view section,
                  std::span<const SettingBinding> table);
// Writes every member (when the option dialog closes with OK).
void SaveSettings(command::CommandApp& app, std::string_view section,
                  std::span<const SettingBinding> table);

// The start every drawing command with settings makes: without a view or a
// drawing the error beep and false; otherwise the base start and the
// command's section read into its members (the values held are the
// defaults).
bool StartWithSettings(command::CCommand& command, command::CommandView* view,
                       document::COrvaneDoc* doc, int mode, std::string_view section,
                       std::span<const SettingBinding> table);
// Writes the section through the running application (OK of the dialog).
void SaveSettings(std::string_view section, std::span<const SettingBinding> table);

// ----- Input steps
// What one input step asks of the view.
struct StepRow {
  int prompt = 0;  // message number
  int snap = 1;    // the click is snapped; typed coordinates are accepted
  int input_kind = command::kKindPoint2D;
  int shape = command::kShapeNone;
  command::Point2d anchor;
  command::Point2d second_anchor;  // the two-line band (shape 7) also runs from it
  command::Point3d anchor3d;       // where the 3D line band (shape 10) runs from
  // The band is drawn in the document's current colour and line type.
  bool band_in_current_pen = false;
  // Records the view draws as the live preview (not owned), ended by EMARK.
  const geometry::PrimitiveRecord* preview = nullptr;
  int preview_count = 0;
  // Clicks in views of other drawings are ignored.
  bool only_this_document = false;
  // A Ctrl click that strict snapping refuses is taken unsnapped.
  bool ctrl_accepts_unsnapped = false;
  // With snap 1: clicks are taken unsnapped; only typed points are parsed.
  bool raw_clicks = false;
};

// The primitive of an admitted type (command/command_picks.h masks) nearest
// to the point in the view's drawing, selected or not, on unlocked layers;
// a polyline stands for its picked segment, which must be a line or an arc.
// -1 when nothing is in reach or the view cannot pick.
int PickFigureAt(command::CommandView* view, command::Point2d p, std::uint32_t mask);

// The band of the steps that pick figures one after another: at `step` 1 a
// line from the first pick, at step 2 two lines from the first two; none
// at other steps.
void BandFromPicks(StepRow* row, int step, const command::Point2d* picks);

// The pen of the rubber band in the document's current colour (its value
// in the colour table) and the style of its current line type.
command::RubberPen CurrentBandPen(const document::COrvaneDoc& doc);

using command::PromptText;

// Resets the request, fills it from the row, shows the prompt and posts it.
void PostStep(command::CCommand& command, command::InputRequest* request, const StepRow& row,
              document::COrvaneDoc* doc);

// A refused answer: the error beep and message `message` with OK; the
// command goes on.
void RefuseWithMessage(int message);

// An answer from a view of another drawing than `doc` at a step that keeps
// to `doc`: the view takes no click there, but a point typed while that
// window is active still comes, in the other drawing's coordinates. True
// (with the error beep) when the answer must be refused.
bool RefusedFromOtherDrawing(command::CommandView* view, const document::COrvaneDoc* doc);

// A preview that follows the cursor into views of other drawings (steps
// whose row does not keep to this document): the view the cursor is in
// becomes *view, and its drawing *doc. True when the drawing changed; the
// caller then builds its preview again from the new drawing (its current
// attributes, its units).
bool FollowCursorView(command::CommandView** view, document::COrvaneDoc** doc);

// ----- Storing a figure
// Makes the primitive at `index` (already added) the new undo step: drawn in
// every view, marked created, the document modified. A negative index means
// the store was full: message `full_message` is shown and the command ends.
// Returns the index, or -1.
int CommitAdded(command::CCommand& command, document::COrvaneDoc* doc, int index,
                int full_message);
// Adds one primitive of `count` records and commits it as above.
int CommitFigure(command::CCommand& command, document::COrvaneDoc* doc,
                 const geometry::PrimitiveRecord* records, int count, int full_message);

// Adds a curve polyline (kinds 2-4) as one undo step together with its
// generated polyline, linked by a free curve number. A full drawing shows
// `full_message`, ends the command and gives false. When the generated
// polyline cannot be made the curve stays without a number and
// `no_reference_message` is shown.
bool CommitCurvePolyline(command::CCommand& command, document::COrvaneDoc* doc,
                         const geometry::PrimitiveRecord* records, int count, int full_message,
                         int no_reference_message);

// Makes the primitive at `index` the new undo step as above; a negative
// index (the drawing could not take the figure) ends the command without a
// message, and it asks for nothing more. True when the figure was stored.
bool CommitOrEnd(command::CCommand& command, document::COrvaneDoc* doc, int index);

// Makes the primitive at `index` the new undo step as above; a negative
// index (the drawing could not take the figure) only sounds the error beep
// and the command goes on. True when the figure was stored.
bool CommitOrBeep(command::CCommand& command, document::COrvaneDoc* doc, int index);

// Makes room in the drawing for a run of `count` records, growing the store
// when it must; false when it cannot (nothing changed).
bool MakeRoomForRun(document::COrvaneDoc* doc, int count);

// Adds a run of primitives (up to `count` records, ended by an end marker)
// with the document's current attributes as one undo step, whole or not at
// all: when the drawing cannot make room for every record the error beep
// sounds and nothing is added. True when the run was stored.
// Without `apply_current` the records keep the attributes they carry.
// With `replaced` >= 0 that primitive is taken off the screen and deleted
// in the same undo step, once the room is there.
bool CommitRunWhole(document::COrvaneDoc* doc, geometry::PrimitiveRecord* run, int count,
                    int full_message, bool apply_current = true, int replaced = -1);

// Adds the chain of sides through `vertices` (n + 1 points for n sides)
// with the current attributes as one undo step, whole or not at all: n
// lines, or with `polyline` one polyline of n members (closed and taking
// the current fill with `closed`, else open and unfilled; a chain of more
// members than a head can count goes as lines). When the drawing cannot
// take it, message `full_message` is shown and the command ends; false.
bool StoreSideChain(command::CCommand& command, document::COrvaneDoc* doc,
                    const std::vector<command::Point2d>& vertices, bool polyline, bool closed,
                    int full_message);

// ----- Records
// A line record from a to b with the flag (members of a polyline carry 8)
// and no attributes.
geometry::PrimitiveRecord LineRecord(command::Point2d a, command::Point2d b, std::uint8_t flag);
// The same with the drawing's current attributes (none without a drawing).
geometry::PrimitiveRecord CurrentLineRecord(const document::COrvaneDoc* doc, command::Point2d a,
                                            command::Point2d b, std::uint8_t flag);

// ----- Previews
// A circle (OBJ_CIRCLE) or an arc (OBJ_ARC) preview: two records with the
// document's current attributes, then the end marker (three records in all).
void MakeCurvePreview(const document::COrvaneDoc* doc, geometry::PrimitiveRecord* preview,
                      int type, double cx, double cy, double r, double start, double end);

// ----- Group numbers
inline constexpr int kMaxGroup = 65535;

// Gives the figures drawn while it lives a group number and puts the
// document's current group back afterwards. With `advance`, the number
// first moves to the first one at or above it that no live primitive uses,
// and that number is written back to *group.
class GroupScope {
 public:
  GroupScope(document::COrvaneDoc* doc, bool on, int* group, bool advance);
  ~GroupScope();
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;

 private:
  document::COrvaneDoc* doc_;
  std::uint16_t saved_ = 0;
};

// ----- Selection-driven commands (hatch, custom hatch, paint)
// General "KeepSel", in force only with "IdleSel": a command started with
// a selection works on it, leaves it selected and ends.
bool KeepSelectionOn();
// Clears the drawing's selection (redrawn) unless KeepSelectionOn().
void ReleaseSelection(document::COrvaneDoc* doc);

// The answer to a selection request: something selected goes on with
// `go_on` (the answering view and its drawing bound first), unless
// "MSelectInCmd" keeps the selection open until the right button (result
// 2); nothing selected ends the command (no-dialog start) or brings the
// dialog back after the right button, and asks again otherwise.
void AnswerSelection(command::CCommand& command, int result, command::CommandView* view,
                     command::CommandView** bound_view, document::COrvaneDoc** doc,
                     const std::function<void()>& go_on);

// ----- List menus
// The items of a popup list menu, newline-separated; an item "-" is a
// separator. Indices count the separators, as the chosen index does.
class ListMenu {
 public:
  explicit ListMenu(std::string_view items);
  int size() const { return static_cast<int>(items_.size()); }
  bool IsSeparator(int index) const;
  std::string_view Item(int index) const;
  const std::string& text() const { return text_; }
  // Shows the menu at a screen point; the choice comes back later as the
  // command's menu choice with OnPoint(null view).
  int Show(command::CCommand& command, command::Point2i screen) const;

 private:
  std::string text_;
  std::vector<std::string> items_;
};

}  // namespace commands::draw
