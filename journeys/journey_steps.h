// Rows of user steps for the journeys of a family of commands: each row is
// what a user does for one command (typed names, clicks at drawing points,
// the right button, Escape, the answers to its dialogs and popup menus) and
// what the saved drawing holds afterwards. The rows of a family run one
// after the other in one program start; the drawing is saved with Ctrl+S
// and read back after every row.
//
//   {"CIRCLE1", {Typed("CIRCLE1"), At(0, 0), Esc(), Running(), At(0, 0), At(500, 0), Esc()},
//    {{geometry::OBJ_CIRCLE, 1}}},
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"

class QLineEdit;
class QMdiSubWindow;
class QToolButton;

namespace journeys {

// How far a clicked point may lie from the point asked for: a click lands
// on a whole pixel of the view, about 60 drawing units on a new drawing.
inline constexpr double kClickTolerance = 150;

// --- Waiting for what the program does after a step returns: a command
// that ends from the event loop, a dialog it brings back there or from its
// timer. Each waits on the condition itself, up to `limit_ms` or the
// journey's time limit, and gives whether it holds.
// No command runs (once the running one has ended).
bool CommandEnds(Journey& journey, int limit_ms = 10000);
// The command of that typed name runs (once it has started).
bool CommandRuns(Journey& journey, const QString& name, int limit_ms = 10000);
// The prompt shows `text`.
bool PromptShows(Journey& journey, const QString& text, int limit_ms = 10000);
// A dialog titled `title` is the one a user sees.
bool DialogTitled(Journey& journey, const QString& title, int limit_ms = 10000);
// The dialog a user sees, once one shows (null when none does).
QWidget* DialogShown(Journey& journey, int limit_ms = 10000);
// No dialog shows (once the last one has closed).
bool DialogsClosed(Journey& journey, int limit_ms = 10000);

struct Step {
  enum Kind {
    kClick, kRight, kEscape, kReturn, kType, kAnswer, kAnswerTyping, kAnswerBy, kChoose, kRunning, kIdle, kPrompt,
    kMenu, kMove, kDrag
  };
  Kind kind;
  DrawingPoint at;
  QString text;
  int modifiers = 0;
  QString button = {};
  std::function<void(Journey&, QWidget* dialog)> answer = {};
  // Where a drag lets go of the button.
  DrawingPoint to = {};
};

// A click of the left button (with Shift or Ctrl when asked) at a drawing point.
Step At(double x, double y, int qt_modifiers = 0);
// The left button pressed at one drawing point, the mouse moved to the
// other and the button let go there: the window of a selection.
Step Window(DrawingPoint from, DrawingPoint to);
// A click of the right button, away from the figures.
Step Right();
Step Esc();
Step Enter();
// The text into the focused window, then Return.
Step Typed(const char* text);
// The next step opens a dialog (or a popup menu): this button (or item) of
// it is clicked.
Step Answer(const char* button);
Step Choose(const char* item);
// The next step opens a dialog: the text is typed into its first text box
// (clicked first), then this button is clicked.
Step AnswerTyping(const char* text, const char* button);
// The next step opens a dialog: `answer` works it as a user does (its
// controls set, then a button clicked). The step after starts once it has
// been answered, as a user finishes with a dialog before going on; an
// answer queued with Journey::AnswerNextDialog instead may come after the
// next steps have already typed into the dialog.
Step AnswerBy(std::function<void(Journey&, QWidget* dialog)> answer);
// The next step opens CHAMFER's dialog: its fillet chosen, the radius
// typed, then OK.
Step AnswerFillet(const char* radius);
// Checks: a command still runs; none runs; the prompt shows this text.
Step Running();
Step Idle();
Step Prompt(const char* text);

struct StepRow {
  std::string name;
  std::vector<Step> steps;
  // Live primitives of each type added (or, negative, removed) by the row.
  std::map<int, int> added;
  // Further checks of the drawing read back after the row.
  std::function<void(const document::COrvaneDoc&)> check = {};
  // Checks of what the row drew, as the independent reader reads the saved
  // file: the figures added (or changed) since the row before.
  std::function<void(const IndependentDrawing& added)> saved = {};
};

// Runs the steps in order, with their checks.
void RunSteps(Journey& journey, const std::vector<Step>& steps);

// Runs the rows in order on the started program. After each row no command
// runs and every answer was used; the drawing is saved and read back by the
// program and by the independent reader, and the live primitives differ
// from the row before by `added` alone.
void RunRows(Journey& journey, const std::vector<StepRow>& rows);

// The live primitives of the drawing by type.
std::map<int, int> CountByType(const document::COrvaneDoc& doc);

// The item of the menu bar at this path, its texts separated by "/"
// ("作図/接円(３接線指定)"), clicked as a user opens the menus: for the
// items that have no typed name.
Step MenuItem(const char* path);
// The mouse moved over the view to a drawing point without a button, as
// a hand passes on its way to the next click (the previews that follow the
// cursor's way).
Step Via(double x, double y);

// A click of the left button where the rows draw nothing (near the upper
// right corner of the paper): the confirming click of the commands that
// ask "...よろしいですか？", an empty selection.
Step Nowhere();

// --- Checks of the drawing read back, for the rows.
using Segment = std::array<DrawingPoint, 2>;
using DrawingCheck = std::function<void(const document::COrvaneDoc&)>;
// Whether the drawing holds a line between the two points, either way round.
bool HoldsLine(const document::COrvaneDoc& doc, DrawingPoint p, DrawingPoint q,
               double tolerance = kClickTolerance);
// These lines are in the drawing, those are not; a failure lists the
// drawing's lines.
DrawingCheck ExpectLines(std::vector<Segment> present, std::vector<Segment> gone = {});
// A circle (or arc, by `type`) of that centre and radius is in the drawing.
DrawingCheck ExpectRound(int type, DrawingPoint centre, double radius, double tolerance = kClickTolerance);
// Every one of the checks.
DrawingCheck ExpectAll(std::vector<DrawingCheck> checks);

// --- What an edit changed, from the independent diff of the drawing saved
// before and after it (IndependentDiff).
// A field's value after the edit from its value before.
using FieldRule = std::function<double(double)>;
FieldRule Plus(double d);
FieldRule Becomes(double value);
// What an edit does to the figures of one kind ("OBJ_TEXT"): every field it
// changes, numbers by their rule, strings by what they become; every other
// field must stay.
struct KindRule {
  std::string figure;
  std::map<std::string, FieldRule> fields;
  std::map<std::string, std::string> strings = {};
};
// Each rule takes one changed figure of its kind, with exactly the fields
// the rule changes, to the values it gives: a figure changed in its place,
// or one the program rewrote at another record (the diff lists it removed
// and added), paired by its values, so that several rewritten figures of
// one kind pair with the rules they meet whatever their order in the file.
// Several rules may name one kind. No figure changed or removed that no
// rule took, and `added` figures added besides; gives those.
std::vector<const DrawingDifference*> ExpectChanged(const DrawingDiff& diff, const std::vector<KindRule>& rules,
                                                    std::size_t added = 0);
// The figures the diff lists only after the edit are these, each of the
// kind with these numbers among its fields ("layer", "x1").
void ExpectAdded(const DrawingDiff& diff, const std::string& figure,
                 const std::vector<std::map<std::string, double>>& added);
// The same for the figures the diff lists only before the edit.
void ExpectRemoved(const DrawingDiff& diff, const std::string& figure,
                   const std::vector<std::map<std::string, double>>& removed);

// --- Dialogs on the journey's screen.
// The texts of the dialog's visible buttons that lie outside the screen's
// work area ("(top left corner)" when the dialog's corner does); a button
// on a scrolled area counts where the area shows: empty for a dialog that
// fits.
QStringList ButtonsOffScreen(QWidget* dialog);
// Fails, naming the dialog, the buttons outside and where it lies, when
// the dialog does not fit the screen.
void ExpectDialogOnTheScreen(QWidget* dialog);

// --- Controls of the shown dialog, by id, as a user works them. Each fails
// naming the dialog when it has no such control.
// A click on the control (near its left end), as a user ticks a box or
// chooses a radio button.
void ClickControl(const Journey& journey, int id);
// A sheet of tabs (the property sheet opens on the page it last showed):
// the page chosen by a click on its tab, its text compared without the
// '&' of its key. False when the sheet has no such tab.
bool ClickTab(QWidget* sheet, const QString& label);
// The text typed over a one-line edit's text (TypeOver).
void TypeOverControl(const Journey& journey, int id, const char* text);
// Whether the check box is ticked, as the user sees it.
bool BoxTicked(const Journey& journey, int id);
// A click on the row of the list that shows `text`, as a user chooses it;
// fails when the control is no list or has no such row.
void ClickListRow(QWidget* control, const QString& text);

// A3 landscape at 1:100, its sheet's top-left corner at (0, 29700): what
// is typed is in the drawing's millimetres. For WriteDrawing's fill.
void PlanAtOneToHundred(document::COrvaneDoc& doc);

// The drafter of the active drawing window set through SETDRAFT's dialog,
// typed: the mode's radio button (kDrafterTurnsTheDrawing or
// kDrafterTurnsTheCursor), the angle typed over, OK; the command ends.
inline constexpr int kDrafterTurnsTheDrawing = 125, kDrafterTurnsTheCursor = 126;
void SetDrafterThroughItsDialog(Journey& journey, int mode_button, const char* angle);
// The text typed over a multi-line edit's whole text: a click into it,
// Ctrl+A, the keys (what is not ASCII committed by the input method).
void TypeOverMultiLine(const Journey& journey, int id, const char* text);
// A message box that comes up while an answer's click is still being
// handled: its text kept in `told` and its OK clicked as soon as it shows.
void AnswerMessageBoxWithin(QString* told);
// The field of the dialog in hand typed over with what is no number, then
// its OK: true when the message asking for a number came and the dialog
// stayed (each failure reported). `told` outlives the journey: a box that
// never comes leaves its answer waiting to write there.
bool RefusedAsNoNumber(Journey& journey, QWidget* dialog, int field, const char* typed, QString* told);
// The same for any modal dialog that an answer's click opens (the queued
// answers wait until the answer in hand returns): `answer` runs on the
// next modal dialog to show, once it shows; a dialog already shown when it
// is queued is never taken for it.
void AnswerModalWithin(const std::function<void(QWidget* dialog)>& answer);
// For the next dialog with an OK button (a read sheet): windows without one
// that show first, such as a reading's progress window, are left to go by
// themselves; `look` runs on the dialog, then its OK is clicked.
void AnswerNextDialogWithOk(Journey& journey, const std::function<void(QWidget* dialog)>& look);

// --- Texts read back.
struct ReadText {
  std::string string;
  double x = 0, y = 0, height = 0, width = 0;
};
// The drawing's live texts with their strings, places and sizes.
std::vector<ReadText> Texts(const document::COrvaneDoc& doc);
// Their strings, sorted.
std::vector<std::string> Strings(const document::COrvaneDoc& doc);
// The text whose string is `string` (a failure when none is).
ReadText TextOf(const document::COrvaneDoc& doc, const std::string& string);
// The stored strings (lines and tabs as they are) of the texts placed
// within a click of the abscissa `x`.
std::vector<std::string> RawStringsNear(const document::COrvaneDoc& doc, double x);

// The titles of the main window's child windows in the order they were
// opened.
QStringList WindowTitlesInOpeningOrder(const Journey& journey);
// The drawing window whose title holds `name` (null when none does).
QMdiSubWindow* DrawingWindowTitled(const Journey& journey, const QString& name);
// A click on the window's title bar, as a user brings a window forward.
void ClickTitleBar(QMdiSubWindow* window);
// A file dialog answered as a user does: its name box clicked, typed over
// with `name` and Return, pressed again while the dialog stays (as when it
// first went to the folder of a typed path). The name box, or null (a
// failure) when the dialog has none.
QLineEdit* TypeFileNameAndReturn(QWidget* dialog, const QString& name, bool press_return = true);

// Draws a line at the height y with LINE (clicks at x 5000 and 25000, the
// right button, Escape), saves with Ctrl+S, and gives the saved line at
// that height as the independent reader reads it (a failure when none).
SavedLine LineDrawnAndSavedAt(Journey& journey, double y);

// The shown button of the command `id` on a shown tool bar of the main
// window; null when none shows.
QToolButton* ShownToolButton(Journey& journey, int id);
// A click on that button; a failure when it does not show or is greyed.
void ClickToolButton(Journey& journey, int id);

// --- What an edit changed, read from the saved files: the drawing as saved
// before the edit kept aside, then the independent reader's diff of it and
// the drawing saved after the edit, the undo levels left out (the program
// raises them on every record it rewrites; a user never sees them).
//
//   const auto kept = journeys::KeepSavedDrawing(journey, "before.mpx");
//   ... the edit, journey.Save() ...
//   const journeys::DrawingDiff diff = journeys::DiffSinceKept(journey, kept);
// The active drawing's saved file copied to `name` in the journey's folder
// (over an earlier copy).
std::filesystem::path KeepSavedDrawing(const Journey& journey, const std::string& name);
DrawingDiff DiffSinceKept(const Journey& journey, const std::filesystem::path& kept);
// Fails for each figure both drawings hold whose values differ (the diff
// pairs a figure written at another record with what it became there).
void ExpectFiguresKept(const DrawingDiff& diff);
// Every figure as it was: none gone, none come, none changed (a figure the
// program wrote back at another record, as undo does with what it brings
// back, counts as the same).
void ExpectAllAsBefore(const DrawingDiff& diff);

}  // namespace journeys
