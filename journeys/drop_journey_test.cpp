// Files dropped from a file manager onto the real window: two drawings of
// different kinds at once onto the empty window (every drawing closed),
// then a third onto an open drawing's view, which lets it go on to the
// window. Each opens in a window of its own; one is drawn in, saved with
// Ctrl+S and read back by the independent reader. A picture dropped on
// the window opens nothing.
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/qt/main_window.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_harness.h"
#include "view/qt/drawing_view.h"

namespace {

using journeys::DrawingPoint;
using journeys::Journey;

QStringList WindowTitles(const Journey& journey) {
  QStringList titles;
  for (QMdiSubWindow* window : journey.frame().mdi_area()->subWindowList()) titles << window->windowTitle();
  return titles;
}

bool AnyTitleNames(const QStringList& titles, const QString& name) {
  for (const QString& title : titles)
    if (title.contains(name, Qt::CaseInsensitive)) return true;
  return false;
}

// What a file manager's drag does to the widget under the pointer: it
// enters, moves and drops there, carrying the files as URLs. Whether the
// drop was taken.
bool DropFiles(QWidget* onto, const std::vector<std::filesystem::path>& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::filesystem::path& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
  data.setUrls(urls);
  const QPoint at = onto->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(onto, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                      Qt::NoModifier);
  QApplication::sendEvent(onto, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(onto, &drop);
  return drop.isAccepted();
}

TEST(DropJourney, DrawingFilesDroppedOnTheWindowAndOnAViewOpen) {
  Journey journey(std::chrono::seconds(120));
  journey.SetSetting("General", "SnapMode", 0u);
  const std::filesystem::path start = journey.WriteDrawing("START.MPX");
  const std::filesystem::path compound = journey.WriteDrawing("SECOND.MPZ", [](document::COrvaneDoc& doc) {
    doc.AddLine(1000, 2000, 9000, 2000, 0, 0);
  });
  const std::filesystem::path plain = journey.WriteDrawing("THIRD.MPX", [](document::COrvaneDoc& doc) {
    doc.AddCircle(20000, 15000, 3000, 0, 0);
  });
  const std::filesystem::path onto_view = journey.WriteDrawing("FOURTH.MPX", [](document::COrvaneDoc& doc) {
    doc.AddLine(3000, 4000, 3000, 12000, 0, 0);
  });
  const std::filesystem::path picture = journey.folder() / "photo.png";
  std::ofstream(picture) << "not a drawing";
  journey.Start(start);

  // Every drawing closed: the empty client area takes the drop.
  journey.Menu({QStringLiteral("ファイル"), QStringLiteral("すべて閉じる")});
  ASSERT_TRUE(journey.WaitUntil([&] { return WindowTitles(journey).isEmpty(); }));
  QWidget* empty_area = journey.frame().mdi_area()->viewport();
  EXPECT_FALSE(DropFiles(empty_area, {picture})) << "a picture was taken as a drawing";
  ASSERT_TRUE(DropFiles(empty_area, {compound, plain})) << "the empty window refused two drawings";
  ASSERT_TRUE(journey.WaitUntil([&] { return WindowTitles(journey).size() == 2; }))
      << "opened: " << WindowTitles(journey).join(", ").toStdString();
  EXPECT_TRUE(AnyTitleNames(WindowTitles(journey), QStringLiteral("SECOND.MPZ")))
      << WindowTitles(journey).join(", ").toStdString();
  EXPECT_TRUE(AnyTitleNames(WindowTitles(journey), QStringLiteral("THIRD.MPX")))
      << WindowTitles(journey).join(", ").toStdString();

  // Onto the active drawing's view: the window opens it beside the others.
  ASSERT_NE(journey.view(), nullptr);
  ASSERT_TRUE(DropFiles(journey.view(), {onto_view})) << "the drawing dropped on a view was refused";
  ASSERT_TRUE(journey.WaitUntil([&] { return WindowTitles(journey).size() == 3; }))
      << "opened: " << WindowTitles(journey).join(", ").toStdString();
  ASSERT_TRUE(journey.WaitUntil([&] { return journey.DrawingPath() == onto_view; }))
      << "the dropped drawing is not the active one";
  journey.Settle();

  // It is the drawing from the file: a line drawn into it and its own line
  // come back from the saved file.
  const DrawingPoint p = journey.ViewPoint(0.55, 0.4), q = journey.ViewPoint(0.8, 0.4);
  journey.TypeLine(QStringLiteral("LINE"));
  journey.Click(p);
  journey.Click(q);
  journey.Escape();
  journey.Escape();
  journey.Save();
  const DrawingPoint a = journey.Landed(p), b = journey.Landed(q);
  const journeys::IndependentDrawing saved = journeys::ReadIndependently(onto_view);
  ASSERT_TRUE(saved.read) << saved.error;
  EXPECT_TRUE(saved.HoldsLine({3000, 4000}, {3000, 12000})) << saved.Describe();
  EXPECT_TRUE(saved.HoldsLine({a.x, a.y}, {b.x, b.y})) << saved.Describe();
}

}  // namespace
