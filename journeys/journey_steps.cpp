/*
 * Turns short lists of steps into real input on a running journey and judges the result from the
 * drawing file it saves. The small factories build plain Step values; RunSteps plays them in order
 * through RunStep, carrying one flag that says an answer was queued and still has to be used. An
 * answer therefore stands in the list before the input that opens its dialog or menu. RunRows adds
 * the loop of playing, saving, reading back and comparing, with one row's saved file as the next
 * row's baseline. The remaining helpers compare drawings or diffs, or work on controls, lists,
 * tabs and message boxes through clicks and keys.
 */
#include "journeys/journey_steps.h"

#include "document/paper.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "app/qt/main_window.h"

#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "text/text_string.h"
#include "view/qt/drawing_view.h"

namespace journeys {

// The braces fill a Step in the order kind, point, text, modifiers, button, answer; the factories
// here depend on that order of its fields.
Step At(double x, double y, int qt_modifiers) { return {Step::kClick, {x, y}, {}, qt_modifiers}; }
Step Window(DrawingPoint from, DrawingPoint to) {
  Step step{Step::kDrag, from, {}};
  step.to = to;
  return step;
}
// Carries no point, because RunStep clicks at kAside whatever the row draws.
Step Right() { return {Step::kRight, {}, {}}; }
Step Esc() { return {Step::kEscape, {}, {}}; }
Step Enter() { return {Step::kReturn, {}, {}}; }
Step Typed(const char* text) { return {Step::kType, {}, QString::fromUtf8(text)}; }
// Queues an answer and sends no input, so it goes before the step that opens the dialog. The next
// input step then waits until the answer has been used.
Step Answer(const char* button) { return {Step::kAnswer, {}, QString::fromUtf8(button)}; }
// Like Answer, but for the popup menu that the next input step opens.
Step Choose(const char* item) { return {Step::kChoose, {}, QString::fromUtf8(item)}; }
Step AnswerTyping(const char* text, const char* button) {
  return {Step::kAnswerTyping, {}, QString::fromUtf8(text), 0, QString::fromUtf8(button)};
}
// The function runs on the dialog inside that dialog's own loop, and gets the journey so that it
// can use the control helpers by id.
Step AnswerBy(std::function<void(Journey&, QWidget* dialog)> answer) {
  return {Step::kAnswerBy, {}, {}, 0, {}, std::move(answer)};
}
Step AnswerFillet(const char* radius) {
  // The text is copied because the answer runs later, when the dialog shows, and the caller's
  // pointer may no longer be valid by then.
  const std::string typed = radius;
  return AnswerBy([typed](Journey& journey, QWidget*) {
    constexpr int kFillet = 1068, kRadius = 1050;
    ClickControl(journey, kFillet);
    TypeOverControl(journey, kRadius, typed.c_str());
    journey.ClickDialogButton(QStringLiteral("OK"));
  });
}
// Checked at once, without waiting, unlike Prompt. A command that starts from the event loop needs
// CommandRuns instead.
Step Running() { return {Step::kRunning, {}, {}}; }
Step Idle() { return {Step::kIdle, {}, {}}; }
Step Prompt(const char* text) { return {Step::kPrompt, {}, QString::fromUtf8(text)}; }

// An empty name means that no command runs, so this is also true at once when no command was
// started.
bool CommandEnds(Journey& journey, int limit_ms) {
  return journey.WaitUntil([&journey] { return journey.running_command().isEmpty(); }, limit_ms);
}

// The predicate may hold references to the arguments because WaitUntil runs it before returning.
// The name has to match exactly.
bool CommandRuns(Journey& journey, const QString& name, int limit_ms) {
  return journey.WaitUntil([&journey, &name] { return journey.running_command() == name; }, limit_ms);
}

bool PromptShows(Journey& journey, const QString& text, int limit_ms) {
  return journey.WaitUntil([&journey, &text] { return journey.prompt() == text; }, limit_ms);
}

// Asking for the dialog first keeps an empty title from matching while no dialog is open.
bool DialogTitled(Journey& journey, const QString& title, int limit_ms) {
  return journey.WaitUntil(
      [&journey, &title] { return journey.ActiveDialog() && journey.ActiveDialogTitle() == title; }, limit_ms);
}

// The result of the wait is dropped and the dialog asked for again, so a timeout shows as null and
// the caller has to test for it.
QWidget* DialogShown(Journey& journey, int limit_ms) {
  journey.WaitUntil([&journey] { return journey.ActiveDialog() != nullptr; }, limit_ms);
  return journey.ActiveDialog();
}

bool DialogsClosed(Journey& journey, int limit_ms) {
  return journey.WaitUntil([&journey] { return journey.ActiveDialog() == nullptr; }, limit_ms);
}

// Counts one per live span, by the record at the span's index, so a figure made of several records
// counts once. A type with no live figure has no entry, which the callers read as zero.
std::map<int, int> CountByType(const document::COrvaneDoc& doc) {
  std::map<int, int> counts;
  const geometry::PrimitiveRecord* records = doc.records();
  for (geometry::PrimitiveSpan span : geometry::WalkLivePrimitives(records, doc.used_count()))
    ++counts[records[span.index].type()];
  return counts;
}

namespace {

// Leaves out zero counts, so that a map holding {1: 1, 3: 0} and one holding {1: 1} both give "
// type 1: 1;" and compare equal in RunRows. The map's key order makes the texts comparable.
std::string Describe(const std::map<int, int>& counts) {
  std::ostringstream out;
  for (const auto& [type, count] : counts)
    if (count != 0) out << " type " << type << ": " << count << ";";
  return out.str().empty() ? " none" : out.str();
}

// The right button well away from where the rows draw: the upper right
// corner of the paper.
constexpr DrawingPoint kAside{57000, 40000};

// A row that failed may leave its command running or a dialog open; the
// next row starts from the idle program all the same.
void BackToIdle(Journey& journey) {
  // At most six attempts: Escape on the even ones, a right click on the odd ones, since a command
  // may give way to one and not the other. Closing a dialog uses up an attempt too. It gives up
  // silently; RunRows has reported the state before calling it.
  for (int attempt = 0; attempt < 6 && (!journey.running_command().isEmpty() || journey.ActiveDialog());
       ++attempt) {
    if (QWidget* dialog = journey.ActiveDialog()) {
      dialog->close();
      journey.Settle();
      continue;
    }
    if (attempt % 2 == 0) journey.Escape();
    else journey.RightClick(kAside);
  }
}

// The first visible text box of the dialog: a multi-line edit before a
// one-line one.
QWidget* FirstTextBox(QWidget* dialog) {
  // findChildren also returns children on hidden pages and boxes that just display text, hence
  // both tests in each of the three loops.
  for (auto* edit : dialog->findChildren<QPlainTextEdit*>())
    if (edit->isVisible() && !edit->isReadOnly()) return edit;
  for (auto* edit : dialog->findChildren<QTextEdit*>())
    if (edit->isVisible() && !edit->isReadOnly()) return edit;
  for (auto* edit : dialog->findChildren<QLineEdit*>())
    if (edit->isVisible() && !edit->isReadOnly()) return edit;
  return nullptr;
}

// The text already in the box is not selected first, so the typed keys go in where the click puts
// the caret. The assertions leave this helper alone; the steps after it still run.
void TypeIntoDialog(QWidget* dialog, const QString& text, const QString& button) {
  QWidget* box = FirstTextBox(dialog);
  ASSERT_NE(box, nullptr) << "the dialog \"" << dialog->windowTitle().toStdString() << "\" has no text box";
  QWidget* area = box;
  // A scrolling edit gets its mouse events through its viewport, while the keys below go to the
  // edit itself.
  if (auto* scroll = qobject_cast<QAbstractScrollArea*>(box)) area = scroll->viewport();
  QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, area->rect().center());
  QTest::keyClicks(box, text);
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
    QString label = b->text();
    label.remove(QLatin1Char('&'));
    // The normal form turns full-width letters into plain ones, and matching the start lets a
    // label with its mnemonic pass: "はい(&Y)" becomes "はい(Y)" and is found by "はい".
    if (b->isVisible() && b->isEnabled() && label.normalized(QString::NormalizationForm_KC).startsWith(button)) {
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
      // Leaves right after the click, which may close the dialog and destroy the buttons still in
      // the list.
      return;
    }
  }
  ADD_FAILURE() << "no button \"" << button.toStdString() << "\" in the dialog";
}

// A dialog that closed leaves no window active on this platform, where a
// window system gives the activation back to the main window; a click into
// an inactive window would only activate it.
void ActivateMainWindow(Journey& journey) {
  // An active window, modal dialog or popup keeps its activation; taking it away would disturb the
  // very window the next step may be meant for.
  if (QApplication::activeWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
    return;
  CMainFrame& frame = journey.frame();
  frame.activateWindow();
  QTest::qWaitForWindowActive(&frame, 1000);
  // The view takes the focus back from the event loop; the click's move
  // comes after it, as a user's hand moves before it clicks.
  journey.WaitUntil([&frame] {
    // The focus widget can be null for a while after the activation, so it is tested before its
    // window is compared.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &frame;
  }, 2000);
  journey.Settle();
}

// Steps fall into three groups. Those that queue an answer set the flag and return, the checks
// return with the flag untouched, and the input steps break out of the switch to the common wait
// at the end.
void RunStep(Journey& journey, const Step& step, bool* answer_pending) {
  switch (step.kind) {
    case Step::kAnswer: journey.AnswerNextDialogWith(step.text); *answer_pending = true; return;
    case Step::kAnswerTyping:
      // Text and button are copied into the answer because it runs during a later step.
      journey.AnswerNextDialog([text = step.text, button = step.button](QWidget* dialog) {
        TypeIntoDialog(dialog, text, button);
      });
      *answer_pending = true;
      return;
    case Step::kAnswerBy:
      journey.AnswerNextDialog([&journey, answer = step.answer](QWidget* dialog) { answer(journey, dialog); });
      *answer_pending = true;
      return;
    case Step::kChoose: journey.AnswerNextMenuWith(step.text); *answer_pending = true; return;
    // Being a check, it may stand between an answer and the input that brings up the dialog
    // without using up the pending flag.
    case Step::kRunning: EXPECT_FALSE(journey.running_command().isEmpty()) << "no command runs"; return;
    case Step::kIdle: EXPECT_TRUE(journey.running_command().isEmpty()) << journey.running_command().toStdString() << " runs";
      return;
    case Step::kPrompt:
      // The prompt the user reads once the program has taken the last input,
      // which a fast machine may not have done by the time the input returns.
      journey.WaitUntil([&journey, &step] { return journey.prompt() == step.text; }, 5000);
      // Compares once more after the wait, so that a timeout reports the prompt that was really
      // there.
      EXPECT_EQ(journey.prompt(), step.text);
      return;
    case Step::kClick: ActivateMainWindow(journey); journey.Click(step.at, Qt::LeftButton, step.modifiers); break;
    case Step::kRight: ActivateMainWindow(journey); journey.RightClick(kAside); break;
    // Key steps do not activate the main window: their keys go to the widget with the focus, which
    // may belong to a dialog.
    case Step::kEscape: journey.Escape(); break;
    case Step::kReturn: journey.Return(); break;
    case Step::kType: journey.TypeLine(step.text); break;
    // The path is written with slashes: "作図/線" opens 作図 and clicks 線. An item whose own text holds
    // a slash cannot be named this way.
    case Step::kMenu: ActivateMainWindow(journey); journey.Menu(step.text.split(QLatin1Char('/'))); break;
    case Step::kMove: ActivateMainWindow(journey); journey.Move(step.at); break;
    case Step::kDrag: ActivateMainWindow(journey); journey.Drag(step.at, step.to); break;
  }
  // One flag covers several answers queued in a row, since answers_used waits for the whole queue.
  // The flag is cleared even after a failure, so that later steps do not report the same unused
  // answer again.
  if (*answer_pending) {
    // The dialog or menu to answer may come up from the event loop after
    // the step; answers_used waits for it and its answer.
    EXPECT_TRUE(journey.answers_used()) << "the dialog or menu to answer did not come up";
    journey.Settle();
    *answer_pending = false;
  }
}

}  // namespace

void RunSteps(Journey& journey, const std::vector<Step>& steps) {
  // Lives outside the loop because an answer is queued in one step and used in a later one.
  bool answer_pending = false;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    // Numbered from 1, and attached to the failures raised inside this step. A failed step does
    // not stop the ones after it.
    SCOPED_TRACE("step " + std::to_string(k + 1));
    RunStep(journey, steps[k], &answer_pending);
  }
}

void RunRows(Journey& journey, const std::vector<StepRow>& rows) {
  // The first baseline is the file on disk, not the open drawing. Edits not yet saved when this is
  // called are written by the first row's save and counted as that row's.
  auto start = journey.ReadBack();
  ASSERT_NE(start, nullptr);
  std::map<int, int> before = CountByType(*start);
  IndependentDrawing saved_before = ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved_before.read) << saved_before.error;
  for (const StepRow& row : rows) {
    SCOPED_TRACE(row.name);
    RunSteps(journey, row.steps);
    // The row's last step may end its command or close its dialog from the
    // event loop.
    journey.WaitUntil([&journey] { return journey.running_command().isEmpty() && !journey.ActiveDialog(); });
    EXPECT_TRUE(journey.running_command().isEmpty())
        << journey.running_command().toStdString() << " still runs after the row; prompt \"" << journey.prompt().toStdString() << "\"";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString()) << "a dialog stays open";
    // Catches an answer that the row queued with no input step after it, which RunStep had no
    // occasion to wait for.
    EXPECT_TRUE(journey.answers_used());
    // Comes after the checks, so that it cannot hide a row that left its command running, and
    // before the save, whose Ctrl+S goes to the focused window and would reach an open dialog
    // instead.
    BackToIdle(journey);
    journey.Save();
    const auto back = journey.ReadBack();
    // Without a readable file there is no baseline for the next row, so the remaining rows are
    // given up.
    ASSERT_NE(back, nullptr);
    const std::map<int, int> after = CountByType(*back);
    // Both loops go through operator[], so a type missing on one side counts as zero there. Before
    // {1: 4, 2: 1} and after {1: 5} give {1: 1, 2: -1}, described as " type 1: 1; type 2: -1;".
    std::map<int, int> change;
    for (const auto& [type, count] : after) change[type] += count;
    for (const auto& [type, count] : before) change[type] -= count;
    std::map<int, int> wanted;
    // A row that removes figures gives a negative count for their type.
    for (const auto& [type, count] : row.added) wanted[type] = count;
    EXPECT_EQ(Describe(change), Describe(wanted)) << "the figures the row added (type: count)";
    if (row.check) row.check(*back);
    // Taken over even when the counts were wrong, so that one row's mistake is not charged to the
    // next row as well.
    before = after;
    IndependentDrawing saved = ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    if (row.saved) {
      // Compares with the file as the row before left it, so it has to run before saved_before is
      // replaced below.
      const IndependentDrawing added = saved.AddedSince(saved_before);
      SCOPED_TRACE("the row added:\n" + added.Describe());
      row.saved(added);
    }
    // Done for rows without a saved check too; otherwise a later row would be handed the figures
    // of several rows.
    saved_before = std::move(saved);
  }
}

Step MenuItem(const char* path) { return {Step::kMenu, {}, QString::fromUtf8(path)}; }
// A move with no button pressed, for commands that follow the pointer between two clicks.
Step Via(double x, double y) { return {Step::kMove, {x, y}, {}}; }
// An ordinary click at a fixed place, 2000 units left of and 2000 below kAside. It hits nothing as
// long as the rows draw nothing near it.
Step Nowhere() { return At(55000, 38000); }

namespace {

// Compares each axis by itself, limits included: with a tolerance of 1, an offset of (1, 1) still
// counts as near although the distance is about 1.41.
bool NearPoint(DrawingPoint a, double x, double y, double tolerance) {
  return std::abs(a.x - x) <= tolerance && std::abs(a.y - y) <= tolerance;
}

std::string LineList(const document::COrvaneDoc& doc) {
  namespace line = geometry::fields::line;
  std::ostringstream out;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_LINE))
    out << " " << geometry::Get(r, line::x1) << "," << geometry::Get(r, line::y1) << "-"
        << geometry::Get(r, line::x2) << "," << geometry::Get(r, line::y2);
  return out.str();
}

}  // namespace

// The direction does not matter: a line stored from 10,0 to 0,0 is found when asked for as 0,0 to
// 10,0. Both ends must match the same stored line.
bool HoldsLine(const document::COrvaneDoc& doc, DrawingPoint p, DrawingPoint q, double tolerance) {
  namespace line = geometry::fields::line;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_LINE)) {
    const double x1 = geometry::Get(r, line::x1), y1 = geometry::Get(r, line::y1);
    const double x2 = geometry::Get(r, line::x2), y2 = geometry::Get(r, line::y2);
    if ((NearPoint(p, x1, y1, tolerance) && NearPoint(q, x2, y2, tolerance)) ||
        (NearPoint(p, x2, y2, tolerance) && NearPoint(q, x1, y1, tolerance)))
      return true;
  }
  return false;
}

// The lists are copied into the check because it runs after the row, long after the caller's
// braces are gone. Lines in neither list do not make it fail.
DrawingCheck ExpectLines(std::vector<Segment> present, std::vector<Segment> gone) {
  return [present, gone](const document::COrvaneDoc& doc) {
    for (const auto& [p, q] : present)
      EXPECT_TRUE(HoldsLine(doc, p, q)) << "no line " << p.x << "," << p.y << " - " << q.x << "," << q.y
                                        << "; the lines:" << LineList(doc);
    for (const auto& [p, q] : gone)
      EXPECT_FALSE(HoldsLine(doc, p, q)) << "the line " << p.x << "," << p.y << " - " << q.x << "," << q.y
                                         << " is still there";
  };
}

// Reads the figures through the circle's field names, so `type` has to be a kind that keeps its
// centre and radius in those fields. The figures seen are collected on the way to make the failure
// message useful.
DrawingCheck ExpectRound(int type, DrawingPoint centre, double radius, double tolerance) {
  return [=](const document::COrvaneDoc& doc) {
    namespace circle = geometry::fields::circle;
    bool found = false;
    std::ostringstream seen;
    for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, type)) {
      const double x = geometry::Get(r, circle::x), y = geometry::Get(r, circle::y);
      const double radius_of = geometry::Get(r, circle::r);
      seen << " " << x << "," << y << " r " << radius_of << ";";
      found = found || (NearPoint(centre, x, y, tolerance) && std::abs(radius_of - radius) <= tolerance);
    }
    EXPECT_TRUE(found) << "no figure of type " << type << " at " << centre.x << "," << centre.y << " of radius "
                       << radius << "; there are:" << seen.str();
  };
}

// The checks run in the order given, and an expectation that fails in one does not keep the next
// from running.
DrawingCheck ExpectAll(std::vector<DrawingCheck> checks) {
  return [checks](const document::COrvaneDoc& doc) {
    for (const DrawingCheck& check : checks) check(doc);
  };
}

// A rule maps the value before the edit to the one wanted after it: Plus(500) on a field that held
// 100 wants 600.
FieldRule Plus(double d) {
  return [d](double v) { return v + d; };
}

// Ignores the old value, for fields that must end at a fixed number whatever they held.
FieldRule Becomes(double value) {
  return [value](double) { return value; };
}

namespace {

// A set, so that a name given both as number and as text counts once when MeetsRule compares
// sizes.
std::set<std::string> RuleFields(const KindRule& rule) {
  std::set<std::string> names;
  for (const auto& [name, f] : rule.fields) names.insert(name);
  for (const auto& [name, text] : rule.strings) names.insert(name);
  return names;
}

// Whether the change is the rule's: exactly the fields it changes, each to
// the value it gives.
bool MeetsRule(const FigureChange& change, const KindRule& rule) {
  if (change.figure != rule.figure) return false;
  const std::set<std::string> names = RuleFields(rule);
  // Equal counts, together with the loop below, mean that both sides name the same fields. The
  // lookups with at() further down rely on this: a missing name would make them throw.
  if (change.fields.size() != names.size()) return false;
  for (const auto& [name, values] : change.fields)
    if (!names.count(name)) return false;
  for (const auto& [name, f] : rule.fields) {
    const auto& [was, is] = change.fields.at(name);
    // A field that is a text or absent on either side fails a number rule before its number is
    // used. The tolerance absorbs rounding in the stored doubles.
    if (!was.is_number || !is.is_number || std::abs(is.number - f(was.number)) > 1e-6) return false;
  }
  // Just the new text is compared; what the field held before plays no part.
  for (const auto& [name, text] : rule.strings)
    if (change.fields.at(name).second.text != text) return false;
  return true;
}

// The changes of the rule's kind the rule did not meet, field by field with
// what the rule wanted of each.
std::string CandidatesFor(const KindRule& rule, const std::vector<FigureChange>& changes) {
  std::ostringstream out;
  // The default six digits would print a wanted 12345.678 as 12345.7 and hide the small difference
  // that made the rule fail.
  out.precision(12);
  for (const FigureChange& change : changes) {
    if (change.figure != rule.figure) continue;
    out << "  the " << change.figure << " at record " << change.before_record << " changed in:";
    for (const auto& [name, values] : change.fields) {
      const auto& [was, is] = values;
      out << " " << name << " " << was.Describe() << " -> " << is.Describe();
      const auto f = rule.fields.find(name);
      if (f != rule.fields.end() && was.is_number) out << " (wanted " << f->second(was.number) << ")";
      const auto text = rule.strings.find(name);
      if (text != rule.strings.end()) out << " (wanted '" << text->second << "')";
      // Marks a field the rule does not name: its change alone is enough for MeetsRule to turn the
      // figure down.
      if (f == rule.fields.end() && text == rule.strings.end()) out << " (to stay)";
      out << ";";
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace

// Crosses off one change for each rule and then fails on whatever is left over. The pointers it
// returns lead into `diff`, so the diff has to be a variable that outlives them, not a temporary.
std::vector<const DrawingDifference*> ExpectChanged(const DrawingDiff& diff, const std::vector<KindRule>& rules,
                                                    std::size_t added) {
  if (!diff.read) {
    ADD_FAILURE() << diff.error;
    return {};
  }
  // Working copies, from which entries are taken as rules are met. Two equal rules thus need two
  // changed figures.
  std::vector<FigureChange> in_place = diff.ChangesInPlace();
  std::vector<const DrawingDifference*> removed, made;
  for (const DrawingDifference& d : diff.differences) {
    if (d.kind == DrawingDifference::kOnlyBefore) removed.push_back(&d);
    if (d.kind == DrawingDifference::kOnlyAfter) made.push_back(&d);
  }
  // The rules are served in order, and each takes the first change that meets it. Figures changed
  // in place are tried before rewritten ones.
  for (const KindRule& rule : rules) {
    SCOPED_TRACE(rule.figure);
    bool found = false;
    std::vector<FigureChange> candidates;
    for (auto it = in_place.begin(); it != in_place.end() && !found; ++it) {
      if (!MeetsRule(*it, rule)) continue;
      // The erase invalidates the iterator, so the loop is left before it could be advanced.
      in_place.erase(it);
      found = true;
      break;
    }
    // A figure rewritten at another record: the removed and the added
    // figure of the kind whose difference is the rule's.
    for (std::size_t r = 0; r < removed.size() && !found; ++r) {
      for (std::size_t a = 0; a < made.size() && !found; ++a) {
        // A rewritten figure keeps its kind and its block definition; other pairs are no
        // candidates and stay out of the failure message.
        if (removed[r]->figure != rule.figure || made[a]->figure != rule.figure || removed[r]->block != made[a]->block)
          continue;
        const FigureChange change = FigureChange::Between(*removed[r], *made[a]);
        if (!MeetsRule(change, rule)) {
          candidates.push_back(change);
          continue;
        }
        // Both entries go, so the pair is reported neither as removed nor as added below. Setting
        // `found` ends both loops before the shifted indexes are used again.
        removed.erase(removed.begin() + static_cast<std::ptrdiff_t>(r));
        made.erase(made.begin() + static_cast<std::ptrdiff_t>(a));
        found = true;
      }
    }
    if (found) continue;
    std::string fields;
    for (const std::string& name : RuleFields(rule)) fields += (fields.empty() ? "" : ", ") + name;
    // Puts the in-place changes before the rewritten pairs, as they are the likelier near misses.
    candidates.insert(candidates.begin(), in_place.begin(), in_place.end());
    ADD_FAILURE() << "no " << rule.figure << " changed in " << fields << " alone, to the values its rule gives:\n"
                  << CandidatesFor(rule, candidates) << diff.Describe();
  }
  // Changes no rule has claimed: the command touched a figure it should have kept.
  for (const FigureChange& change : in_place)
    ADD_FAILURE() << "a " << change.figure << " at record " << change.before_record << " changed in "
                  << change.FieldNames() << ":\n" << diff.Describe();
  for (const DrawingDifference* d : removed) ADD_FAILURE() << "removed: " << d->line << "\n" << diff.Describe();
  // Counts what is left after pairing. With one figure removed, two made and one rule met by
  // rewriting, one is left, so `added` has to be 1.
  EXPECT_EQ(made.size(), added) << "the figures added:\n" << diff.Describe();
  return made;
}

namespace {

// The figures of one side of the diff (`listed`, those `how` it lists) are
// these, each of the kind with these numbers among its fields.
void ExpectListed(const DrawingDiff& diff, const std::vector<const DrawingDifference*>& listed,
                  const char* how, const std::string& figure,
                  const std::vector<std::map<std::string, double>>& wanted) {
  // Counts the whole side of the diff, other kinds included, so an unexpected figure of another
  // kind fails here before any field is looked at.
  ASSERT_EQ(listed.size(), wanted.size()) << diff.Describe();
  for (const std::map<std::string, double>& fields : wanted) {
    bool found = false;
    for (const DrawingDifference* d : listed) {
      // The kind and the named numbers have to match on the same figure. Fields not named in
      // `wanted` are not compared.
      bool all = d->figure == figure;
      for (const auto& [name, value] : fields) {
        const auto v = d->values.find(name);
        all = all && v != d->values.end() && v->second.is_number && std::abs(v->second.number - value) < 1e-6;
      }
      found = found || all;
    }
    std::string described;
    for (const auto& [name, value] : fields) described += " " + name + "=" + std::to_string(value);
    EXPECT_TRUE(found) << "no " << how << " " << figure << " with" << described << ":\n" << diff.Describe();
  }
}

}  // namespace

// Works on the figures left unpaired by FigureChanges, so one the program merely rewrote at
// another record does not count as added. An empty list asks that nothing was added.
void ExpectAdded(const DrawingDiff& diff, const std::string& figure,
                 const std::vector<std::map<std::string, double>>& added) {
  ExpectListed(diff, diff.OnlyAfter(), "added", figure, added);
}

void ExpectRemoved(const DrawingDiff& diff, const std::string& figure,
                   const std::vector<std::map<std::string, double>>& removed) {
  ExpectListed(diff, diff.OnlyBefore(), "removed", figure, removed);
}

QStringList ButtonsOffScreen(QWidget* dialog) {
  // The available area leaves out what panels and task bars cover.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QStringList outside;
  // Of the frame itself, just the top left corner has to be on the screen; the rest may hang over
  // as long as the buttons do not.
  if (!screen.contains(dialog->frameGeometry().topLeft())) outside << QStringLiteral("(top left corner)");
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    // Skips buttons hidden within the dialog, such as those on a page that is not in front.
    if (!button->isVisibleTo(dialog)) continue;
    // A button on a scrolled area is in reach when the area is: the user
    // scrolls to it.
    QWidget* shown = button;
    // Climbs up to the dialog without stopping at the first hit, so with nested scroll areas the
    // outermost viewport is the one measured.
    for (QWidget* up = button->parentWidget(); up && up != dialog; up = up->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(up); area && area->viewport()->isAncestorOf(button))
        shown = area->viewport();
    const QRect on_screen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
    if (!screen.contains(on_screen)) outside << button->text();
  }
  return outside;
}

void ExpectDialogOnTheScreen(QWidget* dialog) {
  const QStringList outside = ButtonsOffScreen(dialog);
  const QRect at = dialog->frameGeometry();
  EXPECT_TRUE(outside.isEmpty()) << "the dialog \"" << dialog->windowTitle().toStdString()
                                 << "\" has off screen: " << outside.join(", ").toStdString() << "; it lies at "
                                 << at.x() << ", " << at.y() << ", " << at.width() << " x " << at.height();
}

void ClickControl(const Journey& journey, int id) {
  QWidget* control = DialogControl(journey, id);
  ASSERT_NE(control, nullptr) << "no control " << id << " in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  // Clicks near the left edge, where a check box or radio button has its mark. The middle of a
  // wide control may lie beyond its label, where a click does not toggle it.
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, control->height() / 2));
}

// Accepts a null sheet and reports a missing bar or tab by false instead of a failure, so the
// caller has to test the result. The label is compared whole, with the mnemonic sign removed.
bool ClickTab(QWidget* sheet, const QString& label) {
  auto* tabs = sheet ? sheet->findChild<QTabBar*>() : nullptr;
  if (!tabs) return false;
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->tabText(tab).remove(QLatin1Char('&')) == label) {
      QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
      return true;
    }
  return false;
}

void TypeOverControl(const Journey& journey, int id, const char* text) {
  QWidget* control = DialogControl(journey, id);
  ASSERT_NE(control, nullptr) << "no control " << id << " in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  TypeOver(control, QString::fromUtf8(text));
}

void ClickListRow(QWidget* control, const QString& text) {
  auto* list = qobject_cast<QListWidget*>(control);
  ASSERT_NE(list, nullptr) << "no list to choose \"" << text.toStdString() << "\" in";
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << "no row \"" << text.toStdString() << "\" in the list";
  // Has to come before the rectangle is taken: that of a row scrolled out of sight lies outside
  // the viewport, and the click would miss.
  list->scrollToItem(found.first());
  const QPoint at = list->visualItemRect(found.first()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // Confirms that the click landed on the row.
  EXPECT_TRUE(found.first()->isSelected());
}

bool BoxTicked(const Journey& journey, int id) {
  auto* box = qobject_cast<QAbstractButton*>(DialogControl(journey, id));
  // An EXPECT, since a function that returns a value cannot use ASSERT. A missing box gives a
  // failure and then false.
  EXPECT_NE(box, nullptr) << "no box " << id << " in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  return box != nullptr && box->isChecked();
}

void SetDrafterThroughItsDialog(Journey& journey, int mode_button, const char* angle) {
  // No answer is queued for this dialog. The steps below rely on TypeLine returning while the
  // dialog is still open.
  journey.TypeLine(QStringLiteral("SETDRAFT"));
  ASSERT_TRUE(DialogTitled(journey, QStringLiteral("ドラフタ機能の設定"), 3000))
      << "dialog \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  ClickControl(journey, mode_button);
  TypeOverControl(journey, 119, angle);
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
}

void TypeOverMultiLine(const Journey& journey, int id, const char* text) {
  QWidget* control = DialogControl(journey, id);
  ASSERT_NE(control, nullptr) << "no control " << id << " in \"" << journey.ActiveDialogTitle().toStdString() << "\"";
  auto* edit = qobject_cast<QPlainTextEdit*>(control);
  // The id may belong to a widget that wraps the edit, so its children are searched as well.
  if (!edit) edit = control->findChild<QPlainTextEdit*>();
  ASSERT_NE(edit, nullptr) << "control " << id << " is no multi-line edit";
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, edit->viewport()->rect().center());
  // Selects the old text, so that the first key typed replaces it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  TypeKeys(edit, QString::fromUtf8(text));
}

// Must be called before the action that brings up the box: that action may not return until the
// box closes, and the timer fires inside the box's own loop. `told` has to live until then.
void AnswerMessageBoxWithin(QString* told) {
  auto* poll = new QTimer(RunningJourneyScope());
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, [poll, told] {
    // Another modal dialog gives null here and the polling goes on, so the box may come up over a
    // dialog that is itself modal.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    *told = box->text();
    // Stopped before the click, which may run an event loop in which the timer would fire again.
    // deleteLater is needed because the timer is still in the middle of its own signal.
    poll->stop();
    poll->deleteLater();
    // Its accepting button clicked, as a user answers; a box without one
    // takes Return, which presses its default button.
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QMessageBox::AcceptRole)
        return QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::keyClick(box, Qt::Key_Return);
  });
  poll->start();
}

bool RefusedAsNoNumber(Journey& journey, QWidget* dialog, int field, const char* typed, QString* told) {
  const QString asked = QStringLiteral("数字を入力してください。");
  // Cleared first because the wait below takes a text that is not empty as the sign that the box
  // came.
  told->clear();
  TypeOverControl(journey, field, typed);
  // Armed before OK is clicked, as the message may hold that click until it is answered.
  AnswerMessageBoxWithin(told);
  journey.ClickDialogButton(QStringLiteral("OK"));
  EXPECT_TRUE(journey.WaitUntil([told] { return !told->isEmpty(); })) << "no message for " << typed;
  EXPECT_EQ(*told, asked) << typed;
  // The refused value has to leave the same dialog open, so the widget itself is compared rather
  // than its title.
  EXPECT_EQ(journey.ActiveDialog(), dialog) << "the dialog went after " << typed;
  return *told == asked && journey.ActiveDialog() == dialog;
}

void AnswerNextDialogWithOk(Journey& journey, const std::function<void(QWidget* dialog)>& look) {
  journey.AnswerNextDialog([&journey, look](QWidget* dialog) {
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      if (button->text() == QStringLiteral("OK")) ok = button;
    // A dialog without an OK button is left as it is and the answer queued again for the next one,
    // behind those already waiting.
    if (!ok) return AnswerNextDialogWithOk(journey, look);
    // Runs before the click, since the dialog may be gone after it.
    if (look) look(dialog);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  });
}

void AnswerModalWithin(const std::function<void(QWidget* dialog)>& answer) {
  // Every window shown now is not the next dialog: while the click that
  // closes the answered dialog is handled, the dialog under it is the
  // active modal widget until the next one shows.
  QList<QPointer<QWidget>> before;
  // A QPointer turns null when its window is destroyed, so a new dialog that happens to get the
  // same address is not taken for an old one.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before << w;
  auto* poll = new QTimer(RunningJourneyScope());
  poll->setInterval(30);
  QObject::connect(poll, &QTimer::timeout, [poll, before, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || before.contains(modal) || !modal->isVisible()) return;
    // Stopped before the answer runs: the answer may open a further dialog with a loop of its own,
    // where the timer would otherwise fire once more.
    poll->stop();
    poll->deleteLater();
    answer(modal);
  });
  poll->start();
}

// The drawing's live texts with their strings, places and sizes.
std::vector<ReadText> Texts(const document::COrvaneDoc& doc) {
  std::vector<ReadText> texts;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_TEXT)) {
    ReadText t;
    int breaks = 0;
    doc.GetTextString(r, &t.string, &breaks);
    t.x = geometry::Get(r, geometry::fields::text::x);
    t.y = geometry::Get(r, geometry::fields::text::y);
    t.height = geometry::Get(r, geometry::fields::text::takasa);
    t.width = geometry::Get(r, geometry::fields::text::haba);
    texts.push_back(t);
  }
  return texts;
}

std::vector<std::string> Strings(const document::COrvaneDoc& doc) {
  // Sorted, so that a comparison does not depend on the order of the records. Equal strings stay
  // in the list as often as they occur.
  std::vector<std::string> strings;
  for (const ReadText& t : Texts(doc)) strings.push_back(t.string);
  std::sort(strings.begin(), strings.end());
  return strings;
}

// The text read back whose string is `string` (a failure when none is).
ReadText TextOf(const document::COrvaneDoc& doc, const std::string& string) {
  // With several equal strings, the first in record order is given.
  for (const ReadText& t : Texts(doc))
    if (t.string == string) return t;
  ADD_FAILURE() << "no text \"" << string << "\" in the drawing";
  return {};
}

// The stored strings (lines and tabs as they are) of the texts placed
// within a click of the abscissa `x`.
std::vector<std::string> RawStringsNear(const document::COrvaneDoc& doc, double x) {
  std::vector<std::string> raws;
  for (const geometry::PrimitiveRecord* r : LivePrimitives(doc, geometry::OBJ_TEXT)) {
    // Just the abscissa decides, so texts placed one above the other are all taken.
    if (std::abs(geometry::Get(r, geometry::fields::text::x) - x) > kClickTolerance) continue;
    // The count passed on is the number of records from this one to the end of the used ones: with
    // 10 used and the text at index 7, it is 3.
    std::string raw;
    ::text::GetTextStringRaw(r, doc.used_count() - static_cast<int>(r - doc.records()), &raw);
    raws.push_back(raw);
  }
  return raws;
}

QStringList WindowTitlesInOpeningOrder(const Journey& journey) {
  // Creation order stays the same when another window is brought to the front.
  QStringList titles;
  for (QMdiSubWindow* window : journey.frame().mdi_area()->subWindowList(QMdiArea::CreationOrder))
    titles << window->windowTitle();
  return titles;
}

QMdiSubWindow* DrawingWindowTitled(const Journey& journey, const QString& name) {
  // The cast leaves out windows that hold no drawing. The name may be part of a longer title, so
  // "PLAN" also finds "PLAN2"; the first match wins.
  for (QMdiSubWindow* window : journey.frame().mdi_area()->subWindowList())
    if (qobject_cast<view::DrawingView*>(window->widget()) && window->windowTitle().contains(name)) return window;
  return nullptr;
}

void ClickTitleBar(QMdiSubWindow* window) {
  ASSERT_NE(window, nullptr) << "no window to bring forward";
  // Halfway down the strip above the content: with the content starting at 30, the click goes to
  // 15. The middle of the width keeps clear of the title bar's buttons at its ends.
  const QPoint on_title(window->width() / 2, window->widget() ? window->widget()->geometry().top() / 2 : 8);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, on_title);
}

QLineEdit* TypeFileNameAndReturn(QWidget* dialog, const QString& name, bool press_return) {
  auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  EXPECT_NE(box, nullptr) << "no name box in " << dialog->windowTitle().toStdString();
  if (!box) return nullptr;
  // The window system activates the dialog it shows; only then does a
  // click give the name box the focus, so that the typed name (not a file
  // selected in the list) is what the dialog takes.
  dialog->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(dialog)) << "the dialog never became active";
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, name);
  // Return is repeated, at most three times, while the dialog stays visible. The dialog is read
  // again after the key, so its object has to outlive its closing.
  for (int press = 0; press_return && press < 3 && dialog->isVisible(); ++press)
    QTest::keyClick(box, Qt::Key_Return);
  return box;
}

// Draws a horizontal line from 5000 to 25000 and finds it again in the saved file by its height
// alone, so `y` has to lie apart from the other horizontal lines of the drawing.
SavedLine LineDrawnAndSavedAt(Journey& journey, double y) {
  RunSteps(journey, {Typed("LINE"), At(5000, y), At(25000, y), Right(), Esc()});
  EXPECT_TRUE(CommandEnds(journey, 3000)) << journey.running_command().toStdString() << " runs";
  journey.Save();
  const IndependentDrawing saved = ReadIndependently(journey.DrawingPath());
  EXPECT_TRUE(saved.read) << saved.error;
  for (const SavedLine& line : saved.lines)
    if (std::abs(line.y1 - y) < kClickTolerance && std::abs(line.y2 - y) < kClickTolerance) return line;
  ADD_FAILURE() << "no line saved at y " << y << ":\n" << saved.Describe();
  return {};
}

QToolButton* ShownToolButton(Journey& journey, int id) {
  for (QToolBar* bar : journey.frame().findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    for (QAction* action : bar->actions()) {
      // An action without data reads as 0, so 0 cannot serve as an id here.
      if (action->data().toInt() != id) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      // A button the bar has no room for is hidden and does not count as shown.
      if (button && button->isVisible()) return button;
    }
  }
  return nullptr;
}

void ClickToolButton(Journey& journey, int id) {
  QToolButton* button = ShownToolButton(journey, id);
  ASSERT_NE(button, nullptr) << "no shown tool bar button for " << id;
  // A click on a disabled button would do nothing and report nothing.
  ASSERT_TRUE(button->isEnabled()) << "the button for " << id << " is greyed";
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Copies the file on disk, so the drawing has to be saved first for the copy to hold its present
// state. An earlier copy of the same name is replaced.
std::filesystem::path KeepSavedDrawing(const Journey& journey, const std::string& name) {
  const std::filesystem::path kept = journey.folder() / name;
  std::filesystem::copy_file(journey.DrawingPath(), kept, std::filesystem::copy_options::overwrite_existing);
  return kept;
}

DrawingDiff DiffSinceKept(const Journey& journey, const std::filesystem::path& kept) {
  // Leaves out two fields at any depth, so that a difference in them alone does not count as a
  // change of the figure.
  return IndependentDiff(kept, journey.DrawingPath(), {"creundo", "delundo"});
}

// A figure moved to another record with the same values is paired with itself and has no field
// names, so it passes. Figures that came or went unpaired are left to ExpectAllAsBefore.
void ExpectFiguresKept(const DrawingDiff& diff) {
  for (const FigureChange& change : diff.FigureChanges())
    EXPECT_EQ(change.FieldNames(), "") << change.figure << " at record " << change.before_record << " changed";
}

// Looks at figures alone; a changed layer name or header value does not make it fail.
void ExpectAllAsBefore(const DrawingDiff& diff) {
  EXPECT_TRUE(diff.OnlyBefore().empty()) << "a figure went";
  EXPECT_TRUE(diff.OnlyAfter().empty()) << "a figure came";
  ExpectFiguresKept(diff);
}

// Its signature fits the `fill` of WriteDrawing. At a scale of 0.01, the 420 by 297 paper covers
// 42000 by 29700 drawing units.
void PlanAtOneToHundred(document::COrvaneDoc& doc) {
  document::PageSettings& page = doc.page_settings();
  page.drawing_scale = 0.01;
  page.paper_width = 420;
  page.paper_height = 297;
  page.paper_origin_x = 0;
  // The paper's height in drawing units, 297 / 0.01.
  page.paper_origin_y = 29700;
  // Comes last, so that the frame is brought up to date with the values set above.
  document::UpdatePaperFrame(doc);
}

}  // namespace journeys
