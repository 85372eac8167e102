// Two other programs drive the program over a session bus of the journey's
// own while a user works its window. One client asks the user for a point
// in a drawing (GCIN, answered only when the user answers); meanwhile the
// other asks to close a drawing or to quit the program:
// - Close, of the drawing the pick waits in or of another, is refused as
//   while a command runs: every window stays, and the pick still takes the
//   user's answer (Escape: cancelled; a click: the point clicked). Once the
//   pick is answered Close goes through for a saved drawing and is refused
//   for one with unsaved changes until the user saves it (Ctrl+S).
// - Quit with unsaved changes is refused and leaves the pick waiting; once
//   the drawing is saved, Quit answers the waiting pick (cancelled) before
//   any window goes, closes the program as its Exit does, and the program's
//   event loop ends, giving the bus name up. The user's own Exit does the
//   same and asks about unsaved changes as always.
// The saved drawings are read back by the independent reader.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCall>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "journeys/automation_bus.h"
#include "journeys/face_grid.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;
using journeys::Client;
using journeys::ErrorOf;
using journeys::PrivateBus;
using journeys::kApplication;

const QString kPickPrompt = QStringLiteral("点を指示");

struct PickAnswer {
  bool answered = false;
  bool picked = false;
  double x = 0, y = 0;
};
PickAnswer PickOf(const QDBusMessage& m) {
  PickAnswer a;
  if (m.type() != QDBusMessage::ReplyMessage || m.arguments().size() != 3) return a;
  a.answered = true;
  a.picked = m.arguments()[0].toBool();
  a.x = m.arguments()[1].toDouble();
  a.y = m.arguments()[2].toDouble();
  return a;
}

// Runs `steps` once the program asks the user for the point, inside the
// loop in which the pick waits; fails when it is not asked in time.
void WhenPickAsked(Journey& journey, std::function<void()> steps, bool* ran) {
  *ran = false;
  auto* poll = new QTimer(qApp);
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, &journey, steps, ran] {
    if (journey.prompt() == kPickPrompt) {
      poll->stop();
      poll->deleteLater();
      *ran = true;
      steps();
    } else if (waited->elapsed() > 20000) {
      poll->stop();
      poll->deleteLater();
      ADD_FAILURE() << "the point was never asked for; the prompt shows " << journey.prompt().toStdString();
    }
  });
  poll->start(20);
}

// The titles of the drawing windows, in their opening order.
QStringList Windows(const Journey& journey) { return journeys::WindowTitlesInOpeningOrder(journey); }

bool HasTitle(const QStringList& titles, const QString& name) {
  for (const QString& t : titles)
    if (t.contains(name, Qt::CaseInsensitive)) return true;
  return false;
}

// Whether the file, read independently, holds a line between the points.
bool FileHoldsLine(const std::filesystem::path& file, DrawingPoint p, DrawingPoint q) {
  const journeys::IndependentDrawing read = journeys::ReadIndependently(file);
  EXPECT_TRUE(read.read) << file << ": " << read.error;
  return read.HoldsLine({p.x, p.y}, {q.x, q.y});
}

// The client brings the drawing (ROOM.MPX) forward; the user clicks its
// title bar, types LINE and the ends of a line, and saves with Ctrl+S.
void DrawTypedLineAndSave(Journey& journey, Client& client, const QString& drawing, const std::filesystem::path& file) {
  ASSERT_EQ(ErrorOf(client.Call(journey, drawing, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == file; })) << "the drawing is not in front";
  journeys::ClickTitleBar(journeys::DrawingWindowTitled(journey, QStringLiteral("ROOM.MPX")));
  journey.Type(QStringLiteral("LINE"));
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.command_line() == QStringLiteral("LINE"); }, 60000))
      << "the letters did not reach the command line: it shows \"" << journey.command_line().toStdString() << "\"";
  journey.Return();
  journeys::RunSteps(journey, {journeys::Typed("*2500.5,9000.25"), journeys::Typed("*7100.75,9600.5"),
                               journeys::Right(), journeys::Esc()});
  ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString() << " runs";
  journey.Save();
}

// ROOM.MPX: faces, an arc and a text on layers of their own, and the
// current layer and colour off the defaults; `before` its copy as written.
constexpr int kRoomLayer = 7, kRoomColor = 2;
std::filesystem::path WriteRoom(Journey& journey, std::filesystem::path* before) {
  const std::filesystem::path room = journey.WriteDrawing("ROOM.MPX", [](document::COrvaneDoc& doc) {
    journeys::AddFaceGrid(doc, 120);
    journeys::GiveAttributes(doc, doc.AddArc(5000.5, 6000.25, 1200.75, 30, 210, 0, 0), {3, 5, 0, 2, 1});
    journeys::GiveAttributes(doc, doc.AddText("ROOM A-1", 8000.25, 4000.5, 0), {4, 6, 0, 1, 1});
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = kRoomLayer;
    a.color = kRoomColor;
  });
  *before = journey.folder() / "BEFORE.MPX";
  std::filesystem::copy_file(room, *before);
  return room;
}

// The client opens the file and brings its window forward; the drawing's
// object path (empty, with a failure, when it does not come forward).
QString OpenInFront(Journey& journey, Client& client, const std::filesystem::path& file) {
  const QString path = client.Open(journey, file);
  if (path.isEmpty()) return {};
  const QString shown = ErrorOf(client.Call(journey, path, QStringLiteral("ShowWindow")));
  if (!shown.isEmpty() || !journey.WaitUntil([&] { return journey.DrawingPath() == file; })) {
    ADD_FAILURE() << file << " does not come forward: " << shown.toStdString();
    return {};
  }
  return path;
}

// The independent reader's diff of the saved room against the one opened:
// the typed line, with the room's current layer and colour, and nothing
// else.
void ExpectOnlyTheTypedLineAdded(const std::filesystem::path& before, const std::filesystem::path& file) {
  const int layer = kRoomLayer, color = kRoomColor;
  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, file, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  journeys::ExpectChanged(diff, {}, 1);
  journeys::ExpectAdded(diff, "OBJ_LINE",
                        {{{"x1", 2500.5}, {"y1", 9000.25}, {"x2", 7100.75}, {"y2", 9600.5},
                          {"layer", layer}, {"color", color}}});
}

TEST(AutomationJourney, CloseWhileAPickWaitsIsRefusedAndNothingIsLost) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path room = journey.WriteDrawing("ROOM.MPX");
  journey.StartForAutomation();
  Client a(bus, QStringLiteral("client-a")), b(bus, QStringLiteral("client-b"));
  ASSERT_TRUE(a.connected() && b.connected());
  const QString plan_path = a.Open(journey, plan);
  const QString room_path = a.Open(journey, room);
  ASSERT_FALSE(plan_path.isEmpty());
  ASSERT_FALSE(room_path.isEmpty());
  // The plan gets a line from the second client and stays unsaved; the
  // pick waits in the room, which has nothing unsaved.
  const QDBusMessage added = b.Call(journey, plan_path, QStringLiteral("SetLine"), {1000.0, 2000.0, 9000.0, 2000.0});
  ASSERT_EQ(ErrorOf(added), QString());
  ASSERT_EQ(ErrorOf(a.Call(journey, room_path, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; }));

  // Escape answers the pick; the Close calls made meanwhile are refused.
  QDBusMessage close_room, close_plan;
  QStringList windows_while;
  bool asked = false;
  QDBusPendingCall pick = a.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] {
    close_room = b.Call(journey, room_path, QStringLiteral("Close"));
    close_plan = b.Call(journey, plan_path, QStringLiteral("Close"));
    windows_while = Windows(journey);
    journey.Escape();
  }, &asked);
  const PickAnswer escaped = PickOf(Client::Answer(journey, pick, 30000));
  ASSERT_TRUE(asked);
  EXPECT_NE(ErrorOf(close_room), QString()) << "Close of the drawing the pick waits in went through";
  EXPECT_NE(ErrorOf(close_plan), QString()) << "Close of another drawing went through while the pick waits";
  EXPECT_TRUE(HasTitle(windows_while, QStringLiteral("PLAN.MPX")) && HasTitle(windows_while, QStringLiteral("ROOM.MPX")))
      << windows_while.join(QStringLiteral(", ")).toStdString();
  ASSERT_TRUE(escaped.answered) << "the pick was never answered";
  EXPECT_FALSE(escaped.picked);
  EXPECT_EQ(escaped.x, 0.0);
  EXPECT_EQ(escaped.y, 0.0);
  const QStringList after_escape = Windows(journey);
  EXPECT_TRUE(HasTitle(after_escape, QStringLiteral("PLAN.MPX")) && HasTitle(after_escape, QStringLiteral("ROOM.MPX")))
      << after_escape.join(QStringLiteral(", ")).toStdString();

  // A click answers the next pick with the point clicked; Close of the
  // saved room then goes through, that of the unsaved plan is refused.
  const DrawingPoint target = journey.ViewPoint(0.5, 0.5);
  pick = a.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] { journey.Click(target); }, &asked);
  const PickAnswer clicked = PickOf(Client::Answer(journey, pick, 30000));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(clicked.answered) << "the click did not answer the pick";
  EXPECT_TRUE(clicked.picked);
  const DrawingPoint landed = journey.Landed(target);
  EXPECT_NEAR(clicked.x, landed.x, 1e-6);
  EXPECT_NEAR(clicked.y, landed.y, 1e-6);
  EXPECT_EQ(ErrorOf(b.Call(journey, room_path, QStringLiteral("Close"))), QString());
  EXPECT_TRUE(journey.WaitUntil([&] { return !HasTitle(Windows(journey), QStringLiteral("ROOM.MPX")); }))
      << "ROOM stays open";
  EXPECT_NE(ErrorOf(b.Call(journey, plan_path, QStringLiteral("Close"))), QString())
      << "the unsaved plan was closed";
  ASSERT_TRUE(HasTitle(Windows(journey), QStringLiteral("PLAN.MPX")));

  // The user saves the plan, its window now the active one; then it
  // closes, its line in the file.
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; }));
  ASSERT_EQ(journey.DrawingPath(), plan);
  journey.Save();
  EXPECT_TRUE(FileHoldsLine(plan, {1000, 2000}, {9000, 2000})) << "the plan's line is not in its file";
  EXPECT_EQ(ErrorOf(b.Call(journey, plan_path, QStringLiteral("Close"))), QString());
  EXPECT_TRUE(journey.WaitUntil([&] { return Windows(journey).isEmpty(); }))
      << Windows(journey).join(QStringLiteral(", ")).toStdString();
}

TEST(AutomationJourney, QuitWhileAPickWaitsAnswersItAndEndsTheProgram) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path room = journey.WriteDrawing("ROOM.MPX");
  journey.StartForAutomation();
  Client a(bus, QStringLiteral("client-a")), b(bus, QStringLiteral("client-b"));
  ASSERT_TRUE(a.connected() && b.connected());
  const QString room_path = a.Open(journey, room);
  const QString plan_path = a.Open(journey, plan);
  ASSERT_FALSE(plan_path.isEmpty());
  ASSERT_FALSE(room_path.isEmpty());
  ASSERT_EQ(ErrorOf(b.Call(journey, plan_path, QStringLiteral("SetLine"), {1000.0, 3000.0, 1000.0, 9000.0})),
            QString());
  ASSERT_EQ(ErrorOf(a.Call(journey, plan_path, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; }));

  // With the plan unsaved Quit is refused: the pick waits on, every
  // window stays, and the user's Escape answers it.
  QDBusMessage refused;
  QString prompt_after;
  QStringList windows_after;
  bool asked = false;
  QDBusPendingCall pick = a.Send(plan_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] {
    refused = b.Call(journey, kApplication, QStringLiteral("Quit"));
    windows_after = Windows(journey);
    prompt_after = journey.prompt();
    journey.Escape();
  }, &asked);
  const PickAnswer escaped = PickOf(Client::Answer(journey, pick, 30000));
  ASSERT_TRUE(asked);
  EXPECT_NE(ErrorOf(refused), QString()) << "Quit went through with an unsaved drawing";
  EXPECT_EQ(prompt_after, kPickPrompt) << "the refused Quit ended the pick";
  EXPECT_TRUE(HasTitle(windows_after, QStringLiteral("PLAN.MPX")) && HasTitle(windows_after, QStringLiteral("ROOM.MPX")))
      << windows_after.join(QStringLiteral(", ")).toStdString();
  ASSERT_TRUE(escaped.answered);
  EXPECT_FALSE(escaped.picked);
  ASSERT_TRUE(journey.frame().isVisible());

  // Saved by the user, the plan no longer holds the program: Quit during
  // the next pick answers the pick and the program's own loop ends.
  journey.Save();
  ASSERT_TRUE(FileHoldsLine(plan, {1000, 3000}, {1000, 9000})) << "the plan's line is not in its file";
  pick = a.Send(plan_path, QStringLiteral("GCIN"), {0.0, 0.0});
  std::optional<QDBusPendingCall> quit;
  WhenPickAsked(journey, [&] { quit = b.Send(kApplication, QStringLiteral("Quit")); }, &asked);
  // The program's event loop runs as its main() runs it, until the
  // program ends it; a program that does not end runs into the journey's
  // time limit.
  QTimer stop;
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(2); });
  stop.start(60000);
  const int code = QCoreApplication::exec();
  stop.stop();
  EXPECT_EQ(code, 0) << "the program's loop did not end by itself after Quit";
  ASSERT_TRUE(quit.has_value()) << "Quit was never sent";
  const PickAnswer ended = PickOf(Client::Answer(journey, pick, 10000));
  EXPECT_TRUE(ended.answered) << "the pick was never answered";
  EXPECT_FALSE(ended.picked);
  const QDBusMessage quit_answer = Client::Answer(journey, *quit, 10000);
  ASSERT_EQ(ErrorOf(quit_answer), QString());
  ASSERT_EQ(quit_answer.arguments().size(), 1);
  EXPECT_TRUE(quit_answer.arguments().front().toBool());
  EXPECT_FALSE(journey.frame().isVisible()) << "the main window stays";
  EXPECT_FALSE(a.NameOwned()) << "the ended program keeps its bus name";
  EXPECT_TRUE(FileHoldsLine(plan, {1000, 3000}, {1000, 9000})) << "the plan lost its line";
}

// The user's own Exit while a client's pick waits: the pick is answered
// (cancelled) first, then the program asks about the unsaved drawing as
// Exit always does; はい saves it and the program closes.
TEST(AutomationJourney, TheUsersExitWhileAPickWaitsAnswersItAndAsksAboutChanges) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path plan = journey.WriteDrawing("PLAN.MPX");
  const std::filesystem::path room = journey.WriteDrawing("ROOM.MPX");
  journey.StartForAutomation();
  Client a(bus, QStringLiteral("client-a")), b(bus, QStringLiteral("client-b"));
  ASSERT_TRUE(a.connected() && b.connected());
  const QString plan_path = a.Open(journey, plan);
  const QString room_path = a.Open(journey, room);
  ASSERT_FALSE(plan_path.isEmpty());
  ASSERT_FALSE(room_path.isEmpty());
  ASSERT_EQ(ErrorOf(b.Call(journey, plan_path, QStringLiteral("SetLine"), {2000.0, 1000.0, 2000.0, 7000.0})),
            QString());
  ASSERT_EQ(ErrorOf(a.Call(journey, room_path, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.view() != nullptr; }));

  bool asked = false;
  QDBusPendingCall pick = a.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] {
    journey.AnswerNextDialogWith(QStringLiteral("はい"));
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("アプリケーションの終了")});
  }, &asked);
  const PickAnswer ended = PickOf(Client::Answer(journey, pick, 30000));
  ASSERT_TRUE(asked);
  EXPECT_TRUE(ended.answered) << "the pick was never answered";
  EXPECT_FALSE(ended.picked);
  EXPECT_TRUE(journey.answers_used()) << "Exit did not ask about the unsaved plan";
  EXPECT_TRUE(journey.WaitUntil([&] { return !journey.frame().isVisible(); })) << "the program did not close";
  EXPECT_TRUE(FileHoldsLine(plan, {2000, 1000}, {2000, 7000})) << "the plan's line is not in its file";
}

// A client opens a large drawing and shows its window; the user brings it
// forward with a click on its title bar and types a command keyword at once,
// as after opening it from the File menu, while the window still paints its
// 14,400 faces: the letters reach the command line, the command draws the
// line the user types, and Ctrl+S saves it. The independent reader's diff of
// the saved file against the one opened lists that line, with the drawing's
// current layer and colour, and nothing else: the faces, the arc and the
// text on layers of their own stay.
TEST(AutomationJourney, KeywordsTypedAfterAClientOpensADrawingReachTheCommandLine) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  std::filesystem::path before;
  const std::filesystem::path room = WriteRoom(journey, &before);
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("opening-client"));
  ASSERT_TRUE(client.connected());
  const QString room_path = client.Open(journey, room);
  ASSERT_FALSE(room_path.isEmpty());
  ASSERT_NO_FATAL_FAILURE(DrawTypedLineAndSave(journey, client, room_path, room));
  ExpectOnlyTheTypedLineAdded(before, room);
}

// A client's object of a drawing it has closed stands for that drawing
// only: the program reused the closed drawing's place in memory for the
// drawing opened next, and the old object then answered for the new one,
// which took the line and the close asked of the closed drawing. Both are
// refused; the drawing opened next keeps its own path, and its file, saved
// by the user, holds only the user's line, with its current layer and
// colour, its arc and its text as they were.
TEST(AutomationJourney, ADrawingClosedByTheClientStaysClosedForItsObject) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path first = journey.WriteDrawing("FIRST.MPX");
  std::filesystem::path before;
  const std::filesystem::path room = WriteRoom(journey, &before);
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("closing-client"));
  ASSERT_TRUE(client.connected());
  const QString first_path = client.Open(journey, first);
  ASSERT_FALSE(first_path.isEmpty());
  ASSERT_EQ(ErrorOf(client.Call(journey, first_path, QStringLiteral("Close"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return !HasTitle(Windows(journey), QStringLiteral("FIRST.MPX")); }))
      << "FIRST stays open";

  const QString room_path = client.Open(journey, room);
  ASSERT_FALSE(room_path.isEmpty());
  EXPECT_NE(room_path, first_path) << "the drawing opened next took the closed drawing's object";
  const QString line_refused =
      ErrorOf(client.Call(journey, first_path, QStringLiteral("SetLine"), {1000.25, 2000.5, 9000.75, 2400.125}));
  const QString close_refused = ErrorOf(client.Call(journey, first_path, QStringLiteral("Close")));
  EXPECT_NE(line_refused, QString()) << "a line went in through the closed drawing's object";
  EXPECT_NE(close_refused, QString()) << "the closed drawing's object closed a drawing";
  ASSERT_TRUE(HasTitle(Windows(journey), QStringLiteral("ROOM.MPX"))) << "the room was closed";

  ASSERT_NO_FATAL_FAILURE(DrawTypedLineAndSave(journey, client, room_path, room));
  ExpectOnlyTheTypedLineAdded(before, room);
}

// Two clients ask the user for a point at once: the second pick, asked
// while the first waits, is refused with its reason at once (it waited
// inside the first's loop, where the user's one click answered both
// clients with the same point). The user's click answers the
// first client alone, with the point clicked; the second client's pick
// asked afterwards waits for a click of its own. The program's input is
// then as before the picks: the user types a line and saves, and the file,
// read back independently, holds that line, with the room's current layer
// and colour, beside its faces, arc and text as they were.
TEST(AutomationJourney, APickAskedWhileAnotherWaitsIsRefusedAndEachClickAnswersOneClient) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  std::filesystem::path before;
  const std::filesystem::path room = WriteRoom(journey, &before);
  journey.StartForAutomation();
  Client a(bus, QStringLiteral("first-picker")), b(bus, QStringLiteral("second-picker"));
  ASSERT_TRUE(a.connected() && b.connected());
  const QString room_path = OpenInFront(journey, a, room);
  ASSERT_FALSE(room_path.isEmpty());

  const DrawingPoint first_target = journey.ViewPoint(0.3, 0.6);
  bool asked = false, second_answered = false;
  QString prompt_after_refusal;
  std::optional<QDBusPendingCall> second;
  QDBusPendingCall first = a.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] {
    second = b.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
    second_answered = journey.WaitUntil([&] { return second->isFinished(); }, 10000);
    prompt_after_refusal = journey.prompt();
    journey.Click(first_target);
  }, &asked);
  const PickAnswer first_answer = PickOf(Client::Answer(journey, first, 30000));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second_answered) << "the second pick waited inside the first";
  const QDBusMessage refusal = Client::Answer(journey, *second, 10000);
  EXPECT_EQ(refusal.type(), QDBusMessage::ErrorMessage) << ErrorOf(refusal).toStdString();
  EXPECT_TRUE(refusal.errorMessage().contains(QStringLiteral("point is being picked")))
      << ErrorOf(refusal).toStdString();
  EXPECT_EQ(prompt_after_refusal, kPickPrompt) << "the refused pick ended the first";
  ASSERT_TRUE(first_answer.answered) << "the click did not answer the first pick";
  EXPECT_TRUE(first_answer.picked);
  const DrawingPoint first_landed = journey.Landed(first_target);
  EXPECT_NEAR(first_answer.x, first_landed.x, 1e-6);
  EXPECT_NEAR(first_answer.y, first_landed.y, 1e-6);

  // Asked now, the second client's pick takes the next click.
  const DrawingPoint second_target = journey.ViewPoint(0.7, 0.35);
  QDBusPendingCall again = b.Send(room_path, QStringLiteral("GCIN"), {0.0, 0.0});
  WhenPickAsked(journey, [&] { journey.Click(second_target); }, &asked);
  const PickAnswer second_answer = PickOf(Client::Answer(journey, again, 30000));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(second_answer.answered) << "the second client's own pick was never answered";
  EXPECT_TRUE(second_answer.picked);
  const DrawingPoint second_landed = journey.Landed(second_target);
  EXPECT_NEAR(second_answer.x, second_landed.x, 1e-6);
  EXPECT_NEAR(second_answer.y, second_landed.y, 1e-6);

  ASSERT_NO_FATAL_FAILURE(DrawTypedLineAndSave(journey, a, room_path, room));
  ExpectOnlyTheTypedLineAdded(before, room);
}

// The user saves a drawing under another name while a client asks to
// close it: the Close is refused while the save dialog waits for its
// answer (it went through, and the dialog, once answered, saved a drawing
// that was no longer there). The user types the new name and the drawing
// is saved under it and stays open; the file, read back independently,
// holds the room's faces, arc and text as they were, and nothing else.
TEST(AutomationJourney, CloseWhileTheUserChoosesANameToSaveUnderIsRefused) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  std::filesystem::path before;
  const std::filesystem::path room = WriteRoom(journey, &before);
  const std::filesystem::path renamed = journey.folder() / "ROOM-B.MPX";
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("closing-client"));
  ASSERT_TRUE(client.connected());
  const QString room_path = OpenInFront(journey, client, room);
  ASSERT_FALSE(room_path.isEmpty());

  QDBusMessage close_answer;
  QStringList windows_while;
  journey.AnswerNextDialog([&](QWidget* dialog) {
    close_answer = client.Call(journey, room_path, QStringLiteral("Close"));
    windows_while = Windows(journey);
    journeys::ChooseWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")),
                             QStringLiteral("ORVANE単一図面ﾌｧｲﾙ"));
    journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(renamed.string()));
  });
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("名前をつけて保存")});
  ASSERT_TRUE(journey.answers_used()) << "名前をつけて保存 did not show its dialog";
  EXPECT_EQ(close_answer.type(), QDBusMessage::ErrorMessage)
      << "Close went through under the save dialog: " << ErrorOf(close_answer).toStdString();
  EXPECT_TRUE(HasTitle(windows_while, QStringLiteral("ROOM.MPX"))) << windows_while.join(QStringLiteral(", ")).toStdString();
  ASSERT_TRUE(journeys::DialogsClosed(journey)) << "a dialog stays: " << journey.ActiveDialogTitle().toStdString();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == renamed && std::filesystem::exists(renamed); }))
      << "the drawing is not saved as " << renamed;
  EXPECT_TRUE(HasTitle(Windows(journey), QStringLiteral("ROOM-B.MPX")))
      << Windows(journey).join(QStringLiteral(", ")).toStdString();

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, renamed, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  journeys::ExpectChanged(diff, {}, 0);

  // With the dialog answered, the client's Close goes through.
  EXPECT_EQ(ErrorOf(client.Call(journey, room_path, QStringLiteral("Close"))), QString());
  EXPECT_TRUE(journey.WaitUntil([&] { return Windows(journey).isEmpty(); }))
      << Windows(journey).join(QStringLiteral(", ")).toStdString();
}

// A line whose two ends are one point is refused as the client's other
// bad input is: the save's record check drops such a line, so the client
// was given the index of a line its file never held, and the drawing was
// left with unsaved changes that saved nothing. The drawing stays as it
// was (the client may close it at once); a line with length added after
// it is saved by the user with the room's current layer and colour, and
// the file, read back independently, holds that line alone beside the
// room's faces, arc and text.
TEST(AutomationJourney, ALineWithBothEndsAtOnePointIsRefusedAndTheFileHoldsWhatTheClientWasTold) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "no bus daemon";
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  std::filesystem::path before;
  const std::filesystem::path room = WriteRoom(journey, &before);
  journey.StartForAutomation();
  Client client(bus, QStringLiteral("line-client"));
  ASSERT_TRUE(client.connected());
  QString room_path = client.Open(journey, room);
  ASSERT_FALSE(room_path.isEmpty());
  const QDBusMessage dot =
      client.Call(journey, room_path, QStringLiteral("SetLine"), {4100.25, 5200.75, 4100.25, 5200.75});
  EXPECT_NE(ErrorOf(dot), QString()) << "a line without length was taken: index "
                                     << (dot.arguments().isEmpty() ? -1 : dot.arguments().front().toInt());
  // Nothing came in: the drawing closes without its changes being asked for.
  EXPECT_EQ(ErrorOf(client.Call(journey, room_path, QStringLiteral("Close"))), QString())
      << "the refused line left the drawing with unsaved changes";
  ASSERT_TRUE(journey.WaitUntil([&] { return !HasTitle(Windows(journey), QStringLiteral("ROOM.MPX")); }))
      << "ROOM stays open";

  room_path = client.Open(journey, room);
  ASSERT_FALSE(room_path.isEmpty());
  const QDBusMessage added =
      client.Call(journey, room_path, QStringLiteral("SetLine"), {1200.5, 800.25, 6400.75, 3300.125});
  ASSERT_EQ(ErrorOf(added), QString());
  ASSERT_EQ(added.arguments().size(), 1);
  EXPECT_GE(added.arguments().front().toInt(), 0);
  ASSERT_EQ(ErrorOf(client.Call(journey, room_path, QStringLiteral("ShowWindow"))), QString());
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == room; })) << "the room is not in front";
  journey.Save();

  const journeys::DrawingDiff diff = journeys::IndependentDiff(before, room, {"creundo", "delundo"});
  ASSERT_TRUE(diff.read) << diff.error;
  journeys::ExpectChanged(diff, {}, 1);
  journeys::ExpectAdded(diff, "OBJ_LINE",
                        {{{"x1", 1200.5}, {"y1", 800.25}, {"x2", 6400.75}, {"y2", 3300.125},
                          {"layer", kRoomLayer}, {"color", kRoomColor}}});
}

}  // namespace
