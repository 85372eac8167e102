// Journeys: the assembled drawing program started as main() starts it, on a
// drawing file from disk and a settings file written before the start,
// driven only by input events on its real widgets (keys into the focused
// window, mouse presses on the drawing view, menu items clicked, dialog
// buttons clicked), then saved through its save command and read back into
// a fresh document. A journey never calls a command or the application.
//
//   TEST(LineJourney, TwoSeparateLines) {
//     journeys::Journey journey;
//     journey.SetSetting("General", "IdleSel", 1);
//     journey.Start(journey.WriteDrawing("PLAN.MPX"));
//     journey.TypeLine("LINE");
//     journey.Click({0, 0});
//     ...
//     journey.Save();
//     auto back = journey.ReadBack();
//   }
//
// Each journey runs in a process of its own (the program registers its
// commands once per process); ctest runs every test of journeys/ so.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QPoint>
#include <QtGui/QImage>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

class CMainFrame;
class COrvaneApp;
class QWidget;

namespace view {
class DrawingView;
}

class QAction;
class QMenuBar;

namespace journeys {

// A point of the drawing, in its own units (millimetres on the paper
// scale), as the view maps it.
struct DrawingPoint {
  double x = 0;
  double y = 0;
};

class Journey {
 public:
  // A fresh settings folder (XDG_CONFIG_HOME) and work folder; the time
  // limit runs from the start: when it passes, the journey fails naming
  // every open dialog, closes them, and the test process ends soon after
  // when nothing gives way.
  explicit Journey(std::chrono::seconds limit = std::chrono::seconds(90));
  ~Journey();
  Journey(const Journey&) = delete;
  Journey& operator=(const Journey&) = delete;

  // --- Before Start.
  // A value of the program's settings file ("General", "IdleSel", 1).
  void SetSetting(const std::string& section, const std::string& name, std::uint32_t number);
  void SetSetting(const std::string& section, const std::string& name, const std::string& text);
  // A binary value (a tool bar's "ButtonID"), its bytes as stored.
  void SetSetting(const std::string& section, const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Writes a drawing with the program's own writer (its format by the
  // extension) into the work folder; `fill` adds figures to the new drawing.
  std::filesystem::path WriteDrawing(const std::string& name,
                                     const std::function<void(document::COrvaneDoc&)>& fill = {});
  // The work folder of this journey.
  const std::filesystem::path& folder() const { return folder_; }

  // Starts the program on the drawing (empty: a new drawing) and waits for
  // its first picture. Fails the test when no main window comes up.
  void Start(const std::filesystem::path& drawing);
  // Starts the program as another program starts it for automation (its
  // "Automation" switch): no first drawing, its objects on the session bus
  // of DBUS_SESSION_BUS_ADDRESS. The main window is shown, as a client
  // showing it does.
  void StartForAutomation();
  // Starts on several drawings, as a command line naming them does.
  void Start(const std::vector<std::filesystem::path>& drawings);
  // The same with the program's own switches before them ("-nodialog").
  void Start(const std::vector<std::filesystem::path>& drawings, const std::vector<std::string>& switches);
  // After the main window has closed (its ファイル/アプリケーションの終了),
  // ends the program as main() does once its event loop returns: the
  // program writes its settings file, which the journey can then read or
  // hand to the next start. The work folder stays until the journey ends.
  void EndProgram();
  // The settings file the program reads at start and writes at its end.
  std::filesystem::path SettingsFile() const;

  // --- The real window.
  CMainFrame& frame() const;
  // The application object, for table tests over the program's tables;
  // journeys never call it.
  COrvaneApp& app() const;
  // The view of the active drawing window (null when there is none).
  view::DrawingView* view() const;
  // The text of the status bar's prompt and of the command-line bar.
  QString prompt() const;
  QString command_line() const;
  // The status bar's name of the running command (empty when none runs).
  QString running_command() const;
  // Beeps heard since the start.
  int beeps() const;
  // The active drawing view as it is drawn now.
  QImage ViewPicture() const;
  // Whether the view shows anything but its background (the colour of
  // most of its border) within `radius` pixels of the point.
  bool ShowsFigureAt(DrawingPoint at, int radius = 2) const;

  // --- Keys, into the widget that has the focus, as a keyboard gives them.
  void Type(const QString& text);
  // The text, then Return.
  void TypeLine(const QString& text);
  void Key(int qt_key, int qt_modifiers = 0);
  void Escape();
  void Return();
  // Ctrl+S, then waits until the drawing is no longer modified.
  void Save();

  // --- The mouse on the active drawing view, at drawing coordinates.
  void Move(DrawingPoint at, int qt_buttons = 0, int qt_modifiers = 0);
  void Press(DrawingPoint at, int qt_button = 1, int qt_modifiers = 0);
  void Release(DrawingPoint at, int qt_button = 1, int qt_modifiers = 0);
  // A move there, a press and a release.
  void Click(DrawingPoint at, int qt_button = 1, int qt_modifiers = 0);
  void RightClick(DrawingPoint at, int qt_modifiers = 0);
  // Press at `from`, moves, release at `to`.
  void Drag(DrawingPoint from, DrawingPoint to, int qt_button = 1, int qt_modifiers = 0);
  // Where a drawing point lies on the view, in its pixels: where the view
  // shows it, turned with the drawing when the drafter turns the display.
  void ViewPixel(DrawingPoint at, int* px, int* py) const;
  // Where a press asked at `asked` landed: the drawing point of the whole
  // pixel it went to, as the view maps it, which is the point a command
  // takes with no snap. The last press asked there; one never asked there
  // gives the point the view maps that pixel to now.
  DrawingPoint Landed(DrawingPoint asked) const;
  // The drawing point at a fraction of the view's width and height from its
  // top left corner, on a whole pixel; and the size of one pixel.
  DrawingPoint ViewPoint(double fx, double fy) const;
  double PixelSize() const;

  // --- Menus: the item found by the texts of its path from the menu bar
  // ("作図", "線"), compared without mnemonics ("(&D)", "&") and trailing
  // dots; each menu is opened and the item clicked. Fails when the item is
  // missing or greyed.
  void Menu(const QStringList& path);

  // --- Dialogs.
  // The dialog a user sees now: the active modal widget, else the last
  // shown top-level dialog or message box (null when none).
  QWidget* ActiveDialog() const;
  QString ActiveDialogTitle() const;
  // Clicks the button whose text (without mnemonic) is `text` in the active
  // dialog; fails when there is no such button.
  void ClickDialogButton(const QString& text);
  // For a dialog that an action opens and waits on (a modal loop): `answer`
  // runs on the dialog as soon as it is shown, inside its loop, then the
  // action returns. Answers are used in the order they were queued.
  void AnswerNextDialog(const std::function<void(QWidget* dialog)>& answer);
  // The common answer: click the button of that text.
  void AnswerNextDialogWith(const QString& button_text);
  // For a popup menu that an action opens (the right button's menus): its
  // item of that text is clicked as soon as it is shown.
  void AnswerNextMenuWith(const QString& item_text);
  // True once every queued answer has been used: waits for that while the
  // program still has something to show (a dialog it brings back from its
  // event loop, a timer, an idle pass), up to `limit_ms` or the journey's
  // time limit. A journey that expects an answer to stay unused asks
  // answers_left() instead.
  bool answers_used(int limit_ms = 10000);
  // How many queued answers are left now, without waiting.
  int answers_left() const;
  // Forgets the answers still queued: those of dialogs that were expected
  // never to show.
  void DropAnswers();

  // Runs the event loop until `done` holds, the journey's time limit passes
  // or `limit_ms` pass; gives whether it holds. The way a journey waits for
  // what the program does later (a timer, an idle pass, a window brought up
  // from the event loop) instead of a fixed time.
  bool WaitUntil(const std::function<bool()>& done, int limit_ms = 10000);

  // Runs the event loop until the views have painted and no timer of the
  // next `quiet_ms` has anything left to do.
  void Settle(int quiet_ms = 30);

  // --- Results.
  // The path the active drawing is saved under.
  std::filesystem::path DrawingPath() const;
  // The drawing file read back into a fresh document with the program's
  // reader (the active drawing's path when empty); fails the test and gives
  // null when it does not read.
  std::unique_ptr<document::COrvaneDoc> ReadBack(const std::filesystem::path& path = {}) const;

 private:
  void SendMouse(int action, DrawingPoint at, int qt_button, int qt_buttons, int qt_modifiers);
  void MovePointer(QWidget* over, QPoint pixel);
  void StartWith(const std::vector<std::filesystem::path>& drawings, const std::vector<std::string>& switches);
  friend QObject* RunningJourneyScope();
  struct State;
  std::unique_ptr<State> state_;
  std::filesystem::path folder_;
};

// Landed() of the journey that runs, for checks written as rows of values:
// what a press asked at (x, y) gave the command.
DrawingPoint Landed(double x, double y);

// The parent for a helper's watch over the windows (a polling timer): it
// goes with the journey that runs, so that no watch armed for a box that
// never came answers a later journey's box into a value long gone. Null
// when no journey runs.
QObject* RunningJourneyScope();

// The background of a view's picture: the colour most of its border has.
QRgb BackgroundColourOf(const QImage& picture);

// A menu's or button's text as a user reads it, as Menu and the dialog
// buttons compare it: no "&" mnemonic, no "(&X)" or "(X)" after it, no
// shortcut after a tab, no trailing dots, full-width letters and digits as
// their plain forms.
QString PlainText(QString text);

// Opens the menu of the bar's title `top` as a user does: a click on the
// title; a title the bar has no room for (on a small screen, behind the
// bar's extension button) is opened with its mnemonic key instead.
void OpenMenuBarMenu(QMenuBar* bar, QAction* top);

// --- Reading documents back.
// The live primitives of one type (OBJ_LINE ...) in the drawing, as their
// head records.
std::vector<const geometry::PrimitiveRecord*> LivePrimitives(const document::COrvaneDoc& doc, int type);
// Fails unless the program's reading of the .MPX or .MPZ file and the
// independent reader's agree on every figure at the top of the drawing, its
// attributes and values (journeys/readers_agree.h); ReadBack checks every
// native file it reads so.
void ExpectReadersAgree(const document::COrvaneDoc& doc, const std::filesystem::path& file);
// --- What an edit changed, as the independent reader's diff of two saved
// drawings lists it (its `diff BEFORE AFTER`): a journey saves before and
// after a command and asserts that the command changed exactly what it
// should and kept the rest.
//
//   const journeys::DrawingDiff diff = journeys::IndependentDiff(before, journey.DrawingPath());
//   ASSERT_TRUE(diff.read) << diff.error;
//   for (const journeys::FigureChange& change : diff.FigureChanges()) ...
//
// One value the reader decoded: a number (bytes, flags and doubles alike)
// or a text (a string of a figure, bytes as hex).
struct DiffValue {
  bool is_number = false;
  double number = 0;
  std::string text;
  std::string Describe() const;
};
// One line of the diff.
struct DrawingDifference {
  enum Kind {
    kChanged,     // "~": one field of a figure both drawings hold
    kOnlyBefore,  // "-": a figure only the first drawing holds
    kOnlyAfter,   // "+": a figure only the second drawing holds
    kOther,       // a block definition's own values, a layer name, the header
  };
  Kind kind = kOther;
  // The block definition the figure lies in ("" for the drawing itself).
  std::string block;
  // The reader's name of the figure's kind ("OBJ_TEXT").
  std::string figure;
  // Its record numbers in the two files (-1 where it has none).
  int before_record = -1, after_record = -1;
  // kChanged: the field's path as the reader names it ("kaiten", "layer",
  // "segments[1].x2", "diml.xdim1") and its two values.
  std::string field;
  DiffValue before, after;
  // kOnlyBefore, kOnlyAfter: every value of the figure, by field path.
  std::map<std::string, DiffValue> values;
  // The line as the diff prints it.
  std::string line;
};
// One figure of the first drawing and what it became in the second: the
// fields that differ, each with its two values. A figure the program
// rewrote at another record (listed by the diff as one removed and one
// added) is paired with an added figure of its kind that holds the same
// values, else with the added figure of its kind in the file's order.
struct FigureChange {
  std::string block, figure;
  int before_record = -1, after_record = -1;
  std::map<std::string, std::pair<DiffValue, DiffValue>> fields;
  // The field paths that differ, sorted, joined by ", ".
  std::string FieldNames() const;
  // A figure the diff lists removed (kOnlyBefore) taken for one it lists
  // added (kOnlyAfter): every field whose values differ as the reader
  // compares them, "(none)" on the side that lacks it.
  static FigureChange Between(const DrawingDifference& removed, const DrawingDifference& added);
};
struct DrawingDiff {
  bool read = false;
  // The reader's word when a file does not read or the reader cannot run.
  std::string error;
  std::vector<DrawingDifference> differences;
  bool same() const { return read && differences.empty(); }
  // The figures held by both drawings that differ, and those that moved to
  // another record, paired as FigureChange says, in the first drawing's
  // order.
  std::vector<FigureChange> FigureChanges() const;
  // Only the figures both drawings hold that differ, each with its fields
  // as the diff pairs them, in the first drawing's order.
  std::vector<FigureChange> ChangesInPlace() const;
  // The figures only one drawing holds that FigureChanges leaves unpaired:
  // those a command removed, and those it added.
  std::vector<const DrawingDifference*> OnlyBefore() const;
  std::vector<const DrawingDifference*> OnlyAfter() const;
  // Every line of the diff, for failure messages.
  std::string Describe() const;
};
// Runs the independent reader's diff (/usr/bin/python3 mpx_reader.py diff)
// on two .MPX files; `ignore` names fields it leaves out at any depth
// (such as "refno", "linkno", which a program may renumber).
DrawingDiff IndependentDiff(const std::filesystem::path& before, const std::filesystem::path& after,
                            const std::vector<std::string>& ignore = {});
// The independent reader's pedantic check of an .MPX file (mpx_reader.py
// check --pedantic): the problems it finds where a figure does not fit its
// layout, none when every figure does; a failure when it cannot run.
std::vector<std::string> PedanticProblems(const std::filesystem::path& mpx);
// Attributes of a figure, for a fill that draws off the current ones.
struct FigureAttributes {
  int layer = 1, color = 1, group = 0, ltype = 1, width = 1;
};
// Gives the figure whose head is record `at` of the drawing these
// attributes (its S value kept).
void GiveAttributes(document::COrvaneDoc& doc, int at, const FigureAttributes& attributes);
// A line with the drawing's current attributes, for WriteDrawing's fill.
geometry::PrimitiveRecord LineRecord(const document::COrvaneDoc& doc, double x1, double y1, double x2,
                                     double y2);
// Adds a polyline of straight segments through the corners, with the
// drawing's current attributes (a failure when it cannot be made).
void AddPolyline(document::COrvaneDoc& doc, const std::vector<DrawingPoint>& corners);
// The records of a 3D polyline through the points with the drawing's
// current attributes: closed (the first point not repeated) or open; empty
// when it cannot be made.
std::vector<geometry::PrimitiveRecord> Make3DPolyline(document::COrvaneDoc& doc,
                                                      const std::vector<std::array<double, 3>>& points,
                                                      bool closed);
// Adds a face with holes as the drawing keeps it: its head, then each loop
// as a closed 3D polyline of the drawing's current attributes, the outline
// first, the holes behind it (a failure when it cannot be made).
void AddFaceWithHoles(document::COrvaneDoc& doc, const std::vector<std::vector<std::array<double, 3>>>& loops);
// The corners of a polyline of straight segments, in its order: the start
// of its first segment and the end of every segment (none when a segment
// is no straight line).
std::vector<DrawingPoint> PolylineCorners(const geometry::PrimitiveRecord* head);

// --- Controls of the shown dialog, by the ids its template gives them.
// The shown control `id` of the active dialog or of one of its shown pages
// (null when there is none).
QWidget* DialogControl(const Journey& journey, int id);
// Types `text` into the focused `control` as a Japanese user enters it:
// keys for what a keyboard types (a line break as Return), the rest (kana,
// kanji, full-width letters) committed by the input method.
void TypeKeys(QWidget* control, const QString& text);
// Types `text` over the text of an edit, or of an editable list box, as a
// user does: a click into it, Ctrl+A, the keys (TypeKeys).
void TypeOver(QWidget* control, const QString& text);
// Chooses the entry of a list box whose text starts with `text` as the
// keyboard does: a click gives it the focus (and opens its list, which
// Escape closes), Home, then the arrow keys down to the entry. Fails when
// there is no such entry.
void ChooseWithKeys(QWidget* control, const QString& text);

// The window system gives the main window the activation back, as it does
// after a dialog of the program closed or on a click on the main window's
// title bar: the main window becomes the active one again and the focus
// goes back to its own widget.
void GiveActivationBack(Journey& journey);
// What a window system does for a moment after a dialog closed, before it
// gives the activation back: no window of the program is active, so the
// mouse over the drawing moves over a window without the focus.
void LeaveNoWindowActive(Journey& journey);
// --- The own menu bar of another window (the file browser's, a tool
// window's): the menu of that text opened by a click, then its item
// clicked, the texts compared as Journey::Menu compares them. Fails when
// either is missing or the item is greyed.
void WindowMenu(QWidget* window, const QString& menu, const QString& item);

// --- Solids read back.
// The box of one figure as the reopened drawing measures it.
struct Extents {
  double min[3] = {0, 0, 0};
  double max[3] = {0, 0, 0};
};
Extents ExtentsOf(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* head);
// Fails the test (naming the axis) where the box differs from the one
// given by more than `tolerance`.
void ExpectExtents(const Extents& box, const double (&min)[3], const double (&max)[3], double tolerance = 1e-6);
// The faces (OBJ_3DPOLY) of a package of faces, each as its points in
// order (the closing point repeating the first).
std::vector<std::vector<std::array<double, 3>>> FacesOf(const document::COrvaneDoc& doc,
                                                        const geometry::PrimitiveRecord* head);
// How many faces of a convex solid turn their front (the side from which
// their points run counter-clockwise) towards its inside: none for a
// solid whose faces all face outwards.
int FacesFacingInwards(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* head);
// The one live primitive of the type (null, with a failure naming how many
// there are, when there is not exactly one).
const geometry::PrimitiveRecord* OnlyLivePrimitive(const document::COrvaneDoc& doc, int type);

// --- Starting on 3D work.
// The 3D functions in use ("3D"/"nUse3d" 2, as the environment sheet sets
// them) and snapping off, then Start on the drawing `name` that `fill`
// gives its figures.
void StartWith3D(Journey& journey, const std::string& name,
                 const std::function<void(document::COrvaneDoc&)>& fill = {});

// --- Questions asked inside a step (a command that waits for a click in
// a loop of its own before the event that started it returns).
// Once the prompt shows `prompt`, a click of the button at the point, as
// a user answers; fails naming the prompt when it does not show within
// `limit_ms`.
void ClickWhenAsked(Journey& journey, const QString& prompt, DrawingPoint at, int qt_button = 1,
                    int limit_ms = 5000);

}  // namespace journeys

// Test messages show texts as text.
void PrintTo(const QString& text, std::ostream* out);
