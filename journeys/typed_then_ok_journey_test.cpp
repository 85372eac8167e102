// A value typed into a dialog's edit and the dialog closed at once, without
// leaving the edit first: by a click on OK, or by Enter, which presses the
// default button with the focus still in the edit. Each dialog here takes
// the typed value only when the edit is left (a layer box of 属性変更, an
// end point on a page of 図形のプロパティ, the base point of オーバーレイ);
// the saved drawing, read back independently, or the view shows whether
// the value arrived.
#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTabBar>

#include <chrono>
#include <filesystem>

#include "commands/layer/attribute_dialogs.h"
#include "document/dialogs/overlay_manage.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "journeys/independent_drawing.h"
#include "journeys/journey_steps.h"

namespace {

using journeys::DrawingPoint;

enum class Closing { kClickOk, kEnter };

struct Way {
  Closing closing;
  const char* name;
};
constexpr Way kWays[] = {{Closing::kClickOk, "a click on OK"}, {Closing::kEnter, "Enter in the edit"}};

void CloseWith(journeys::Journey& journey, Closing closing) {
  if (closing == Closing::kClickOk) {
    journey.ClickDialogButton(QStringLiteral("OK"));
    return;
  }
  // Enter goes to the active window: under a window manager a dialog is
  // made active again a moment after a file dialog it opened has gone, and
  // a user presses Enter once it is.
  EXPECT_TRUE(journey.WaitUntil(
      [&] { return journey.ActiveDialog() && journey.ActiveDialog()->isActiveWindow(); }, 10000))
      << "the dialog is not made active";
  journey.Return();
}

const journeys::SavedLine* LineAtY(const journeys::IndependentDrawing& saved, double y) {
  for (const journeys::SavedLine& line : saved.lines)
    if (line.y1 == y && line.y2 == y) return &line;
  return nullptr;
}

// 属性変更, the option dialog of its command: the layer typed into its
// layer box is given to the line picked after OK.
TEST(TypedThenOkJourney, AttributeChangeTakesTheTypedLayer) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  struct Row {
    Way way;
    double y;
    const char* layer;
    int want;
  };
  const Row rows[] = {{kWays[0], 20000, "7", 7}, {kWays[1], 10000, "9", 9}};
  journey.Start(journey.WriteDrawing("TYPEDATTR.MPX", [&](document::COrvaneDoc& doc) {
    for (const Row& row : rows) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, row.y, 30000, row.y);
      doc.AddPrimitive(1, &line);
    }
  }));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way.name);
    journey.Menu({QStringLiteral("属性"), QStringLiteral("属性変更")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("属性変更"))) << journey.ActiveDialogTitle().toStdString();
    journeys::TypeOver(journeys::DialogControl(journey, commands::layer::kInsLayerBox), QString::fromLatin1(row.layer));
    CloseWith(journey, row.way.closing);
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }, 10000))
        << "the dialog stays: " << journey.ActiveDialogTitle().toStdString();
    journey.Click({15000, row.y});
    // The right button brings the dialog back; キャンセル ends the command.
    journey.RightClick(journey.ViewPoint(0.9, 0.9));
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("属性変更"))) << journey.ActiveDialogTitle().toStdString();
    journey.ClickDialogButton(QStringLiteral("キャンセル"));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  }
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way.name);
    const journeys::SavedLine* line = LineAtY(saved, row.y);
    ASSERT_NE(line, nullptr) << saved.Describe();
    EXPECT_EQ(line->layer, row.want) << "the layer typed did not reach the line";
  }
}

// 図形のプロパティ, a sheet of pages: the end point typed on the line page
// moves the picked line's end.
TEST(TypedThenOkJourney, PropertySheetTakesTheTypedEndPoint) {
  journeys::Journey journey(std::chrono::seconds(90));
  journey.SetSetting("General", "SnapMode", 0u);
  struct Row {
    Way way;
    double y;
    const char* end_x;
    double want;
  };
  const Row rows[] = {{kWays[0], 20000, "40000", 40000}, {kWays[1], 10000, "45000", 45000}};
  journey.Start(journey.WriteDrawing("TYPEDPROP.MPX", [&](document::COrvaneDoc& doc) {
    for (const Row& row : rows) {
      geometry::PrimitiveRecord line = journeys::LineRecord(doc, 3000, row.y, 30000, row.y);
      doc.AddPrimitive(1, &line);
    }
  }));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way.name);
    journey.Menu({QStringLiteral("編集"), QStringLiteral("図形のプロパティ")});
    journey.Click({15000, row.y});
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() != nullptr; }, 10000)) << "no sheet after the pick";
    // Keys go to the active window: under a window manager the sheet is
    // shown a moment before it is made active, and a user types once it is.
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() && journey.ActiveDialog()->isActiveWindow(); }, 10000))
        << "the sheet is not made active";
    auto* tabs = journey.ActiveDialog()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    bool clicked = false;
    for (int tab = 0; tab < tabs->count() && !clicked; ++tab)
      if (tabs->tabText(tab).remove(QLatin1Char('&')) == QStringLiteral("線分")) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
        clicked = true;
      }
    ASSERT_TRUE(clicked) << "no line page";
    journeys::TypeOver(journeys::DialogControl(journey, 1457), QString::fromLatin1(row.end_x));
    CloseWith(journey, row.way.closing);
    ASSERT_TRUE(journey.WaitUntil([&] { return journey.ActiveDialog() == nullptr; }, 10000))
        << "the sheet stays: " << journey.ActiveDialogTitle().toStdString();
    if (!journey.running_command().isEmpty()) journey.RightClick(journey.ViewPoint(0.9, 0.9));
    ASSERT_TRUE(journeys::CommandEnds(journey)) << journey.running_command().toStdString();
  }
  journey.Save();

  const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
  ASSERT_TRUE(saved.read) << saved.error;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.way.name);
    EXPECT_TRUE(saved.HoldsLine({3000, row.y}, {row.want, row.y})) << saved.Describe();
  }
}

// オーバーレイ, a modal dialog: the base point typed for the selected
// drawing moves it under the drawing.
TEST(TypedThenOkJourney, OverlayTakesTheTypedBasePoint) {
  using Dlg = document::COverlayDlg;
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    journeys::Journey journey(std::chrono::seconds(90));
    const std::filesystem::path under = journey.WriteDrawing("UNDER.MPZ", [](document::COrvaneDoc& doc) {
      doc.AddCircle(20000, 15000, 3000, 0, 0);
    });
    journey.Start(journey.WriteDrawing("TYPEDOVER.MPX", [](document::COrvaneDoc& doc) {
      doc.AddLine(2000, 2000, 8000, 2000, 0, 0);
    }));
    // The circle's right-most point where the base point moves it.
    const DrawingPoint at_origin{23000, 15000}, moved{33000, 15000};
    journey.Menu({QStringLiteral("ファイル"), QStringLiteral("オーバーレイ管理")});
    ASSERT_TRUE(journeys::DialogTitled(journey, QStringLiteral("オーバーレイ"))) << journey.ActiveDialogTitle().toStdString();
    journey.AnswerNextDialog([under](QWidget* dialog) {
      journeys::TypeFileNameAndReturn(dialog, QString::fromStdString(under.string()));
    });
    journeys::ClickControl(journey, Dlg::kAdd);
    ASSERT_TRUE(journey.answers_used()) << "追加 asked for no file";
    QWidget* control = journeys::DialogControl(journey, Dlg::kList);
    auto* list = qobject_cast<QAbstractItemView*>(control);
    if (!list && control) list = control->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1) << "追加 listed no drawing";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    journeys::TypeOverControl(journey, Dlg::kBaseX, "10000");
    CloseWith(journey, way.closing);
    ASSERT_TRUE(journeys::DialogsClosed(journey)) << journey.ActiveDialogTitle().toStdString();
    EXPECT_TRUE(journey.WaitUntil([&] { return journey.ShowsFigureAt(moved); })) << "the overlaid circle is not moved";
    EXPECT_FALSE(journey.ShowsFigureAt(at_origin)) << "the base point did not move the overlay";
    journey.Save();
    const journeys::IndependentDrawing saved = journeys::ReadIndependently(journey.DrawingPath());
    ASSERT_TRUE(saved.read) << saved.error;
    EXPECT_EQ(saved.kinds.count("OBJ_OVERLAY") ? saved.kinds.at("OBJ_OVERLAY") : 0, 1) << saved.Describe();
  }
}

}  // namespace
